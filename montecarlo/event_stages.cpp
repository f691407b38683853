// The stages of an event in the blocks behind the stripper, the recorded quantities, the
// plot values and the gates.
#include <algorithm>
#include <cmath>
#include <optional>

#include "beamline/axis_blocks.h"
#include "beamline/beam_line.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "beamline/solenoid_block.h"
#include "beamline/wien_filter_block.h"
#include "matter/charge_state_distribution.h"
#include "matter/charge_state_models.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/random.h"
#include "montecarlo/mc_trans_plot.h"
#include "montecarlo/ray_windows.h"
#include "settings/plot_options.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// About 60 degrees, well short of the 1571 mrad where the tangent used to rebuild the direction
// would diverge.
constexpr double kMaxOpticalAngle = 1050;  // mrad
// A gate given this value counts the event as entered but does not reject it.
constexpr double kGateNotComputed = -787;

// These two types are differences between a start and a stop block, so they have no value at a
// single block.
bool IsTimeOrLength(int type) { return type == 16 || type == 17; }

// A block of the line between the stripper and `block` that changes charge states.
bool ChangesChargeStates(BLOCK* block) {
  // The gas is tested before the matter question, so a separator without gas, or with zero
  // thickness, does not count as a changer. Other blocks that are not matter do count.
  if (block->IsGasFilledSeparator()) {
    Compound* gas = static_cast<BLOCK_GFS*>(block)->GasMaterial(false);
    return gas && gas->GetEffectiveMassThickness() > 0;
  }
  if (!block->IsMatter()) return true;
  auto* matter = static_cast<BLOCK_Compound*>(block);
  return matter->GetUseForQStates() == 1 && matter->Thickness() > 0;
}

}  // namespace

// At 20 MHz the period is 50 ns, so a time of 130 with no offset folds to 30. With u = 0.7 and
// fraction 3, two whole periods are added back, giving 130.
double FoldIntoRfPeriod(double tof, double offset, double frequencyMHz, double u, double fraction) {
  const double period = 1000 / std::max(frequencyMHz, 1e-6);
  double folded = std::fmod(tof + offset, period);
  // fmod keeps the sign of its argument: -10 in a period of 50 has to become 40.
  if (folded < 0) folded += period;
  return static_cast<int>(u * fraction) * period + folded;
}

// Bit 1 of chargeMode draws a new charge state behind the layer, bit 2 compares the charge with
// the stage's setting. The draw comes first, so mode 3 tests the new charge. A mismatch is
// reported only by q_ = -1, while the return value stays the energy lost, so callers must check
// both.
double MC_TransPlot::TraverseMatterLayer(const Celement& ion, const Compound& material, double thickness,
                                         int chargeMode, bool beam) {
  const double result = TraverseLayer(ion, material, thickness, beam, false);
  if (!(result > 0 && chargeMode > 0 && thickness > 0)) return result;
  if (chargeMode & 1)
    q_ = SampleChargeState(ion, energy, material, std::clamp(q_, 1, ion.GetZ()), !charge_.equilibrium);
  if ((chargeMode & 2) && ChargeStateOfStage() != q_) q_ = -1;
  return result;
}

// Chooses the bits for TraverseMatterLayer by looking downstream: -1 when charge changing is off,
// 0 for nothing, 1 to draw, 2 to compare, 3 for both. The charge is compared only in the last
// changer before a field element or, for the stripper or the target standing in for it, before a
// Faraday cup.
int MC_TransPlot::ChargeMode(BLOCK* block) {
  if (!charge_.change) return -1;
  const bool changes = ChangesChargeStates(block);
  const bool stripperChanges = ChangesChargeStates(gStripperBlock);
  const bool final = block == gStripperBlock || (block == gTargetBlock && !stripperChanges);
  for (BLOCK* b = block->NextEnabledNotFit(); b; b = b->NextEnabledNotFit()) {
    if (b->IsFaradayCup()) {
      if (final) return 3;
      break;
    }
    if (b->IsFieldElement()) {
      // This side effect is needed by the comparison: ChargeStateOfStage must give the setting of
      // the element ahead, not of the one already passed.
      chargeStage_ = std::max(0, static_cast<BLOCK_Optic*>(b)->ChargeIndex());
      return 2 + (changes ? 1 : 0);
    }
    // A later changer will alter the charge again, so comparing here would reject ions too early.
    if ((b->IsMatter() || b->IsGasFilledSeparator()) && ChangesChargeStates(b)) break;
  }
  return changes && charge_.equilibrium ? 1 : 0;
}

// Looks back only as far as the nearest field element. The target is tested as a changer before it
// ends the search, so it can count itself.
bool MC_TransPlot::ChargeChangerUpstream(BLOCK* block) {
  for (BLOCK* b = block->PrevEnabledNotFit(); b; b = b->PrevEnabledNotFit()) {
    if (b->IsFieldElement()) return false;
    if (b->IsMatter() && ChangesChargeStates(b)) return true;
    if (b == gTargetBlock) return false;
  }
  return false;
}

// Follows the ion through one matter block at its own impact point. The slits are tested before
// the material, and the loss codes are -9 for the slits and -23 for losses inside the material.
int MC_TransPlot::MatterStage(BLOCK* block) {
  if (TestRaySlits(*block, position.GetX(), position.GetY()) < 0) return LoseIn(block, kLossSlits, -9);
  currentBlock_ = block;
  auto* matter = static_cast<BLOCK_Compound*>(block);
  double t = matter->ThicknessAt(position.GetX(), position.GetY());
  if (block == depositionBlock_) {
    DepositEnergy(block, matter->Material(), t);
    return q_ < 0 ? LoseIn(block, kLossStopped, -23) : 1;
  }
  if (gOptions->McDefect && t > 0) t = RandomNormal(t, matter->Material().GetDefectInUnit(kMgPerCm2Effective));
  rangeBefore_ = StraggledRange(nucleus_, matter->Material());
  // Taken before the layer changes the energy; it is what an ion stopping in the last measured
  // block deposits.
  const double totalEnergy = nucleus_.GetMassWithCharge(std::max(q_, 1)) * energy;
  double lost = TraverseMatterLayer(nucleus_, matter->Material(), t, ChargeMode(block), false);
  // The reaction code is compared before the sign tests, so that a reaction is not booked as a
  // stopped ion.
  if (lost == static_cast<double>(kRayReacted)) return LoseIn(block, kLossReaction, -23);
  // An ion may stop in this block and still pass, with its whole energy recorded as the loss.
  if (lost < 0 && block == lastMeasuredInto_) {
    lost = totalEnergy;
  } else if (lost < 0) {
    return LoseIn(block, kLossStopped, -23);
  }
  if (q_ < 0) return LoseIn(block, kLossChargeState, -23);
  energyLoss_ = lost;
  return 1;
}

// Used by OpticalStage for a gas-filled separator. Without gas the ion passes and the earlier
// energy loss stays as it was.
int MC_TransPlot::GasStage(BLOCK* block) {
  Compound* gas = static_cast<BLOCK_GFS*>(block)->GasMaterial(false);
  if (!gas) return 1;
  const double t = gas->GetEffectiveMassThickness();
  if (block == depositionBlock_) {
    DepositEnergy(block, *gas, t);
    return q_ < 0 ? LoseIn(block, kLossStopped, -23) : 1;
  }
  const double lost = TraverseMatterLayer(nucleus_, *gas, t, ChargeMode(block), false);
  if (lost == static_cast<double>(kRayReacted)) return LoseIn(block, kLossReaction, -22);
  if (lost < 0) return LoseIn(block, kLossStopped, -22);
  if (q_ < 0) return LoseIn(block, kLossChargeState, -22);
  energyLoss_ = lost;
  rangeBefore_ = StraggledRange(nucleus_, *gas);
  return 1;
}

// Follows the ion through the layer in n equal slices and stores the two plot axes after each one.
// Point 0 is the entrance, so each profile has n + 1 points. With 100 default bins there are 800
// slices and 801 points.
void MC_TransPlot::DepositEnergy(BLOCK* block, const Compound& material, double thickness) {
  const int n = 8 * gDefaultBinCount;
  Compound layer(material);
  layer.SetThickness(thickness, kMgPerCm2Effective);
  depositionLength_ = layer.GetThickness(kMillimetreEffective);
  const double binWidth = std::max(depositionLength_ / n, 1e-10);
  const double slice = thickness / n;
  const double nominal = material.GetEffectiveMassThickness();
  // The defect is made relative to the nominal thickness so that it can scale a slice: 0.1 on 10
  // gives 0.01, a spread of 1% per slice.
  const double defect = nominal > 0 ? material.GetDefectInUnit(kMgPerCm2Effective) / nominal : 0;
  const auto store = [this](int i) {
    double x = 0, y = 0;
    AxisValues(x, y, false);
    profiles_[0][i] = x;
    profiles_[1][i] = y;
  };
  for (auto& profile : profiles_) profile.assign(n + 1, 0.0);
  energyLoss_ = depositPerMm_ = 0;
  RecordParameters(block);
  // The axes are read from the recorded quantities, so RecordParameters has to run before each
  // store.
  store(0);
  const int savedReactions = gOptions->McLossReaction;
  // Reaction losses are switched off in the shared options for the slices. No return may be added
  // before the line that puts the value back.
  gOptions->McLossReaction = 0;
  for (int i = 1; i <= n; ++i) {
    const double d = gOptions->McDefect ? slice * (1 + RandomNormal(0, defect)) : slice;
    rangeBefore_ = StraggledRange(nucleus_, material);
    // Only the last slice handles the charge, so the layer changes it once and not n times.
    const double lost = TraverseMatterLayer(nucleus_, material, d, i == n ? ChargeMode(block) : 0, false);
    const double before = energyLoss_;
    // A negative result is a code, not an energy: the total stays and the deposit of this slice
    // becomes 0.
    if (lost >= 0) energyLoss_ += lost;
    depositPerMm_ = (energyLoss_ - before) / binWidth;
    RecordParameters(block);
    store(i);
  }
  gOptions->McLossReaction = savedReactions;
}

// Takes the ion through one optical block: charge setting, entrance angles, gas, optics, RF
// effects, gas spread, then slits at the exit position. The order matters, as each step works on
// the ray left by the one before. Gas-filled separators skip the charge test here because GasStage
// handles their charge.
int MC_TransPlot::OpticalStage(BLOCK* block) {
  auto* optic = static_cast<BLOCK_Optic*>(block);
  const bool gasFilled = block->IsGasFilledSeparator();
  if (block->IsFieldElement() && !gasFilled) {
    chargeStage_ = std::max(0, optic->ChargeIndex());
    if (charge_.fixed || charge_.change) {
      const int setting = ChargeStateOfStage();
      if (setting != q_) {
        // A wrong charge loses the ion, except when the charge is fixed and a changer lies
        // upstream; the ion then takes the setting.
        if (!(charge_.fixed && ChargeChangerUpstream(block))) return LoseIn(block, kLossChargeState, -341);
        q_ = setting;
      }
    }
  }
  if (TestRayAngularAcceptance(*optic, velocity.AngleX(), velocity.AngleY()) < 0)
    return LoseIn(block, kLossAcceptance, gasFilled ? -17 : -7);
  currentBlock_ = block;
  if (gasFilled) {
    const int gas = GasStage(block);
    if (gas < 0) return gas;
  }
  if (TransportOptical(*optic) < 0) return LoseIn(block, kLossOptics, gasFilled ? -33 : -34);
  if (block->GetKind() == kRFseparBlock) DeflectInRfSeparator(static_cast<BLOCK_Kicker*>(block));
  if (block->GetKind() == kRFbuncherBlock) {
    auto* buncher = static_cast<BLOCK_Buncher*>(block);
    SetEnergyAndSpeed(buncher->EnergyKick(nucleus_, energy, startOffset_ + entryTime_));
    // The buncher works in time including the start offset, so the offset is added going in and
    // removed here. This replaces the time set by TransportOptical.
    time = buncher->ExitTime() - startOffset_;
  }
  if (gasFilled) {
    auto* separator = static_cast<BLOCK_GFS*>(block);
    const double sx = separator->ChargeExchangeSpread(0), sy = separator->ChargeExchangeSpread(1);
    if (sx != 0) position.AddX(RandomNormal(0, sx));
    if (sy != 0) position.AddY(RandomNormal(0, sy));
  }
  if (TestRaySlits(*block, position.GetX(), position.GetY()) < 0)
    return LoseIn(block, kLossSlits, gasFilled ? -18 : -8);
  return 1;
}

void MC_TransPlot::DeflectInRfSeparator(BLOCK_Kicker* kicker) {
  // The field's part alone: the block's optics have already carried the ray's own angle.
  const int plane = kicker->DeflectionPlane();
  // The displacement is in mm and the electrode length in metres: 5 mm over 0.5 m gives a kick of
  // atan(0.01), about 10 mrad. A length that is not positive is taken as 1.
  const double d = kicker->Deflection(nucleus_, energy, startOffset_ + entryTime_, 0);
  const double length = kicker->ElectrodeLength() > 0 ? kicker->ElectrodeLength() : 1;
  // A negative deflection points the kick the opposite way; for the vertical plane the direction
  // is then turned by a quarter circle.
  double phi = d > 0 ? 0 : M_PI;
  if (plane == 0) {
    position.AddX(d);
  } else {
    position.AddY(d);
    phi += M_PI / 2;
  }
  Kick(std::atan(std::fabs(d) / (1000 * length)), phi);
}

// Carries the ray through the block's matrix, to first order or with higher-order terms by option,
// and rebuilds position, time and direction from the result. The speed is unchanged. The ray is
// given in mm and mrad, and the sixth coordinate is a deviation in percent from what the block is
// tuned to.
int MC_TransPlot::TransportOptical(BLOCK_Optic& block) {
  VECTOR in(kPhaseSpaceSize), out(kPhaseSpaceSize);
  in[0] = position.GetX();
  in[1] = velocity.AngleX();
  in[2] = position.GetY();
  in[3] = velocity.AngleY();
  // Starting from 0 makes out[4] the path difference of this block alone.
  in[4] = 0;
  const int q = std::max(q_, 1);
  if (block.GetKind() == kElecDipBlock) {
    const double er = ErhoFromEnergy(energy, nucleus_.GetMassWithCharge(q), q);
    const double er0 = std::max(block.MainField(), 1e-5);
    // Half the relative difference in percent: electric rigidity goes roughly as momentum squared,
    // so 2% in rigidity stands for 1% in momentum.
    in[5] = 50 * (er - er0) / er0;
  } else if (block.GetKind() == kShiftBlock) {
    in[5] = 0;
  } else {
    double p = NucleusMomentumFromEnergy(nucleus_, energy, 0);
    if (gOptions->McDpSelection == 1) p *= std::cos(0.001 * velocity.AngleTransverse());
    const double p0 = std::max(block.TunedMomentum(nucleus_, referenceEnergy_, 0), 1e-5);
    in[5] = 100 * (p - p0) / p0;
  }
  // A solenoid's matrix is computed for the ion, a Wien filter's dispersion for its mass
  // at charge q (restored after the transport).
  const MATRIX* first = &block.OwnMatrix();
  // The copy saves the block's matrix while the Wien filter's own is altered in place. `first`
  // still points to the altered one, and no return may come before the copy is written back.
  std::optional<OPTICAL_MATRIX> tuned;
  if (block.GetKind() == kWienBlock) {
    tuned.emplace(block.OwnMatrix());
    static_cast<BLOCK_Wien&>(block).DispersionFor(nucleus_.GetMassWithCharge(q), q, true);
  }
  if (block.GetKind() == kSolenoidBlock) {
    auto& solenoid = static_cast<BLOCK_Sol&>(block);
    solenoid.TransferMatrixAt(Celement(nucleus_.GetZ(), nucleus_.GetN(), q), energy, solenoid.direction,
                              solenoid.useSoftCorrections != 0, nullptr, -1, false);
    first = &solenoid.Matrix();
  }
  const int order = gOptions->McHighOrder;
  if (order >= 3)
    TransportRayHighOrder(out, in, block.HighOrderTerms(), block.OwnSecondOrder(), first, order);
  else if (order == 2)
    TransportRay(out, in, block.OwnSecondOrder(), first);
  else
    for (int i = 0; i < kPhaseSpaceSize; ++i) {
      out[i] = 0;
      for (int j = 0; j < kPhaseSpaceSize; ++j) out[i] += (*first)(i, j) * in[j];
    }
  if (tuned) block.OwnMatrix() = *tuned;
  if (block.GetKind() == kShiftBlock) {
    const BEAM& shift = static_cast<BLOCK_Shift&>(block).Offset();
    for (int i = 0; i < 4; ++i) out[i] -= shift[i];
  }
  // out[4] is in mm and is subtracted: a 2 m block with out[4] = 5 gives a path of 1.995 m.
  const double length = block.GetLength() - 0.001 * out[4];
  position.Set(out[0], out[2], position.GetZ() + length);
  const double speed = velocity.Length();
  if (speed < 1e-10) return -60;
  time += length / speed;
  pathLength += length;
  const double xAngle = std::clamp(out[1], -kMaxOpticalAngle, kMaxOpticalAngle);
  const double yAngle = std::clamp(out[3], -kMaxOpticalAngle, kMaxOpticalAngle);
  velocity.Set(std::tan(0.001 * xAngle), std::tan(0.001 * yAngle), 1);
  velocity.SetLength(speed);
  return 1;
}

// Positive results mean inside: 2 without bounds, 4 for a block of no length, 3 when eleven evenly
// spaced points all lie inside. Otherwise the code names the first point outside, from -1 at the
// entrance to -11 at the exit, or -301 for a block of no length.
int MC_TransPlot::TestBoundsAlongBlock(BLOCK* block) {
  if (!block->X().slits.IsBoundsEnabled() && !block->Y().slits.IsBoundsEnabled()) return 2;
  const double length = block->GetLength();
  if (length <= 0) return IsRayInsideBounds(*block, position.GetX(), position.GetY()) ? 4 : -301;
  // The cubics must be set before RayPositionAt is asked for points along the block.
  block->PrepareRayCubics();
  for (int i = 0; i <= 10; ++i) {
    const double s = 0.1 * i * length;
    if (!IsRayInsideBounds(*block, block->RayPositionAt(s, 0), block->RayPositionAt(s, 1))) return -(i + 1);
  }
  return 3;
}

// A stage beyond the ion's list of charge states is taken as fully stripped.
int MC_TransPlot::ChargeStateOfStage() const {
  if (chargeStage_ < nucleus_.GetChargeStateCount()) return nucleus_.GetChargeState(chargeStage_);
  return nucleus_.GetZ();
}

double MC_TransPlot::ReferenceMomentumAt(const BLOCK* block) const {
  const auto found = referenceMomenta_.find(block);
  return found == referenceMomenta_.end() ? 1e10 : std::max(found->second, 1e-5);
}

// Overwrites the block's quantities with the ion's present state, so it must be called after the
// block's loss and range are set. The ray file values are made only when a ray file is attached.
void MC_TransPlot::RecordParameters(BLOCK* block) {
  RayAtBlock at;
  at.referenceMomentum = ReferenceMomentumAt(block);
  at.energyLoss = energyLoss_;
  at.range = rangeBefore_;
  at.depositPerMm = depositPerMm_;
  RayQuantities& quantities = quantities_[block];
  RecordRayQuantities(*this, nucleus_, ChargeStateOfStage(), at, quantities);
  if (rays_)
    rayFileValues_[block] =
        RayFileValuesOf(quantities, mechanism_, sigmaTarget_, rays_->spatialUnit, rays_->outputMode);
}

const RayQuantities* MC_TransPlot::QuantitiesAt(const BLOCK* block) const {
  const auto found = quantities_.find(block);
  return found == quantities_.end() ? nullptr : &found->second;
}

double MC_TransPlot::RawValue(const BLOCK* block, int type) const {
  const RayQuantities* values = QuantitiesAt(block);
  return values ? (*values)[type] : kAbsentValue;
}

// The types from 23 on take their sigma from the options whether or not resolutions are switched
// on. The others need their own switch, and types with no detector resolution get 0.
double MC_TransPlot::ResolutionSigma(const TransPlot_component& c, double value, bool xAxis) const {
  const auto materialAt = [](const BLOCK* b) -> const Compound* {
    return b && b->GetKind() == kMaterialBlock
               ? &static_cast<BLOCK_Compound*>(const_cast<BLOCK*>(b))->Material()
               : nullptr;
  };
  const auto energySigma = [&](const Compound* m) {
    if (!m) return 0.0;
    // Unit 0 is a percentage: 2 at a value of 500 gives 10. Other units are absolute.
    return m->GetEnergyResolutionUnit() == 0 ? 0.01 * m->GetEnergyResolutionValue() * value
                                             : m->GetEnergyResolutionValue();
  };
  if (c.type >= 23) {
    const double sigma = xAxis ? gOptions->McAZQXsigma : gOptions->McAZQYsigma;
    return c.type == 29 ? sigma / std::max(ChargeStateOfStage(), 1) : sigma;
  }
  if (gOptions->McXYResolution && (c.type == 0 || c.type == 2)) {
    const Compound* m = materialAt(c.block);
    if (m) return c.type == 0 ? m->GetXResolution() : m->GetYResolution();
  }
  if (!gOptions->McResolution) return 0;
  switch (c.type) {
    case 12:
      return energySigma(materialAt(c.block));
    case 8: {
      // The resolution for this type belongs to the next material block downstream, not to the
      // block itself.
      BLOCK* b = c.block ? c.block->NextEnabledNotFit() : nullptr;
      while (b && b->GetKind() != kMaterialBlock) b = b->NextEnabledNotFit();
      return energySigma(materialAt(b));
    }
    case 16: {
      const Compound* start = materialAt(c.start);
      const Compound* stop = materialAt(c.stop);
      const double a = start ? start->GetTofResolution() : 0, b = stop ? stop->GetTofResolution() : 0;
      // The two detectors are independent, so their resolutions add in squares: 0.3 and 0.4 give
      // 0.5.
      return std::sqrt(a * a + b * b);
    }
    default:
      return 0;
  }
}

double MC_TransPlot::ComponentValue(const TransPlot_component& c, bool xAxis, bool resolutions) {
  // The absolute difference makes the order of start and stop irrelevant.
  double value = IsTimeOrLength(c.type) ? std::fabs(RawValue(c.stop, c.type) - RawValue(c.start, c.type))
                                        : RawValue(c.block, c.type);
  // Folding comes before the smearing, so the resolution is applied to the folded time.
  if (c.type == 16 && c.rf)
    value = FoldIntoRfPeriod(value, startOffset_ + gTimeOffset, gProjectile->GetRfFrequency(), Random(),
                             rfTriggerFraction);
  if (!resolutions) return value;
  const double sigma = ResolutionSigma(c, value, xAxis);
  return sigma > 0 ? RandomNormal(value, sigma) : value;
}

void MC_TransPlot::AxisValues(double& xValue, double& yValue, bool resolutions) {
  xValue = ComponentValue(xAxis_, true, resolutions);
  yValue = ComponentValue(yAxis_, false, resolutions);
}

// The block is ignored for time and length, whose start and stop decide; the RF setting matters
// only for time.
bool MC_TransPlot::SameQuantity(const TransPlot_component& a, const TransPlot_component& b) const {
  if (a.type != b.type) return false;
  if (!IsTimeOrLength(a.type)) return a.block == b.block;
  return a.start == b.start && a.stop == b.stop && (a.type != 16 || a.rf == b.rf);
}

// Clearing the pending mark makes TestGatesAtBlock skip this gate until it is set again, so the
// event is counted once.
int MC_TransPlot::DecideGate(int i, double value) {
  TransmissionStatistics& record = gTargetBlock->GateStatistics(i);
  record.Enter();
  record.SetResetPending(false);
  if (value == kGateNotComputed) return 1;
  const o_gate& gate = gates_[i];
  const bool inside = gate.Contains(value);
  const bool lost = (gate.Condition() == kGateAnd && !inside) || (gate.Condition() == kGateNot && inside);
  if (!lost) return 1;
  record.Lose(kLossAcceptance);
  currentBlock_ = nullptr;
  // The code carries the gate number: gate 3 gives -123 for an "and" gate and -133 for a "not"
  // gate.
  return (gate.Condition() == kGateAnd ? -120 : -130) - i;
}

int MC_TransPlot::TestGatesAtBlock(BLOCK* block) {
  for (int i = 0; i < kMonteCarloGateCount; ++i) {
    const o_gate& gate = gates_[i];
    if (!gate.IsActive() || !gTargetBlock->GateStatistics(i).IsResetPending()) continue;
    // Time and length gates are left out because they need two blocks.
    if (gate.component.block != block || IsTimeOrLength(gate.component.type)) continue;
    const int decided = DecideGate(i, ComponentValue(gate.component, false, true));
    if (decided < 0) return decided;
  }
  return 1;
}

}  // namespace zefa
