/*
 * Computes the geometry, the near-axis field and the first-order transfer matrix of one solenoid
 * coil. Callers set the public fields freely; UpdateGeometry then derives the coil start, the
 * electrode range and whichever of current and peak field is not given. AxialField reads the
 * derived coilStart and halfField, so it needs that update after a change. TransferMatrixAt can
 * run it on request and multiplies drift, edge and body pieces into the stored matrix, from the
 * entrance up to a chosen length.
 */
#include "beamline/solenoid_coil.h"

#include <algorithm>
#include <cmath>

#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "foundation/projectile.h"

namespace zefa {

namespace {

// Pieces of a coil's transfer: unit matrix plus the listed elements.
OPTICAL_MATRIX SoftLens(double k, double radius) {
  OPTICAL_MATRIX m;
  m(kA, kX) = m(kB, kY) = k * k * radius / 8;
  return m;
}

// Entrance kick with sign +1, exit kick with sign -1.
OPTICAL_MATRIX Kick(double k, int sign) {
  // Positions are unchanged, so an entrance and an exit kick of equal k with nothing between them
  // cancel.
  OPTICAL_MATRIX m;
  m(kA, kY) = sign * k;
  m(kB, kX) = -sign * k;
  return m;
}

// Slopes turn by 2kL, as 2c^2 - 1 and 2sc are its cosine and sine. The caller must keep k away
// from zero; for small k the term sc/k tends to the plain drift length.
OPTICAL_MATRIX Body(double k, double length) {
  const double c = std::cos(k * length), s = std::sin(k * length);
  OPTICAL_MATRIX m;
  m(kX, kA) = s * c / k;
  m(kX, kB) = s * s / k;
  m(kA, kA) = 2 * c * c - 1;
  m(kA, kB) = 2 * s * c;
  m(kY, kA) = -s * s / k;
  m(kY, kB) = s * c / k;
  m(kB, kA) = -2 * s * c;
  m(kB, kB) = 2 * c * c - 1;
  return m;
}

}  // namespace

OPTICAL_MATRIX DriftMatrix(double length) {
  OPTICAL_MATRIX m;
  m(kX, kA) = m(kY, kB) = length;
  return m;
}

double SolenoidElectrode::RadialField(double r, double z) const {
  // Position is tested before radius, so a point outside both ranges returns -778.
  if (z < startZ || z > endZ) return -778;
  if (r <= innerRadius || r >= outerRadius) return -777;
  const double inner = std::max(innerRadius, 1e-10);
  const double outer = std::max(outerRadius, inner + 1e-10);
  // The default electrodes give about -452 kV/m at r = 0.05 m.
  return (innerPotential - outerPotential) / std::log(outer / inner) / (r + 1e-10);
}

o_solenoid::o_solenoid() { UpdateGeometry(); }

void o_solenoid::UpdateGeometry() {
  coilStart = CoilStart(true);
  if (electrode.length <= 0) electrode.length = 0.1;
  // The electrode is cut to the block. The defaults run from 0.2972 - 0.144 = 0.1532 m to 0.4412
  // m.
  electrode.startZ = offset + std::max(firstHalf + electrode.centreOffset - electrode.length / 2, 0.0);
  electrode.endZ = offset + std::min(firstHalf + electrode.centreOffset + electrode.length / 2, TotalLength());
  coilLength = std::max(coilLength, kCoilLengthRange.lo);
  currentConstant = std::max(currentConstant, kCurrentConstantRange.lo);
  // Ratio of the field at the coil centre to halfField. The defaults give u = 1.633, so a 2 T peak
  // means halfField = 1.224 T and a current of about 33.8 A.
  const double u = coilLength / std::sqrt(effectiveRadius * effectiveRadius + coilLength * coilLength / 4);
  if (fieldMode == kCurrentGiven) {
    halfField = currentConstant * current;
    peakField = u * halfField;
  } else {
    halfField = peakField / u;
    current = halfField / currentConstant;
  }
}

double o_solenoid::CoilStart(bool absolute) const {
  return std::max(firstHalf - coilLength / 2, 0.0) + Offset(absolute);
}

double o_solenoid::CoilEnd(bool absolute) const { return firstHalf + coilLength / 2 + Offset(absolute); }

double o_solenoid::CoilStartOutside(bool absolute) const {
  return std::max(firstHalf - coilLength / 2 - 0.001, 0.0) + Offset(absolute);
}

double o_solenoid::CoilStartInside(bool absolute) const {
  return std::max(firstHalf - coilLength / 2 + 0.001, 0.0) + Offset(absolute);
}

const char* o_solenoid::PlaceLabel(int index) {
  static constexpr const char* kLabels[kPlaceCount] = {"x0 ", "x1L", "x1R", "xC ", "x2L", "x2R", "xF "};
  return kLabels[std::clamp(index, 0, kPlaceCount - 1)];
}

double o_solenoid::Place(int index, bool absolute) const {
  switch (index) {
    case 0: return StartPosition(absolute);
    case 1: return CoilStartOutside(absolute);
    case 2: return CoilStartInside(absolute);
    case 3: return CoilCentre(absolute);
    case 4: return CoilEndInside(absolute);
    case 5: return CoilEndOutside(absolute);
    default: return EndPosition(absolute);
  }
}

double o_solenoid::TransferMatrix(const Cproj& ion, int direction, bool softEdges, const MATRIX* start,
                                  double limit, bool updateGeometry) {
  return TransferMatrixAt(ion, ion.GetEnergy(), direction, softEdges, start, limit, updateGeometry);
}

double o_solenoid::TransferMatrixAt(const Celement& ion, double energy, int direction, bool softEdges,
                                    const MATRIX* start, double limit, bool updateGeometry) {
  if (updateGeometry) UpdateGeometry();
  const double length = limit >= 0 ? std::min(limit, TotalLength()) : TotalLength();
  const double brho = BrhoFromEnergy(std::max(energy, 0.1), ion.GetIonMass(), ion.GetQ());
  // Half the field over the rigidity: 2 T at 4 Tm gives 0.25 per metre. The floors keep k nonzero,
  // since Body divides by it; a peak field of zero or below counts as 1e-10 T. Direction -1
  // reverses the rotation.
  const double k = direction * std::max(peakField, 1e-10) / std::max(brho, 1e-10) * 0.5;
  const double c0 = CoilStart(false), c1 = CoilEnd(false);
  matrix_.SetIdentity();
  matrix_.SetUnitFlag(kUnitMm);
  // The start matrix replaces the identity and should already be in mm, as EvaluateAt arranges.
  if (start) matrix_ = *start;
  // The new piece goes on the left, so it acts after the ones already applied.
  const auto apply = [this](const MATRIX& piece) { matrix_ = MATRIX::Multiply(piece, matrix_); };
  if (length <= c0) {
    apply(DriftMatrix(length));
    return length;
  }
  apply(DriftMatrix(c0));
  if (softEdges) apply(SoftLens(k, effectiveRadius));
  apply(Kick(k, +1));
  // A limit inside the coil leaves out the exit kick and lens, so the slopes are those within the
  // field.
  if (length < c1) {
    apply(Body(k, length - c0));
    return length;
  }
  apply(Body(k, coilLength));
  apply(Kick(k, -1));
  if (softEdges) apply(SoftLens(k, effectiveRadius));
  apply(DriftMatrix(length - c0 - coilLength));
  return length;
}

void o_solenoid::AxialField(double z, double r, double& bzSum, double& brSum, double scale) const {
  const double radius = effectiveRadius, r2 = radius * radius;
  // The field is a series in r about the axis, so larger radii are held at the effective radius.
  r = std::clamp(r, -radius, radius);
  const double z1 = z - coilStart, z2 = z1 - coilLength;
  const double q1 = r2 + z1 * z1, q2 = r2 + z2 * z2;
  // At the coil centre z1 = -z2 = coilLength / 2, which gives u times halfField, the peak field of
  // UpdateGeometry.
  const double onAxis = halfField * (z1 / std::sqrt(q1) - z2 / std::sqrt(q2));
  const double bz = onAxis - r * r / 4 * 3 * r2 * halfField * (z2 / std::pow(q2, 2.5) - z1 / std::pow(q1, 2.5));
  const double br = -r / 2 * r2 * halfField * (1 / std::pow(q1, 1.5) - 1 / std::pow(q2, 1.5)) +
                    r * r * r / 16 * 3 * r2 * halfField *
                        ((4 * z1 * z1 - r2) / std::pow(q1, 3.5) - (4 * z2 * z2 - r2) / std::pow(q2, 3.5));
  // Adding to the sums lets several coils be superposed; the caller has to set the starting
  // values.
  bzSum += bz * scale;
  brSum += br * scale;
}

}  // namespace zefa
