/*
 * Tests the compensating dipole's dialog: typed angles and lengths reshape the block at once, OK
 * refuses a geometry out of range, and Cancel puts the old one back. The radius, length and bend
 * angle are derived from the two half lengths, the inclination and the face shape, so the tests
 * change those inputs and read the results from the block. The search for a minimum is checked for
 * its reported text and for leaving the block as it was.
 */
#include "editors/blocks/compensating_dipole_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <string>
#include <vector>

#include "beamline/compensating_dipole_block.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "foundation/text_format.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

class CompensatingDipoleDialogTest : public BlockDialogTest {
 protected:
  // Half lengths of 1 and an inclination of 10 within 0 to 20 are the starting point for the
  // numbers in the tests. The fields are set directly, without updating the derived geometry.
  BLOCK_D6* Dipole() {
    auto* dipole = static_cast<BLOCK_D6*>(Add(kCompDipBlock, "C"));
    dipole->firstHalf = dipole->secondHalf = 1;
    dipole->inclination = 10;
    dipole->minAngle = 0;
    dipole->maxAngle = 20;
    dipole->faceShape = kRectangularFace;
    return dipole;
  }
};

TEST_F(CompensatingDipoleDialogTest, GeometryFollowsInclinationAndFace) {
  BLOCK_D6* dipole = Dipole();
  TD6Dlg dialog(nullptr, *dipole);
  dialog.show();
  EXPECT_EQ(CellText(dialog, kRadiusCell), "11.52");
  // With the rectangular face the radius agrees with 2 / sin(10 deg) = 11.518, and the length is
  // radius times angle: 11.518 * 0.17453 = 2.0103.
  EXPECT_NEAR(dipole->Radius(), 11.518, 1e-3);
  EXPECT_NEAR(dipole->GetLength(true), 2.0103, 1e-4);
  const QSize before = dialog.size();
  EXPECT_FALSE(FindById(dialog, kRecalculateNote)->isVisibleTo(&dialog));
  ClickControl(dialog, kCircularFaceRadio);
  // The circular face gives 1 / tan(5 deg) = 11.430 for the same inclination.
  EXPECT_NEAR(dipole->Radius(), 11.430, 1e-3);
  EXPECT_TRUE(FindById(dialog, kRecalculateNote)->isVisibleTo(&dialog));
  QApplication::processEvents();
  EXPECT_EQ(dialog.size(), before) << "the dialog keeps its size when the reminder shows";
  testing_support::SaveRenderings(dialog, "compensating_dipole_reminder");
  TypeInto(dialog, kInclinationCell, "0");
  // An inclination of 0 is replaced by a tiny angle, since a straight path has no finite radius.
  EXPECT_DOUBLE_EQ(dipole->Angle(), 0.001);
}

TEST_F(CompensatingDipoleDialogTest, EqualRangeEndsWidenByOneDegree) {
  BLOCK_D6* dipole = Dipole();
  TD6Dlg dialog(nullptr, *dipole);
  dialog.show();
  TypeInto(dialog, kMinimumAngleCell, "10");
  TypeInto(dialog, kMaximumAngleCell, "10");
  EXPECT_EQ(dipole->minAngle, 10);
  // The maximum gives way and the minimum stays as typed, so the range from 10 to 10 becomes 10 to
  // 11 and is never empty.
  EXPECT_EQ(dipole->maxAngle, 11);
}

TEST_F(CompensatingDipoleDialogTest, FindMinimumLeavesTheBlockAndReports) {
  BLOCK_D6* dipole = Dipole();
  BLOCK* match = Add(kDriftBlock, "F");
  match->SetLength(3);
  dipole->SetFrom(match);
  dipole->UpdateGeometry();
  // Geometry and matrix are brought up to date before the copy below is taken; otherwise a mere
  // recalculation could look like a change made by the search.
  dipole->ComputeMatrix(0);
  TD6Dlg dialog(nullptr, *dipole);
  dialog.show();
  const OPTICAL_MATRIX before = dipole->OwnMatrix();
  ClickControl(dialog, kFindMinimumButton);
  ASSERT_NE(dialog.LastScan(), nullptr);
  EXPECT_EQ(dipole->inclination, 10);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(dipole->OwnMatrix()(i, j), before(i, j));
  // The expected text is built from the scan's own result for the element the block has selected,
  // so the test does not depend on which element that is.
  const CompensationMinimum& m = dialog.LastScan()->minima[dipole->elementToMinimize];
  EXPECT_EQ(FindControl<QLabel>(dialog, kMinimumResultField)->text().toStdString(),
            Format("AbsMinimum->  \"%s\"=%.1f  at  Angle=%.2f", kCompensationElements[dipole->elementToMinimize].name,
                   m.value, m.angle));
}

TEST_F(CompensatingDipoleDialogTest, OkOutsideTheRangeIsRefused) {
  BLOCK_D6* dipole = Dipole();
  TD6Dlg dialog(nullptr, *dipole);
  dialog.show();
  // Lowering the maximum to 5 leaves the untouched inclination of 10 outside the range, so the
  // refusal names the inclination and not the cell that was edited.
  TypeInto(dialog, kMaximumAngleCell, "5");
  ClickControl(dialog, kIdOk);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().text,
            "Inclination (between the minimum and maximum angles) must be a number from 0 to 5 deg; \"10\" was typed.");
  EXPECT_EQ(Messages().back().caption, dialog.windowTitle().toStdString());
  EXPECT_TRUE(dialog.isVisible());
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(dipole->maxAngle, 20);
}

// Cancel throws the typed geometry away and judges the block as it stays: no warning about values thrown away.
TEST_F(CompensatingDipoleDialogTest, CancelWarnsOfNothingItThrewAway) {
  // Added directly and not through Dipole(), so the block keeps its default geometry.
  auto* dipole = static_cast<BLOCK_D6*>(Add(kCompDipBlock, "C"));
  const double inclination = dipole->inclination;
  const double length = dipole->GetLength(true), angle = dipole->Angle(), radius = dipole->Radius();
  TD6Dlg dialog(nullptr, *dipole);
  dialog.show();
  TypeInto(dialog, kInclinationCell, "30");
  // Counted after the typing, so that only messages raised by Cancel itself are reported as
  // failures.
  const std::size_t before = Messages().size();
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(dialog.isVisible());
  for (std::size_t i = before; i < Messages().size(); ++i) ADD_FAILURE() << Messages()[i].text;
  EXPECT_DOUBLE_EQ(dipole->inclination, inclination);
  EXPECT_DOUBLE_EQ(dipole->Angle(), angle);
  EXPECT_DOUBLE_EQ(dipole->Radius(), radius);
  EXPECT_DOUBLE_EQ(dipole->GetLength(true), length);
}

// A platform whose bend is longer than a block may be is refused, naming the keys it follows from.
TEST_F(CompensatingDipoleDialogTest, OkRefusesABendLongerThanABlock) {
  BLOCK_D6* dipole = Dipole();
  TD6Dlg dialog(nullptr, *dipole);
  dialog.show();
  // The maximum is raised first so that 89.9999 lies within the angle range and the refusal can
  // come only from the resulting length.
  TypeInto(dialog, kMaximumAngleCell, "89.99999");
  TypeInto(dialog, kSecondHalfCell, "10");
  for (const auto& [inclination, closes] : {std::pair{"89.9999", false}, std::pair{"80", true}}) {
    TypeInto(dialog, kInclinationCell, inclination);
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(dialog.isVisible(), !closes) << inclination;
  }
  std::vector<std::string> refusals;
  // Other messages may appear along the way, so only those with the refusal's caption are counted:
  // one for 89.9999, none for 80.
  for (const auto& message : Messages())
    if (message.caption == "Check cells!") refusals.push_back(message.text);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_NE(refusals[0].find("\"L1\", \"L2\", \"InclinationAngle\" and \"FaceShape\" in [C1_D6_Settings] give the "
                             "value of \"Length\" in [C1_General] (from 0 to 1e+06 m)"),
            std::string::npos)
      << refusals[0];
}

}  // namespace
}  // namespace zefa::ui
