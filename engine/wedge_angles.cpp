/*
 * Finds the achromatic and monochromatic wedge angles in two independent ways. MinimumByTwoLines
 * reads an angle off a scanned width curve by crossing a line on the falling side with one on the
 * rising side; LowestPoint picks the starting point and the two line helpers refuse absent points.
 * WedgeAnglesFromFormulae needs no scan: it computes the required thickness at points across the
 * slit opening and takes the least-squares slope.
 */
#include "engine/wedge_angles.h"

#include <cmath>
#include <optional>

#include "beamline/line_calculations.h"
#include "beamline/matrix.h"
#include "matter/range_table.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {


struct Line {
  double slope = 0;
  double intercept = 0;
};

// The lowest value that is not absent (the middle of a flat bottom); -1 when
// every value is absent.
int LowestPoint(const distribution& curve) {
  const int n = curve.GetN();
  int first = -1;
  for (int i = 0; i <= n; ++i)
    if (curve.GetValue(i) != kNoWedgeAngle && (first < 0 || curve.GetValue(i) < curve.GetValue(first))) first = i;
  if (first < 0) return -1;
  const double lowest = curve.GetValue(first);
  int left = first, right = first;
  while (left > 0 && curve.GetValue(left - 1) == lowest) --left;
  while (right < n && curve.GetValue(right + 1) == lowest) ++right;
  return (left + right) / 2;
}

// The line through the inner point a and the point b; nullopt through an absent point.
std::optional<Line> LineThrough(const distribution& curve, int a, int b) {
  const double va = curve.GetValue(a), vb = curve.GetValue(b);
  if (va == kNoWedgeAngle || vb == kNoWedgeAngle) return std::nullopt;
  const double xa = curve.GetX(a);
  const double slope = (va - vb) / (xa - curve.GetX(b));
  return Line{slope, va - xa * slope};
}

// The line through point a with the given slope.
std::optional<Line> LineWithSlope(const distribution& curve, int a, double slope) {
  const double va = curve.GetValue(a);
  if (va == kNoWedgeAngle) return std::nullopt;
  return Line{slope, va - curve.GetX(a) * slope};
}

}  // namespace

double MinimumByTwoLines(const distribution& curve) {
  const int n = curve.GetN();
  const int m = LowestPoint(curve);
  // Also covers the -1 of a curve without values; past this line both neighbours m - 1 and m + 1
  // exist.
  if (m <= 0 || m >= n) return kNoWedgeAngle;
  // The side with the higher neighbour is the steeper one, and its line takes in the lowest point;
  // the other side's line starts at its own neighbour.
  const bool leftLower = curve.GetValue(m - 1) != kNoWedgeAngle &&
                         (curve.GetValue(m + 1) == kNoWedgeAngle || curve.GetValue(m - 1) < curve.GetValue(m + 1));
  std::optional<Line> left, right;
  if (leftLower) {
    right = LineThrough(curve, m + 1, m);
    if (!right) return kNoWedgeAngle;
    left = m - 2 < 0 ? LineWithSlope(curve, m - 1, -right->slope) : LineThrough(curve, m - 1, m - 2);
  } else {
    left = LineThrough(curve, m - 1, m);
    if (!left) return kNoWedgeAngle;
    right = m + 2 > n ? LineWithSlope(curve, m + 1, -left->slope) : LineThrough(curve, m + 1, m + 2);
  }
  if (!left || !right || left->slope >= 0 || right->slope <= 0) return kNoWedgeAngle;
  // The slope test above makes the divisor positive. Lines -2x + 10 and x + 1 give -(1 - 10) / (1
  // + 2) = 3.
  return -(right->intercept - left->intercept) / (right->slope - left->slope);
}

void WedgeAnglesFromFormulae(double& achromatic, double& monochromatic, const BLOCK_Wedge_Dlg& wedge) {
  constexpr int kIntervals = 256;
  constexpr double kNoTransferDispersion = 1.3e-5;
  achromatic = monochromatic = kNoWedgeAngle;
  const double dispersion = wedge.dispersion;
  if (wedge.slitLower == -1000 || wedge.slitUpper == 1000 || std::fabs(dispersion) < 1e-10) return;
  if (gSettingNucleus == nullptr || wedge.wedge == nullptr) return;

  OPTICAL_MATRIX atWedge;
  if (wedge.opticUpstream) CumulativeMatrixUpstream(wedge.opticUpstream, &atWedge);
  const MATRIX* atSetting = wedge.settingBlock ? CumulativeMatrixUpstream(wedge.settingBlock) : nullptr;
  // Removing the part up to the wedge leaves the matrix from the wedge to the setting block;
  // without a setting block it is the unit matrix, which has no dispersion.
  const MATRIX transfer = MATRIX::Multiply(atSetting ? *atSetting : atWedge, MATRIX::Invert(atWedge));
  const int p = wedge.plane == 1 ? 1 : 0;
  double transferDispersion = transfer(2 * p, kDelta);
  const double magnification = transfer(2 * p, 2 * p);
  const bool achromatism = std::fabs(transferDispersion) > kNoTransferDispersion;
  // Only keeps the division in the loop finite; the achromatic sums built from it are not used.
  if (!achromatism) transferDispersion = -10;

  const Celement& nucleus = *gSettingNucleus;
  const Compound& material = wedge.wedge->Material();
  const double before = NucleusMomentumFromEnergy(nucleus, wedge.energyIn, 0);
  const double after = NucleusMomentumFromEnergy(nucleus, wedge.energyOut, 0);
  const double rangeAfter = Range(nucleus, wedge.energyOut, material);
  const auto rangeAt = [&](double momentum) {
    return Range(nucleus, NucleusEnergyFromMomentum(nucleus, momentum, 0), material);
  };

  const double step = std::fabs(wedge.slitUpper - wedge.slitLower) / kIntervals;
  double sx = 0, sxx = 0, sa = 0, sxa = 0, sm = 0, sxm = 0;
  for (int i = 0; i <= kIntervals; ++i) {
    const double x = wedge.slitLower + i * step;
    // With a dispersion of 20 mm/%, x = 10 mm means +0.5%, a factor of 1.005 on the momentum
    // before the wedge.
    const double rangeIn = rangeAt((x / dispersion * 0.01 + 1) * before);
    // The momentum after the wedge is the one whose dispersive shift cancels the magnified x at
    // the setting block: magnification * x + transferDispersion * percent = 0.
    const double thicknessAchromatic = rangeIn - rangeAt((1 - 0.01 * x * magnification / transferDispersion) * after);
    const double thicknessMonochromatic = rangeIn - rangeAfter;
    sx += x;
    sxx += x * x;
    sa += thicknessAchromatic;
    sxa += x * thicknessAchromatic;
    sm += thicknessMonochromatic;
    sxm += x * thicknessMonochromatic;
  }
  constexpr double n = kIntervals + 1;
  const double det = n * sxx - sx * sx;
  if (std::fabs(det) <= 1e-10) return;
  // Turns mg/cm2 per mm into mrad for a density in g/cm3: a fitted slope of 2.7 at density 2.7
  // gives 10 mrad.
  const double toMrad = 10 / material.GetDensity();
  if (achromatism) achromatic = (n * sxa - sx * sa) / det * toMrad;
  monochromatic = (n * sxm - sx * sm) / det * toMrad;
}

}  // namespace zefa
