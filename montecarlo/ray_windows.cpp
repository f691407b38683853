/*
 * Tests a ray's position and angles against the windows of a block without changing either. The
 * slit and acceptance tests return a positive number for a pass and a negative code for the
 * condition that failed, so the sign must be tested: as a boolean every result would be true. The
 * elliptic position tests need both planes enabled; otherwise each enabled plane is tested alone.
 */
#include "montecarlo/ray_windows.h"

#include <cmath>

#include "beamline/optical_block.h"
#include "engine/angular_acceptance.h"
#include "matter/energy_loss_options.h"

namespace zefa {
namespace {

constexpr double kSmallestHalfWidth = 1e-5;   // mm
constexpr double kSmallestAcceptance = 1e-20;  // mrad
constexpr double kUnusedAcceptance = 1e10;    // mrad

double Squared(double x) { return x * x; }

}  // namespace

int TestRaySlits(BLOCK& block, double x, double y) {
  const SlitRange& sx = block.X().slits;
  const SlitRange& sy = block.Y().slits;
  if (block.Aperture().SlitShape() == kShapeEllipse && sx.IsEnabled() && sy.IsEnabled()) {
    const double hx = sx.HalfWidth(), hy = sy.HalfWidth();
    if (hx < kSmallestHalfWidth || hy < kSmallestHalfWidth) return -105;
    // With half-widths 10 and 5 around 0, the point (8, 4) gives 0.64 + 0.64 = 1.28 and returns
    // -3, although it lies within both planes' edges.
    return Squared((x - sx.Centre()) / hx) + Squared((y - sy.Centre()) / hy) > 1 ? -3 : 1;
  }
  // A ray exactly on an edge passes. The x plane goes first, so a ray outside both planes reports
  // -1.
  if (sx.IsEnabled() && (sx.Lower() > x || sx.Upper() < x)) return -1;
  if (sy.IsEnabled() && (sy.Lower() > y || sy.Upper() < y)) return -2;
  return 1;
}

bool IsRayInsideBounds(BLOCK& block, double x, double y) {
  if (!block.IsOptical()) return true;
  const SlitRange& sx = block.X().slits;
  const SlitRange& sy = block.Y().slits;
  if (block.Aperture().ApertureShape() == kShapeEllipse && sx.IsBoundsEnabled() && sy.IsBoundsEnabled()) {
    const double hx = sx.BoundsHalfWidth(), hy = sy.BoundsHalfWidth();
    if (hx < kSmallestHalfWidth || hy < kSmallestHalfWidth) return false;
    if (Squared((x - sx.BoundsCentre()) / hx) + Squared((y - sy.BoundsCentre()) / hy) > 1) return false;
  }
  if (sx.IsBoundsEnabled() && (x < sx.LowerBound() || x > sx.UpperBound())) return false;
  return !(sy.IsBoundsEnabled() && (y < sy.LowerBound() || y > sy.UpperBound()));
}

int TestRayAngularAcceptance(BLOCK_Optic& block, double xAngle, double yAngle) {
  const BLOCK_Component& px = block.X();
  const BLOCK_Component& py = block.Y();
  if (!EnergyLossOptions().McAngAcceptance || (!px.acceptanceInUse && !py.acceptanceInUse)) return 1;
  // An unused plane gets a huge limit here and angle 0 below, so it passes the rectangle and adds
  // nothing to the ellipse sum; the used plane then decides alone.
  const double ax = px.acceptanceInUse ? px.angularAcceptance : kUnusedAcceptance;
  const double ay = py.acceptanceInUse ? py.angularAcceptance : kUnusedAcceptance;
  if (!px.acceptanceInUse) xAngle = 0;
  if (!py.acceptanceInUse) yAngle = 0;
  if (std::fabs(xAngle) > ax) return -1;
  if (std::fabs(yAngle) > ay) return -2;
  if (block.AngularAcceptanceShape() != kEllipseAcceptance) return 1;
  if (ax < kSmallestAcceptance || ay < kSmallestAcceptance) return -3;
  return Squared(xAngle / ax) + Squared(yAngle / ay) <= 1 ? 2 : -4;
}

}  // namespace zefa
