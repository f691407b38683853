/*
 * Steps the wedge angle over the curves' grid, sends the setting fragment through the whole line
 * at each step and records four quantities at the setting block. MomentumPerPosition supplies the
 * fitted line for the dispersion. After a complete scan, MinimumByTwoLines turns the position and
 * energy widths into the two angles, and one outlying dispersion point may be removed. The scan
 * changes the real wedge, so its shape and angle are saved first and put back after the loop, also
 * when Escape ends it.
 */
#include "engine/wedge_angle_scan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "beamline/transport_services.h"
#include "engine/wedge_angles.h"
#include "foundation/calculated_fragment.h"
#include "foundation/least_squares_fit.h"
#include "numerics/phase_space_set.h"
#include "platform/system/user_channel.h"
#include "beamline/kinematic_distributions.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

constexpr double kNoValue = -777;

// The momentum (MeV/c) per position (mm) of the fragment's phase space at the
// block, from a straight line fitted to position against momentum; 0 when the
// line is flat.
double MomentumPerPosition(distrFour& set, int plane) {
  set.SetKey(kMomentumCoordinate, true);
  const distribution2& position = set.Coordinate(plane == 0 ? kXCoordinate : kYCoordinate);
  std::vector<double> x(position.GetN() + 1), y(position.GetN() + 1);
  for (int i = 0; i <= position.GetN(); ++i) {
    x[i] = position.GetValue(i);
    y[i] = position.GetX(i);
  }
  std::array<double, 2> line{};
  double relative = 0, absolute = 0;
  // The position is the fit's abscissa, so the slope is in MeV/c per mm; a failed fit gives 0 too.
  if (PolynomialFit(x, y, {}, line, 1, FitAxes::kLinear, relative, absolute) != 1) return 0;
  return line[1];
}

}  // namespace

WedgeScanCurves::WedgeScanCurves()
    : x(0, 1, 16, "mm", "X"), e(0, 1, 16, "MeV/u", "E"), disp(0, 1, 16, "rel", "disp"), xp(0, 1, 16, "mm/MeVc", "XP") {}

void WedgeScanCurves::Recreate(double low, double high, int intervals) {
  x = distribution(low, high, intervals, "mm", "X");
  e = distribution(low, high, intervals, "MeV/u", "E");
  disp = distribution(low, high, intervals, "rel", "disp");
  xp = distribution(low, high, intervals, "mm/MeVc", "XP");
}

void WedgeScanCurves::SetRange(double low, double high) {
  for (distribution* curve : {&x, &e, &disp, &xp}) curve->SetRange(low, high);
}

WedgeScanOutcome ScanWedgeAngles(BLOCK_Wedge_Dlg& record, WedgeScanCurves& curves,
                                 const std::function<void(int percent)>& progress) {
  WedgeScanOutcome outcome;
  BLOCK_Wedge& wedge = *record.wedge;
  BLOCK* block = record.settingBlock;
  const double slope = wedge.GetWedgeAngle();
  const int shape = wedge.Shape();
  distribution energies(curves.e);
  distrFour set(kPhaseSpaceCoordinates, kOrdinaryPhaseSpace);
  set.SetBlock(block);
  if (gSettingNucleus == nullptr) return outcome;
  wedge.SetShape(kWedgeShape);
  Ccalc fragment;
  fragment.AssignSetting(*gSettingNucleus);
  const int n = curves.x.GetN();
  double p0 = 0;
  for (int i = 0; i <= n; ++i) {
    if (User().EscapePressed()) {
      outcome.aborted = true;
      break;
    }
    progress(i * 100 / std::max(n, 1));
    wedge.SetWedgeAngle(curves.x.GetX(i));
    // The walk ends at the setting block with the fragment's phase space there.
    TransmitNucleus(fragment, nullptr, &set, false, false);
    // Taken once, after the first transmission, so that all points are scaled by the same
    // reference momentum.
    if (i == 0) p0 = block->MomentumAfter(*gSettingNucleus, -1, 0);
    if (!set.HasIntensity()) {
      // Marked as absent so that the search for the minima skips this angle instead of taking an
      // empty width for the lowest.
      for (distribution* curve : {&curves.x, &curves.e, &curves.disp, &curves.xp}) curve->PutValue(i, kNoValue);
      continue;
    }
    curves.x.PutValue(i, block->Plane(record.plane).positions->RecomputeSigma());
    MomentumToEnergyDistribution(fragment, *block->ExitMomentum(), energies);
    curves.e.PutValue(i, energies.RecomputeSigma());
    const double slopeOfLine = MomentumPerPosition(set, record.plane);
    // Position shift for a momentum change of 1%: with p0 = 50000 MeV/c and 250 MeV/c per mm,
    // 50000 / 250 * 0.01 = 2 mm/%. A flat line or a failed fit gives 0 instead of a division by
    // zero.
    curves.disp.PutValue(i, std::fabs(slopeOfLine) > 1e-30 ? p0 / slopeOfLine * 0.01 : 0);
    curves.xp.PutValue(i, std::fabs(block->TargetCorrelations()[6 + record.plane]));
    outcome.found = true;
  }
  wedge.SetWedgeAngle(slope);
  wedge.SetShape(shape);
  if (outcome.aborted || !outcome.found) return outcome;
  outcome.achromatic = MinimumByTwoLines(curves.x);
  outcome.monochromatic = MinimumByTwoLines(curves.e);
  if (outcome.achromatic != kNoValue) DropStrayDispersionPoint(curves.disp, outcome.achromatic);
  return outcome;
}

void DropStrayDispersionPoint(distribution& disp, double achromatic) {
  int lowest = -1, highest = -1;
  for (int i = 0; i <= disp.GetN(); ++i) {
    const double v = disp.GetValue(i);
    if (v == kNoValue) continue;
    if (lowest < 0 || v < disp.GetValue(lowest)) lowest = i;
    if (highest < 0 || v > disp.GetValue(highest)) highest = i;
  }
  if (lowest < 0) return;
  const double xLow = disp.GetX(lowest), xHigh = disp.GetX(highest);
  const bool bothBelow = xLow < achromatic && xHigh < achromatic;
  const bool bothAbove = xLow > achromatic && xHigh > achromatic;
  if (!bothBelow && !bothAbove) return;
  // The extreme farther from the angle goes: with achromatic = 5, the lowest at 2 and the highest
  // at 4, the distances are 3 and 1 and the point at 2 is dropped. At equal distances the highest
  // goes.
  const bool lowestFarther = std::fabs(xLow - achromatic) > std::fabs(xHigh - achromatic);
  disp.PutValue(lowestFarther ? lowest : highest, kNoValue);
}

}  // namespace zefa
