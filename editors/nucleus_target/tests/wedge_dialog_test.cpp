/*
 * Opens TWedgeDlg on a wedge in a small beam line, clicks and types in it, and compares the
 * dialog's texts with the state of the block. Edits reach the block while the dialog is still
 * open, so Cancel has to put the former values back. Slit limits and field elements come from
 * neighbouring blocks, which the tests place in the line before they construct the dialog. Answers
 * to questions are queued before the click that raises them, and the event loop is run before the
 * recorded main-window commands are compared.
 */
#include "editors/nucleus_target/wedge_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/ui/command_ids.h"
#include "editors/nucleus_target/tests/matter_block_fixture.h"
#include "matter/residual_energy.h"
#include "engine/wedge_thickness.h"
#include "foundation/kinematics.h"
#include "settings/program_paths.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::FixedMomentumDipole;
using testing::MatterBlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

class WedgeDialogTest : public MatterBlockDialogTest {
 protected:
  void SetUp() override {
    MatterBlockDialogTest::SetUp();
    wedge_ = static_cast<BLOCK_Wedge*>(Add(kWedgeBlock, "Wedge"));
    // The edge thicknesses expected in the tests are worked out from these 1000 microns.
    wedge_->SetThickness(1000, kMicron);
  }
  // isVisibleTo reports whether the control itself is hidden inside the dialog, whether or not the
  // dialog is on screen.
  bool Shown(QWidget& dialog, int id) { return FindById(dialog, id)->isVisibleTo(&dialog); }
  // A block of no length after the wedge whose slits limit it in x.
  void AddSlits(double lower, double upper) { Add(kMaterialBlock, "Slits")->Plane(0).slits.Init(lower, upper, true); }

  // Set from Add in SetUp; this fixture never deletes it.
  BLOCK_Wedge* wedge_ = nullptr;
};

TEST_F(WedgeDialogTest, WithoutSlitsTheLimitsAreInfiniteAndTheEdgesBlank) {
  TWedgeDlg dialog(nullptr, *wedge_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kLowerSlitText), "infinity");
  EXPECT_EQ(dialog.Text(kUpperSlitText), "infinity");
  // A blank edge is one space, not an empty string.
  EXPECT_EQ(dialog.Text(kLowerEdgeThickness), " ");
  EXPECT_EQ(dialog.Text(kUpperEdgeThickness), " ");
  EXPECT_FALSE(Shown(dialog, kEdgeSignsError));
  EXPECT_FALSE(FindById(dialog, kThicknessFromOpticsButton)->isEnabled());  // no field element around
  testing_support::SaveRenderings(dialog, "wedge");
}

TEST_F(WedgeDialogTest, ReverseUseWithPositiveEdgesIsAnErrorAndOkAsks) {
  AddSlits(-10, 10);
  wedge_->direction = 1;
  TWedgeDlg dialog(nullptr, *wedge_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kLowerSlitText), "-10");
  EXPECT_EQ(dialog.Text(kUpperSlitText), "+10");
  EXPECT_EQ(dialog.Text(kLowerEdgeThickness), "1000");
  EXPECT_TRUE(Shown(dialog, kEdgeSignsError));
  // The question comes up during the click, so its answer has to be waiting already.
  user_.Channel().QueueAnswer(kIdNo);
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  // Without this a posted command could still be pending, and the check for no commands would pass
  // for the wrong reason.
  QApplication::processEvents();
  EXPECT_TRUE(mainWindow_.commands.empty());
  user_.Channel().QueueAnswer(kIdYes);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  QApplication::processEvents();
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmClearCalculations, kCmRefreshSetupPanel}));
}

TEST_F(WedgeDialogTest, ASlopeMakesTheEdgesDifferAndAZeroThicknessDisablesTheProfile) {
  AddSlits(-10, 10);
  TWedgeDlg dialog(nullptr, *wedge_);
  dialog.show();
  ClickControl(dialog, kFirstProfileKindRadio);  // wedge profile
  EXPECT_EQ(wedge_->Shape(), kWedgeShape);
  TypeInto(dialog, kWedgeAngleEdit, "20");
  EXPECT_DOUBLE_EQ(wedge_->GetWedgeAngle(), 20);
  EXPECT_EQ(dialog.Text(kWedgeAngleEdit), "20");  // not rewritten under the cursor
  const double lower = std::atof(dialog.Text(kLowerEdgeThickness).c_str());
  const double upper = std::atof(dialog.Text(kUpperEdgeThickness).c_str());
  // The slits lie equally far from the axis, so one edge gains what the other loses.
  EXPECT_NEAR(upper - 1000, 1000 - lower, 1e-2);
  // 20 mrad over 10 mm gives tan(0.02) * 10 * 1000 = 200.03 microns, so the edges read about
  // 1200.03 and 799.97.
  EXPECT_NEAR(upper - 1000, std::tan(0.02) * 10 * 1000, 1e-2);  // micron over 10 mm

  // The low bit of the unit selects which of the two neighbouring thickness edits takes the input.
  TypeInto(dialog, kFirstThicknessEdit + (wedge_->GetUnit() & 1), "0");
  for (int id : {kFirstProfileKindRadio, kFirstProfileKindRadio + 3, kWedgeAngleButton, kCustomShapeButton})
    EXPECT_FALSE(FindById(dialog, id)->isEnabled()) << id;
  EXPECT_TRUE(testing_support::FindControl<QLineEdit>(dialog, kWedgeAngleEdit)->isReadOnly());
}

TEST_F(WedgeDialogTest, ThicknessFromOpticsAndTheRangeRatio) {
  Add(kDipoleBlock, "D1");
  // SetUp placed the wedge ahead of D1; the calculation needs a dipole on either side of it, so it
  // moves behind D1 before the second dipole is made.
  BLOCK::MoveAfter(wedge_, gLastBlock);
  auto* next = new FixedMomentumDipole(NucleusMomentumFromEnergy(setting_, 100, 0));
  TWedgeDlg dialog(nullptr, *wedge_);
  dialog.show();
  dialog.Record().energyIn = 150;  // as the tuned dipole before the wedge would give
  ASSERT_TRUE(FindById(dialog, kThicknessFromOpticsButton)->isEnabled());
  // Calculated from the same record the button uses, and before the click, so both start from
  // equal input.
  const std::optional<double> expected = WedgeThicknessFromOptics(dialog.Record());
  ASSERT_TRUE(expected.has_value());
  ClickControl(dialog, kThicknessFromOpticsButton);
  EXPECT_NEAR(wedge_->GetEffectiveMassThickness(), *expected, 1e-6 * *expected);
  // The fragment leaves the wedge with the energy the next dipole is set for.
  EXPECT_NEAR(ResidualEnergy(setting_, 150, wedge_->Material(), *expected), next->EnergyAfter(setting_, -1, 0), 1e-2);
  EXPECT_NE(dialog.Text(kRangeRatioText), "777");

  // For a disabled wedge the button answers with a message; the wedge is enabled again before the
  // test ends.
  wedge_->SetEnabled(false);
  ClickControl(dialog, kThicknessFromOpticsButton);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().text.find("disabled"), std::string::npos);
  wedge_->SetEnabled(true);
}

TEST_F(WedgeDialogTest, CancelAfterAProfileDialogRestoresTheWedge) {
  wedge_->SetShape(kCurvedShape);
  wedge_->SetProfileFileName("old.degra");
  wedge_->SetProfileInternal(0);
  auto profile = std::make_unique<CurvedProfile>();
  profile->CreateTables(16, 5, 10);
  wedge_->SetCurvedProfile(std::move(profile));
  // Takes the place of the real profile dialog and reports OK. It rebuilds the tables inside the
  // block's existing profile object, so a saved pointer would not be enough for Cancel; the old
  // table contents must be kept.
  RegisterBlockDialog(kCurvedProfileDialog, [](QWidget*, BLOCK& block) {
    auto& wedge = static_cast<BLOCK_Wedge&>(block);
    wedge.GetCurvedProfile()->CreateTables(32, 1, 2);
    wedge.SetProfileFileName("new.degra");
    wedge.SetProfileInternal(1);
    wedge.coefficients[1] = 7;
    wedge.SetWedgeAngle(3);
    return kIdOk;
  });
  TWedgeDlg dialog(nullptr, *wedge_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kCurvedProfileSource), "old.degra");
  EXPECT_EQ(gWedgeProfileFile, "old.degra");
  ClickControl(dialog, kCurvedProfileButton);
  EXPECT_EQ(dialog.Text(kCurvedProfileSource), "= internal profile =");
  ClickControl(dialog, kFirstProfileKindRadio + 1);
  ClickControl(dialog, kIdCancel);
  // Removes the handler so that it does not stay registered after this test.
  RegisterBlockDialog(kCurvedProfileDialog, nullptr);
  EXPECT_EQ(wedge_->Shape(), kCurvedShape);
  EXPECT_EQ(wedge_->GetWedgeAngle(), 0);
  EXPECT_EQ(wedge_->GetProfileFileName(), "old.degra");
  EXPECT_FALSE(wedge_->IsProfileInternal());
  EXPECT_EQ(wedge_->coefficients[1], 0);
  // 16 points and a left extent of 5 are the first tables; the handler's would give 32 and 1.
  EXPECT_EQ(wedge_->GetCurvedProfile()->Tangents()->GetN(), 16);
  EXPECT_DOUBLE_EQ(wedge_->GetCurvedProfile()->LeftExtent(), 5);
}

}  // namespace
}  // namespace zefa::ui
