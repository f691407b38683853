#include "views/scheme_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "beamline/axis_blocks.h"
#include "beamline/dipole_block.h"
#include "beamline/fit_block.h"
#include "beamline/tests/line_fixture.h"
#include "platform/ui/recording_dc.h"
#include "settings/program_options.h"
#include "settings/scheme_options.h"

namespace zefa {
namespace {

using testing::LineTest;

std::string Hex(ui::Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", ui::Red(c), ui::Green(c), ui::Blue(c));
  return text;
}

class SchemeTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    saved_ = gSchemeOptions;
    savedShowFit_ = gOptions->ShowFit;
    // Target and stripper without thickness draw nothing.
    gTargetBlock->Material().SetThickness(0, kMicron);
    gStripperBlock->Material().SetThickness(0, kMicron);
    drawing_.PlaceAtMargin(100);
  }
  void TearDown() override {
    gSchemeOptions = saved_;
    gOptions->ShowFit = savedShowFit_;
    LineTest::TearDown();
  }
  std::vector<std::string> Draw() {
    ui::RecordingDC dc;
    drawing_.Draw(dc);
    return dc.Calls();
  }
  static int CountStarting(const std::vector<std::string>& calls, const std::string& start) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(start, 0) == 0; }));
  }

  SchemeDrawing drawing_;
  SchemeOptions saved_;
  int savedShowFit_ = 1;
};

TEST(SchemeCursor, ProjectionTurnsAlongAndAcrossByTheDirection) {
  const struct {
    double direction, along, across, x, y;
  } cases[] = {{0, 10, 2, 15, 9}, {90, 10, 2, 3, 17}, {180, 10, 2, -5, 5}, {30, 4, -1, 5 + 4 * std::cos(M_PI / 6) + 0.5,
                                                                            7 + 2 - std::cos(M_PI / 6)}};
  for (const auto& c : cases) {
    SchemeCursor cursor{5, 7, 0, 0, c.along, c.across, c.direction};
    cursor.Project();
    EXPECT_NEAR(cursor.X, c.x, 1e-9) << c.direction;
    EXPECT_NEAR(cursor.Y, c.y, 1e-9) << c.direction;
  }
}

TEST_F(SchemeTest, EmptyLineFitGrowsTheScaleAndCentresTheStart) {
  drawing_.Fit({465, 139});
  EXPECT_EQ(drawing_.FitScales(), (std::vector<double>{48, 56, 60, 62, 63, 63.5, 63.75, 63.875, 63.9375}));
  EXPECT_EQ(drawing_.Scale(), 63.9375);
  EXPECT_EQ(drawing_.OriginX(), 232);
  EXPECT_EQ(drawing_.OriginY(), 69);
}

TEST_F(SchemeTest, ScaleNeverFallsBelowTheFloor) {
  AddDrift(1000);
  drawing_.Fit({60, 60});
  EXPECT_GE(drawing_.Scale(), 0.01);
  EXPECT_LT(drawing_.Scale(), 0.1);
  for (double s : drawing_.FitScales()) EXPECT_GE(s, 0.01);
}

// Before any fit: scale 5, mark size 1; the chain starts at (100, 100) to the right.
TEST_F(SchemeTest, ZeroLengthDriftIsASlitsBoxInAFourMarkStretch) {
  BLOCK* drift = AddDrift(0);
  const std::vector<std::string> calls = Draw();
  const std::string slits = Hex(SchemeColour(kSchemeSlits));
  EXPECT_EQ(CountStarting(calls, "Pen " + slits), 1);
  // Half-length 0.5 around 102, half-height 1.3 x 5.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Polygon 101,93 101,106 102,106 102,93"), calls.end());
  const ui::Rect hit = drawing_.Mark(drift).hit;
  EXPECT_EQ(hit.left, 100);
  EXPECT_EQ(hit.right, 104);  // exit at 104 after 4 mark sizes
  EXPECT_EQ(hit.top, 93);
  EXPECT_EQ(hit.bottom, 107);
}

TEST_F(SchemeTest, SmallBendIsAOneDegreeArcAndTheChainGoesOnStraight) {
  auto* dipole = static_cast<BLOCK_D*>(Add(kDipoleBlock));
  dipole->SetRadius(10);
  dipole->SetAngle(0.2);
  BLOCK_Drift* drift = AddDrift(200);
  drift->SetDriftType(kBeamlineDrift);
  const std::vector<std::string> calls = Draw();
  // Radius 1 m at scale 5: arcs from 5 + 4 down to 5 - 4 pixels, each sweeping 1 degree clockwise.
  EXPECT_EQ(CountStarting(calls, "AngleArc"), 9);
  for (const std::string& c : calls) {
    if (c.rfind("AngleArc", 0) == 0) {
      EXPECT_TRUE(c.ends_with(" 90 -1")) << c;
    }
  }
  // A 1000-pixel drift after it stays level (a 1-degree turn would drop it 17 pixels):
  // half-height 0.3 x 5 around the axis.
  const ui::Rect hit = drawing_.Mark(drift).hit;
  EXPECT_EQ(hit.top, 98);
  EXPECT_EQ(hit.bottom, 102);
}

TEST_F(SchemeTest, BendOverNinetyDegreesMarksTheWholeArc) {
  auto* dipole = static_cast<BLOCK_D*>(Add(kDipoleBlock));
  dipole->SetRadius(4);
  dipole->SetAngle(270);
  drawing_.Fit({465, 139});
  Draw();
  // Three quarters of a circle clockwise: right, down and left of the centre.
  const ui::Rect hit = drawing_.Mark(dipole).hit;
  const double r = 4 * drawing_.Scale();
  EXPECT_GE(hit.Width(), 2 * r - 2);
  EXPECT_GE(hit.Height(), 2 * r - 2);
}

TEST_F(SchemeTest, InactiveFitTakesNoSpace) {
  auto* fit = static_cast<BLOCK_Fit*>(Add(kFitBlock));
  BLOCK* drift = AddDrift(0);
  const ui::Rect shown = (Draw(), drawing_.Mark(drift).hit);
  fit->active = 0;
  Draw();
  EXPECT_EQ(drawing_.Mark(drift).hit.left, shown.left - 1);  // the Fit's one mark size is gone
  fit->active = 1;
  gOptions->ShowFit = 0;
  Draw();
  EXPECT_EQ(drawing_.Mark(drift).hit.left, shown.left - 1);
}

TEST_F(SchemeTest, BlocksAfterAFaradayCupAreDisabled) {
  // Beam-line drifts with quadrupoles: the quadrupole marks over their whole length.
  BLOCK_Drift* before = AddDrift(10);
  before->SetDriftType(kBeamlineDrift);
  before->SetQuadrupoles(1, 0);
  Add(kFaradayCupBlock);
  BLOCK_Drift* after = AddDrift(10);
  after->SetDriftType(kBeamlineDrift);
  after->SetQuadrupoles(1, 1);
  drawing_.Mark(after).hover = true;  // hovered or not
  const std::vector<std::string> calls = Draw();
  const std::string cup = "Brush " + Hex(SchemeColour(kSchemeFaradayCup));
  const std::string disabled = "Brush " + Hex(SchemeColour(kSchemeDisabled));
  const auto cupAt = std::find(calls.begin(), calls.end(), cup);
  ASSERT_NE(cupAt, calls.end());
  EXPECT_NE(std::find(calls.begin(), cupAt, "Brush " + Hex(SchemeColour(kSchemeQuadrupole))), cupAt);
  EXPECT_EQ(std::find(calls.begin(), cupAt, disabled), cupAt);
  EXPECT_NE(std::find(cupAt, calls.end(), disabled), calls.end());
  EXPECT_EQ(std::find(cupAt, calls.end(), "Brush " + Hex(SchemeColour(kSchemeQuadrupole))), calls.end());
  EXPECT_EQ(std::find(cupAt, calls.end(), "Brush " + Hex(SchemeColour(kSchemeSelected))), calls.end());
}

// A block moved after the drawing (as a new block at a freed address) takes no mark of it:
// nothing is hit where the drawing had the block until the line is drawn again.
TEST_F(SchemeTest, AnEditedLineHitsNoMarkOfTheDrawingBefore) {
  BLOCK* first = Add(kDipoleBlock);
  BLOCK* second = Add(kDipoleBlock);
  Draw();
  const ui::Rect hit = drawing_.Mark(first).hit;
  const ui::Point centre{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
  ASSERT_EQ(drawing_.BlockAt(centre), first);
  BLOCK::MoveAfter(first, second);
  EXPECT_EQ(drawing_.BlockAt(centre), nullptr);
  Draw();
  EXPECT_EQ(drawing_.BlockAt(centre), second);
}

TEST_F(SchemeTest, RefitClearsEveryHover) {
  BLOCK* drift = AddDrift(1);
  drawing_.Mark(drift).hover = true;
  drawing_.Mark(gTargetBlock).hover = true;
  drawing_.Fit({465, 139});
  EXPECT_FALSE(drawing_.Mark(drift).hover);
  EXPECT_FALSE(drawing_.Mark(gTargetBlock).hover);
}

}  // namespace
}  // namespace zefa
