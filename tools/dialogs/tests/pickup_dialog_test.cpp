// The nucleon pick-up tool on the offscreen platform: 48Ca at 140 MeV/u on
// beryllium, the CSEV file in a temporary cross-section folder.

#include "tools/dialogs/pickup_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "deexcitation/tests/evaporation_fixture.h"
#include "editors/fission/csev_file_dialog.h"
#include "settings/option_groups.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

// Gives each test its own beam and a known state of the two globals the dialog writes to, the CSEV
// path and the mask of changed option groups. The scripted user supplies queued file names and
// records the messages, so a test can check both.
class PickupDialogTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(20, 28, 140, 4, 100);
    savedCsev_ = gPaths[kCsevFilePath];
    // With this value the first test expects a file label of one space until something is
    // calculated.
    gPaths[kCsevFilePath] = "no file";
    gChangedOptionGroups = 0;
  }
  void TearDown() override {
    // The tests store a file name from a temporary folder here, so the saved path goes back before
    // the base fixture takes its own setup down.
    gPaths[kCsevFilePath] = savedCsev_;
    gChangedOptionGroups = 0;
    EvaporationTest::TearDown();
  }
  static std::string Label(QWidget& dialog, int id) {
    return FindById(dialog, id)->property("text").toString().toStdString();
  }
  static bool Enabled(QWidget& dialog, int id) { return FindById(dialog, id)->isEnabled(); }

  testing_support::ScriptedUser user_;
  std::string savedCsev_;
};

TEST_F(PickupDialogTest, CalculateSaveAndTheFileReadBack) {
  TPickupDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kPickupLambdaEdit), "1e+20");
  EXPECT_EQ(dialog.Text(kPickupManualEdit), "100");
  EXPECT_FALSE(Enabled(dialog, kPickupAbrasionEnergy));
  EXPECT_TRUE(dialog.IsChecked(kPickupManualRadio));
  // The mode radios are addressed by their offset from the first id, so this is the mode at offset
  // 2, not the proton mode the next test selects.
  EXPECT_TRUE(dialog.IsChecked(kPickupProtonRadio + 2));
  EXPECT_FALSE(Enabled(dialog, kPickupSave));
  EXPECT_EQ(Label(dialog, kPickupFileName), " ");

  ClickControl(dialog, kIdOk);
  // The starting mode tabulates 210 channels, twice the 105 that the next test finds after
  // choosing the proton mode.
  EXPECT_EQ(dialog.CurrentTable().size(), 210u);
  // The channels' sum has to come back to the 100 in the manual edit, up to rounding.
  EXPECT_NEAR(dialog.Statistics().crossSectionSum, 100, 1e-9);
  EXPECT_EQ(Label(dialog, kPickupSum), "100");
  EXPECT_EQ(Label(dialog, kPickupCount), std::to_string(dialog.Statistics().count));
  EXPECT_EQ(Label(dialog, kPickupFileName), "it is necessary to write results to file!");
  // Once results are current there is nothing to calculate again, so OK goes off. View stays off
  // as well, because it needs a saved file.
  EXPECT_FALSE(Enabled(dialog, kIdOk));
  EXPECT_FALSE(Enabled(dialog, kPickupView));
  testing_support::SaveRenderings(dialog, "pickup_initial_file");

  const std::string path = gCrossSectionFolder + "/pickup.csev";
  // The name is queued before the click, since Save asks for it while the click is being handled.
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kPickupSave);
  // Only the name within the cross-section folder is stored, not the full path that was chosen.
  EXPECT_EQ(gPaths[kCsevFilePath], "pickup.csev");
  EXPECT_EQ(Label(dialog, kPickupFileName), "pickup.csev");
  EXPECT_TRUE(Enabled(dialog, kPickupView));
  InitialSetStatistics read;
  // Reading the file back through the CSEV reader checks the written format itself; the figures
  // below mean something only if this succeeds.
  ASSERT_TRUE(ReadCsevFile(path, read));
  EXPECT_EQ(read.count, dialog.Statistics().count);
  EXPECT_NEAR(read.crossSectionSum, 100, 0.5);  // written with three digits

  // A changed number clears the results; a file that cannot be written is told and the name stays.
  TypeInto(dialog, kPickupPickedEnergy, "8");
  // The edit writes straight to the options, without waiting for a calculation.
  EXPECT_EQ(gOptions->ProtonPickupEpickup, 8);
  EXPECT_FALSE(Enabled(dialog, kPickupSave));
  // Save was switched off by the edit above, so a new calculation is needed before the failing
  // save can be tried.
  ClickControl(dialog, kIdOk);
  std::filesystem::create_directory(gCrossSectionFolder + "/other.csev");  // a folder in the file's place
  user_.Dialogs().QueueFileName(gCrossSectionFolder + "/other.csev");
  ClickControl(dialog, kPickupSave);
  EXPECT_EQ(gPaths[kCsevFilePath], "pickup.csev");
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_NE(user_.Channel().Messages().back().text.find("other.csev"), std::string::npos);
  // A failed save leaves the results unsaved, so the label keeps asking for a file.
  EXPECT_EQ(Label(dialog, kPickupFileName), "it is necessary to write results to file!");
}

TEST_F(PickupDialogTest, ModesWithoutWeightAndMakeDefault) {
  TPickupDlg dialog(nullptr);
  dialog.show();
  FindControl<QRadioButton>(dialog, kPickupProtonRadio)->click();
  EXPECT_EQ(gOptions->ProtonPickupMode, kPickupProtons);
  FindControl<QRadioButton>(dialog, kPickupGeometricalRadio)->click();
  EXPECT_FALSE(Enabled(dialog, kPickupManualEdit));
  ClickControl(dialog, kIdOk);  // geometric cross sections of both fireballs
  EXPECT_GT(dialog.Statistics().count, 0);
  // Without a manual value the sum is not known beforehand, so the test asks only for some
  // channels and for each cross section to stay below a wide bound.
  for (const PickupChannel& c : dialog.CurrentTable()) EXPECT_LT(c.CrossSection, 1e6);
  FindControl<QRadioButton>(dialog, kPickupManualRadio)->click();
  // A lambda of zero leaves no channel with a weight: the table still has its 105 rows, but the
  // statistics count none of them.
  TypeInto(dialog, kPickupLambdaEdit, "0");
  EXPECT_EQ(gOptions->ProtonPickupLambda, 0);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(dialog.CurrentTable().size(), 105u);
  EXPECT_EQ(dialog.Statistics().count, 0);
  // Exactly one message also shows that the geometrical calculation before it raised none.
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_NE(user_.Channel().Messages()[0].text.find("No channel has a pick-up weight"), std::string::npos);
  dialog.SetChecked(kPickupMakeDefault);
  // The option group is marked even though the dialog is left by Cancel; the ticked box is what
  // counts here.
  ClickControl(dialog, kIdCancel);
  EXPECT_NE(gChangedOptionGroups & (1u << 29), 0u);
}

TEST_F(PickupDialogTest, TheRegistryOpensTheToolModeless) {
  RegisterPickupDialog();
  Creglage nucleus(20, 28);
  // kIdOk comes back while the window is still open, so the test has to look for it among the
  // top-level widgets.
  EXPECT_EQ(RunRegisteredDialog(kPickupDialog, nullptr, nucleus), kIdOk);
  TPickupDlg* opened = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<TPickupDlg*>(widget); dialog && dialog->isVisible()) opened = dialog;
  ASSERT_NE(opened, nullptr);
  opened->close();
  QApplication::processEvents();
  // An empty handler takes the place of the registered one, so the registration does not outlast
  // this test.
  RegisterDialog(kPickupDialog, {});
}

}  // namespace
}  // namespace zefa::ui
