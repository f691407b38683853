/*
 * Models a magnetic dipole that selects nuclei by the rigidity brho_ and computes its transfer
 * matrix. Tune and SetField store the rigidity, and Momentum and SelectedBeta turn it back into
 * the momentum or velocity of a nucleus with the selecting charge. ComputeMatrix builds entrance
 * edge, body and exit edge as separate maps in SI units, composes them in beam order and converts
 * the result at the end. It remembers the requested order in secondOrderFlag_, which
 * RecomputeMatrices uses to repeat the calculation.
 */
#include "beamline/dipole_block.h"

#include <cmath>

#include "beamline/bending_element.h"
#include "beamline/ideal_magnet.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// t[i](j, k) for j >= k.
void Set(SecondOrderMap& t, int i, int j, int k, double value) { t[i](j, k) = value; }

// One pole face in SI units; `entrance` selects the signs of the entrance face.
// h the positive curvature (1/m), g the full gap (m).
void BuildEdge(const DipoleEdge& edge, bool entrance, double h, double g, double k1, double k2, double n,
               bool secondOrder, MATRIX& r, SecondOrderMap& t) {
  const double beta = edge.rotation * kDegToRad;
  const double tn = std::tan(beta), s = std::sin(beta);
  double c = std::cos(beta);
  // Keeps sec finite for a face turned by about 90 degrees: its magnitude stays at or below 1e5.
  if (std::fabs(c) < 1e-5) c = 1e-5;
  const double sec = 1 / c, sec2 = sec * sec;
  // Fringe-field correction to the vertical focusing, zero for a zero gap. With beta = 0, k1 =
  // 0.7, g = 0.1 m and h = 1/3 it is 0.0233 rad, so (b|y) becomes about +0.0078 instead of 0.
  const double psi = k1 * g * h * (1 + s * s) * sec * (1 - k1 * k2 * g * h * tn);
  r(kA, kX) = h * tn;
  r(kB, kY) = -h * std::tan(beta - psi);
  if (!secondOrder) return;
  // Curvature term of the face, zero for a flat one; it enters both sets of second-order terms
  // below.
  const double e = h * edge.curvature * 0.5 * sec2 * sec;
  const double t2 = tn * tn, h2 = h * h;
  if (entrance) {
    Set(t, kX, kX, kX, -h * t2 / 2);
    Set(t, kX, kY, kY, h * sec2 / 2);
    Set(t, kA, kX, kX, e - n * h2 * tn);
    Set(t, kA, kA, kX, h * t2);
    Set(t, kA, kDelta, kX, -h * tn);
    Set(t, kA, kY, kY, h2 * (n + 0.5 + t2) * tn - e);
    Set(t, kA, kB, kY, -h * t2);
    Set(t, kY, kY, kX, h * t2);
    Set(t, kB, kY, kX, 2 * n * h2 * tn - 2 * e);
    Set(t, kB, kB, kX, -h * t2);
    Set(t, kB, kY, kA, -h * sec2);
    Set(t, kB, kDelta, kY, h * tn);
  } else {
    Set(t, kX, kX, kX, h * t2 / 2);
    Set(t, kX, kY, kY, -h * sec2 / 2);
    Set(t, kA, kX, kX, e - (t2 / 2 + n) * h2 * tn);
    Set(t, kA, kA, kX, -h * t2);
    Set(t, kA, kDelta, kX, -h * tn);
    Set(t, kA, kY, kY, h2 * (n - t2 / 2) * tn - e);
    Set(t, kA, kB, kY, h * t2);
    Set(t, kY, kY, kX, -h * t2);
    Set(t, kB, kY, kX, -2 * e + (2 * n + sec2) * h2 * tn);
    Set(t, kB, kB, kX, h * t2);
    Set(t, kB, kY, kA, h * sec2);
    Set(t, kB, kDelta, kY, h * tn);
  }
}

// Starts a map as the identity, so an edge that is switched off leaves the ray unchanged when the
// maps are composed.
void PrepareCm(MATRIX& r, SecondOrderMap& t) {
  r.SetIdentity();
  r.SetUnitFlag(kUnitCm);
  ZeroSecondOrder(t);
  for (auto& ti : t) ti.SetUnitFlag(kUnitCm);
}

}  // namespace

BLOCK_D::BLOCK_D(const char* label, BLOCK* after, int kind) : BLOCK_Optic(kind, label, after) {
  SetQuadrupoles(2, 2);
  BLOCK_Optic::SetLengthMode(kSectionMethod);
  BLOCK::SetLength(12.0);
}

BLOCK* BLOCK_D::Clone() const { return new BLOCK_D(*this); }

int BLOCK_D::SelectionCharge(const Creglage& nucleus) const {
  return gOptions && gOptions->ChargeStateMode == 1 ? StageCharge(nucleus) : nucleus.GetZ();
}

double BLOCK_D::Momentum(const Creglage& nucleus, double, int) {
  return MomentumFromBrho(brho_, SelectionCharge(nucleus));
}

double BLOCK_D::TunedMomentum(const Creglage& nucleus, double energy, int downstreamFlag) {
  // The qualified call keeps a derived class's override of Momentum out of this result.
  return BLOCK_D::Momentum(nucleus, energy, downstreamFlag);
}

bool BLOCK_D::RecomputeMatrices(int check) {
  if (check && !MayComputeMatrices()) return false;
  ComputeMatrix(secondOrderFlag_);
  return true;
}

void BLOCK_D::SetLengthMode(int method) {
  // The base call must come first, because GeometricLength stores the arc only when GetSEMethod
  // reports the element method.
  BLOCK_Optic::SetLengthMode(method);
  if (method == kElementMethod) GeometricLength();
}

void BLOCK_D::Tune(double momentum) { SetField(BrhoFromMomentum(momentum, StageCharge(*gSettingNucleus))); }

void BLOCK_D::SetField(double brho) {
  brho_ = brho;
  UpdateFieldFromRigidity();
}

double BLOCK_D::SelectedBeta(const Creglage& nucleus) {
  const int q = SelectionCharge(nucleus);
  return BetaFromBrho(brho_, nucleus.GetMassWithCharge(q), q);
}

double BLOCK_D::UpdateFieldFromRigidity() {
  // Unlike MagneticField, which merely substitutes 2 m, this changes the stored radius, so later
  // lengths and matrices use it too.
  if (radius_ <= 0) radius_ = 2.0;
  return MagneticField();
}

double BLOCK_D::GeometricLength() {
  // The default 45 degrees at 3 m give 0.7854 * 3 = 2.356 m.
  const double length = std::fabs(DegToRad(std::fabs(angle_)) * radius_);
  if (GetSEMethod() == kElementMethod) BLOCK::SetLength(length);
  return length;
}

void BLOCK_D::ComputeMatrix(int secondOrder) {
  secondOrderFlag_ = secondOrder;
  const bool withSecond = secondOrder > 0;
  SetSecondOrder(withSecond);
  SetThirdOrder(false);
  OPTICAL_MATRIX entrance, body, exit;
  SecondOrderMap entranceT, bodyT, exitT;
  PrepareCm(entrance, entranceT);
  PrepareCm(body, bodyT);
  PrepareCm(exit, exitT);

  // The lower limit of 1 mm on the radius avoids a division by zero and caps h at 1000 per metre.
  const double h = 1 / (radius_ > 0.001 ? radius_ : 0.001);
  // Half gap in cm to full gap in m: 5 cm gives 0.1 m.
  const double gap = 2 * halfGap_ * 0.01;
  if (useEntrance_) BuildEdge(entrance_, true, h, gap, k1_, k2_, n_, withSecond, entrance, entranceT);

  o_idealmagnet magnet;
  o_idealmagnet::Init(magnet);
  magnet.n = n_;
  magnet.b = b_;
  magnet.theta = angle_;
  // The matrix uses the arc length, not the block length, so a length set in section mode does not
  // affect it.
  magnet.length = std::fabs(angle_ * kDegToRad * radius_);
  o_idealmagnet::Compute(magnet, kBendingMagnetMode);
  BuildBendingElementMatrix(kBendingElement, withSecond, n_, b_, magnet.k2x, magnet.k2y, 0, magnet.length,
                            magnet.h, body, bodyT, false);

  if (useExit_) BuildEdge(exit_, false, h, gap, k1_, k2_, n_, withSecond, exit, exitT);

  OPTICAL_MATRIX inner;
  SecondOrderMap innerT;
  // The later element is the first argument and the earlier one follows the results: body after
  // entrance here, then exit after both.
  MATRIX::ComposeSecondOrder(body, bodyT, inner, innerT, entrance, entrance, entranceT, withSecond);
  if (withSecond) {
    MATRIX::ComposeSecondOrder(exit, exitT, OwnMatrix(), OwnSecondOrder(), inner, inner, innerT, true);
    MATRIX::ConvertFromSI(OwnMatrix(), OwnSecondOrder());
  } else {
    OwnMatrix() = MATRIX::Multiply(exit, inner);
    // The conversion takes a second-order map as well, so a scratch one is passed in the
    // first-order case.
    SecondOrderMap unused;
    MATRIX::ConvertFromSI(OwnMatrix(), unused);
  }
}

}  // namespace zefa
