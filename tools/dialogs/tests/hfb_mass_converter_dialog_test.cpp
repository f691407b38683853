// The HFB mass-table converter window: choosing a table, the counters, the
// conversion with its questions and messages, the remembered table.

#include "tools/dialogs/hfb_mass_converter_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <filesystem>

#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

// Points the program folder and the remembered table at a temporary folder for the duration of a
// test. The old values are saved in the constructor's initialiser list, before its body overwrites
// the globals.
class HfbMassConverterWindow : public ::testing::Test {
 protected:
  HfbMassConverterWindow() : savedFiles_(gFilesFolder), savedTable_(gExternalMassFile) {
    gFilesFolder = folder_.Path();
    gExternalMassFile.clear();
  }
  ~HfbMassConverterWindow() override {
    gFilesFolder = savedFiles_;
    gExternalMassFile = savedTable_;
  }
  testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  std::string savedFiles_, savedTable_;
};

TEST_F(HfbMassConverterWindow, ConvertsAskingBeforeReplacingAndRemembersTheTable) {
  // One comment and two data rows. The second row has a positive energy, so it is counted as data
  // but left out of the converted file.
  const std::string table = folder_.Write("pb.dat", "! HFB\n82 126 -1636.43 0.0 0.0\n50 50 5.0 0 0\n");
  {
    T_KAVOmassDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.Text(kHfbFileName), "--- absent ---");
    EXPECT_FALSE(testing_support::FindById(dialog, kIdOk)->isEnabled());
    // A file with comments alone does not count as chosen, so OK cannot start a conversion from
    // it.
    dialog.Choose(folder_.Write("empty.txt", "! nothing\n"));
    EXPECT_FALSE(dialog.FileChosen());
    dialog.Choose(table);
    EXPECT_EQ(dialog.Text(kHfbFileName), "pb.dat");
    EXPECT_EQ(dialog.Text(kHfbDataRows), "2");
    EXPECT_EQ(dialog.Text(kHfbComments), "1");
    EXPECT_EQ(dialog.Text(kHfbTotalLines), "3");
    testing_support::SaveRenderings(dialog, "hfb_mass_converter");
    testing_support::ClickControl(dialog, kIdOk);
    ASSERT_EQ(user_.Channel().Messages().size(), 1u);
    const auto& done = user_.Channel().Messages()[0];
    EXPECT_EQ(done.caption, "pb.zme");
    EXPECT_NE(done.text.find("has been successfully created"), std::string::npos);
    EXPECT_NE(done.text.find("1 rows with a binding energy not below 0"), std::string::npos);
    // The nuclide becomes 1000 Z + N, and the value matches a mass excess in MeV: 82 x 7.289 + 126
    // x 8.0713 - 1636.43 is about -21.75.
    EXPECT_EQ(folder_.Read("pb.zme"), "82126 -2.174852e+01\n");
  }
  // A finished conversion stores the full path, which is how the second dialog starts with the
  // table already chosen.
  EXPECT_EQ(gExternalMassFile, table);

  // Recognisable content in place of the output shows whether the file was rewritten.
  folder_.Write("pb.zme", "kept\n");
  T_KAVOmassDlg again(nullptr);
  again.show();
  EXPECT_TRUE(again.FileChosen());
  EXPECT_EQ(again.Text(kHfbDataRows), "2");
  // The answer has to be queued before the click, which asks the question while it runs.
  user_.Channel().QueueAnswer(kIdNo);
  testing_support::ClickControl(again, kIdOk);  // the existing output is kept
  EXPECT_EQ(folder_.Read("pb.zme"), "kept\n");
  EXPECT_TRUE(again.isVisible());
}

TEST_F(HfbMassConverterWindow, AnUnreadableRememberedTableWritesNothing) {
  gExternalMassFile = folder_.Path() + "/gone.dat";
  T_KAVOmassDlg dialog(nullptr);
  dialog.show();
  // The row count -1 marks a failed read, as distinct from a table with no rows; OK still responds
  // and reports the failure.
  EXPECT_EQ(dialog.Text(kHfbDataRows), "-1");
  testing_support::ClickControl(dialog, kIdOk);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  // rfind with start position 0 tests only the beginning of the text.
  EXPECT_EQ(user_.Channel().Messages()[0].text.rfind("The mass table cannot be read!", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "/gone.zme"));
}

}  // namespace
}  // namespace zefa::ui
