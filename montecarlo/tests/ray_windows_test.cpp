/*
 * Checks, on a bare drift block, how a ray's position is tested against the slits and its angles
 * against the angular acceptance. Each table row configures a new block and compares the returned
 * code: positive when the ray passes, negative when it is stopped, with the value depending on the
 * plane or shape. The angular test also changes the global options, so it puts them back at its
 * end.
 */
#include "montecarlo/ray_windows.h"

#include <gtest/gtest.h>

#include "beamline/drift_block.h"
#include "engine/angular_acceptance.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

struct Plane {
  bool enabled;
  double lower, upper;
};

// Limits are set even for a disabled plane, so a row with y off, limits -2 to 2 and ry = 1000
// shows that the switch overrides the limits.
void SetSlits(BLOCK& block, int shape, Plane x, Plane y) {
  block.Aperture().SetSlitShape(shape);
  block.X().slits.SetLimits(x.lower, x.upper, false, kKeepAsGiven);
  block.X().slits.SetEnabled(x.enabled);
  block.Y().slits.SetLimits(y.lower, y.upper, false, kKeepAsGiven);
  block.Y().slits.SetEnabled(y.enabled);
}

TEST(RayWindows, Slits) {
  struct Case { int shape; Plane x, y; double rx, ry; int expected; };
  // In the ellipse rows (9, 1.5) gives (4/5)^2 + (1.5/2)^2 = 1.20, outside although each plane
  // alone would pass it; (8, 1) gives 0.36 + 0.25 = 0.61, inside.
  const Case cases[] = {
      {kShapeSlits, {true, -5, 5}, {true, -2, 2}, 4.9, 1.9, 1},
      {kShapeSlits, {true, -5, 5}, {true, -2, 2}, 5.1, 0, -1},
      {kShapeSlits, {true, -5, 5}, {true, -2, 2}, 0, -2.1, -2},
      {kShapeSlits, {true, -5, 5}, {true, -2, 2}, 5, -2, 1},       // edges are inside
      {kShapeSlits, {true, -5, 5}, {false, -2, 2}, 0, 1000, 1},    // x only: any y
      {kShapeSlits, {false, -5, 5}, {false, -2, 2}, 100, 100, 1},
      {kShapeEllipse, {true, 0, 10}, {true, -2, 2}, 9, 1.5, -3},   // ellipse about (5, 0)
      {kShapeEllipse, {true, 0, 10}, {true, -2, 2}, 8, 1, 1},
      {kShapeEllipse, {true, 0, 10}, {true, -2, 2}, -0.1, 0, -3},
      {kShapeEllipse, {true, 0, 10}, {true, 1, 1.000001}, 5, 1, -105},
      {kShapeEllipse, {true, 0, 10}, {false, -2, 2}, 9, 100, 1},   // one plane: rectangle
      {kShapeEllipse, {false, 0, 10}, {true, -2, 2}, 100, 2.5, -2},
      {kShapeEllipse, {false, 0, 10}, {false, -2, 2}, 100, 100, 1},
  };
  for (const Case& c : cases) {
    BLOCK_Drift block("D", nullptr);
    SetSlits(block, c.shape, c.x, c.y);
    EXPECT_EQ(TestRaySlits(block, c.rx, c.ry), c.expected) << c.shape << " " << c.rx << " " << c.ry;
  }
}

TEST(RayWindows, AngularAcceptance) {
  struct Case { bool option, useX, useY; int shape; double ax, ay; int expected; };
  // With limits 10 and 20, (9, 19) fits the rectangle but gives 0.81 + 0.90 = 1.71 in the ellipse;
  // (6, 12) gives 0.72. A pass under the ellipse shape returns 2, not 1.
  const Case cases[] = {
      {false, true, true, kRectangleAcceptance, 100, 100, 1},
      {true, false, false, kRectangleAcceptance, 100, 100, 1},
      {true, true, true, kRectangleAcceptance, 9, 19, 1},
      {true, true, true, kRectangleAcceptance, 11, 0, -1},
      {true, true, true, kRectangleAcceptance, 0, -21, -2},
      {true, true, false, kRectangleAcceptance, 9, 1000, 1},
      {true, true, true, kEllipseAcceptance, 9, 19, -4},
      {true, true, true, kEllipseAcceptance, 6, 12, 2},
      {true, true, false, kEllipseAcceptance, 9, 1000, 2},
  };
  // The checks below are EXPECTs, which don't leave the test on a failure, so the restore at the
  // end is still reached.
  const ProgramOptions saved = *gOptions;
  for (const Case& c : cases) {
    gOptions->McAngAcceptance = c.option;
    BLOCK_Drift block("D", nullptr);
    block.X().acceptanceInUse = c.useX;
    block.X().angularAcceptance = 10;
    block.Y().acceptanceInUse = c.useY;
    block.Y().angularAcceptance = 20;
    block.SetAngularAcceptanceShape(c.shape);
    EXPECT_EQ(TestRayAngularAcceptance(block, c.ax, c.ay), c.expected) << c.ax << " " << c.ay;
  }
  // With a zero x acceptance in use, even the ray along the axis is stopped.
  BLOCK_Drift closed("D", nullptr);
  closed.X().acceptanceInUse = closed.Y().acceptanceInUse = true;
  closed.X().angularAcceptance = 0;
  closed.SetAngularAcceptanceShape(kEllipseAcceptance);
  gOptions->McAngAcceptance = 1;
  EXPECT_EQ(TestRayAngularAcceptance(closed, 0, 0), -3);
  *gOptions = saved;
}

}  // namespace
}  // namespace zefa
