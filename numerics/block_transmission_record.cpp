/*
 * Holds and copies the distributions of one fragment together with their summaries. The
 * constructor decides from the method setting which parts exist; copying and Assign follow the
 * source's parts instead, and SetSlot fills a distribution and its GaussParams together. The parts
 * are owned singly, so every copy is a deep one.
 */
#include "numerics/block_transmission_record.h"

#include <algorithm>

#include "foundation/numeric_helpers.h"
#include "numerics/distribution.h"
#include "numerics/phase_space_set.h"
#include "settings/secondary_target_options.h"

namespace zefa {

namespace {
inline constexpr double kLargestAngleHigh = 1e10;  // mrad
inline constexpr double kReplacedAngleHigh = 1000;  // mrad
}  // namespace

void GaussParams::Set(double mean_, double sigma_, double a, double b) {
  mean = mean_;
  sigma = sigma_;
  low = std::min(a, b);
  high = std::max(a, b);
}

void GaussParams::Widen(double d) {
  sigma = RootSumSquares4(sigma, d, 0, 0);
  low -= d;
  high += d;
}

Trans2block::Trans2block(bool withPlanes) {
  const SecondaryTargetOptions& settings = gSecondaryTargetOptions;
  const int method = settings.method;
  // The "Gaussian" method without planes keeps only the energy slot, the distribution method has
  // all five, and the "Dispersion" method has the two angles plus the phase-space set.
  const bool angles = method != kGaussianMethod || withPlanes;
  const bool positions = method == kDistributionMethod || (method == kGaussianMethod && withPlanes);
  const bool energy = method != kDispersionMethod;
  const std::array<bool, kTransmissionSlots> present{angles, angles, positions, positions, energy};
  for (int i = 0; i < kTransmissionSlots; ++i)
    if (present[i]) slots_[i] = std::make_unique<distribution>(0.0, 1.0, settings.points);
  if (method == kDispersionMethod) four_ = std::make_unique<distrFour>(kPhaseSpaceCoordinates, kProductionPhaseSpace);
}

Trans2block::Trans2block(const Trans2block& other) : params_(other.params_) {
  for (int i = 0; i < kTransmissionSlots; ++i)
    if (other.slots_[i]) slots_[i] = std::make_unique<distribution>(*other.slots_[i]);
  if (other.four_) four_ = std::make_unique<distrFour>(*other.four_);
}

Trans2block::~Trans2block() = default;

Trans2block Trans2block::Assign(const Trans2block& source) {
  if (&source == this) return *this;
  params_ = source.params_;
  for (int i = 0; i < kTransmissionSlots; ++i) {
    // An existing distribution is refilled rather than replaced, so pointers obtained from Slot
    // stay valid unless the source lacks that part.
    if (!source.slots_[i])
      slots_[i].reset();
    else if (slots_[i])
      slots_[i]->Assign(*source.slots_[i]);
    else
      slots_[i] = std::make_unique<distribution>(*source.slots_[i]);
  }
  if (!source.four_)
    four_.reset();
  else if (four_)
    four_->Assign(*source.four_);
  else
    four_ = std::make_unique<distrFour>(*source.four_);
  return *this;
}

int Trans2block::SetSlot(distribution& d, int i) {
  if (i < 0 || i >= kTransmissionSlots) return -1;
  // A missing distribution is no error: the summary below is still taken from d, so params_ is
  // filled for absent slots too.
  if (slots_[i]) slots_[i]->CopyPositivePart(d, true, 2, false);
  double summary[4];
  d.Summary(summary);
  params_[i].Set(summary[0], summary[1], summary[2], summary[3]);
  // An upper limit beyond the bound is replaced by 1000 mrad, not cut to the bound itself.
  if (params_[kAngleXSlot].high > kLargestAngleHigh) params_[kAngleXSlot].high = kReplacedAngleHigh;
  return 1;
}

}  // namespace zefa
