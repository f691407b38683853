/*
 * Computes the matrix of a straight element that acts, depending on type_, as a drift, a magnetic
 * multipole or an electric quadrupole. RecomputeMatrices is the central entry, also reached from
 * SetLength and SetDriftType. For a multipole or electric quadrupole it either rebuilds the matrix
 * from the fields and the present rigidity, or keeps the matrix and scales the fields to match.
 * correspondBrho_ and correspondErho_ hold the rigidity to which the present fields and matrix
 * belong. A standard drift also depends on its enabled neighbours, whose effective lengths may
 * extend into it.
 */
#include "beamline/drift_block.h"

#include <algorithm>
#include <cmath>

#include "beamline/bending_element.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {
inline constexpr double kSmallestAperture = 0.0001;  // cm
inline constexpr double kSmallestRigidity = 0.0001;
}  // namespace

BLOCK_Drift::BLOCK_Drift(const char* label, BLOCK* after) : BLOCK_Optic(kDriftBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(true);
  BLOCK_Optic::SetLengthMode(kElementMethod);
  SetCalculateAuto(kKeepMatrix);
  SetRemotePermission(1);
}

BLOCK* BLOCK_Drift::Clone() const { return new BLOCK_Drift(*this); }

bool BLOCK_Drift::RecomputeMatrices(int check) {
  switch (type_) {
    case kStandardDrift:
      // A matrix that comes from a file is left alone; the same holds for the rebuild of the other
      // types below.
      if (!MatrixFileName().empty()) return false;
      ClearMatrices();
      SetUnits(kUnitMm);
      OwnMatrix().SetIdentity();
      UpdateEffectiveLength();
      // Leff in m is the drift's (x|a) in mm/mrad.
      OwnMatrix()(kX, kA) = OwnMatrix()(kY, kB) = effectiveLength_;
      return true;
    case kMagneticMultipole:
    case kElectricQuadrupole:
      // Rebuilding needs either the keep-field mode or a checked call with remote permission; a
      // call with check 0 in keep-matrix mode scales the fields instead.
      if (CalculateAuto() == kKeepField || (check && RemotePermission() != 0)) {
        if (!MatrixFileName().empty()) return false;
        if (type_ == kMagneticMultipole)
          RebuildMultipole();
        else
          RebuildElectricQuad();
        return true;
      }
      if (CalculateAuto() == kKeepMatrix) ScaleKeptMatrix();
      return false;
    default:
      return false;
  }
}

// Focusing depends on field over rigidity, so scaling both by the same factor leaves the matrix
// valid. Going from a Brho of 2 to 3 Tm multiplies both magnetic fields by 1.5.
void BLOCK_Drift::ScaleKeptMatrix() {
  const bool magnetic = type_ == kMagneticMultipole;
  const double floor = magnetic ? 0.001 : 0.01;
  // A reference, so the assignments below update the member itself.
  double& corresponding = magnetic ? correspondBrho_ : correspondErho_;
  double rigidity = magnetic ? MainField() : ElectricRigidity();
  // Rigidities near zero are replaced by the floor, which keeps the ratio finite and the fields
  // from being scaled to nothing.
  if (std::fabs(corresponding) <= floor) corresponding = floor;
  if (std::fabs(rigidity) <= floor) rigidity = floor;
  const double scale = rigidity / corresponding;
  if (magnetic) {
    quadField_ *= scale;
    sextField_ *= scale;
  } else {
    voltage_ *= scale;
  }
  corresponding = rigidity;
}

double BLOCK_Drift::MainField() {
  const double momentum = TuneForSettingNucleus();
  // Must precede the use of ChargeChange, which gives the charge as Z minus the electrons carried.
  TakeUpstreamChargeChange();
  return BrhoFromMomentum(momentum, gSettingNucleus->GetZ() - ChargeChange());
}

double BLOCK_Drift::ElectricRigidity() {
  const double momentum = TuneForSettingNucleus();
  TakeUpstreamChargeChange();
  Creglage& setting = *gSettingNucleus;
  // Changes the charge of the shared setting nucleus, and does so before its ion mass and charge
  // are read for the conversion.
  setting.SetQFromDouble(setting.GetZ() - ChargeChange());
  return ErhoFromMomentum(momentum, setting.GetIonMass(), setting.GetQ());
}

void BLOCK_Drift::RebuildMultipole() {
  const double brho = MainField();
  BuildMultipoleMatrix(effectiveLength_, quadField_, quadAperture_, sextField_, sextAperture_, brho,
                       secondOrderFlag_);
  // Records the rigidity of the new matrix as the starting point for a later ScaleKeptMatrix.
  correspondBrho_ = brho;
}

void BLOCK_Drift::RebuildElectricQuad() {
  const double erho = ElectricRigidity();
  BuildElectricQuadMatrix(effectiveLength_, voltage_, quadAperture_, erho, secondOrderFlag_);
  correspondErho_ = erho;
}

// Fills the focusing plane u with cos and sin and the other plane v with cosh and sinh. k is in
// 1/m and length in m; k must not be zero, since it divides, and the callers check this.
void BLOCK_Drift::SetQuadrupoleMatrix(double k, double length, bool focusX, bool secondOrder) {
  // Relies on each angle index following directly after its position index.
  const int u = focusX ? kX : kY, up = u + 1;
  const int v = focusX ? kY : kX, vp = v + 1;
  const double phi = k * length;
  const double c = std::cos(phi), s = std::sin(phi), ch = std::cosh(phi), sh = std::sinh(phi);
  OPTICAL_MATRIX& m = OwnMatrix();
  m(u, u) = m(up, up) = c;
  // The factor 0.1 turns m/rad into cm/mrad, and 10 below turns rad/m into mrad/cm. For k = 1 and
  // 0.5 m, sin gives 0.479, hence 0.048 and -4.79.
  m(u, up) = 0.1 * s / k;
  m(up, u) = -10 * k * s;
  m(v, v) = m(vp, vp) = ch;
  m(v, vp) = 0.1 * sh / k;
  m(vp, v) = 10 * k * sh;
  if (!secondOrder) return;
  // Chromatic terms per percent of delta, in cm and mrad.
  SecondOrderMap& t = OwnSecondOrder();
  // These are derivatives of the first-order terms: k varies as one over the root of the momentum,
  // which gives the factor 0.5, and 0.01 converts to percent. The factors 0.001 and 0.1 combine
  // this with the unit factors above.
  t[u](kDelta, u) = 0.01 * 0.5 * phi * s;
  t[up](kDelta, up) = 0.01 * 0.5 * phi * s;
  t[u](kDelta, up) = 0.001 * 0.5 * (s / k - length * c);
  t[up](kDelta, u) = 0.1 * 0.5 * k * (s + phi * c);
  t[v](kDelta, v) = -0.01 * 0.5 * phi * sh;
  t[vp](kDelta, vp) = -0.01 * 0.5 * phi * sh;
  t[v](kDelta, vp) = 0.001 * 0.5 * (sh / k - length * ch);
  t[vp](kDelta, v) = -0.1 * 0.5 * k * (sh + phi * ch);
}

void BLOCK_Drift::BuildMultipoleMatrix(double effectiveLength, double quadField, double quadAperture,
                                       double sextField, double sextAperture, double brho, int secondOrder) {
  ClearMatrices();
  OwnMatrix().SetIdentity();
  const bool withSecond = secondOrder != 0;
  SetSecondOrder(withSecond);
  SetUnits(kUnitCm);
  const double lengthCm = 0.1 * effectiveLength;
  // The drift matrix is the fallback that remains when the rigidity is too small or no usable
  // field is found. A length of 2 m gives 0.2 cm/mrad.
  OwnMatrix()(kX, kA) = OwnMatrix()(kY, kB) = lengthCm;
  if (brho < kSmallestRigidity) return;
  const int content = MultipoleContentOf(effectiveLength, quadField, quadAperture, sextField, sextAperture);
  const bool quadrupole = quadAperture > kSmallestAperture;
  const bool sextupole = withSecond && sextAperture > kSmallestAperture;
  // A sextupole acts in second order only, so a combined element without second order, or with a
  // negligible sextupole aperture, is treated as a pure quadrupole.
  if ((content == 1 && quadrupole) || (content == 3 && quadrupole && !sextupole)) {
    // The magnitude sets k and the sign of the field picks the plane that focuses. Field 5,
    // aperture 5 and Brho 2 give k = sqrt(5) = 2.236.
    const double k = std::fabs(quadField) < 1e-20 ? 0 : std::sqrt(10 * std::fabs(quadField) / (quadAperture * brho));
    if (k != 0) SetQuadrupoleMatrix(k, effectiveLength, quadField >= 0, withSecond);
  } else if (content == 2 && sextupole) {
    const double strength = 1000 * std::fabs(sextField) / (sextAperture * sextAperture * brho);
    // The pure sextupole of the bending-element builder takes a hundredth of the strength.
    BuildBendingElementMatrix(kPureSextupole, true, 0, 0, 0, 0, std::copysign(strength, sextField) / 100, lengthCm,
                              0, OwnMatrix(), OwnSecondOrder(), false);
  } else if (content == 3 && quadrupole && sextupole) {
    const double k2 = 10 * quadField / (quadAperture * brho);
    const double ks = 10 * sextField / (sextAperture * sextAperture * brho);
    // Treats the straight element as a bend of vanishing curvature. The indices are divided by
    // powers of h so that their products stay finite: k2 = 5 gives n = -5e24, and n * h * h is
    // again -5. h must therefore not be zero.
    const double h = 1e-12;
    BuildBendingElementMatrix(kBendingElementAlt, true, -k2 / (h * h), 100 * ks / (h * h * h), k2, -k2, ks,
                              effectiveLength, h, OwnMatrix(), OwnSecondOrder(), true);
  }
}

void BLOCK_Drift::BuildElectricQuadMatrix(double effectiveLength, double voltage, double aperture, double erho,
                                          int) {
  ClearMatrices();
  SetSecondOrder(false);
  OwnMatrix().SetIdentity();
  if (aperture < kSmallestAperture || erho < kSmallestRigidity) return;
  SetUnits(kUnitCm);
  double k2 = 0;
  if (type_ == kElectricQuadrupole && std::fabs(voltage) >= 1e-20)
    k2 = std::fabs(voltage) * 1000 * 2 / (aperture * aperture) / erho * 10000;
  const double k = k2 > 0 ? std::sqrt(k2) : 0;
  if (k == 0)
    OwnMatrix()(kX, kA) = OwnMatrix()(kY, kB) = 0.1 * effectiveLength;
  else
    SetQuadrupoleMatrix(k, effectiveLength, voltage >= 0, false);
}

void BLOCK_Drift::SetLength(double length, bool keepMatrices) {
  BLOCK::SetLength(length, keepMatrices);
  if (!keepMatrices) RecomputeMatrices(0);
}

void BLOCK_Drift::SetDriftType(int type) {
  // The type must be set first, because RecomputeMatrices chooses its branch by it.
  type_ = type;
  BLOCK_Optic::SetLengthMode(type == kBeamlineDrift ? kSectionMethod : kElementMethod);
  if (type == kStandardDrift) SetRemotePermission(1);
  RecomputeMatrices(0);
}

void BLOCK_Drift::SetShowLength(int selector) { showLength_ = std::clamp(selector, 0, 3); }

int BLOCK_Drift::MultipoleContentOf(double effectiveLength, double quadField, double quadAperture,
                                    double sextField, double sextAperture) {
  const bool quadrupole = effectiveLength > 0 && quadAperture > 0 && quadField != 0;
  const bool sextupole = effectiveLength > 0 && sextAperture > 0 && sextField != 0;
  return (quadrupole ? 1 : 0) + (sextupole ? 2 : 0);
}

int BLOCK_Drift::MultipoleContent() const {
  if (type_ != kMagneticMultipole) return -1;
  return MultipoleContentOf(effectiveLength_, quadField_, quadAperture_, sextField_, sextAperture_);
}

double BLOCK_Drift::ApertureRadius() const {
  if (type_ != kMagneticMultipole && type_ != kElectricQuadrupole) return 0;
  // With a sextupole alone its aperture counts; in a combined element the quadrupole's does, as
  // for an electric quadrupole, whose content is -1.
  return MultipoleContent() == 2 ? sextAperture_ : quadAperture_;
}

// Returns true only when a multipole or electric quadrupole got a new effective length; the two
// drift types report false even if theirs changed.
bool BLOCK_Drift::UpdateEffectiveLength() {
  const double length = GetLength();
  adjustments_ = 0;
  switch (type_) {
    case kBeamlineDrift:
      effectiveLength_ = length;
      return false;
    case kStandardDrift:
      effectiveLength_ = length;
      for (BLOCK* neighbour : {PrevEnabled(), NextEnabled()}) {
        // The cast also yields null for a missing neighbour, so the ends of the line need no
        // separate test.
        auto* drift = dynamic_cast<BLOCK_Drift*>(neighbour);
        if (!drift) continue;
        const double extension = drift->HalfLengthExtension();
        // A 0.5 m quadrupole with coefficient 1 and a 10 cm aperture acts over 0.6 m, so it takes
        // 0.05 m from the drift on each side.
        effectiveLength_ -= extension;
        if (extension != 0) ++adjustments_;
      }
      return false;
    default: {
      // In a mode other than the two tested below, the stored effective length stays as it is.
      double wanted = effectiveLength_;
      if (effectiveLengthMode_ == kKeepLength) wanted = length;
      if (effectiveLengthMode_ == kCalculatedLength) {
        wanted = length + effectiveLengthCoefficient_ * 0.01 * ApertureRadius();  // cm to m
        adjustments_ = 1;
      }
      const bool changed = wanted != effectiveLength_;
      effectiveLength_ = wanted;
      return changed;
    }
  }
}

double BLOCK_Drift::HalfLengthExtension() {
  if ((type_ != kMagneticMultipole && type_ != kElectricQuadrupole) ||
      effectiveLengthMode_ != kCalculatedLength)
    return 0;
  // Refreshes the length before it is used. The types admitted here do not query their neighbours,
  // so the call from a standard drift cannot recurse back into it.
  UpdateEffectiveLength();
  return (effectiveLength_ - GetLength()) * 0.5;
}

}  // namespace zefa
