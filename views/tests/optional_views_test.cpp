/*
 * Checks the optional views over the chart, from pure geometry to live widgets. LayOutTopViews is
 * tested by itself: it turns an area and three show flags into rectangles for speed ball, map and
 * drawing. The fixture then installs the views on a host window, and menu commands or CreateShown
 * make them according to the global options. Arrange finally gives the real widgets the same
 * places. Because the options are globals, each test here puts back what it changed.
 */
#include "views/optional_views.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/command_ids.h"
#include "beamline/tests/line_fixture.h"
#include "platform/ui/window.h"
#include "settings/program_options.h"
#include "settings/scheme_options.h"
#include "views/scheme_window.h"
#include "views/speed_ball_window.h"

namespace zefa {
namespace {

using testing::LineTest;

// The cell is 20 by 25 pixels. The speed ball takes 2 cells across (300 to 340), the map 4 (340 to
// 420) and the drawing its width option of 8 (420 to 580). Its height option of 2 gives 50 pixels
// below top 5, so it ends at 55 and not at the area's 60.
TEST(TopViewsLayout, SpeedBallBeforeTheMapAndTheDrawingAfterIt) {
  const SchemeOptions saved = gSchemeOptions;
  gSchemeOptions.width = 8;
  gSchemeOptions.height = 2;
  const TopViewsArea area{300, 5, 1000, 60, 20, 25};
  const TopViewsLayout all = LayOutTopViews(area, true, true, true);
  EXPECT_EQ(all.speedBall.left, 300);
  EXPECT_EQ(all.speedBall.right, 340);
  EXPECT_EQ(all.map.left, 340);
  EXPECT_EQ(all.map.right, 420);
  EXPECT_EQ(all.scheme.left, 420);
  EXPECT_EQ(all.scheme.right, 580);
  EXPECT_EQ(all.scheme.bottom, 55);
  // A hidden view takes no room: without the speed ball the map moves to the area's left edge.
  const TopViewsLayout mapAlone = LayOutTopViews(area, false, true, false);
  EXPECT_EQ(mapAlone.map.left, 300);
  EXPECT_TRUE(mapAlone.speedBall.IsEmpty());
  EXPECT_TRUE(mapAlone.scheme.IsEmpty());
  // The area is now 50 pixels wide. The map would reach 420 but stops at 350, and the drawing
  // keeps a width of one even though that lies past the edge.
  const TopViewsLayout narrow = LayOutTopViews({300, 5, 350, 60, 20, 25}, true, true, true);
  EXPECT_EQ(narrow.speedBall.right, 340);
  EXPECT_EQ(narrow.map.right, 350);  // clipped at the chart's edge
  EXPECT_EQ(narrow.scheme.left, 350);
  EXPECT_EQ(narrow.scheme.right, 351);  // at least one pixel
  // EXPECT does not leave the test on a mismatch, so this restore is reached; an ASSERT above it
  // could skip it.
  gSchemeOptions = saved;
}

class OptionalViewsTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    savedScheme_ = gSchemeOptions;
    savedAnimation_ = gOptions->Animation3D;
    host_.resize(900, 400);
    // The callback stands in for the owner's arranging and counts how often it is asked. It
    // captures this, so it is valid only as long as the fixture.
    views_ = &InstallOptionalViews(host_, [this] { ++arranged_; });
  }
  void TearDown() override {
    gSchemeOptions = savedScheme_;
    gOptions->Animation3D = savedAnimation_;
    LineTest::TearDown();
  }
  ui::Window host_;
  OptionalViews* views_ = nullptr;
  int arranged_ = 0;
  SchemeOptions savedScheme_;
  int savedAnimation_ = 0;
};

TEST_F(OptionalViewsTest, TogglesCreateAndDestroyTheViewsThenArrange) {
  EXPECT_EQ(FindOptionalViews(host_), views_);
  gSchemeOptions.show = 1;
  host_.Command(kCmToggleScheme);
  ASSERT_NE(views_->Scheme(), nullptr);
  EXPECT_EQ(arranged_, 1);
  host_.Command(kCmToggleScheme);  // exists: deleted
  EXPECT_EQ(views_->Scheme(), nullptr);
  // The command creates a view only while its option is on, so the option must be set before each
  // command.
  gSchemeOptions.show = 0;
  host_.Command(kCmToggleScheme);  // option off: stays away
  EXPECT_EQ(views_->Scheme(), nullptr);
  gOptions->Animation3D = 1;
  host_.Command(kCmToggleSpeedBall);
  ASSERT_NE(views_->SpeedBall(), nullptr);
  gOptions->Animation3D = 0;
  host_.Command(kCmToggleSpeedBall);
  EXPECT_EQ(views_->SpeedBall(), nullptr);
  // Five commands, five arrangements: the one that created nothing counts too.
  EXPECT_EQ(arranged_, 5);
}

TEST_F(OptionalViewsTest, ArrangePlacesTheViewsAndRefitsTheDrawing) {
  gSchemeOptions.show = 1;
  gSchemeOptions.width = 8;
  gSchemeOptions.height = 2;
  gOptions->Animation3D = 1;
  views_->CreateShown();
  ASSERT_NE(views_->Scheme(), nullptr);
  ASSERT_NE(views_->SpeedBall(), nullptr);
  AddDrift(10);
  // Declared after the host and on the stack, so it is destroyed first and leaves its parent; the
  // host never deletes it.
  QWidget map(&host_);
  views_->Arrange({300, 5, 900, 60, 20, 25}, &map);
  EXPECT_EQ(views_->SpeedBall()->geometry(), QRect(300, 5, 40, 55));
  EXPECT_EQ(map.geometry(), QRect(340, 5, 80, 55));
  EXPECT_EQ(views_->Scheme()->geometry(), QRect(420, 5, 160, 50));
  // Delivers the pending events, such as those from the resize, before the drawing's scale is
  // read.
  QApplication::processEvents();
  EXPECT_GT(views_->Scheme()->Drawing().Scale(), 0);
}

}  // namespace
}  // namespace zefa
