/*
 * Converts between field, voltage and rigidities of an electrostatic deflector and builds its
 * transfer matrices. The other electrical values derive from field_, the voltage through the gap
 * and Erho through the radius. RecomputeMatrices has ComputeMatrix build in cm, with the setting
 * nucleus's beta at the present Erho, then converts to mm. SetField ends with that rebuild;
 * SetVoltage and SetElectricRigidity do not, so the matrices keep the former field until
 * RecomputeMatrices runs.
 */
#include "beamline/electrostatic_dipole_block.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "beamline/bending_element.h"
#include "beamline/ideal_magnet.h"
#include "foundation/angle_reduction.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

// Keeps a vanishing strength away from zero, with its sign, because the matrix terms divide by k
// and k2. For k2 = 0, k becomes 1e-12 and sin(kL)/k comes out as L, as in a drift.
double GuardStrength(double k2) {
  if (std::fabs(k2) >= 1e-24) return k2;
  return k2 < 0 ? -1e-24 : 1e-24;
}

}  // namespace

BLOCK_ED::BLOCK_ED(const char* label, BLOCK* after) : BLOCK_D(label, after, kElecDipBlock) {
  SetQuadrupoles(0, 0);
  SetCalculateAuto(0);
  SetSecondOrderFlag(0);
}

BLOCK* BLOCK_ED::Clone() const { return new BLOCK_ED(*this); }

double BLOCK_ED::ElectricRigidity() {
  erho_ = field_ * Radius() * 1000;
  return erho_;
}

double BLOCK_ED::UpdateVoltage() {
  voltage_ = field_ * std::max(gap_, 0.0001);
  return voltage_;
}

void BLOCK_ED::SetVoltage(double kV) {
  voltage_ = kV;
  field_ = kV / std::max(gap_, 0.0001);
}

void BLOCK_ED::SetElectricRigidity(double megaJPerC) {
  field_ = megaJPerC / std::max(Radius(), 0.0001) * 1000;
  UpdateVoltage();
}

double BLOCK_ED::Momentum(const Creglage& nucleus, double energy, int downstreamFlag) {
  return MomentumInPlane(nucleus, energy, downstreamFlag, direction_);
}

double BLOCK_ED::TunedMomentum(const Creglage& nucleus, double energy, int downstreamFlag) {
  return TunedMomentumInPlane(nucleus, energy, downstreamFlag, direction_);
}

double BLOCK_ED::MomentumInPlane(const Creglage& nucleus, double energy, int downstreamFlag, int plane) {
  if (plane == direction_) {
    const int q = StageCharge(nucleus);
    return MomentumFromErho(ElectricRigidity(), nucleus.GetMassWithCharge(q), q);
  }
  // The field selects no momentum across the deflection plane, so the question goes to the
  // previous enabled block. The qualified BLOCK::Momentum avoids virtual dispatch, which would
  // come back here with plane equal to direction_.
  BLOCK* previous = PrevEnabled();
  return previous ? previous->Momentum(nucleus, energy, downstreamFlag)
                  : BLOCK::Momentum(nucleus, energy, downstreamFlag);
}

double BLOCK_ED::SelectedBeta(const Creglage& nucleus) {
  const int q = StageCharge(nucleus);
  return BetaFromErho(ElectricRigidity(), nucleus.GetMassWithCharge(q), q);
}

double BLOCK_ED::MainField() {
  const Creglage& setting = *gSettingNucleus;
  const int q = setting.GetZ() - ChargeChange();
  const double brho = BrhoFromErho(ElectricRigidity(), setting.GetMassWithCharge(q), q);
  // Stored through the base class: the virtual SetField would also rewrite field_ and rebuild the
  // matrices during a query.
  BLOCK_D::SetField(brho);
  return brho;
}

void BLOCK_ED::SetField(double brho) {
  BLOCK_D::SetField(brho);
  const Creglage& setting = *gSettingNucleus;
  const int q = setting.GetZ() - ChargeChange();
  const double erho = ErhoFromBrho(brho, setting.GetMassWithCharge(q), q);
  // Erho over the radius is in V/m, hence the 0.001. Field and voltage are set before the rebuild,
  // which takes beta from the new field.
  field_ = erho / (Radius() > 0.0001 ? Radius() : 0.0001) * 0.001;
  UpdateVoltage();
  RecomputeMatrices(0);
}

// For a horizontal bend ComputeMatrix puts f = 2 - beta^2 once into the four kDivided terms and
// twice into (l|d), and the divisions take it out again. At beta = 0.5, f is 1.75 and its square
// 3.0625.
void BLOCK_ED::UpdateMomentumMatrix() {
  momentumMatrix_ = OwnMatrix();
  const double beta = SelectedBeta(*gSettingNucleus);
  const double f = 2 - beta * beta;
  constexpr std::pair<int, int> kDivided[] = {{kX, kDelta}, {kA, kDelta}, {kL, kX}, {kL, kA}};
  for (auto [i, j] : kDivided) momentumMatrix_(i, j) /= f;
  momentumMatrix_(kL, kDelta) /= f * f;
}

bool BLOCK_ED::RecomputeMatrices(int check) {
  if (check && !MayComputeMatrices()) return false;
  ComputeMatrix();
  buildErho_ = ElectricRigidity();
  MATRIX::SetLengthUnit(OwnMatrix(), kUnitMm, kFirstOrderMatrix);
  MATRIX::SetLengthUnit(momentumMatrix_, kUnitMm, kFirstOrderMatrix);
  if (SecondOrderFlag()) SetSecondOrderUnit(OwnSecondOrder(), kUnitMm);
  return true;
}

void BLOCK_ED::ComputeMatrix() {
  o_idealmagnet magnet;
  o_idealmagnet::Init(magnet);
  magnet.secondOrder = SecondOrderFlag();
  magnet.rho = Radius();
  magnet.theta = DegreesWithinHalfTurn(Angle());
  // A bend to the other side flips the dispersion terms but not the focusing.
  const double sign = magnet.theta < 0 ? -1 : 1;
  magnet.beta = SelectedBeta(*gSettingNucleus);
  magnet.toroidalRadius = toroidalRadius_;
  magnet.bendType = bendType_;
  magnet.direction = direction_;
  o_idealmagnet::Compute(magnet, kElectrostaticDeflectorMode);
  const double rho = magnet.rho, length = magnet.length;

  OPTICAL_MATRIX& m = OwnMatrix();
  m.SetIdentity();
  m.SetUnitFlag(kUnitCm);
  const double k2x = GuardStrength(magnet.k2x), k2y = GuardStrength(magnet.k2y);
  const double kx = std::sqrt(std::fabs(k2x)), ky = std::sqrt(std::fabs(k2y));
  const double c = CosOrCosh(kx * length, k2x >= 0), s = SinOrSinh(kx * length, k2x >= 0);
  const double cy = CosOrCosh(ky * length, k2y >= 0), sy = SinOrSinh(ky * length, k2y >= 0);
  const double f = 2 - magnet.beta * magnet.beta;
  const int u = direction_ == 0 ? kX : kY, up = u + 1;
  const int w = direction_ == 0 ? kY : kX, wp = w + 1;
  m(u, u) = m(up, up) = c;
  m(u, up) = s / kx;
  m(up, u) = -k2x * s / kx;
  m(u, kDelta) = sign * f * (1 - c) / (k2x * rho);
  m(up, kDelta) = sign * f * (s / kx) / rho;
  m(w, w) = m(wp, wp) = cy;
  m(w, wp) = sy / ky;
  m(wp, w) = -k2y * sy / ky;
  // The path-length terms follow from the dispersion by symplecticity. They are copied while
  // everything is in m and rad; the unit factors below differ between the two sides.
  m(kL, u) = -m(up, kDelta);
  m(kL, up) = -m(u, kDelta);
  const double lf = f / (kx * rho);
  m(kL, kDelta) = -(length - s / kx) * lf * lf;
  // 1 m/rad is 100 cm per 1000 mrad, hence 0.1, and 1 rad/m is 10 mrad/cm. (x|d) needs no factor,
  // as m per unit deviation equals cm per percent.
  constexpr std::pair<int, int> kPerAngle[] = {{kX, kA}, {kY, kB}, {kL, kA}};
  constexpr std::pair<int, int> kAnglePer[] = {{kA, kX}, {kA, kDelta}, {kB, kY}, {kB, kDelta}};
  for (auto [i, j] : kPerAngle) m(i, j) *= 0.1;
  for (auto [i, j] : kAnglePer) m(i, j) *= 10;
  UpdateMomentumMatrix();
  if (SecondOrderFlag())
    ComputeSecondOrder(rho, DegToRad(magnet.theta), magnet.e1, magnet.e2, kx * rho, ky * rho, c, s, cy, sy, f);
}

// Fills the coefficients t[o](r, k) of the product of coordinates r and k in o, in closed form
// with lengths in units of rho; u and v are the strengths times rho in and across the deflection
// plane. Mirror symmetry decides which terms exist: U and Up take an even number of W or Wp
// factors, W and Wp exactly one. The rest, path length included, stay at the zeros set first.
void BLOCK_ED::ComputeSecondOrder(double rho, double phi, double e1, double e2, double u, double v, double c,
                                  double s, double cy, double sy, double f) {
  SecondOrderMap& t = OwnSecondOrder();
  ZeroSecondOrder(t);
  for (auto& ti : t) ti.SetUnitFlag(kUnitCm);
  const int U = direction_ == 0 ? kX : kY, Up = U + 1;
  const int W = direction_ == 0 ? kY : kX, Wp = W + 1;
  const int d = kDelta;
  const double u2 = u * u, v2 = v * v, u3 = u2 * u, u4 = u2 * u2, u5 = u4 * u, u6 = u4 * u2;
  const double D = u2 - 4 * v2, P = 3 * e1 + (5 + u2) * u2 / 2;
  const double oc = 1 - c, s2 = s * s, sy2 = sy * sy;
  const double a1 = 2 * e1 + u2, a2 = 2 * v2 + e2, a3 = 2 * e2 + u2, a4 = u2 * v2 + 2 * e2;
  const double G = u2 * v2 + (u2 - 2 * v2) * e2, H = u2 / 2 + e2;

  t[U](U, U) = (e1 * s2 + oc * (e1 + u2)) / u2;
  t[U](Up, U) = 2 * s / u + 2 * e1 * s * oc / u3;
  t[U](d, U) = (P * s * phi * u - 2 * e1 * s2 - 2 * oc * (e1 + u2)) / u4;
  t[U](Up, Up) = (oc * a1 - e1 * s2) / u4;
  t[U](d, Up) = ((s - c * phi * u) * P - 2 * e1 * s * oc) / u5;
  t[U](W, W) = -(oc * (2 * e2 * v2 - (e2 + v2) * u2) + a2 * u2 * sy2) / (u2 * D);
  t[U](Wp, W) = 2 * (u * sy * cy - v * s) * a2 / (u * v * D);
  t[U](Wp, Wp) = (a2 * u2 * sy2 - oc * a3 * v2) / (u2 * v2 * D);
  t[U](d, d) = (oc * (u4 / 4 + 5 * u2 + 4 * e1) + e1 * s2 - s * phi * u * P) / u6;

  t[Up](U, U) = (a1 * c + e1 + u2) * s / u;
  t[Up](Up, U) = (2 * s2 + c - 1) * a1 / u2;
  t[Up](d, U) = ((c * phi * u + s) * P - 2 * c * a1 * s) / u3;
  t[Up](Up, Up) = oc * a1 * s / u3;
  t[Up](d, Up) = (P * s * phi * u - (2 * s2 + c - 1) * a1) / u4;
  t[Up](d, d) = (4 * (e1 + u2) * s + a1 * s * c - (c * phi * u + s) * P) / u5;
  t[Up](W, W) = (((e2 + v2) * u2 - 2 * e2 * v2) * s - 2 * a2 * u * v * sy * cy) / (u * D);
  t[Up](Wp, W) = 2 * (oc - 2 * sy2) * a2 / D;
  t[Up](Wp, Wp) = (2 * a2 * u * sy * cy - a3 * v * s) / (u * v * D);

  const double inPlane = (a3 * v * s * sy - oc * a2 * u * cy) / (u * D);
  t[W](W, U) = -2 * inPlane;
  t[W](W, Up) = -2 * ((v * s * cy - u * sy) * a2 * u + oc * a3 * v2 * sy) / (v * u2 * D);
  t[W](d, W) = (a4 * sy * phi * v + 4 * v2 * inPlane) / (2 * u2 * v2);
  t[W](Wp, U) = 2 * (oc * a2 * u * sy + a3 * (v * cy * s - u * sy)) / (u * v * D) + 2 * sy / v;
  t[W](Wp, Up) = 2 * (oc * a3 * v * cy - a2 * u * s * sy) / (v * u2 * D);
  t[W](d, Wp) = ((a3 * (u * sy - v * cy * s) - oc * a2 * u * sy) * 4 * v2 / (u * D) + (sy - cy * phi * v) * a4) /
                (2 * u2 * v2 * v);

  t[Wp](W, U) = -2 * (a2 * u * v * sy + H * u * v * c * sy - G * cy * s) / (u * D);
  t[Wp](W, Up) = -2 * (H * u * v * s * sy - oc * G * cy) / (u2 * D);
  t[Wp](d, W) = (4 * v * ((1 + c) * H * u * v * sy - G * cy * s) / (u * D) + (cy * phi * v + sy) * a4) / (2 * u2 * v);
  t[Wp](Wp, U) = 2 * (G * s * sy - oc * u * v * H * cy) / (u * v * D);
  t[Wp](Wp, Up) = 2 * (H * u * v * cy * s - a3 * v2 * sy - ((e2 + v2) * u2 - 2 * e2 * v2) * c * sy) / (u2 * v * D);
  t[Wp](d, Wp) = (4 * v * (oc * u * v * H * cy - G * s * sy) / (u * D) + a4 * sy * phi * v) / (2 * u2 * v2);

  // From the reduced coefficients to m and rad, then to cm, mrad and percent.
  const bool cylindrical = bendType_ == kCylindricalBend;
  for (int o : {kX, kA, kY, kB}) {
    const bool position = o == kX || o == kY;
    for (int r = 0; r < kPhaseSpaceSize; ++r)
      for (int k = 0; k < kPhaseSpaceSize; ++k) {
        double& e = t[o](r, k);
        // Makes the y terms of cylindrical electrodes so small that the 1e-15 cutoff below turns
        // them into exact zeros, unless they were huge.
        if (cylindrical && (r == kY || k == kY)) e /= 1e24;
        // Lengths return from units of rho. With x/rho = T (x/rho)^2, (x|xx) becomes T / rho;
        // (x|aa) becomes T * rho; (x|ax) takes both steps and stays T.
        if (k == kY) e /= rho;
        if (o == kA && r == kY) e /= rho;
        if (o == kY && r == kY && k == kA) e /= rho;
        if (position && (r == kX || k == kX)) e /= rho;
        if ((position && (r == kA || r == kB || k == kB || r == d || k == d)) || k == kA) e *= rho;
        if (std::fabs(e) < 1e-15) e = 0;
        // For (x|xx) this is 100 * 0.01 * 0.01, as 1 per m is 0.01 per cm.
        e *= (IsAngleCoordinate(o) ? 1000 : 100) * (IsAngleCoordinate(r) ? 0.001 : 0.01) * (IsAngleCoordinate(k) ? 0.001 : 0.01);
        if (r == d) e *= f;
        if (k == d) e *= f;
      }
    // Vertical deflection puts some terms above the diagonal: keep each at (max, min).
    for (int r = 0; r < kPhaseSpaceSize; ++r)
      for (int k = r + 1; k < kPhaseSpaceSize; ++k) {
        // Comes after the scaling, whose tests depend on which index is r and which is k. A
        // vertical bend fills t[kX](kX, kY), for example, which moves to (kY, kX).
        t[o](k, r) += t[o](r, k);
        t[o](r, k) = 0;
      }
  }
}

}  // namespace zefa
