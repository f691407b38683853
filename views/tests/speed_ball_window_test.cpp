/*
 * Pins the signs, order and rounding of the matrix arithmetic, the tables that turn ticks and
 * depths into styles and sprites, and the layout of the ball window. The early cases work on plain
 * values and a court; the last one shows a real widget, so it needs a running QApplication. It
 * drives the timer handler by hand instead of waiting for time to pass.
 */
#include "views/speed_ball_window.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "testing/gui_harness.h"
#include "views/matrix3d.h"

namespace zefa {
namespace {

// Angles are in degrees. A quarter turn about z takes x to y, but one about x takes y to minus z,
// so the signs must be kept axis by axis.
TEST(Matrix3D, RotationsTurnTheAxes) {
  const struct {
    void (Matrix3D::*rotate)(double);
    std::array<double, 3> from, to;
  } cases[] = {{&Matrix3D::RotateZ, {1, 0, 0}, {0, 1, 0}},
               {&Matrix3D::RotateX, {0, 1, 0}, {0, 0, -1}},
               {&Matrix3D::RotateY, {1, 0, 0}, {0, 0, -1}}};
  for (const auto& c : cases) {
    Matrix3D m;
    (m.*c.rotate)(90);
    const std::array<double, 3> q = m.Apply(c.from);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], c.to[k], 1e-8) << k;
  }
}

TEST(Matrix3D, PreMultiplyAppliesTheOtherAfterAndTranslationsFollow) {
  Matrix3D m;
  m.Translate(1, 2, 3);
  Matrix3D n;
  n.ScaleAxes(2, 3, 4);
  // The translation acts first: (1, 1, 1) becomes (2, 3, 4), then the scaling gives (4, 9, 16).
  // The other order would give (3, 5, 7).
  m.PreMultiply(n);
  const std::array<double, 3> q = m.Apply({1, 1, 1});
  EXPECT_DOUBLE_EQ(q[0], 4);
  EXPECT_DOUBLE_EQ(q[1], 9);
  EXPECT_DOUBLE_EQ(q[2], 16);
  const double points[] = {0.4, -0.6, 2.9};
  int out[3];
  // Conversion to int cuts toward zero: -0.6 gives 0 and 2.9 gives 2, where rounding would give -1
  // and 3.
  Matrix3D().TransformPoints(points, out, 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 2);
}

TEST(SpeedBall, StylesCycleAndDepthsPickTheEndSprites) {
  const struct {
    // Both ends of each 400-tick band are tested, so a boundary that is off by one shows up.
    int tick, style;
  } styles[] = {{0, 3}, {399, 3}, {400, 1}, {799, 1}, {800, 2}, {1199, 2}, {1200, 0}, {1599, 0}};
  for (const auto& c : styles) EXPECT_EQ(SpeedBallStyle(c.tick), c.style) << c.tick;
  const struct {
    // Depths outside 0 to 9 are clamped to the nearest end sprite.
    int z, sprite;
  } sprites[] = {{-3, 0}, {0, 0}, {5, 5}, {9, 9}, {14, 9}};
  for (const auto& c : sprites) EXPECT_EQ(SpeedBallSprite(c.z), c.sprite) << c.z;
  EXPECT_EQ(SpeedBallSpriteSize(0), 23);
  EXPECT_EQ(SpeedBallSpriteSize(9), 5);
}

TEST(SpeedBall, TwoRedBallsAndBoundsOfTheModel) {
  const TSpeedCourt court;
  ASSERT_EQ(court.Balls().size(), 6u);
  int red = 0;
  for (const CourtBall& b : court.Balls()) red += b.colourSet;
  EXPECT_EQ(red, 2);
  EXPECT_DOUBLE_EQ(court.Extent(), 2);
  EXPECT_DOUBLE_EQ(court.Centre()[2], 0);
}

TEST(SpeedBall, SizingAndTicks) {
  TSpeedBallWindow window(nullptr);
  window.resize(155, 139);
  window.show();
  // Delivers the pending show and resize events, so that the sizes read below are settled.
  QApplication::processEvents();
  EXPECT_EQ(window.CourtSize(), QSize(124, 111));
  const double scale = window.Scale();
  EXPECT_DOUBLE_EQ(scale, 111 / 2.0 * 0.65);
  window.EvSize({0, 50});  // nothing changes
  EXPECT_EQ(window.CourtSize(), QSize(124, 111));
  EXPECT_DOUBLE_EQ(window.Scale(), scale);
  // Goes just past the change of style at tick 400.
  for (int i = 0; i < 401; ++i) window.EvTimer(kSpeedBallTimer);
  EXPECT_EQ(window.Style(), 1);
  for (const CourtBall& b : window.Court().Balls()) {
    EXPECT_GE(b.sprite.left(), 1);
    EXPECT_LE(b.sprite.left(), b.maxLeft);
  }
  // Every ball is drawn into the court's picture.
  const QImage& picture = window.Court().Picture();
  for (const CourtBall& b : window.Court().Balls()) {
    const QPoint centre = b.sprite.center();
    // The mask drops the alpha byte, so an opaque black pixel counts as undrawn.
    EXPECT_NE(picture.pixel(centre) & 0xFFFFFF, 0u) << centre.x() << "," << centre.y();
  }
  testing_support::SaveRenderings(window, "speed_ball");
}

}  // namespace
}  // namespace zefa
