/*
 * Steps a dipole's inclination through its range, records eight matrix elements of the block to
 * match at each step, and finds where each comes closest to zero. The scan works on the dipole and
 * the line themselves, so it puts the inclination back and recomputes both before
 * RefineAbsoluteMinimum goes over the recorded curves.
 */
#include "beamline/compensation_scan.h"

#include <cmath>

#include "beamline/compensating_dipole_block.h"
#include "beamline/optics_recalculation.h"
#include "foundation/interpolation.h"

namespace zefa {

namespace {

// Vertex of the parabola through three points; the middle point when they lie on a line.
double ParabolaVertex(const double t[3], const double y[3]) {
  const double slope1 = (y[1] - y[0]) / (t[1] - t[0]);
  const double slope2 = (y[2] - y[1]) / (t[2] - t[1]);
  // The curvature is the change of slope over the whole span. For t = 0, 1, 2 and y = 5, 2, 3 the
  // slopes are -3 and 1, so c2 = 2, c1 = -5 and the vertex lies at 1.25.
  const double c2 = (slope2 - slope1) / (t[2] - t[0]);
  if (c2 == 0) return t[1];
  const double c1 = slope1 - c2 * (t[0] + t[1]);
  return -c1 / (2 * c2);
}

}  // namespace

CompensationMinimum RefineAbsoluteMinimum(distribution& curve) {
  const int n = curve.GetN();
  int K = 0;
  double smallest = 1e30;
  for (int k = 0; k <= n; ++k)
    if (std::fabs(curve.GetValue(k)) < smallest) {
      smallest = std::fabs(curve.GetValue(k));
      K = k;
    }
  // The three-point fit below needs a neighbour on both sides of K.
  if (K == 0 || K == n || smallest == 0) return {curve.GetX(K), curve.GetValue(K)};
  double t[3], y[3];
  int sign = 0;
  for (int i = 0; i < 3; ++i) {
    t[i] = curve.GetX(K - 1 + i);
    y[i] = curve.GetValue(K - 1 + i);
    sign += y[i] > 0 ? 1 : -1;
  }
  // The sum is 3 or -3 when all three values share a sign, and 1 or -1 otherwise. The values are
  // passed as abscissas and the angles as ordinates, so evaluating at 0 gives the angle of the
  // crossing without solving a quadratic.
  if (std::abs(sign) <= 2) return {InterpolateParabola(y[0], t[0], y[1], t[1], y[2], t[2], 0), 0};
  const double angle = ParabolaVertex(t, y);
  return {angle, curve.Interpolate(angle, 3, false)};
}

CompensationScan ScanCompensatingDipole(BLOCK_D6& dipole, BLOCK_Optic& match) {
  CompensationScan scan;
  scan.lowest.fill(1e30);
  scan.highest.fill(-1e30);
  for (const CompensationElement& element : kCompensationElements)
    scan.curves.emplace_back(dipole.minAngle, dipole.maxAngle, kCompensationIntervals, element.name);
  const double inclination = dipole.inclination;
  // Kept because the scan computes the matrix with 0, while the final ComputeMatrix must use the
  // dipole's own setting again.
  const int order = dipole.SecondOrderFlag();
  for (int k = 0; k <= kCompensationIntervals; ++k) {
    dipole.inclination = dipole.minAngle + k * (dipole.maxAngle - dipole.minAngle) / kCompensationIntervals;
    dipole.UpdateGeometry();
    dipole.ComputeMatrix(0);
    RecalculateOptics();
    for (int e = 0; e < kCompensationElementCount; ++e) {
      const double v = match.CumulativeMatrix()(kCompensationElements[e].row, kCompensationElements[e].column);
      scan.curves[e].PutValue(k, v);
      scan.lowest[e % 4] = std::min(scan.lowest[e % 4], v);
      scan.highest[e % 4] = std::max(scan.highest[e % 4], v);
    }
  }
  dipole.inclination = inclination;
  dipole.UpdateGeometry();
  dipole.ComputeMatrix(order);
  RecalculateOptics();
  for (int e = 0; e < kCompensationElementCount; ++e) scan.minima[e] = RefineAbsoluteMinimum(scan.curves[e]);
  return scan;
}

}  // namespace zefa
