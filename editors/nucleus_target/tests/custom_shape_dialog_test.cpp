/*
 * Drives the custom shape dialog through its controls and checks both what it computes and what
 * reaches the wedge. The tests open TCustomShapeDlg on a record made from the fixture's wedge_,
 * and answers to its questions are queued in the scripted user before the click that asks them. A
 * shape is first calculated, then made current inside the dialog, and written to the wedge on OK.
 * Calculating opens plot windows that stay after the click, so the tests that calculate close them
 * through CloseShapeWindows, directly or by way of MakePolynomialCurrent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>

#include "editors/nucleus_target/custom_shape_dialog.h"
#include "editors/nucleus_target/tests/wedge_line_fixture.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "plot/window/graph_window.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing::WedgeProfileDialogTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class CustomShapeDialogTest : public WedgeProfileDialogTest {
 protected:
  void SetUp() override {
    WedgeProfileDialogTest::SetUp();
    // The count is that of the steps, so there are 17 points, i = 0 to 16, from -150 to 150, and
    // point 8 lies on the axis. It is set after the base SetUp so that the base cannot overwrite
    // it.
    gWedgePointCount = 16;  // x = -150 + 18.75 i
  }
  // Closes the shape plots and text windows; returns how many shape plots were shown.
  static int CloseShapeWindows() {
    int plots = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* graph = qobject_cast<TGraph*>(window);
          graph && graph->isVisible() && graph->Title() == "Custom Shape Degrader") {
        ++plots;
        EXPECT_EQ(graph->PlotCount(), 5);
      }
      // Hidden graphs and list windows are closed too, though they are not counted, so that the
      // next count starts from nothing.
      if (qobject_cast<TGraph*>(window) || qobject_cast<TListWin*>(window)) window->close();
    }
    return plots;
  }
  // A polynomial shape a0 + a1 x + a2 x^2 (a0 the wedge's 1 mm) made current,
  // the transports skipped.
  void MakePolynomialCurrent(TCustomShapeDlg& dialog, const char* a1, const char* a2) {
    Choose(dialog, kProfileModeCombo, kShapePolynomial);
    // The combo index is one below the order: index 1 chooses order 2, which shows the edits for
    // a1 and a2 that are typed into next.
    Choose(dialog, kPolynomialOrderCombo, 1);
    TypeInto(dialog, kShapeCoefficientEdit + 1, a1);
    TypeInto(dialog, kShapeCoefficientEdit + 2, a2);
    // The answer must be waiting before the click, because the calculation asks its question while
    // the click is still being handled.
    user_.Channel().QueueAnswer(kIdYes);
    ClickControl(dialog, kCalculateProfileButton);
    EXPECT_EQ(CloseShapeWindows(), 1);
    ClickControl(dialog, kMakeCurrentButton);
  }
};

TEST_F(CustomShapeDialogTest, AUserDefinedAngleModeOpensAchromaticAndOrderOneHidesTheHigherTerms) {
  wedge_->wantedProfile = 2;
  wedge_->coefficients = {0, 0.5, 0.25, 0.125, 0.0625};
  wedge_->polynomialOrder = 4;
  // The record is made after the wedge's fields are set, and the dialog after the record, so the
  // dialog opens on the values above.
  BLOCK_Wedge_Dlg record(wedge_);
  TCustomShapeDlg dialog(nullptr, record);
  dialog.show();
  EXPECT_EQ(dialog.Mode(), kShapeAchromatic);
  // The wedge's own a0 is 0, yet the dialog shows 1: the constant term comes from the thickness
  // and not from the stored coefficients.
  EXPECT_EQ(dialog.Coefficients()[0], 1);  // the wedge's thickness in mm
  EXPECT_FALSE(FindControl<QWidget>(dialog, kProfileAngleEdit)->isVisible());
  Choose(dialog, kPolynomialOrderCombo, 0);
  EXPECT_EQ(dialog.Order(), 1);
  for (int k = 0; k <= 4; ++k) {
    // At order 1 just a0 and a1 stay visible. The hidden terms must also become zero, in the value
    // and in the text, or 0.25, 0.125 and 0.0625 would still bend a shape that is shown as linear.
    EXPECT_EQ(FindControl<QWidget>(dialog, kShapeCoefficientEdit + k)->isVisible(), k <= 1) << k;
    EXPECT_EQ(FindControl<QWidget>(dialog, kShapeCoefficientUnit + k)->isVisible(), k <= 1) << k;
    if (k > 1) {
      EXPECT_EQ(dialog.Coefficients()[k], 0) << k;
      EXPECT_EQ(dialog.Text(kShapeCoefficientEdit + k), "0") << k;
    }
  }
  EXPECT_EQ(dialog.Coefficients()[1], 0.5);
}

TEST_F(CustomShapeDialogTest, ANegativePolynomialIsCutToZeroAndAnnounced) {
  BLOCK_Wedge_Dlg record(wedge_);
  TCustomShapeDlg dialog(nullptr, record);
  dialog.show();
  MakePolynomialCurrent(dialog, "0.01", "0");  // 1 + 0.01 x < 0 below x = -100
  ASSERT_FALSE(Messages().empty());
  bool told = false;
  for (const auto& m : Messages()) told = told || m.text == "The shape has been changed! \ndue to negative thickness";
  EXPECT_TRUE(told);
  // Thicknesses come in microns while the coefficients are in mm, hence the factor 1000 below. At
  // x = -150 the polynomial gives 1 - 1.5 = -0.5 mm, expected as 0; at x = 150 it gives 2.5 mm,
  // expected as 2500. The tolerance of 0.01 micron leaves room for the least thickness.
  const distribution& e = *dialog.Calculated().Thicknesses();
  // A cut point keeps the least thickness a bent plate has (0.001 micron).
  for (int i = 0; i <= 16; ++i) EXPECT_NEAR(e.GetValue(i), std::max(1 + 0.01 * e.GetX(i), 0.0) * 1000, 0.01) << i;
  EXPECT_EQ(dialog.Mode(), kShapeCurrent);
}

TEST_F(CustomShapeDialogTest, TheFitNeedsOrderPlusThreePointsInsideOrderedBounds) {
  BLOCK_Wedge_Dlg record(wedge_);
  TCustomShapeDlg dialog(nullptr, record);
  dialog.show();
  // This parabola is lowest at x = -100, with 1 - 0.2 + 0.1 = 0.9 mm, so nothing is cut and the
  // fit can find the typed coefficients again exactly.
  MakePolynomialCurrent(dialog, "0.002", "1e-5");
  ASSERT_EQ(dialog.Mode(), kShapeCurrent);
  struct Case {
    const char* left;
    const char* right;
    const char* refusal;  // null: fitted
  };
  // Order 2 needs 5 points. The points from the axis outwards are 0, 18.75, 37.5, 56.25 and 75, so
  // bounds -1 to 57 hold four and -1 to 76 hold five. The range 200 to 300 lies wholly outside the
  // shape, which ends at 150.
  const Case cases[] = {
      {"20", "20", "Wrong polynom boundaries!\n Should be X_right > X_left"},
      {"200", "300", "Wrong polynom boundaries!\n Current shape is not overcrossed\nwith polynom boundaries"},
      {"-1", "57", "Wrong settings!\n There are not enough points to fit.\nCheck settings!"},  // 4 points
      {"-1", "76", nullptr},                                                                   // 5 points
  };
  for (const Case& c : cases) {
    // One dialog serves all the cases, so old messages are cleared for the count of exactly one to
    // hold.
    user_.Channel().Clear();
    TypeInto(dialog, kFitLeftEdit, c.left);
    TypeInto(dialog, kFitRightEdit, c.right);
    ClickControl(dialog, kFitPolynomialButton);
    if (c.refusal != nullptr) {
      ASSERT_EQ(Messages().size(), 1u) << c.left;
      EXPECT_EQ(Messages()[0].text, c.refusal);
      continue;
    }
    EXPECT_TRUE(Messages().empty());
    EXPECT_NEAR(dialog.Coefficients()[0], 1, 1e-9);
    EXPECT_NEAR(dialog.Coefficients()[1], 0.002, 1e-9);
    EXPECT_NEAR(dialog.Coefficients()[2], 1e-5, 1e-11);
  }
  CloseShapeWindows();
}

TEST_F(CustomShapeDialogTest, AMonochromaticShapeWithoutDispersionIsNearlyFlatAndSymmetric) {
  wedge_->wantedProfile = kShapeMonochromatic;
  BLOCK_Wedge_Dlg record(wedge_);
  TCustomShapeDlg dialog(nullptr, record);
  dialog.show();
  ASSERT_EQ(dialog.Mode(), kShapeMonochromatic);
  ClickControl(dialog, kCalculateProfileButton);
  ASSERT_TRUE(dialog.Results().has_value());
  const CustomShapeCurves& r = *dialog.Results();
  EXPECT_GT(r.values[kEnergyMean].GetValue(8), 0);  // the centre's fragments arrive
  // Off the axis the rays cross the wedge at their angles: the path grows, the shape
  // thins a little towards the edges, the same on both sides.
  EXPECT_NEAR(r.thickness.GetValue(8), 1, 1e-6);
  for (int i = 0; i <= 16; ++i) {
    EXPECT_NEAR(r.thickness.GetValue(i), 1, 0.005) << i;
    EXPECT_LE(r.thickness.GetValue(i), 1 + 1e-9) << i;
    // Points i and 16 - i are mirror images about the axis, for example 0 and 16 at x = -150 and
    // 150.
    EXPECT_NEAR(r.thickness.GetValue(i), r.thickness.GetValue(16 - i), 1e-9) << i;
    EXPECT_NEAR(r.slopeAngle.GetValue(i), 0, 0.05) << i;
  }
  EXPECT_NEAR(dialog.CurrentAngle(), 0, 1e-3);
  EXPECT_EQ(CloseShapeWindows(), 1);
  // Calculating alone must not touch the wedge; the shape was neither made current nor confirmed
  // with OK.
  EXPECT_EQ(wedge_->Shape(), kHomogeneousShape);
  EXPECT_FALSE(wedge_->Plane(0).slits.IsEnabled());
}

TEST_F(CustomShapeDialogTest, OkWritesShapeAndPolynomialAndCancelLeavesTheBlock) {
  // Cancel runs first, while the wedge still has no custom shape; the checks after the loop then
  // read what the OK pass stored.
  for (const bool ok : {false, true}) {
    BLOCK_Wedge_Dlg record(wedge_);
    TCustomShapeDlg dialog(nullptr, record);
    dialog.show();
    MakePolynomialCurrent(dialog, "0.002", "1e-5");
    ClickControl(dialog, ok ? kIdOk : kIdCancel);
    EXPECT_EQ(wedge_->HasCustomShape(), ok);
    EXPECT_EQ(wedge_->polynomialOrder, 2);  // the order of a new block, and the one chosen
    EXPECT_EQ(wedge_->coefficients[1], ok ? 0.002 : 0);
    EXPECT_EQ(wedge_->coefficients[2], ok ? 1e-5 : 0);
  }
  EXPECT_TRUE(wedge_->IsShapeInternal());
  // At x = -150 the terms are 0.002 x = -0.3 and 1e-5 x^2 = 0.225, so the thickness is 0.925 mm,
  // or 925 microns.
  EXPECT_NEAR(wedge_->GetCustomShape()->ThicknessAt(-150), (1 - 0.3 + 0.225) * 1000, 1e-3);
}

TEST_F(CustomShapeDialogTest, PlotOfTheCurrentShapeFollowsTheFragmentsFirst) {
  BLOCK_Wedge_Dlg record(wedge_);
  {
    // The first dialog stores a shape and is destroyed, so the second can only get the current
    // shape from the wedge and its record.
    TCustomShapeDlg dialog(nullptr, record);
    dialog.show();
    MakePolynomialCurrent(dialog, "0.002", "0");
    ClickControl(dialog, kIdOk);
  }
  TCustomShapeDlg dialog(nullptr, record);
  dialog.show();
  ASSERT_EQ(dialog.Mode(), kShapeCurrent);
  EXPECT_FALSE(dialog.Results().has_value());
  // With No as the answer the click also fills Results, which were empty when the dialog opened.
  user_.Channel().QueueAnswer(kIdNo);
  ClickControl(dialog, kPlotProfileButton);
  ASSERT_TRUE(dialog.Results().has_value());
  EXPECT_NEAR(dialog.Results()->thickness.GetValue(0), 1 - 0.3, 1e-6);
  // For a straight slope the angle is atan(0.002), about 2 mrad.
  EXPECT_NEAR(dialog.CurrentAngle(), std::atan(0.002) * 1000, 1e-3);
  EXPECT_EQ(CloseShapeWindows(), 1);
}

TEST_F(CustomShapeDialogTest, TheWedgeDialogOpensItOnItsRecord) {
  RegisterWedgeDialog();
  EXPECT_TRUE(IsBlockDialogRegistered(kCustomShapeDialogId));
  TWedgeDlg wedgeDialog(nullptr, *wedge_);
  wedgeDialog.show();
  ClickControl(wedgeDialog, kFirstProfileKindRadio + kCustomShape);
  bool opened = false;
  // The handler is set up before the click, because the modal dialog holds up the click until it
  // closes; without the Cancel inside it the test would hang.
  testing_support::WhenModalShows<TCustomShapeDlg>([&](TCustomShapeDlg& dialog) {
    opened = true;
    ClickControl(dialog, kIdCancel);
  });
  ClickControl(wedgeDialog, kCustomShapeButton);
  EXPECT_TRUE(opened);
}

TEST_F(CustomShapeDialogTest, Renderings) {
  BLOCK_Wedge_Dlg record(wedge_);
  TCustomShapeDlg dialog(nullptr, record);
  dialog.show();
  testing_support::SaveRenderings(dialog, "custom_shape");
}

}  // namespace
}  // namespace zefa::ui
