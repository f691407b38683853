/*
 * Computes the sideways kick an oscillating electrode field gives an ion, and tunes the block for
 * the setting nucleus. Tune first traces that nucleus from the target to get its energy and flight
 * time, then feeds both to Deflection, either to move the slit or to scan the phase shift. Trial
 * deflections overwrite phaseShift, so the chosen phase has to be written after the last trial.
 * The block length is derived from the electrodes and the distances on either side.
 */
#include "beamline/rf_separator_block.h"

#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/fragment_trace.h"
#include "beamline/transport_services.h"
#include "foundation/angle_reduction.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

// Takes off one turn at most, which is enough for the sums formed here, as they stay below 720
// degrees: 480 becomes 120.
double ReduceTurn(double degrees) { return degrees >= 360 ? degrees - 360 : degrees; }

struct KickerSetting : FieldSetting {
  double phase = 0;
  SlitRange slits;
};

}  // namespace

BLOCK_Kicker::BLOCK_Kicker(const char* label, BLOCK* after)
    : BLOCK_Optic(kRFseparBlock, label, after), ClassCalculateForBlock(this) {
  SetCategory(kFieldElement);
  Plane(0).slits.Disable();
  Plane(1).slits.Enable();
  Plane(0).acceptanceInUse = false;
  Plane(1).acceptanceInUse = true;
  // One plane's acceptance is a band, not an ellipse: the acceptance dialog takes an
  // ellipse only with both planes in use.
  SetAngularAcceptanceShape(kShapeSlits);
  SetQuadrupoles(0, 0);
  SetEffectiveLengthFactor(0.6);
  SetLength(0);
  BLOCK_Optic::SetLengthMode(kSectionMethod);
}

BLOCK* BLOCK_Kicker::Clone() const {
  auto* copy = new BLOCK_Kicker(*this);
  // The calculation base was constructed with the original's address, so the copy is made its own
  // owner.
  copy->SetOwner(copy);
  return copy;
}

double BLOCK_Kicker::Momentum(const Creglage& nucleus, double energy, int downstreamFlag) {
  BLOCK* previous = PrevEnabled();
  return previous ? previous->Momentum(nucleus, energy, downstreamFlag)
                  : BLOCK::Momentum(nucleus, energy, downstreamFlag);
}

void BLOCK_Kicker::SetLength(double, bool keepMatrices) {
  const double length = before_ + electrode_ + after_;
  SetEffectiveLengthFactor(electrode_ / std::max(length, 1e-10));
  BLOCK::SetLength(length, keepMatrices);
}

void BLOCK_Kicker::SetDistanceBefore(double metres) {
  before_ = metres;
  SetLength(0);
}

void BLOCK_Kicker::SetElectrodeLength(double metres) {
  electrode_ = metres;
  SetLength(0);
}

void BLOCK_Kicker::SetDistanceAfter(double metres) {
  after_ = metres;
  SetLength(0);
}

void BLOCK_Kicker::SetLengthMode(int method) {
  BLOCK_Optic::SetLengthMode(method);
  // The element method leaves only the electrodes: the distances on both sides become zero and
  // stay so when another method is chosen later. The matrix is written last, after the clearing.
  if (method != kElementMethod) return;
  before_ = after_ = 0;
  SetQuadrupoles(0, 0);
  SetLength(0);
  ClearMatrices();
  OwnMatrix().SetIdentity();
  OwnMatrix()(kX, kA) = OwnMatrix()(kY, kB) = electrode_;
}

std::unique_ptr<FieldSetting> BLOCK_Kicker::TakeField() {
  auto setting = std::make_unique<KickerSetting>();
  setting->phase = phaseShift;
  setting->slits.CopyLimits(Plane(plane).slits);
  return setting;
}

void BLOCK_Kicker::PutField(const FieldSetting& setting) {
  // The cast relies on a setting made by TakeField. The plane itself is not stored, so it must not
  // change between saving and restoring.
  const auto& kept = static_cast<const KickerSetting&>(setting);
  phaseShift = kept.phase;
  Plane(plane).slits.CopyLimits(kept.slits);
}

double BLOCK_Kicker::RFFrequency() const {
  return rfMode == 0 && gProjectile ? gProjectile->GetRfFrequency() : manualFrequency_;
}

double BLOCK_Kicker::RFAngularFrequency() const { return RFFrequency() * 1e6 * kTwoPiPrecise; }

double BLOCK_Kicker::Deflection(Creglage& nucleus, double energy, double time, double angle) {
  if (energy < 0.0001) return 0;
  const double phase0 = DegToRad(phaseShift);
  const double omega = RFAngularFrequency();
  const double beta = BetaFromEnergy(energy);
  nucleus.SetQFromDouble(StageCharge(nucleus));
  const double acceleration = nucleus.GetQ() * Field() * 1000 * kElementaryChargeC /
                              (nucleus.GetIonMass() * kAtomicMassUnitMg * 1e-6);  // m/s2
  const double vt = std::sin(angle * 0.001) * beta * 0.299792458;                   // m/ns
  const double tA = kInverseSpeedOfLightNsPerM * before_ / beta;
  const double tE = kInverseSpeedOfLightNsPerM * electrode_ / beta;
  const double tB = kInverseSpeedOfLightNsPerM * after_ / beta;
  // Phase of the field when the ion reaches the electrodes. The shift is subtracted, and half a
  // turn of it reverses the field's part of the kick.
  double psi = (time + tA) * 1e-9 * omega - phase0;
  psi = RemainderInPeriod(psi, kTwoPiPrecise);
  const double tEs = tE * 1e-9;
  const double amplitude = acceleration / omega;  // m/s
  // Velocity gained from a sin(omega t + psi) over the electrodes.
  const double gained = amplitude * (std::cos(psi) - std::cos(omega * tEs + psi));
  // Sums the drift to and through the electrodes at the entry angle, the integral of the gained
  // velocity over the field, and the last drift with both velocities.
  const double displacement =
      1000 * (vt * tA + vt * tE + amplitude * std::cos(psi) * tEs +
              amplitude / omega * (std::sin(psi) - std::sin(omega * tEs + psi)) + (vt + 1e-9 * gained) * tB);
  // The angle in mrad is taken over the electrode length, or over 1 m when that is zero: 7 mm over
  // 0.7 m gives about 10 mrad.
  lastAngle_ = std::atan(displacement / ((electrode_ > 0 ? electrode_ : 1) * 1000)) * 1000;
  return displacement;
}

void BLOCK_Kicker::PlaceSlit(double energy, double time, bool onDeflection) {
  if (tuningMode != kFindPosition && !autoSlits) return;
  Plane(plane).slits.CentreAt(onDeflection ? Deflection(*gSettingNucleus, energy, time, 0) : 0);
}

double BLOCK_Kicker::DeflectionAtPhase(double degrees, double energy, double time) {
  phaseShift = degrees;
  return Deflection(*gSettingNucleus, energy, time, 0);
}

void BLOCK_Kicker::Tune(double) {
  FragmentTrace trace;
  trace.nucleus = gSettingNucleus;
  trace.detectors.tofStart = gTargetBlock;
  trace.detectors.tofStop = this;
  trace.detectors.referenceBlock = this;
  TraceFragment(trace);
  const double energy = trace.refEnergy, time = trace.flightTime;
  if (tuningMode == kFindPosition) {
    PlaceSlit(energy, time, true);
    return;
  }
  constexpr int kIntervals = 90;
  distribution scan(0.001, 359.999, kIntervals);
  for (int i = 0; i <= kIntervals; ++i) scan.PutValue(i, DeflectionAtPhase(scan.GetX(i), energy, time));
  const double maximum = scan.PeakCentroid(3);
  // At zero entry angle the deflection changes sign after half a turn, so the minimum needs no
  // search of its own.
  const double minimum = ReduceTurn(maximum + 180);
  switch (tuningTarget) {
    case kMaximumDeflection:
    case kMinimumDeflection:
      phaseShift = tuningTarget == kMaximumDeflection ? maximum : minimum;
      PlaceSlit(energy, time, true);
      return;
    case kZeroFalling:
    case kZeroRising:
      // The deflection crosses zero a quarter turn after an extreme. With the maximum at 300
      // degrees, the falling crossing is at 390, thus 30, and the rising one at 120 + 90 = 210.
      phaseShift = ReduceTurn((tuningTarget == kZeroFalling ? maximum : minimum) + 90);
      PlaceSlit(energy, time, false);
      return;
    default:
      break;
  }
  const double centre = Plane(plane).slits.Centre();
  const double atMaximum = DeflectionAtPhase(maximum, energy, time);
  const double atMinimum = DeflectionAtPhase(minimum, energy, time);
  // A slit centre out of reach gets the nearest extreme, so the interpolation below is left with
  // reachable values.
  if (atMaximum <= centre) {
    phaseShift = maximum;
  } else if (centre <= atMinimum) {
    phaseShift = minimum;
  } else {
    // Phase against deflection over the half period that falls from the
    // maximum (target 4) or rises from the minimum (target 5).
    constexpr int kHalfIntervals = 45;
    // Over half a turn from an extreme the deflection runs one way only, so a value belongs to a
    // single phase.
    const double start = tuningTarget == kManualFalling ? maximum : minimum;
    distribution2 phases(0, 1, kHalfIntervals);
    for (int i = 0; i <= kHalfIntervals; ++i) {
      const double phase = start + 180.0 * i / kHalfIntervals;
      phases.SetPoint(i, DeflectionAtPhase(phase, energy, time), phase);
    }
    // The falling half fills the table with descending deflections, hence the sorting. Phases stay
    // unreduced until after the interpolation, so that 300 to 480 has no jump at 360.
    phases.SortByX();
    phaseShift = ReduceTurn(phases.Interpolate(centre, 3, false));
  }
}

}  // namespace zefa
