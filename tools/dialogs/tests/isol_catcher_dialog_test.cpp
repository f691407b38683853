// The catcher utility's window: set-up from the current ".isol" file, edits
// reaching the set-up, load and save with the program-wide file name, and
// Calculate opening a run window (refused without an excitation table).

#include "tools/dialogs/isol_catcher_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <filesystem>

#include "engine/tests/default_experiment.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/dialogs/isol_catcher_run_window.h"
#include "tools/setup/isol_catcher_file.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperiment;

using testing_support::FindById;
using testing_support::TypeInto;

// ASSERT_NE leaves just this helper, not the calling test, so a missing control is reported by its
// id and the test goes on. QAbstractButton::click() does nothing on a disabled button, so callers
// must first bring the window into a state where the control is enabled.
void PressCatcherControl(QWidget& root, int id) {
  auto* button = testing_support::FindControl<QAbstractButton>(root, id);
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

// Gives the tests a private folder holding a "current.isol" whose values are easy to recognise
// later: radius 12.5, place 0, plot 2 and layer #2 in use with a material of Z = 13. The three
// path globals are copied into saved_ by the initializer list, before the body overwrites them,
// and the destructor puts them back by the same positions.
class IsolCatcherDialogTest : public ::testing::Test {
 protected:
  IsolCatcherDialogTest() : saved_{gWorkDir, gFilesFolder, gCatcherFile} {
    // The folders must be set before the file is written, because the file is given by its bare
    // name. The work folder carries a trailing slash and the files folder does not.
    gWorkDir = folder_.Path() + "/";
    gFilesFolder = folder_.Path();
    gCatcherFile = "current.isol";
    o_isol_catcher current;
    current.targetRadius = 12.5;
    current.place = 0;
    current.plot = 2;
    current.layerUsed[1] = 1;
    current.layers[1] = Compound(13, 20, kMgPerCm2Effective);
    WriteIsolCatcherFile(current, gCatcherFile);
  }
  ~IsolCatcherDialogTest() override {
    gWorkDir = saved_[0];
    gFilesFolder = saved_[1];
    gCatcherFile = saved_[2];
  }

  testing::TempFolder folder_;
  std::array<std::string, 3> saved_;
  testing_support::ScriptedUser user_;
};

TEST_F(IsolCatcherDialogTest, OpensOnTheCurrentFile) {
  TIsolCatcherDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "CATCHER utility");
  EXPECT_EQ(dialog.Text(kIcTargetRadiusEdit), "12.5");
  // The fixture does not set this distance or the minimum size below, so 20 and 1 are the set-up's
  // own starting values carried through the file.
  EXPECT_EQ(dialog.Text(kIcSourceToTargetEdit), "20");
  EXPECT_EQ(dialog.Text(kIcMinimumSizeEdit), "1");
  EXPECT_EQ(dialog.Text(kIcFileNameText), "current");
  EXPECT_TRUE(dialog.IsChecked(kIcFirstPlaceRadio));
  // Radio buttons of a group have consecutive ids, so the first id plus the stored value gives the
  // checked one: plot 2 is the third button.
  EXPECT_TRUE(dialog.IsChecked(kIcFirstPlotRadio + 2));
  EXPECT_TRUE(dialog.IsChecked(kIcFragmentationRadio));
  EXPECT_TRUE(dialog.IsChecked(kIcBuiltInSourceRadio));
  EXPECT_EQ(dialog.Text(kIcBuiltInSourceRadio), "ZEFA++ built-in for selected reaction");
  EXPECT_EQ(dialog.Text(kIcProjectileText).find("(35.00 MeV/u; 1pnA)") != std::string::npos, true)
      << dialog.Text(kIcProjectileText);
  EXPECT_EQ(dialog.Text(kIcExcitationFileButton), "--- absent ---");
  EXPECT_FALSE(FindById(dialog, kIcExcitationFileButton)->isEnabled());
  // Layer indices start at 0 and labels at 1. Index 0 is an unused layer, with an empty label and
  // a disabled button; index 1 is the fixture's layer, labelled "#2".
  EXPECT_EQ(dialog.Text(kIcFirstLayerButton), "#1                                 .");
  EXPECT_FALSE(FindById(dialog, kIcFirstLayerButton)->isEnabled());
  // rfind with start position 0 can match only at the beginning, so this tests the prefix and
  // leaves the material's wording open.
  EXPECT_EQ(dialog.Text(kIcFirstLayerButton + 1).rfind("#2: ", 0), 0u) << dialog.Text(kIcFirstLayerButton + 1);
  EXPECT_TRUE(FindById(dialog, kIcFirstLayerButton + 1)->isEnabled());
  testing_support::SaveRenderings(dialog, "isol_catcher");
}

TEST_F(IsolCatcherDialogTest, EditsReachTheSetUp) {
  TIsolCatcherDlg dialog(nullptr);
  dialog.show();
  TypeInto(dialog, kIcTargetToCatcherEdit, "7.25");
  // Copied by value before the refused text is typed, to have something to compare with
  // afterwards.
  const double radius2 = dialog.Settings().catcherRadius2;
  TypeInto(dialog, kIcCatcherRadius2Edit, "x17");
  TypeInto(dialog, kIcMinimumSizeEdit, "0");
  PressCatcherControl(dialog, kIcFirstPlaceRadio + 2);
  PressCatcherControl(dialog, kIcFirstPlotRadio + 4);
  PressCatcherControl(dialog, kIcFusionResidueRadio);
  // This is a reference to the dialog's own set-up, so the later checks through it see edits made
  // after this line, such as the radius becoming 17.
  const o_isol_catcher& set = dialog.Settings();
  EXPECT_DOUBLE_EQ(set.targetToCatcher, 7.25);
  EXPECT_DOUBLE_EQ(set.catcherRadius2, radius2);  // a refused text leaves the setting
  // Exponent notation is accepted: "1.7e1" is stored as 17, whereas "x17" above was turned down.
  TypeInto(dialog, kIcCatcherRadius2Edit, "1.7e1");
  EXPECT_DOUBLE_EQ(set.catcherRadius2, 17);
  // Zero is a valid minimum size and is stored as typed, not refused.
  EXPECT_DOUBLE_EQ(set.minimumSize, 0);
  EXPECT_EQ(set.place, 2);
  EXPECT_EQ(set.plot, 4);
  EXPECT_EQ(set.reaction, 1);

  // Unchecking a layer keeps its material; checking it again shows it.
  PressCatcherControl(dialog, kIcFirstUseCheck + 1);
  EXPECT_EQ(set.layerUsed[1], 0);
  EXPECT_FALSE(FindById(dialog, kIcFirstLayerButton + 1)->isEnabled());
  // The material stays in the set-up while the layer is off, which is what lets the second press
  // bring the "#2: " label back.
  EXPECT_EQ(set.layers[1].GetComponentZ(0), 13);
  PressCatcherControl(dialog, kIcFirstUseCheck + 1);
  EXPECT_TRUE(FindById(dialog, kIcFirstLayerButton + 1)->isEnabled());
  EXPECT_EQ(dialog.Text(kIcFirstLayerButton + 1).rfind("#2: ", 0), 0u);

  // The file source enables the excitation button; the built-in one keeps the name.
  PressCatcherControl(dialog, kIcFileSourceRadio);
  EXPECT_EQ(set.crossSectionSource, 1);
  EXPECT_TRUE(FindById(dialog, kIcExcitationFileButton)->isEnabled());
  PressCatcherControl(dialog, kIcBuiltInSourceRadio);
  EXPECT_EQ(set.crossSectionSource, 0);
  EXPECT_FALSE(FindById(dialog, kIcExcitationFileButton)->isEnabled());
}

TEST_F(IsolCatcherDialogTest, SaveAndLoadMoveTheProgramWideFile) {
  TIsolCatcherDlg dialog(nullptr);
  dialog.show();
  TypeInto(dialog, kIcTargetRadiusEdit, "9");
  // The file name is queued before the press because the chooser opens and takes its answer inside
  // that click.
  user_.Dialogs().QueueFileName(folder_ / "saved.isol");
  PressCatcherControl(dialog, kIcSaveAsButton);
  // The global keeps the name without its folder, and the window shows it without the extension as
  // well.
  EXPECT_EQ(gCatcherFile, "saved.isol");
  EXPECT_EQ(dialog.Text(kIcFileNameText), "saved");
  // Saving under a new name also writes the program's settings file into the work folder.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "zefapp.ini"));

  user_.Dialogs().QueueFileName(folder_ / "current.isol");
  PressCatcherControl(dialog, kIcLoadButton);
  EXPECT_EQ(gCatcherFile, "current.isol");
  // Loading replaces the typed 9 with the value from the file, which the save under another name
  // left untouched.
  EXPECT_EQ(dialog.Text(kIcTargetRadiusEdit), "12.5");
  EXPECT_TRUE(user_.Channel().Messages().empty());

  // A file that cannot be read (far too large) is reported and changes nothing.
  std::filesystem::resize_file(folder_.Write("huge.isol", ""), std::uintmax_t{100} << 20);
  user_.Dialogs().QueueFileName(folder_ / "huge.isol");
  TypeInto(dialog, kIcTargetRadiusEdit, "3");
  PressCatcherControl(dialog, kIcLoadButton);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "error: open file");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "huge");
  EXPECT_EQ(gCatcherFile, "current.isol");
  // A failed load must leave both the file name and the unsaved edit as they were; the 3 typed
  // before it is still there to be saved below.
  EXPECT_EQ(dialog.Text(kIcTargetRadiusEdit), "3");

  // This button asks for no name: it writes to the current file and closes the window. Reading
  // "current.isol" back proves that the 3 reached the disk.
  PressCatcherControl(dialog, kIcSaveAndExitButton);
  EXPECT_FALSE(dialog.isVisible());
  o_isol_catcher written;
  ASSERT_TRUE(ReadIsolCatcherFile(written, "current.isol"));
  EXPECT_DOUBLE_EQ(written.targetRadius, 3);
}

TEST_F(IsolCatcherDialogTest, EditorsOpenOnTheirPartsAndCancelKeepsThem) {
  struct Case {
    int button;
    int resourceId;
    const char* caption;
  };
  const Case cases[] = {{kIcTargetButton, 11030, "Choose material: target"},
                        {kIcCatcherButton, 11030, "Choose material: ISOL catcher"},
                        {kIcFirstLayerButton + 1, 11030, "material #2"},
                        {kIcExcitationFileButton, 17497, "Excitation energy file"}};
  TIsolCatcherDlg dialog(nullptr);
  dialog.show();
  // The excitation button, last in the table, is enabled for the file source only; without this
  // press its click would do nothing.
  PressCatcherControl(dialog, kIcFileSourceRadio);
  for (const Case& c : cases) {
    // Stays 0 if no editor appears, so the comparison after the press fails instead of passing on
    // the previous round's value.
    int shown = 0;
    std::string caption;
    // Must be arranged before the press: the click does not return until the modal editor closes,
    // and it is this callback that closes it. Title and resource id are read there, while the
    // editor is still open.
    testing_support::WhenModalShows<Dialog>([&](Dialog& editor) {
      shown = editor.ResourceId();
      caption = editor.windowTitle().toStdString();
      editor.reject();
    });
    PressCatcherControl(dialog, c.button);
    EXPECT_EQ(shown, c.resourceId) << c.caption;
    EXPECT_EQ(caption, c.caption);
  }
  // Z = 4 comes from the default set-up and Z = 13 from the fixture, so both show that rejecting
  // the editors changed no material.
  EXPECT_EQ(dialog.Settings().target.GetComponentZ(0), 4);
  EXPECT_EQ(dialog.Settings().layers[1].GetComponentZ(0), 13);
}

TEST_F(IsolCatcherDialogTest, CalculateOpensARunWindowUnlessTheFileSourceHasNoTable) {
  DefaultExperiment experiment(0);
  // Set again after the experiment is built, so that the dialog opens on the fixture's file
  // whatever the experiment's own set-up put in these globals.
  gFilesFolder = folder_.Path();
  gCatcherFile = "current.isol";
  TIsolCatcherDlg dialog(nullptr);
  dialog.show();
  // Lists the visible run windows afresh at each call. The cast drops Monte Carlo windows of other
  // kinds.
  const auto runWindows = [] {
    std::vector<TIsolCatcherGraph*> runs;
    for (TMcGraph* window : testing_support::VisibleWindows<TMcGraph>())
      if (auto* run = dynamic_cast<TIsolCatcherGraph*>(window)) runs.push_back(run);
    return runs;
  };
  PressCatcherControl(dialog, kIcFileSourceRadio);
  PressCatcherControl(dialog, kIcCalculateButton);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  // The file source has no excitation table here, so Calculate gives one message and must not
  // leave a window behind.
  EXPECT_TRUE(runWindows().empty());
  PressCatcherControl(dialog, kIcBuiltInSourceRadio);
  PressCatcherControl(dialog, kIcCalculateButton);
  const auto opened = runWindows();
  ASSERT_EQ(opened.size(), 1u);
  // The run works with the settings read from the file, recognisable by the radius of 12.5.
  EXPECT_EQ(opened[0]->Run().Settings().targetRadius, 12.5);
  // Closed while the experiment it was opened on still exists, and so that it does not remain
  // among the visible windows.
  opened[0]->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace zefa::ui
