#include "editors/nucleus_target/matter_block_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/command_ids.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "foundation/chart_tables.h"
#include "foundation/projectile.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

class MatterBlockDialogTest : public BlockDialogTest {
 protected:
  void SetUp() override {
    BlockDialogTest::SetUp();
    AllocateChartTables();
    previousProjectile_ = gProjectile;
    gProjectile = &projectile_;
    gTargetBlock->Material().SetThickness(100, kMgPerCm2);
  }
  void TearDown() override {
    gProjectile = previousProjectile_;
    BlockDialogTest::TearDown();
  }

  Cproj projectile_{18, 22, 18, 100, 1, kEnA};
  Cproj* previousProjectile_ = nullptr;
};

TEST_F(MatterBlockDialogTest, ATargetOfAnyLabelShowsRangeRatioAndLostPower) {
  gTargetBlock->SetLabel("Production target", true);
  TTargetDlg dialog(nullptr, *gTargetBlock, kMaterialFull);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Production target");
  const double ratio = std::atof(dialog.Text(kRangeRatioText).c_str());
  EXPECT_GT(ratio, 0);
  EXPECT_LT(ratio, 1);
  EXPECT_GT(dialog.LostPower(), 0);
  EXPECT_LT(dialog.LostPower(), projectile_.GetIntensity(kKilowatt));
  EXPECT_FALSE(FindById(dialog, kAcceptancesButton)->isVisible());
  testing_support::SaveRenderings(dialog, "/tmp/zefa-renders", "target");
}

TEST_F(MatterBlockDialogTest, FusionRadiosOnlyForSeveralComponents) {
  TTargetFusionDlg dialog(nullptr, *gTargetBlock, kMaterialFull);
  dialog.show();
  EXPECT_FALSE(FindById(dialog, kFirstFusionRadio)->isVisible());
  EXPECT_FALSE(FindById(dialog, kFusionExplanation)->isVisible());
  ClickControl(dialog, kFirstComponentBox + 1);
  EXPECT_TRUE(FindById(dialog, kFirstFusionRadio + 1)->isVisible());
  ClickControl(dialog, kFirstFusionRadio + 1);
  EXPECT_EQ(gTargetBlock->Material().GetFusionComponent(), 1);
  testing_support::SaveRenderings(dialog, "/tmp/zefa-renders", "fusion_target");
}

TEST_F(MatterBlockDialogTest, ReactionsInAMaterialSwitchTheSlitsOff) {
  auto* material = static_cast<BLOCK_Compound_CS*>(Add(kMaterialBlock, "Degrader"));
  material->Plane(0).slits.Enable();
  material->Plane(1).slits.Enable();
  TMatDlg dialog(nullptr, *material, kMaterialFull);
  dialog.show();
  EXPECT_TRUE(FindById(dialog, kReactionsBox)->isVisible());
  EXPECT_FALSE(FindById(dialog, kRetuneButton)->isEnabled());  // no field element follows
  ClickControl(dialog, kReactionsBox);
  ClickControl(dialog, kIdOk);
  QApplication::processEvents();
  EXPECT_TRUE(material->IsProductionTarget());
  EXPECT_FALSE(material->Plane(0).slits.IsEnabled());
  EXPECT_FALSE(material->Plane(1).slits.IsEnabled());
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmRefreshSetupPanel});
}

TEST_F(MatterBlockDialogTest, RetuneFollowsTheMaterialAndIsHiddenForACup) {
  auto* material = static_cast<BLOCK_Compound_CS*>(Add(kMaterialBlock, "Degrader"));
  AddDipole("D1");
  TMatDlg dialog(nullptr, *material, kMaterialFull);
  dialog.show();
  ASSERT_TRUE(FindById(dialog, kRetuneButton)->isEnabled());
  ClickControl(dialog, kRetuneButton);
  QApplication::processEvents();
  EXPECT_EQ(gDocumentModified, 1);
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmRefreshSetupPanel});
  testing_support::SaveRenderings(dialog, "/tmp/zefa-renders", "matter_block");

  auto* cup = static_cast<BLOCK_Compound_CS*>(Add(kFaradayCupBlock, "Cup"));
  TMatDlg cupDialog(nullptr, *cup, kMaterialWithoutThickness);
  cupDialog.show();
  EXPECT_FALSE(FindById(cupDialog, kRetuneButton)->isVisible());
  EXPECT_FALSE(FindById(cupDialog, kReactionsBox)->isVisible());
}

TEST_F(MatterBlockDialogTest, StripperAndTheDialogsOfOtherParts) {
  TStripperDlg stripper(nullptr, *gStripperBlock, kMaterialFull);
  stripper.show();
  testing_support::SaveRenderings(stripper, "/tmp/zefa-renders", "stripper");
  auto* material = static_cast<BLOCK_Compound_CS*>(Add(kMaterialBlock, "Degrader"));
  TMatDlg dialog(nullptr, *material, kMaterialFull);
  dialog.show();
  ClickControl(dialog, kCalibrationButton);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().text.find("11035"), std::string::npos);
}

}  // namespace
}  // namespace zefa::ui
