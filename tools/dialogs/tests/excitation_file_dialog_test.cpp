// The excitation-file dialog: a failing file keeps its name without a table,
// a good one shows its rows, and only OK hands the choice back.

#include "tools/dialogs/excitation_file_dialog.h"

#include <gtest/gtest.h>

#include "settings/program_paths.h"
#include "tools/setup/isol_catcher_file.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindById;

// Points the catcher folder at a temporary one holding two files. The good one has a comment line
// and three rows, one of them in parentheses with a comma; the bad one lacks the cross section on
// its second line.
class ExcitationFileDialogTest : public ::testing::Test {
 protected:
  // The old folder is saved in the initializer list, before the body replaces the global.
  ExcitationFileDialogTest() : savedFolder_(gCatcherCrossSectionFolder) {
    gCatcherCrossSectionFolder = folder_.Path();
    folder_.Write("good.zexf", "! E  CS\n10 5\n(12.5, 30)\n40 2\n");
    folder_.Write("bad.zexf", "10 5\n20\n");
  }
  ~ExcitationFileDialogTest() override { gCatcherCrossSectionFolder = savedFolder_; }

  // Opens the named file in the dialog.
  void Open(TExcitationFileDlg& dialog, const std::string& name) {
    // The name is queued first, as the file request is made and answered inside the click.
    user_.Dialogs().QueueFileName(name);
    ClickControl(dialog, kExOpenButton);
  }

  testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  std::string savedFolder_;
};

TEST_F(ExcitationFileDialogTest, FailingFileShowsAbsentAndKeepsItsName) {
  o_isol_catcher record;
  TExcitationFileDlg dialog(nullptr, record);
  dialog.show();
  Open(dialog, "bad.zexf");
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  const std::string& text = user_.Channel().Messages()[0].text;
  // Compared from the file name onwards, so the temporary folder's path in front of it does not
  // matter.
  EXPECT_EQ(text.substr(text.find("bad.zexf")), "bad.zexf, line 2: the cross section is missing or out of range.");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "bad.zexf");
  EXPECT_EQ(dialog.Text(kExFileNameText), "--- absent ---");
  EXPECT_EQ(dialog.Text(kExRowsText), "");
  EXPECT_FALSE(FindById(dialog, kExViewButton)->isEnabled());
  ClickControl(dialog, kIdOk);
  // Name and table are separate states: after OK the record keeps the failed file's name while its
  // function stays null.
  EXPECT_EQ(record.ExcitationFileName(), "bad.zexf");
  EXPECT_EQ(record.ExcitationFunction(), nullptr);
}

TEST_F(ExcitationFileDialogTest, OnlyOkHandsTheTableBack) {
  // Both buttons go through the same steps with a fresh record, so the button alone explains the
  // difference: Cancel must leave 0 rows and no name.
  for (const int button : {kIdCancel, kIdOk}) {
    o_isol_catcher record;
    TExcitationFileDlg dialog(nullptr, record);
    dialog.show();
    EXPECT_EQ(dialog.Text(kExFileNameText), "--- absent ---");
    Open(dialog, "good.zexf");
    EXPECT_EQ(user_.Dialogs().FileRequests().back().folder, folder_.Path());
    EXPECT_EQ(dialog.Text(kExFileNameText), "good.zexf");
    // The file has four lines, but the one starting with "!" is not a row.
    EXPECT_EQ(dialog.Text(kExRowsText), "3");
    EXPECT_TRUE(FindById(dialog, kExClearButton)->isEnabled());
    if (button == kIdOk) testing_support::SaveRenderings(dialog, "excitation_file");
    ClickControl(dialog, button);
    EXPECT_EQ(record.ExcitationRows(), button == kIdOk ? 3 : 0);
    EXPECT_EQ(record.ExcitationFileName().has_value(), button == kIdOk);
  }
  EXPECT_TRUE(user_.Channel().Messages().empty());
}

TEST_F(ExcitationFileDialogTest, ViewShowsTheFileAndClearForgetsIt) {
  o_isol_catcher record;
  // The name has to be set before loading, since the load call takes no argument and finds its
  // file through the record. A result of 1 means success.
  record.SetExcitationFileName("good.zexf");
  ASSERT_EQ(record.LoadExcitationFunction(), 1);
  TExcitationFileDlg dialog(nullptr, record);
  dialog.show();
  EXPECT_EQ(dialog.Text(kExFileNameText), "good.zexf");
  ClickControl(dialog, kExViewButton);
  const auto views = testing_support::VisibleWindows<TListWin>();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]->FileName(), folder_ / "good.zexf");
  views[0]->close();
  ClickControl(dialog, kExClearButton);
  EXPECT_EQ(dialog.Text(kExFileNameText), "--- absent ---");
  // Clear works on the dialog's own copy: the record still has its three rows here and loses them
  // only with OK.
  EXPECT_EQ(record.ExcitationRows(), 3);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(record.ExcitationFileName());
  EXPECT_EQ(record.ExcitationFunction(), nullptr);
}

TEST_F(ExcitationFileDialogTest, NameTheCatcherFileCannotHoldIsRefusedAndTheLoadedOneStays) {
  // Five characters of extension on top of the limit minus 4 make a name one longer than the
  // limit: for a limit of 20, 16 + 5 = 21.
  const std::string tooLong = std::string(kIsolExcitationNameLength - 4, 'e') + ".zexf";
  for (const std::string& name : {tooLong, std::string("line\nbreak.zexf"), std::string("NULL.zexf")}) {
    SCOPED_TRACE(name);
    // The files really exist and hold valid rows, so a refusal can come from the name alone.
    folder_.Write(name, "10 5\n40 2\n");
    o_isol_catcher record;
    TExcitationFileDlg dialog(nullptr, record);
    dialog.show();
    Open(dialog, "good.zexf");
    Open(dialog, name);
    ASSERT_EQ(user_.Channel().Messages().size(), 1u);
    EXPECT_EQ(user_.Channel().Messages()[0].text, IsolExcitationNameFault(name));
    EXPECT_EQ(user_.Channel().Messages()[0].text.rfind("The excitation file name ", 0), 0u);
    // The scripted user is shared by the passes of the loop, and the next pass expects exactly one
    // message again.
    user_.Channel().Clear();
    EXPECT_EQ(dialog.Text(kExFileNameText), "good.zexf");
    EXPECT_EQ(dialog.Text(kExRowsText), "3");
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(record.ExcitationFileName(), "good.zexf");
  }
}

}  // namespace
}  // namespace zefa::ui
