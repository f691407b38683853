/*
 * Places a solenoid coil in the beam line as a field element and searches for the peak field that
 * minimises one quantity at a target block. BeamAtEntrance fills the entrance beams, EvaluateAt
 * carries them through the coil and the blocks behind it, TuningValue picks one number from the
 * result, and Tune compares that number over a grid of fields. Tune does not fill the entrance
 * beams itself, so they must be current before a beam size or centre is tuned. The coil matrix
 * inherited from o_solenoid is overwritten by each evaluation; RecomputeMatrices and MatrixFor
 * copy it into the block's own matrix.
 */
#include "beamline/solenoid_block.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/optics_recalculation.h"
#include "beamline/fragment_trace.h"
#include "beamline/transport_services.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

// The field grid of the tuning: 1025 fields from 0.1 B0 to 10 B0, geometric,
// index 512 at B0.
inline constexpr int kTuningGridLast = 1024;
inline constexpr int kTuningGridCentre = 512;
inline constexpr int kRefinementIntervals = 16;

// Coordinate 4 becomes the radius, 5 the angular radius.
void StoreRadii(BEAM& beam) {
  // Both radii are taken before either element is overwritten.
  const double radius = beam.Radius(), angularRadius = beam.AngularRadius();
  beam[kL] = radius;
  beam[kDelta] = angularRadius;
}

// Holds the whole coil part, its matrix included; block members such as direction and
// tuningParameter are not part of it.
struct SolenoidSetting : FieldSetting {
  o_solenoid coils;
};

}  // namespace

BLOCK_Sol::BLOCK_Sol(const char* label, BLOCK* after)
    : BLOCK_Optic(kSolenoidBlock, label, after), ClassCalculateForBlock(this) {
  // The qualified call is needed because this class overrides SetLengthMode to do nothing.
  BLOCK_Optic::SetLengthMode(kElementMethod);
  DisablePlanes(false);
  SetLength(0);
}

BLOCK* BLOCK_Sol::Clone() const {
  auto* copy = new BLOCK_Sol(*this);
  // The original passed itself as owner when it was constructed, so the copy has to be made its
  // own owner.
  copy->SetOwner(copy);
  return copy;
}

std::unique_ptr<FieldSetting> BLOCK_Sol::TakeField() {
  auto setting = std::make_unique<SolenoidSetting>();
  setting->coils = *this;
  return setting;
}

// The setting must be a SolenoidSetting, as TakeField makes, since the static_cast takes that for
// granted.
void BLOCK_Sol::PutField(const FieldSetting& setting) {
  static_cast<o_solenoid&>(*this) = static_cast<const SolenoidSetting&>(setting).coils;
}

double BLOCK_Sol::GetLength(bool regardless) const {
  return IsEnabled() || regardless ? TotalLength() : 0;
}

void BLOCK_Sol::SetLength(double, bool keepMatrices) {
  // The floor keeps the quotient finite when both halves of the block have zero length.
  SetEffectiveLengthFactor(coilLength / std::max(TotalLength(), 1e-5));
  BLOCK::SetLength(TotalLength(), keepMatrices);
}

bool BLOCK_Sol::RecomputeMatrices(int check) {
  if (check && !MayComputeMatrices()) return false;
  if (!gSettingNucleus) return false;
  Creglage ion(*gSettingNucleus);
  ion.SetQFromDouble(ion.GetZ() - ChargeChange());
  BLOCK* previous = PrevEnabled();
  const double energy = previous ? previous->EnergyAfter(ion, -1, 0) : 0;
  TransferMatrixAt(ion, energy, direction, useSoftCorrections != 0, nullptr, -1, true);
  OwnMatrix() = Matrix();
  // Comes after TransferMatrixAt, whose geometry update may raise coilLength and so alter the
  // length fraction. The flag keeps the matrix just stored.
  SetLength(0, true);
  return true;
}

void BLOCK_Sol::MatrixFor(const Creglage& ion, double energy) {
  Creglage charged(ion);
  charged.SetQFromDouble(StageCharge(ion));
  TransferMatrixAt(charged, energy, direction, useSoftCorrections != 0, nullptr, -1, true);
  OwnMatrix() = Matrix();
}

double BLOCK_Sol::MainField() { return SettingRigidity(); }

// Changes the charge state of the caller's ion. With a null target, this block itself or one not
// found downstream, the result stays at the solenoid exit.
void BLOCK_Sol::EvaluateAt(Creglage& ion, double energy, BLOCK* target, bool updateGeometry) {
  OPTICAL_MATRIX start;
  const MATRIX* upstream = nullptr;
  if (useGlobalMatrix && PrevEnabled() && CumulativeMatrixUpstream(PrevEnabled())) {
    CumulativeMatrixUpstream(PrevEnabled(), &start);
    MATRIX::SetLengthUnit(start, kUnitMm, kFirstOrderMatrix);
    upstream = &start;
  }
  ion.SetQFromDouble(StageCharge(ion));
  TransferMatrixAt(ion, energy, direction, useSoftCorrections != 0, upstream, -1, updateGeometry);
  toTarget_ = Matrix();
  if (target && target != this && DownstreamOf(this, target) == target) {
    for (BLOCK* b = NextEnabled(); b; b = b->NextEnabled()) {
      if (b->IsOptical()) {
        // A copy is converted to mm, so the downstream block keeps its own units. Multiplying from
        // the left adds the blocks in beam order, the target included.
        OPTICAL_MATRIX own = static_cast<BLOCK_Optic*>(b)->OwnMatrix();
        MATRIX::SetLengthUnit(own, kUnitMm, kFirstOrderMatrix);
        toTarget_ = MATRIX::Multiply(own, toTarget_);
      }
      if (b == target) break;
    }
  }
  MATRIX::PropagateSigma(targetSizes_, toTarget_, entranceSizes_);
  targetCentre_.CopyFrom(MATRIX::Multiply(toTarget_, entranceCentre_));
  // Must follow both propagations, because it overwrites coordinates 4 and 5 of their results.
  StoreRadii(targetSizes_);
  StoreRadii(targetCentre_);
}

// False is also returned, with the arguments untouched, when there is no enabled previous block or
// no setting nucleus.
bool BLOCK_Sol::BeamAtEntrance(double& energy, double& energySpread, double& momentum, double& momentumSpread) {
  BLOCK* previous = PrevEnabled();
  if (!previous || !gSettingNucleus) return false;
  // Cleared so that a filled distribution found below stems from this transmission and not from an
  // earlier one.
  if (previous->X().centredPositions) previous->X().centredPositions->Clear();
  Ccalc nucleus(*gSettingNucleus);
  TransmitNucleus(nucleus, nullptr, nullptr, false, false);
  const Creglage& setting = *gSettingNucleus;
  distribution* xPositions = previous->X().centredPositions.get();
  const bool fromTransmission = xPositions && xPositions->MaxValue() > 0;
  if (fromTransmission) {
    distribution* planes[4] = {xPositions, previous->X().angles.get(), previous->Y().centredPositions.get(),
                               previous->Y().angles.get()};
    for (int i = 0; i < 4; ++i) {
      entranceCentre_[i] = planes[i] ? planes[i]->Mean() : 0;
      entranceSizes_[i] = planes[i] ? planes[i]->Sigma() : 0;
    }
    distribution* momenta = previous->ExitMomentum();
    momentum = momenta ? momenta->Mean() : 0;
    const double sigma = momenta ? momenta->Sigma() : 0;
    energy = NucleusEnergyFromMomentum(setting, momentum, 0);
    // The spread is the energy gained by a step of one sigma in momentum.
    energySpread = NucleusEnergyFromMomentum(setting, momentum + sigma, 0) - energy;
    momentumSpread = sigma;
  } else {
    FragmentTrace trace;
    trace.nucleus = gSettingNucleus;
    trace.detectors.xDetector = trace.detectors.yDetector = trace.detectors.referenceBlock = previous;
    TraceFragment(trace);
    energy = trace.refEnergy;
    energySpread = trace.refEnergySigma;
    entranceCentre_[kX] = trace.xMean;
    entranceSizes_[kX] = trace.xSigma;
    entranceCentre_[kY] = trace.yMean;
    entranceSizes_[kY] = trace.ySigma;
    // Positions and energy come from the trace; the angles are centred on 0 and take their sizes
    // from gBeam.
    entranceCentre_[kA] = entranceCentre_[kB] = 0;
    entranceSizes_[kA] = gBeam[kA];
    entranceSizes_[kB] = gBeam[kB];
    momentum = NucleusMomentumFromEnergy(setting, energy, 0);
    momentumSpread = NucleusMomentumFromEnergy(setting, energy + energySpread, 0) - momentum;
  }
  energy = std::max(energy, 0.1);
  // From here on the spread is relative, in percent: 5 MeV/c at 1000 MeV/c gives 0.5.
  momentumSpread = 100 * momentumSpread / std::max(momentum, 0.01);
  entranceSizes_[kL] = gBeam[kL];
  entranceCentre_[kL] = 0;
  entranceSizes_[kDelta] = momentumSpread;
  entranceCentre_[kDelta] = 0;
  return fromTransmission;
}

double BLOCK_Sol::TuningValue(double field, double energy, BLOCK* target) {
  peakField = field;
  Creglage ion(*gSettingNucleus);
  // The geometry must stay as it is: in current mode UpdateGeometry would recompute peakField from
  // the current and discard the trial value.
  EvaluateAt(ion, energy, target, false);
  const auto [group, index] = SplitSolenoidTuningParameter(tuningParameter);
  switch (group) {
    case 0: return std::fabs(targetSizes_[std::clamp(index, 0, kPhaseSpaceSize - 1)]);
    case 1: return std::fabs(targetCentre_[std::clamp(index, 0, kPhaseSpaceSize - 1)]);
    default: {
      // Counts row by row through the upper left 4 x 4 elements: parameter 18 has index 6 and
      // reads element (1, 2). The absolute value turns a zero crossing into a minimum.
      const int element = std::clamp(index, 0, 15);
      return std::fabs(toTarget_(element / 4, element % 4));
    }
  }
}

void BLOCK_Sol::Tune(double momentum) {
  if (!gSettingNucleus) return;
  const double energy = NucleusEnergyFromMomentum(*gSettingNucleus, momentum, 0);
  const double b0 = std::max(peakField, 0.1);
  // Neighbouring fields differ by a factor of 100^(1/1024), about 0.45 percent.
  const auto field = [b0](int i) { return 0.1 * b0 * std::pow(100.0, static_cast<double>(i) / kTuningGridLast); };
  BLOCK* target = Resolve();
  // Fields the search does not visit keep the value at B0, so the interpolation below finds a
  // number at each grid point.
  std::vector<double> values(kTuningGridLast + 1, TuningValue(b0, energy, target));

  // Outward from B0 in both directions while the values fall.
  struct Search {
    int index = kTuningGridCentre;
    int best = kTuningGridCentre;
    bool running = true;
    bool improved = false;
  };
  Search up, down;
  const auto step = [&](Search& s, int direction) {
    if (!s.running) return;
    s.index += direction;
    values[s.index] = TuningValue(field(s.index), energy, target);
    if (values[s.index] < values[s.best]) {
      s.best = s.index;
      s.improved = true;
    } else {
      s.running = false;
    }
  };
  while (up.running || down.running) {
    step(up, +1);
    step(down, -1);
    // Leaves before a further step could index outside the grid. The next test ends the search
    // once one side has fallen and then stopped falling, even if the other side still falls.
    if (up.index >= kTuningGridLast || down.index <= 0) break;
    if ((!up.running && up.improved) || (!down.running && down.improved)) break;
  }
  // A tie goes to the higher field; if neither side improved, both bests are still the centre.
  const int best = values[down.best] >= values[up.best] ? up.best : down.best;
  const int lo = best == 0 ? 0 : best == kTuningGridLast ? kTuningGridLast - 1 : best - 1;
  const int hi = best == 0 ? 1 : best == kTuningGridLast ? kTuningGridLast : best + 1;

  distribution2 sampled(0, 1, kTuningGridLast);
  for (int i = 0; i <= kTuningGridLast; ++i) sampled.SetPoint(i, field(i), values[i]);
  // Resamples the two grid steps around the best point evenly, so the centroid can fall between
  // grid fields. Around 2 T they span about 1.991 to 2.009 T, in steps near 0.0011 T.
  distribution refined(field(lo), field(hi), kRefinementIntervals);
  for (int i = 0; i <= kRefinementIntervals; ++i) refined.PutValue(i, sampled.Interpolate(refined.GetX(i), 3, false));
  const double tuned = refined.ValleyCentroid(3);

  const int savedMode = fieldMode;
  // With the peak field as the given value, UpdateGeometry derives the current from the tuned
  // field. Both then agree, and the saved mode can return without undoing the tune.
  fieldMode = kPeakFieldGiven;
  peakField = std::clamp(tuned, field(0), field(kTuningGridLast));
  UpdateGeometry();
  fieldMode = savedMode;
  RecalculateOptics();
}

// Parameter 8, for example, gives {1, 2}, the third coordinate of the beam centre.
std::pair<int, int> SplitSolenoidTuningParameter(int parameter) {
  if (parameter < 6) return {0, parameter};
  if (parameter < 12) return {1, parameter - 6};
  return {2, parameter - 12};
}

}  // namespace zefa
