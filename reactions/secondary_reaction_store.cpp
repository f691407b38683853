#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/mechanisms.h"
#include "settings/model_settings_digest.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Energies of the beam (MeV/u) within these fractions of the recorded one match.
constexpr double kLowEnergyRatio = 0.8;
constexpr double kHighEnergyRatio = 1.2;
// Store mode 1 refuses a target thinner than this fraction of the recorded one.
constexpr double kThinTargetRatio = 0.2;
// Four-point Lagrange interpolation of the factor curves.
constexpr int kFactorInterpolation = 3;

double CurrentThickness() { return gTargetBlock->MaterialThickness(); }

// The secondary-reaction factor of a curve at a thickness: the end value beyond
// the curve's range, never below 1.
double FactorAtThickness(distribution& factor, double thickness) {
  const double x = std::clamp(thickness, factor.LowX(), factor.HighX());
  return std::max(factor.InterpolateOrEdge(x, kFactorInterpolation, false, true), 1.0);
}

// A curve that stays exactly 1 over its first interval and then rises is bent
// along the parabola through points 0, 2 and 3 in that interval.
void SmoothFirstInterval(distribution& factor) {
  if (factor.GetN() < 3) return;
  const double y0 = factor.GetValue(0), y1 = factor.GetValue(1);
  const double y2 = factor.GetValue(2), y3 = factor.GetValue(3);
  if (y0 != 1.0 || y1 != 1.0 || !(y2 > 1.0) || !(y3 > 1.0)) return;
  const double p =
      InterpolateParabola(factor.GetX(0), y0, factor.GetX(2), y2, factor.GetX(3), y3, factor.GetX(1));
  if (p > 1.0 && y2 > p) factor.SetValue(1, p);
}

}  // namespace

const SecondaryReactionFilter& CurrentSecondaryReactionFilter() {
  return gOptions->MainMechanism == kProjectileFragmentation ? gFragmentFilter : gFissionFilter;
}

double SecondaryReactionThicknessScale() {
  double scale = 1.0;
  for (int k = gSecondaryReactionPoints / 16; k > 0; k /= 2) scale *= 1.5;
  return scale;
}

Base_SR::Base_SR(int mode)
    : mode_(mode), projectile_(18, 22, 18, 50, 1000, kEnA), target_(73, 100, kMicron) {}

void Base_SR::Clear() { entries_.clear(); }

void Base_SR::Invalidate() {
  mechanism_ = kAbsent;
  Clear();
}

void Base_SR::StoreSettings() {
  const Compound& material = gTargetBlock->Material();
  target_.Assign(material);
  // Set as mg/cm2 along the path, the unit of the checks and of the factor
  // curves, so that a tilted target is not counted twice.
  target_.SetThickness(CurrentThickness() * SecondaryReactionThicknessScale(), kMgPerCm2Effective);
  projectile_.Assign(*gProjectile);
  pointCount_ = gSecondaryReactionPoints;
  mechanism_ = gOptions->MainMechanism;
  filter_.CopyFrom(CurrentSecondaryReactionFilter());
  crossSectionMethod_ = gOptions->CrossSectionMethod;
  crossSectionMethodSR_ = gOptions->CrossSectionSR;
  settings_ = ModelSettingsDigest(ModelSettingsForm::kSecondaryReactions);
}

int Base_SR::CheckSettings() const {
  if (gOptions->MainMechanism != mechanism_) return kMechanismDiffers;
  if (gSecondaryReactionPoints != pointCount_) return kPointCountDiffers;
  if (!gProjectile->IsSameNucleus(projectile_)) return kBeamDiffers;
  if (!gTargetBlock->Material().IsSame(target_)) return kMaterialDiffers;
  const double energy = gProjectile->GetEnergy();
  if (kLowEnergyRatio * projectile_.GetEnergy() > energy) return kEnergyTooLow;
  if (kHighEnergyRatio * projectile_.GetEnergy() < energy) return kEnergyTooHigh;
  const double recorded = target_.GetEffectiveMassThickness();
  const double current = CurrentThickness();
  if (mode_ == 1 && kThinTargetRatio * (recorded / SecondaryReactionThicknessScale()) > current)
    return kTargetTooThin;
  if (current > recorded) return kTargetTooThick;
  if (gOptions->CrossSectionMethod != crossSectionMethod_) return kMethodDiffers;
  if (gOptions->CrossSectionSR != crossSectionMethodSR_) return kMethodSRDiffers;
  const int filter = filter_.Compare(CurrentSecondaryReactionFilter());
  if (filter < 0) return filter + kFilterOffset;
  if (ModelSettingsDigest(ModelSettingsForm::kSecondaryReactions) != settings_) return kOtherSettingsDiffer;
  return kSettingsMatch;
}

void Base_SR::Validate() {
  // Written only on a change: the workers of a parallel run look entries up
  // under the settings the calling thread validated.
  const int validity = CheckSettings();
  if (validity != validity_) validity_ = validity;
  if (validity < 0) Reset();
}

void Base_SR::Reset() {
  Clear();
  StoreSettings();
}

int Base_SR::IndexOf(const Celement& nucleus, bool refresh) {
  if (refresh) Validate();
  if (entries_.empty()) return -1;
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.nucleus.IsSameNucleus(nucleus); });
  return it == entries_.end() ? -2 : static_cast<int>(it - entries_.begin());
}

int Base_SR::Add(const Celement& nucleus, const distribution& factor) {
  Validate();
  const int index = IndexOf(nucleus, true);
  if (index >= 0) return index;
  if (Count() >= kSecondaryReactionCapacity) return -2;
  if (entries_.empty()) entries_.reserve(kSecondaryReactionCapacity);
  entries_.push_back({nucleus, factor});
  SmoothFirstInterval(entries_.back().factor);
  return LastIndex();
}

double Base_SR::FactorOf(Entry& entry) { return FactorAtThickness(entry.factor, CurrentThickness()); }

double Base_SR::FactorAtTarget(const Celement& nucleus, bool refresh) {
  const int index = IndexOf(nucleus, refresh);
  return index < 0 ? 1.0 : FactorOf(entries_[index]);
}

double Base_SR::FactorAt(int index) {
  if (index < 0 || index >= Count()) return kAbsentValue;
  return FactorOf(entries_[index]);
}

const Celement* Base_SR::NucleusAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &entries_[index].nucleus;
}

}  // namespace zefa
