/*
 * Models a velocity filter with crossed electric and magnetic fields: the field ratio selects a
 * velocity, and the dispersion follows from one coefficient, the electric field and the ion's
 * rigidity. SelectedBeta derives the velocity and caches it in selectedBeta_, which several
 * methods read without refreshing it. Tuning turns a momentum into a velocity and adjusts the
 * fields according to keep_. The matrix methods supply the dispersion coefficient, and
 * UpdateDispersion writes the resulting dispersion into the block's matrix and passes changes on
 * downstream. Most of these steps need gSettingNucleus to be set.
 */
#include "beamline/wien_filter_block.h"

#include <algorithm>
#include <cmath>

#include "beamline/line_calculations.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {
inline constexpr double kLightCmPerNs = kSpeedOfLight * 0.1;           // 29.9792458
inline constexpr double kBetaPerFieldRatio = 0.0333564095198152;       // 10^7 / c, for E kV/m over B G
inline constexpr double kAvogadroPerMilli = 6.02214129011674e20;       // per mmol
inline constexpr double kSmallestField = 1e-5;                         // G
inline constexpr double kSmallestBeta = 1e-5;
// The snapshot leaves out the selected velocity, which SelectedBeta derives again from the two
// fields.
struct WienSetting : FieldSetting {
  double electric = 0;
  double magnetic = 0;
  double lastDispersion = 0;
  OPTICAL_MATRIX own;
};

}  // namespace

BLOCK_Wien::BLOCK_Wien(const char* label, BLOCK* after) : BLOCK_Optic(kWienBlock, label, after) {
  BLOCK::SetLength(10.0);
  SetQuadrupoles(2, 2);
  SetEffectiveLengthFactor(0.6);
  BLOCK_Optic::SetLengthMode(kSectionMethod);
  SetRemotePermission(0);
}

BLOCK* BLOCK_Wien::Clone() const { return new BLOCK_Wien(*this); }

int BLOCK_Wien::SettingCharge() const { return gSettingNucleus->GetZ() - ChargeChange(); }

double BLOCK_Wien::Momentum(const Creglage& nucleus, double energy, int downstreamFlag) {
  // While the fields select a velocity, the momentum follows from it alone and the energy passed
  // in is ignored. Otherwise the block before the filter decides.
  const double beta = SelectedBeta();
  if (beta <= 0) {
    BLOCK* previous = PrevEnabled();
    return previous ? previous->Momentum(nucleus, energy, downstreamFlag)
                    : BLOCK::Momentum(nucleus, energy, downstreamFlag);
  }
  return NucleusMomentumFromBeta(nucleus, beta, 0);
}

double BLOCK_Wien::SelectedBeta() {
  // With E = 3000 kV/m, B = 300 G and a length ratio of 1 this gives 0.0333564 x 3000 / 300 =
  // 0.334. A field too weak to divide by gives 0, and a ratio beyond the speed of light is held at
  // 1.
  selectedBeta_ = std::fabs(magnetic_) >= kSmallestField
                      ? kBetaPerFieldRatio * electric_ * lengthRatio_ / magnetic_
                      : 0;
  if (selectedBeta_ > 1) selectedBeta_ = 1;
  return selectedBeta_;
}

double BLOCK_Wien::MainField() {
  // Asking for the rigidity can thus raise the stored electric field to 0.01.
  if (electric_ < 0.01) electric_ = 0.01;
  const double beta = SelectedBeta();
  // At the speed of light the rigidity has no finite value, hence the special result, which
  // callers must test before calculating with it.
  if (beta == 1) return kAbsentValue;
  if (beta <= 0) return 0;
  const int q = SettingCharge();
  return BrhoFromBeta(beta, gSettingNucleus->GetMassWithCharge(q), q);
}

std::unique_ptr<FieldSetting> BLOCK_Wien::TakeField() {
  auto setting = std::make_unique<WienSetting>();
  setting->electric = electric_;
  setting->magnetic = magnetic_;
  setting->lastDispersion = lastDispersion_;
  setting->own = OwnMatrix();
  return setting;
}

void BLOCK_Wien::PutField(const FieldSetting& setting) {
  // The cast is unchecked: the setting must come from TakeField of a Wien block.
  const auto& kept = static_cast<const WienSetting&>(setting);
  electric_ = kept.electric;
  magnetic_ = kept.magnetic;
  lastDispersion_ = kept.lastDispersion;
  OwnMatrix() = kept.own;
}

void BLOCK_Wien::SetLengthMode(int method) {
  BLOCK_Optic::SetLengthMode(method);
  // In this mode the whole block length acts as field length.
  if (method == kElementMethod) SetEffectiveLengthFactor(1.0);
}

void BLOCK_Wien::Tune(double momentum) {
  SetFieldsForBeta(NucleusBetaFromMomentum(*gSettingNucleus, momentum, 0));
}

double BLOCK_Wien::MagneticFieldFor(double beta) {
  if (electric_ < 0.01) electric_ = 0.01;
  if (beta * electric_ <= 0) return kSmallestField;
  // SelectedBeta solved for B: E = 3000 kV/m, velocity 0.1 and ratio 1 need 3000 / 2.998, about
  // 1001 G. Both fields are raised to at least 0.01 in these two methods, so that neither result
  // starts from a zero field.
  return electric_ * lengthRatio_ / (beta * kLightCmPerNs);
}

double BLOCK_Wien::ElectricFieldFor(double beta) {
  if (magnetic_ < 0.01) magnetic_ = 0.01;
  if (beta * magnetic_ * lengthRatio_ <= 0) return 0.0001;
  return beta * kLightCmPerNs * magnetic_ / lengthRatio_;
}

double BLOCK_Wien::SetFieldsKeepingDispersion(double beta) {
  const int q = SettingCharge();
  const double brho = BrhoFromBeta(beta, gSettingNucleus->GetMassWithCharge(q), q);
  if (dispersionCoefficient_ >= 1e-20) {
    // UpdateDispersion must read the old fields before they are replaced. Dispersion is
    // coefficient x E / (Brho x beta), so scaling E with the new Brho x beta keeps it constant,
    // unless the floor of 0.001 applies. The magnetic field then follows from E and the wanted
    // velocity.
    electric_ = std::max(UpdateDispersion() / dispersionCoefficient_ * brho * beta, 0.001);
    magnetic_ = electric_ * lengthRatio_ / (beta * kLightCmPerNs);
  } else {
    electric_ = magnetic_ = 0;
  }
  return magnetic_;
}

void BLOCK_Wien::SetFieldsForBeta(double beta) {
  // A setting fragment stopped before the filter selects no velocity: the fields stay as they are
  // (kept for a velocity of 0, the other field would be infinite or select the speed of light).
  if (!(beta > 0)) return;
  switch (keep_) {
    case kKeepMagnetic: electric_ = ElectricFieldFor(beta); break;
    case kKeepElectric: magnetic_ = MagneticFieldFor(beta); break;
    case kKeepDispersion: SetFieldsKeepingDispersion(beta); break;
    default: break;
  }
}

double BLOCK_Wien::InverseRigidityVelocity() {
  // MainField also refreshes selectedBeta_, so it has to run before the product below.
  double brho = MainField();
  if (brho == kAbsentValue) brho = 0;
  const double product = brho * selectedBeta_;
  inverseRigidityVelocity_ = product > 0 ? 1 / product : 0;
  return inverseRigidityVelocity_;
}

void BLOCK_Wien::WriteDispersion(double dispersion) {
  OwnMatrix()(plane_ == 0 ? kX : kY, kDelta) = dispersion;
  // Clearing the other plane removes the term left there when plane_ has been switched.
  OwnMatrix()(plane_ == 0 ? kY : kX, kDelta) = 0;
}

double BLOCK_Wien::Dispersion() { return dispersionCoefficient_ * electric_ * InverseRigidityVelocity(); }

double BLOCK_Wien::UpdateDispersion() {
  const double dispersion = Dispersion();
  // The matrices downstream are recalculated only if the value, the plane or the bending direction
  // differs from what was last written.
  if (dispersion != lastDispersion_ || plane_ != lastPlane_ || bending_ != lastBending_) {
    WriteDispersion(dispersion);
    lastDispersion_ = dispersion;
    lastPlane_ = plane_;
    lastBending_ = bending_;
    UpdateCumulativeMatricesFrom(this);
  }
  return dispersion;
}

double BLOCK_Wien::DispersionFor(double ionMass, double charge, bool write) {
  // This uses the cached velocity, so SelectedBeta must have run since the last field change. An
  // ion of other mass or charge is taken at the same velocity, and only its rigidity differs.
  const double beta = selectedBeta_;
  const double brho = BrhoFromBeta(beta, ionMass, charge);
  if (beta * brho < 1e-10) return 0;
  const double dispersion = dispersionCoefficient_ * electric_ / (beta * brho);
  // lastDispersion_ is left alone here, so RestoreDispersion can undo the write.
  if (write) WriteDispersion(dispersion);
  return dispersion;
}

void BLOCK_Wien::RestoreDispersion() {
  if (lastDispersion_ != kAbsentValue) WriteDispersion(lastDispersion_);
}

double BLOCK_Wien::PositionForBeta(double beta) {
  if (electric_ * magnetic_ * lengthRatio_ == 0) return 0;
  // This call comes first because it refreshes selectedBeta_ on the way.
  const double dispersion = UpdateDispersion();
  const double selected = selectedBeta_;
  // Dispersion counts per percent of velocity: with 0.2 selected, an ion at 0.202 is 1 % faster
  // and lands one dispersion off the axis.
  return dispersion * (selected > 0 ? 100 * (beta - selected) / selected : 0);
}

double BLOCK_Wien::CoefficientOfDispersion(double dispersionCm, double beta) {
  // The inverse of Dispersion: the bracket is the electric field that belongs to beta, and the
  // factor 10 turns cm into mm.
  return dispersionCm / (beta * kLightCmPerNs * magnetic_ / lengthRatio_) * MainField() * beta * 10;
}

bool BLOCK_Wien::TransferMatrix(MATRIX& m, double& coefficient) {
  const double beta = SelectedBeta();
  if (std::fabs(magnetic_) < kSmallestField || beta < kSmallestBeta) return false;
  // A copy of the setting nucleus takes the charge, so the shared one keeps its own.
  Celement ion = *gSettingNucleus;
  ion.SetQFromDouble(SettingCharge());
  const double momentum = NucleusMomentumPerCharge(ion, EnergyFromBeta(beta), 0);  // GeV/c per charge
  // B is in gauss, and 0.001 makes it kG to suit 33.356 kG m per GeV/c.
  const double rho = 33.356 * momentum / (magnetic_ * 0.001);                    // m
  const double gamma = GammaFromBeta(beta);
  // A radius of 10 m and gamma = 1.05 give h = 0.095 per m, so 6 m of field turn the phase by 0.57
  // rad. The bending plane oscillates with this phase, while the other plane is a plain drift.
  const double h = 1 / std::max(gamma * rho, 1e-5);
  const double length = GetLength(true) * EffectiveLengthFactor();
  const double c = std::cos(h * length), s = std::sin(h * length);
  const double sign = bending_ == 0 ? 1 : -1;
  const int j = plane_ == 0 ? kX : kY, i = plane_ == 0 ? kY : kX;
  m.SetIdentity();
  m.SetUnitFlag(kUnitCm);
  m(j, j) = m(j + 1, j + 1) = c;
  // Elements are in cm and mrad: 1 m per rad is 0.1 cm per mrad, and the inverse direction takes
  // the factor 10.
  m(j, j + 1) = 0.1 * s / h;
  m(j, kDelta) = -sign * (1 - c) / (h * gamma);
  m(j + 1, j) = -10 * h * s;
  m(j + 1, kDelta) = -sign * 10 * s / gamma;
  m(i, i + 1) = 0.1 * length;
  // The coefficient is read while the matrix is still in cm, as CoefficientOfDispersion expects;
  // the conversion to mm follows.
  coefficient = CoefficientOfDispersion(m(j, kDelta), beta);
  MATRIX::SetLengthUnit(m, kUnitMm, kFirstOrderMatrix);
  return true;
}

bool BLOCK_Wien::Calibrate(bool storeLast) {
  const double beta = SelectedBeta();
  if (std::fabs(magnetic_) < kSmallestField || beta < kSmallestBeta) return false;
  MATRIX::SetLengthUnit(OwnMatrix(), kUnitCm, kFirstOrderMatrix);
  const double dispersion = OwnMatrix()(plane_ == 0 ? kX : kY, kDelta);
  // The coefficient is derived from the dispersion term already in the block's matrix, so that
  // matrix must be filled beforehand.
  dispersionCoefficient_ = CoefficientOfDispersion(dispersion, beta);
  if (storeLast) {
    lastDispersion_ = dispersion;
    lastPlane_ = plane_;
    lastBending_ = bending_;
  }
  return true;
}

double BLOCK_Wien::EstimateDispersionCoefficient() {
  const double beta = SelectedBeta();
  if (beta < kSmallestBeta) return 0;
  // An ion at velocity 0.2 needs about 100 ns for 6 m.
  const double time = kInverseSpeedOfLightNsPerM * EffectiveLengthFactor() * GetLength(true) / beta;  // ns
  const int q = SettingCharge();
  const double mass = gSettingNucleus->GetMassWithCharge(q);
  // Transverse acceleration of an ion 1 % faster than the selected velocity.
  const double acceleration = kAvogadroPerMilli *
                              (-q * (beta * kLightCmPerNs * 1.01 * magnetic_ - electric_ * lengthRatio_) *
                               kElementaryChargeC * 1000) /
                              mass;
  const double product = beta * BrhoFromBeta(beta, mass, q);
  const double w = std::max(product > 0 ? electric_ / product : 0, 1e-10);
  const double coefficient = acceleration * 1e-9 * time * time * 0.5 / w;
  return bending_ == 1 ? -coefficient : coefficient;
}

bool BLOCK_Wien::RecomputeMatrices(int check) {
  const double beta = SelectedBeta();
  if (std::fabs(magnetic_) < kSmallestField || !check || beta < kSmallestBeta) return false;
  OPTICAL_MATRIX& m = OwnMatrix();
  MATRIX::SetLengthUnit(m, kUnitCm, kFirstOrderMatrix);
  Creglage& setting = *gSettingNucleus;
  // Unlike TransferMatrix, this sets the charge on the shared setting nucleus itself.
  setting.SetQFromDouble(SettingCharge());
  const double momentum = NucleusMomentumPerCharge(setting, EnergyFromBeta(beta), 0);  // GeV/c per charge
  const double bendingRadius = 33.356 * momentum / (magnetic_ * 0.001);             // m
  const double gamma = GammaFromBeta(beta);
  const double k = 1 / std::max(gamma * bendingRadius, 1e-5);
  const double length = GetLength(true) * EffectiveLengthFactor();
  const double phi = k * length, c = std::cos(phi), s = std::sin(phi);
  const int u = plane_ == 0 ? kX : kY, v = plane_ == 0 ? kY : kX;
  m.SetIdentity();
  m(u, u) = m(u + 1, u + 1) = c;
  m(u, u + 1) = 0.1 * s / k;
  m(u, kDelta) = -(1 - c) / (k * gamma);
  m(u + 1, u) = -10 * k * s;
  m(u + 1, kDelta) = -10 * s / gamma;
  m(v, v + 1) = 0.1 * length;
  // The coefficient comes from the terms just written. Passing false keeps the last recorded
  // dispersion, so the next UpdateDispersion still compares with it.
  Calibrate(false);
  return true;
}

double BLOCK_Wien::OwnDispersionFor(int plane, const Creglage& nucleus) {
  // The filter disperses only in its own plane, so the other plane is left to the general optical
  // block.
  if (plane != plane_) return BLOCK_Optic::OwnDispersionFor(plane, nucleus);
  const int q = StageCharge(nucleus);
  return DispersionFor(nucleus.GetMassWithCharge(q), q, false);
}

}  // namespace zefa
