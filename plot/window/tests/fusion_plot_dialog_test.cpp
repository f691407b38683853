// The fusion cross-section plot dialog with a 48Ca beam on lead: the number
// of points, the excitation function against the reaction's energy, the file
// controls and the file name, what OK and Cancel store, and a look.

#include "plot/window/fusion_plot_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "plot/window/tests/plot_type_dialog_fixture.h"
#include "settings/evaporation_settings.h"
#include "settings/program_paths.h"
#include "settings/tool_settings.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::PlotTypeDialogTest;

// The private members copy the plot globals while the fixture is constructed, which happens before
// SetUp overwrites them, so TearDown can put back what the process held before the test. A test
// that changes another global needs a saved copy here too.
class FusionPlotDialogTest : public PlotTypeDialogTest {
 protected:
  void SetUp() override {
    PlotTypeDialogTest::SetUp();
    gProjectile = &beam_;
    // The fixture owns this block: TearDown deletes it and clears the pointer. gProjectile instead
    // points at a member, so it has to be cleared before the fixture is destroyed.
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gTargetBlock->Material() = Compound(82, 1000, kMicron);
    gPaths[kCrossSectionFolderPath] = folder_.Path();
    gFusionPlotEnergyDependence = 1, gFusionPlotResidual = 1, gFusionPlotOneBarn = 0, gShowFirstChanceFission = 1;
    values_ = {10, 250.5, 0, 0, 0};
  }
  void TearDown() override {
    delete gTargetBlock;
    gTargetBlock = nullptr;
    gProjectile = nullptr;
    gPaths[kCrossSectionFolderPath].clear();
    // The dialog itself fills in this path when it opens, so without the reset the name would
    // carry over into the next test.
    gPaths[kExcitationFunctionFilePath].clear();
    gFusionPlotPoints = points_, gFusionPlotEnergyDependence = dependence_, gFusionPlotResidual = residual_;
    gFusionPlotOneBarn = oneBarn_, gShowFirstChanceFission = firstChance_;
    PlotTypeDialogTest::TearDown();
  }
  // The dialog reports into the fixture's range_, which the tests read afterwards, so the fixture
  // has to outlive the dialog.
  std::unique_ptr<TFusionPlotDlg> Open() {
    auto dialog = std::make_unique<TFusionPlotDlg>(nullptr, residue_, type_, range_, values_);
    dialog->Create();
    return dialog;
  }
  static std::string Points(QWidget& dialog) {
    return testing_support::FindControl<QComboBox>(dialog, kFusionPointsList)->currentText().toStdString();
  }

  // 20 protons and 28 neutrons make the 48Ca of the expected file name; the residue's 102 and 152
  // add up to 254No in the same way.
  Cproj beam_{20, 28, 20, 5.0, 1.0, kPnA};
  Creglage residue_{102, 152};
  ModelPlotValues values_;
  testing::TempFolder folder_;

 private:
  int points_ = gFusionPlotPoints, dependence_ = gFusionPlotEnergyDependence, residual_ = gFusionPlotResidual;
  int oneBarn_ = gFusionPlotOneBarn;
  unsigned char firstChance_ = gShowFirstChanceFission;
};

TEST_F(FusionPlotDialogTest, RememberedPointsTakeTheNearestOfferedCount) {
  // 100 is 28 below 128 but 68 above 32, so it shows 128. 0 and 5000 lie outside the list and take
  // its ends, 16 and 1024.
  const struct {
    int remembered;
    const char* shown;
  } cases[] = {{100, "128"}, {32, "32"}, {0, "16"}, {5000, "1024"}};
  for (const auto& c : cases) {
    gFusionPlotPoints = c.remembered;
    const auto dialog = Open();
    EXPECT_EQ(Points(*dialog), c.shown) << c.remembered;
  }
  // OK stores the count on display, so a remembered 100 becomes 128 although the user touched
  // nothing.
  gFusionPlotPoints = 100;
  const auto dialog = Open();
  testing_support::ClickControl(*dialog, kIdOk);
  EXPECT_EQ(gFusionPlotPoints, 128);
  EXPECT_EQ(range_.energyDependence, 1);
  EXPECT_EQ(range_.residualFunction, 1);
  EXPECT_EQ(range_.energyKind, 2);
}

TEST_F(FusionPlotDialogTest, FixedEnergyDisablesTheExcitationFunction) {
  const auto dialog = Open();
  EXPECT_TRUE(Enabled(*dialog, kEnergyLowerEdit));
  EXPECT_FALSE(Enabled(*dialog, kPlotTypeRadio));
  Press(*dialog, kFixedEnergyRadio);
  for (int id : {kEnergyLowerEdit, kFusionPointsList, kResidueButton, kExcitationFileCheck, kExcitationFileButton,
                 kEnergyQuantityRadio + 2})
    EXPECT_FALSE(Enabled(*dialog, id)) << id;
  EXPECT_TRUE(Enabled(*dialog, kPlotTypeRadio));
  EXPECT_TRUE(Enabled(*dialog, kLowerLimitEdit));
  // The residual radio stays checked under a fixed energy, yet OK must report residualFunction as
  // 0: the stored value depends on the energy choice as well as on the radio.
  EXPECT_TRUE(dialog->IsChecked(kResidualYesRadio));
  testing_support::ClickControl(*dialog, kIdOk);
  EXPECT_EQ(range_.energyDependence, 0);
  EXPECT_EQ(range_.residualFunction, 0);
  EXPECT_EQ(gFusionPlotEnergyDependence, 0);
}

TEST_F(FusionPlotDialogTest, FileNameFromTheReactionAndTheFileChosen) {
  const auto dialog = Open();
  // SetUp names the target by its Z alone, so the mass number is read back from the block instead
  // of being written into the expected name.
  const int targetA = gTargetBlock->Material().GetComponentA(0);
  EXPECT_EQ(gPaths[kExcitationFunctionFilePath], "48Ca_" + std::to_string(targetA) + "Pb_FR_254No.zexf");
  EXPECT_EQ(dialog->Text(kExcitationFileButton), gPaths[kExcitationFunctionFilePath]);
  EXPECT_FALSE(Enabled(*dialog, kExcitationFileButton));
  EXPECT_EQ(range_.excitationFile, 0);
  Press(*dialog, kExcitationFileCheck);
  EXPECT_TRUE(Enabled(*dialog, kExcitationFileButton));
  // The check box reaches range_ at once, before OK is pressed.
  EXPECT_EQ(range_.excitationFile, 1);
  // The answer is queued first because the button press asks for the file name and uses it. The
  // bare "mine" must come back with the .zexf extension.
  user_.Dialogs().QueueFileName("mine");
  Press(*dialog, kExcitationFileButton);
  EXPECT_EQ(gPaths[kExcitationFunctionFilePath], "mine.zexf");
  EXPECT_EQ(dialog->Text(kExcitationFileButton), "mine.zexf");
}

TEST_F(FusionPlotDialogTest, TheCalculatorButtonOpensTheFusionCalculatorOnTheResidue) {
  int opened = 0;
  RegisterDialog(kFusionResidueCalculatorDialog, [&](QWidget* parent, Creglage& nucleus) {
    ++opened;
    EXPECT_NE(parent, nullptr);
    EXPECT_EQ(nucleus.GetZNCode(), residue_.GetZNCode());
    return kIdOk;
  });
  const auto dialog = Open();
  testing_support::ClickControl(*dialog, kFusionCalculatorButton);
  // The registered handler captures the local counter by reference, so it is removed before this
  // function returns.
  RegisterDialog(kFusionResidueCalculatorDialog, nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(FusionPlotDialogTest, CancelStoresNothing) {
  // 100 is not an offered count: the dialog shows 128, so a Cancel that stored the list's value
  // would be noticed.
  gFusionPlotPoints = 100;
  const auto dialog = Open();
  Press(*dialog, kFixedEnergyRadio);
  testing_support::ClickControl(*dialog, kIdCancel);
  EXPECT_EQ(gFusionPlotPoints, 100);
  EXPECT_EQ(gFusionPlotEnergyDependence, 1);
}

TEST_F(FusionPlotDialogTest, Rendering) {
  const auto dialog = Open();
  testing_support::SaveRenderings(*dialog, "fusion_cross_section_plot");
}

}  // namespace
}  // namespace zefa::ui
