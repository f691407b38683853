/*
 * Models a dipole whose rigidity acts on the mean charge an ion takes in the gas instead of on a
 * fixed charge state. The changes of gas density, pressure and on/off state end in one refill
 * step, which sets the thickness that the energy loss uses. The energy after the gas gives the
 * mean charge and its width, and these last results are kept in the block for the spread
 * calculation, so a mean charge must be computed before a spread is asked for. With the gas off,
 * momentum and tuning fall back to the plain dipole.
 */
#include "beamline/gas_filled_separator_block.h"

#include <cmath>

#include "matter/charge_state_distribution.h"
#include "matter/residual_energy.h"
#include "beamline/transport_services.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {
inline constexpr double kNormalPressure = 760;  // Torr
inline constexpr int kHeliumZ = 2;
struct GasFilledSetting : FieldSetting {
  bool meanChargeTuning = false;
};

}  // namespace

BLOCK_GFS::BLOCK_GFS(const char* label, BLOCK* after)
    : BLOCK_D(label, after, kGasFSBlock), Compound(kHeliumZ, 0, kMicron) {
  SetGas();
  density760_ = UpdateDensity();
  SetQuadrupoles(0, 0);
  // gasFilled_ starts at -1, so this call passes the no-change test and fills the gas. It needs
  // density760_, which the refill scales by pressure.
  SetGasFilled(1);
}

BLOCK* BLOCK_GFS::Clone() const {
  auto* copy = new BLOCK_GFS(*this);
  copy->CopyExactly(*this);
  return copy;
}

double BLOCK_GFS::Transmission(double* row) { return TransmissionWithFactors(row, gasFactors_); }

double BLOCK_GFS::Momentum(const Creglage& nucleus, double energy, int downstreamFlag) {
  if (!IsGasFilled()) return BLOCK_D::Momentum(nucleus, energy, downstreamFlag);
  const double inGas = EnergyInGas(nucleus, energy);
  return MomentumFromBrho(MainField(), MeanChargeInGas(nucleus, inGas, false));
}

void BLOCK_GFS::SetFullTransmission() {
  BLOCK::SetFullTransmission();
  gasFactors_.fill(1.0);
}

void BLOCK_GFS::Tune(double momentum) {
  // With charge state mode 1 the flag keeps the value it already had; with the gas off it is
  // cleared, since there is no mean charge to tune to.
  if (IsGasFilled() && gOptions && gOptions->ChargeStateMode != 1) meanChargeTuning_ = true;
  if (!IsGasFilled()) meanChargeTuning_ = false;
  if (!meanChargeTuning_) {
    BLOCK_D::Tune(momentum);
    return;
  }
  Creglage& setting = *gSettingNucleus;
  const double energy = NucleusEnergyFromMomentum(setting, momentum, 0);
  settingMeanCharge_ = MeanChargeInGas(setting, energy, true);
  SetField(BrhoFromMomentum(momentum, settingMeanCharge_));
}

std::unique_ptr<FieldSetting> BLOCK_GFS::TakeField() {
  auto setting = std::make_unique<GasFilledSetting>();
  setting->mainField = MainField();
  setting->meanChargeTuning = meanChargeTuning_;
  return setting;
}

void BLOCK_GFS::PutField(const FieldSetting& setting) {
  // The cast is unchecked: the setting must come from TakeField of a block of this class.
  meanChargeTuning_ = static_cast<const GasFilledSetting&>(setting).meanChargeTuning;
  BLOCK_Optic::PutField(setting);
  if (IsGasFilled()) RefreshMeanCharge(*gSettingNucleus, true);
}

void BLOCK_GFS::SetGasFilled(int on) {
  if ((on != 0 && on != 1) || on == gasFilled_) return;
  gasFilled_ = on;
  UpdateGas();
}

void BLOCK_GFS::SetDensity(double gPerCm3) {
  if (gPerCm3 <= 0) return;
  density760_ = gPerCm3;
  UpdateGas();
}

void BLOCK_GFS::SetPressure(double torr) {
  if (torr <= 0) return;
  pressure_ = torr;
  UpdateGas();
}

double BLOCK_GFS::UpdateGas() {
  if (!IsGasFilled()) return 0;
  // The qualified call matters, because this class's own SetDensity calls UpdateGas and would
  // recurse. Density goes linearly with pressure: 76 Torr gives a tenth of density760_.
  Ctarget::SetDensity(density760_ * pressure_ / kNormalPressure);
  if (autoLength_) gasLength_ = GeometricLength();
  SetThickness(gasLength_ * 1e6, kMicronEffective);
  return GetEffectiveMassThickness();
}

double BLOCK_GFS::EnergyInGas(const Creglage& nucleus, double energy) {
  double e = EnergyAtBlock(nucleus, this, energy);
  if (IsGasFilled()) e = ResidualEnergy(nucleus, e, *this, GetEffectiveMassThickness());
  return e;
}

double BLOCK_GFS::MeanChargeInGas(const Creglage& nucleus, double energy, bool remember) {
  if (!IsGasFilled()) return 0;
  lastMeanCharge_ = ChargeStateMeanAndWidth(nucleus, energy, *this, lastWidth_, 1);
  lastEnergy_ = energy;
  // The nucleus is compared by address, so an equal copy of the setting nucleus leaves the setting
  // mean charge alone.
  if (remember && &nucleus == gSettingNucleus) settingMeanCharge_ = lastMeanCharge_;
  return lastMeanCharge_;
}

double BLOCK_GFS::RefreshMeanCharge(const Creglage& nucleus, bool remember) {
  if (!IsGasFilled()) return 0;
  return MeanChargeInGas(nucleus, EnergyInGas(nucleus, -1), remember);
}

double BLOCK_GFS::ChargeExchangeSpread(int plane) {
  if (!IsGasFilled() || lastMeanCharge_ <= 0) return 0;
  const double atoms = AtomsPerMillibarn() * 1e27;  // per cm2
  const double collisions = atoms * ChargeChangingCrossSection(lastEnergy_, lastMeanCharge_, GetComponentZ(0));
  // The relative charge fluctuation averages out as one over the root of the number of collisions:
  // 100 collisions leave a tenth of it. An absent cross section is negative and so gives no
  // spread.
  const double f = collisions > 1e-20 ? 1 / std::sqrt(collisions) : 0;
  return exchangeCoefficient_ * lastWidth_ / lastMeanCharge_ * f * 100 * std::fabs(Dispersion(plane, false));
}

double ChargeChangingCrossSection(double energy, double q, double targetZ) {
  if (energy < 1e-5 || targetZ < 1 || q < 1) return kAbsentValue;
  const double reduced = 1000 * energy / (std::pow(q, 0.7) * std::pow(targetZ, 1.25));
  // At low reduced energy the two brackets grow as powers 2.2 and 2.6, which together cancel the
  // power -4.8, so the result levels off; at high energy both brackets tend to 1 and the steep
  // fall remains.
  return 1.1e-8 * std::pow(reduced, -4.8) * (1 - std::exp(-0.037 * std::pow(reduced, 2.2))) *
         (1 - std::exp(-2.44e-5 * std::pow(reduced, 2.6))) * std::sqrt(q) * std::pow(targetZ, -1.8);
}

}  // namespace zefa
