/*
 * Turns any one typed quantity into the energy per mass unit and derives all the other quantities
 * from it. TakeInput sets energy_ and nothing else but the range thickness; Recalculate then fills
 * values_ and the thicknesses of the range, rest and straggling materials; InputText formats them
 * for display. A caller therefore has to call Recalculate after TakeInput, SetEnergy,
 * SetRestEnergy or a change of material before reading the results.
 */
#include "tools/calculators/physical_calculator.h"

#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "matter/angular_straggling.h"
#include "matter/charge_state_distribution.h"
#include "matter/charge_state_model_ranges.h"
#include "matter/equilibrium_thickness.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "platform/system/user_channel.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// From ns/m to ns/cm, so that a velocity in cm/ns times this is beta: 15 cm/ns gives about 0.5.
constexpr double kNsPerCm = kInverseSpeedOfLightNsPerM * 0.01;
constexpr uint32_t kThousandfoldUnitBit = 4;

}  // namespace

std::string ShownNumber(const char* format, double value) {
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

PhysicalCalculator::PhysicalCalculator(const Celement& ion, const Compound& rangeMaterial)
    : ion_(ion), into_(14, 0, kMicron), range_(rangeMaterial), rest_(rangeMaterial),
      rangeStraggling_(rangeMaterial) {}

std::string PhysicalCalculator::TakeInput(int input, double value) {
  const double m = IonMass();
  const double q = ion_.GetQ();
  switch (input) {
    case kInputEnergy: energy_ = value; break;
    case kInputBrho: energy_ = EnergyFromBrho(value, m, q); break;
    // Typed in millions of volts, while values_.erho is in volts; InputText applies the opposite
    // factor.
    case kInputErho: energy_ = EnergyFromErho(value * 1e6, m, q); break;
    case kInputMomentum: energy_ = NucleusEnergyFromMomentum(ion_, value, 0); break;
    case kInputMomentumPerCharge: energy_ = NucleusEnergyFromMomentumPerCharge(ion_, value, 0); break;
    // Per nucleon times A is the total energy in MeV, and dividing by the mass gives MeV/u: 100
    // with A = 40 and mass 39.95 becomes 100.125.
    case kInputEnergyPerNucleon: energy_ = value * ion_.GetA() / m; break;
    case kInputTke: energy_ = value / m; break;
    case kInputVelocity:
      // Tested before the conversion, because the kinetic energy grows without limit as beta nears
      // 1.
      if (value * kNsPerCm >= 1) return "0.10";
      energy_ = EnergyFromBeta(value * kNsPerCm);
      break;
    case kInputBeta:
      if (value >= 1) return "0.10";
      energy_ = EnergyFromBeta(value);
      break;
    case kInputGamma:
      if (value < 1) return "1";
      energy_ = EnergyFromGamma(value);
      break;
    case kInputRangeMass:
    case kInputRangeLength: {
      const int unit = input == kInputRangeMass ? RangeMassUnit() : RangeLengthUnit();
      range_.SetThickness(value, unit);
      energy_ = EnergyFromRange(ion_, range_.GetEffectiveMassThickness(), range_);
      break;
    }
    case kInputEnergyAfter:
      // The typed energy is the one behind the material, so the thickness is passed as negative to
      // go back to the energy in front of it.
      energy_ = ResidualEnergy(ion_, value, into_, -into_.GetEffectiveMassThickness());
      break;
    default: break;
  }
  return {};
}

bool PhysicalCalculator::LargeRangeUnits() const { return range_.TestFlag(kThousandfoldUnitBit); }
int PhysicalCalculator::RangeMassUnit() const { return LargeRangeUnits() ? kGPerCm2Effective : kMgPerCm2Effective; }
int PhysicalCalculator::RangeLengthUnit() const {
  return LargeRangeUnits() ? kMillimetreEffective : kMicronEffective;
}

// Sets the thickness in mg/cm2 and then puts back the unit, since LargeRangeUnits and the shown
// range depend on the unit the user chose.
void PhysicalCalculator::SetRangeThickness(double massThickness) {
  const int unit = range_.GetUnit();
  range_.SetThickness(massThickness, kMgPerCm2Effective);
  range_.SetUnit(unit);
}

void PhysicalCalculator::TakeNewRangeMaterial() {
  // The copy brings over the material; its thickness is set by the next Recalculate.
  rest_ = range_;
  SetRangeThickness(Range(ion_, energy_, range_));
}

bool PhysicalCalculator::Recalculate() {
  // values_ keeps the figures of the last successful call. As energy_ is raised to the limit, a
  // second call would go through.
  if (energy_ < kLowestCalculatorEnergy) {
    energy_ = kLowestCalculatorEnergy;
    return false;
  }
  const double m = IonMass();
  const int q = ion_.GetQ();
  PhysicalValues& v = values_;
  v.brho = BrhoFromEnergy(energy_, m, q);
  v.erho = ErhoFromEnergy(energy_, m, q);
  v.tke = m * energy_;
  v.beta = BetaFromEnergy(energy_);
  v.gamma = GammaFromEnergy(energy_);
  v.velocity = v.beta * kSpeedOfLightCmNs;
  // Has to come before the rest and range-straggling thicknesses below, which start from range_.
  SetRangeThickness(Range(ion_, energy_, range_));

  const double t = into_.GetEffectiveMassThickness();
  v.energyAfter = ResidualEnergy(ion_, energy_, into_, t);
  v.energyLoss = m * (energy_ - v.energyAfter);
  v.momentum = NucleusMomentumFromEnergy(ion_, energy_, 0);
  v.momentumPerCharge = NucleusMomentumPerCharge(ion_, energy_, 0);
  v.perNucleon = energy_ * m / ion_.GetA();
  v.brhoBareAfter = BrhoFromEnergy(v.energyAfter, m, ion_.GetZ());

  // The ion must lose the part of its range that lies above the rest energy: with a range of 500
  // mg/cm2 at energy_ and 120 at restEnergy_, 380 remain.
  rest_.SetThickness(range_.GetEffectiveMassThickness() - Range(ion_, restEnergy_, range_), kMgPerCm2Effective);
  // The angular and lateral spreads use the mean of the energies before and behind the material,
  // 90 for 100 and 80; the energy straggling takes the entrance energy.
  const double meanEnergy = (energy_ + v.energyAfter) * 0.5;
  v.energyStraggling = EnergyStraggling(ion_, energy_, into_, t, -1, -1);
  v.angularStraggling = AngularStraggling(ion_, meanEnergy, into_, t, -1);
  v.lateralSpread = LateralStraggling(ion_, meanEnergy, into_, t, -1) * 1000;
  rangeStraggling_ = range_;
  rangeStraggling_.SetThickness(RangeStraggling(ion_, energy_, range_), kMgPerCm2Effective);
  v.meanCharge = ChargeStateMeanAndWidth(ion_, energy_, into_, v.chargeWidth, true);
  SayWhetherChargeModelExtrapolates();
  v.equilibriumThickness = EquilibriumThickness(gOptions->EquilThickness, ion_, energy_, into_);
  return true;
}

void PhysicalCalculator::SayWhetherChargeModelExtrapolates() {
  const std::string note = ChargeModelRangeNote(gOptions->ChargeStateMethod, ion_.GetZ(), energy_);
  // With nothing to say and no note of its own showing, the status line is left alone, so that
  // text put there by others is not wiped. An empty note after a shown one does clear it.
  if (note.empty() && !rangeNoteShown_) return;
  User().SetStatusText(note);
  rangeNoteShown_ = !note.empty();
}

std::string PhysicalCalculator::InputText(int input) const {
  const PhysicalValues& v = values_;
  switch (input) {
    case kInputEnergy: return ShownNumber("%.6g", energy_);
    case kInputBrho: return ShownNumber("%.5f", v.brho);
    case kInputErho: return ShownNumber("%.6g", v.erho * 1e-6);
    case kInputMomentum: return ShownNumber("%.6g", v.momentum);
    case kInputMomentumPerCharge: return ShownNumber("%.6f", v.momentumPerCharge);
    case kInputEnergyPerNucleon: return ShownNumber("%.4f", v.perNucleon);
    case kInputTke: return ShownNumber("%.6g", v.tke);
    case kInputVelocity: return ShownNumber("%.6g", v.velocity);
    case kInputBeta: return ShownNumber("%.7f", v.beta);
    case kInputGamma: return ShownNumber("%.6f", v.gamma);
    case kInputRangeMass: return ShownNumber("%.6g", range_.GetThickness(RangeMassUnit()));
    case kInputRangeLength: return ShownNumber("%.6g", range_.GetThickness(RangeLengthUnit()));
    case kInputEnergyAfter: return ShownNumber("%.6g", v.energyAfter);
    default: return {};
  }
}

}  // namespace zefa
