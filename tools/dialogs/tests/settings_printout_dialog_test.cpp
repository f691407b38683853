// The settings printout loader: the remembered printout is read and shown, Apply
// sets the line and sends the main window its commands in order, Exit keeps the
// choices and Quit does not, the example button needs the example document.

#include "tools/dialogs/settings_printout_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/document_commands.h"
#include "beamline/tests/block_kind_fixture.h"
#include "documents/line_document_ranges.h"
#include "engine/spectrometer_tuning.h"
#include "settings/program_paths.h"
#include "settings/tool_settings.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/setup/separator_printout_apply.h"

namespace zefa::ui {
namespace {

using testing::BlockKindTest;
using testing_support::ClickControl;
using testing_support::FindControl;

// Written to disk as the printout to be read. The beam line must come back as 40Ar18+ at 50 MeV/u,
// the TGT4 line as the carbon target and WDG1 as item 8, so changing a value here means changing
// the expected texts below.
constexpr const char* kLoaderPrintout =
    "Separator setting of 15 Dec 2026\n"
    "Beam: 40 Ar (W840) 18, 50.0 MeV/u\n"
    " RF: 12.345 MHz\n"
    "Seg 0: 3.0 Tm\n"
    "Seg 1: 2.9000 Tm\n"
    "Seg 2: 2.8000 Tm\n"
    "Seg 3: 2.7000 Tm\n"
    "Seg 4: 2.6000 Tm\n"
    "TGT1: out\n"
    "TGT4: C   350.0\n"
    "WDG1: Al  120.0\n"
    "SL2A_MS: 2\n";

// Gives each test a temporary folder holding setting.txt, a recording main window and a 12C beam,
// and points the program's globals at them. The dialog writes to the same globals, so the tests
// read its effects there.
class SettingsPrintoutDialogTest : public BlockKindTest {
 protected:
  void SetUp() override {
    BlockKindTest::SetUp();
    // Order matters: TearDown puts the four strings back by index. They are saved before the lines
    // below overwrite them.
    saved_ = {gPrintoutFolder, gPrintoutFile, gProgramDir, gExperimentTitle};
    savedProjectile_ = gProjectile;
    gProjectile = &beam_;
    gMainWindowTarget = &mainWindow_;
    gPrintoutFolder = folder_.Path();
    gPrintoutFile = "setting.txt";
    gProgramDir = folder_.Path();
    // Bit n stands for item n of the check boxes. 507 is 511 - 4, so items 0 to 8 are on except
    // item 2, and item 9, the dipoles, is off.
    gPrintoutApplyMask = 507;
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // dialog reads it.
    std::ofstream(folder_ / "setting.txt") << kLoaderPrintout;
  }
  void TearDown() override {
    // Pending events run while the main window target and the beam still exist. Both are members
    // and die after this method.
    QApplication::processEvents();
    gMainWindowTarget = nullptr;
    gProjectile = savedProjectile_;
    gPrintoutFolder = saved_[0], gPrintoutFile = saved_[1], gProgramDir = saved_[2], gExperimentTitle = saved_[3];
    gPrintoutApplyMask = 507;
    BlockKindTest::TearDown();
  }
  // isVisibleTo asks whether the control would show when the dialog does, so the answer does not
  // depend on the dialog itself being on screen.
  static bool Shown(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isVisibleTo(&dialog); }

  testing::TempFolder folder_;
  testing_support::RecordingMainWindow mainWindow_;
  Cproj beam_{6, 6, 6, 100, 10, kPnA};

 private:
  std::array<std::string, 4> saved_;
  Cproj* savedProjectile_ = nullptr;
};

TEST_F(SettingsPrintoutDialogTest, ReadShowsTheValuesAndApplySetsTheLine) {
  testing_support::ScriptedUser user;
  TR2700printoutDlg dialog(nullptr);
  dialog.show();
  EXPECT_TRUE(dialog.IsFileChosen());
  EXPECT_EQ(dialog.Text(kPrintoutFileText), "setting.txt");
  EXPECT_TRUE(Shown(dialog, kPrintoutReadButton));
  EXPECT_FALSE(Shown(dialog, kPrintoutApplyButton));
  EXPECT_TRUE(Shown(dialog, kPrintoutPicture));

  ClickControl(dialog, kPrintoutReadButton);
  // An ASSERT, since the remaining checks make no sense without data.
  ASSERT_TRUE(dialog.IsDataRead());
  EXPECT_TRUE(Shown(dialog, kPrintoutApplyButton));
  EXPECT_FALSE(Shown(dialog, kPrintoutPicture));
  const std::pair<int, const char*> values[] = {
      {0, "40Ar18+"},
      {1, "50"},
      {3, "12.345"},
      {4, "out"},
      {7, "C  350.0"},
      {8, "Al  120.0"},
      {9, "N = 4"},
      {10, "N = 0(0)"},
      {12, "-100.0 : +100.0"},
      {13, "-59.1 : +59.1"},
  };
  // The numbers in the table are offsets from the first value's id, and the item is printed on
  // failure to tell which one differs.
  for (const auto& [item, text] : values) EXPECT_EQ(dialog.Text(kPrintoutFirstItemValue + item), text) << item;
  EXPECT_EQ(dialog.Text(kPrintoutFirstTitleLine), "Separator setting of 15 Dec 2026");
  testing_support::SaveRenderings(dialog, "settings_printout");

  // Load values first shows what changes; No leaves everything as it was.
  const std::string target = PrintoutLayerText(gTargetBlock->Material());
  // The answer is queued before the click, because the question is asked and answered inside it.
  user.Channel().QueueAnswer(kIdNo);
  ClickControl(dialog, kPrintoutApplyButton);
  ASSERT_EQ(user.Channel().Messages().size(), 1u);
  const std::string question = user.Channel().Messages()[0].text;
  EXPECT_EQ(user.Channel().Messages()[0].caption, "Load values");
  // Each line gives the present value and the new one. They are searched for singly, so the
  // question may hold further lines.
  for (const std::string& line : std::vector<std::string>{"Projectile: 12C6+  ->  40Ar18+", "Beam energy: 100.000 MeV/u  ->  50.000 MeV/u",
                                  "RF: 20 MHz  ->  12.345 MHz", "Target: " + target + "  ->  C  350.0"})
    EXPECT_NE(question.find(line), std::string::npos) << line << "\n" << question;
  EXPECT_TRUE(mainWindow_.commands.empty());
  // gProjectile points to beam_, so a change by Apply would show here directly.
  EXPECT_EQ(beam_.GetZ(), 6);
  EXPECT_EQ(PrintoutLayerText(gTargetBlock->Material()), target);
  EXPECT_FALSE(dialog.IsApplied());

  user.Channel().QueueAnswer(kIdYes);
  ClickControl(dialog, kPrintoutApplyButton);
  const std::vector<int> commands = {26209, 19905, 19060, 24334};
  // The order is part of the check, as the main window acts on the commands one after another.
  EXPECT_EQ(mainWindow_.commands, commands);
  EXPECT_EQ(gExperimentTitle, "Separator setting of 15 Dec 2026");
  EXPECT_EQ(beam_.GetZ(), 18);
  EXPECT_DOUBLE_EQ(beam_.GetEnergy(), 50);
  // Carbon, taken from the printout's TGT4 line.
  EXPECT_EQ(gTargetBlock->Material().GetComponentZ(0), 6);
  EXPECT_TRUE(dialog.IsApplied());
  EXPECT_TRUE(Shown(dialog, kPrintoutReminder));
}

// Values that make a line no document would hold are refused as a tuning is: one message, the
// beam and the line as they were, nothing applied.
TEST_F(SettingsPrintoutDialogTest, ValuesNoDocumentHoldsAreRefusedAndTheLineLeftAsItWas) {
  testing_support::ScriptedUser user;
  TR2700printoutDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kPrintoutReadButton);
  ASSERT_TRUE(dialog.IsDataRead());
  const std::string target = PrintoutLayerText(gTargetBlock->Material());
  // Stands in for the line check and objects only while the projectile is argon, that is, once the
  // printout's values are in place. For the original carbon beam with Z = 6 it returns nothing, so
  // the line that was put back passes.
  UseTunedLineCheck([]() -> std::optional<std::string> {
    if (gProjectile->GetZ() != 18) return std::nullopt;
    return "Target would get \"Thickness\" 1e+30 mg/cm2";
  });
  user.Channel().QueueAnswer(kIdYes);
  ClickControl(dialog, kPrintoutApplyButton);
  // The document range check is installed again before the first assertion, as a failing ASSERT
  // leaves the test at once and would otherwise leave the substitute behind for later tests.
  UseTunedLineCheck(LineValueOutsideDocumentRange);
  ASSERT_EQ(user.Channel().Messages().size(), 2u);  // the question, then the refusal
  // The dialog puts its own words around the reason and adds the full stop, so a check returns its
  // text without one.
  EXPECT_EQ(user.Channel().Messages()[1].text,
            "The printout's values are refused: Target would get \"Thickness\" 1e+30 mg/cm2.\n"
            "The line is left as it was.");
  EXPECT_EQ(beam_.GetZ(), 6);
  EXPECT_DOUBLE_EQ(beam_.GetEnergy(), 100);
  EXPECT_EQ(PrintoutLayerText(gTargetBlock->Material()), target);
  EXPECT_FALSE(dialog.IsApplied());
  // The first two commands are the same as in a successful Apply. Then 26209 goes out a second
  // time for the restored line, and the last two commands of a success are not sent.
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{26209, 19905, 26209}));
}

TEST_F(SettingsPrintoutDialogTest, ExitStoresTheChoicesAndQuitDoesNot) {
  for (int button : {kIdOk, kIdCancel}) {
    // Reset in each pass, because the first one stores its choices through Exit and the second
    // must start from the same values.
    gPrintoutApplyMask = 507;
    gPrintoutManualFactor = 0.9707;
    TR2700printoutDlg dialog(nullptr);
    dialog.show();
    dialog.SetChecked(kPrintoutFirstItemCheck + static_cast<int>(kPrintoutDipolesItem), true);
    dialog.SetChecked(kPrintoutFirstItemCheck, false);
    dialog.SetText(kPrintoutManualFactorEdit, "0.95");
    ClickControl(dialog, button);
    const bool stored = button == kIdOk;
    // Exit turns bit 9 on and bit 0 off: 507 + 512 - 1 = 1018. Quit leaves 507.
    EXPECT_EQ(gPrintoutApplyMask, stored ? (507 | 1 << 9) & ~1 : 507) << button;
    EXPECT_DOUBLE_EQ(gPrintoutManualFactor, stored ? 0.95 : 0.9707) << button;
  }
}

TEST_F(SettingsPrintoutDialogTest, ExampleButtonNeedsTheExampleDocument) {
  // The pass without the document must come first, since the file made in the second pass stays in
  // the folder. Each pass makes a new dialog, which looks at the folder afresh.
  for (bool installed : {false, true}) {
    if (installed) {
      std::filesystem::create_directories(std::filesystem::path(folder_ / kSeparatorExampleDocument).parent_path());
      std::ofstream(folder_ / kSeparatorExampleDocument) << "example\n";
    }
    TR2700printoutDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(FindControl<QAbstractButton>(dialog, kPrintoutExampleButton)->isEnabled(), installed);
    EXPECT_EQ(Shown(dialog, kPrintoutExampleNote), !installed);
    // Clicked in both passes, yet a single command is expected at the end: the disabled button
    // sends nothing.
    ClickControl(dialog, kPrintoutExampleButton);
  }
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmOpenSeparatorExample});
}

// A file of another kind is named with the reason, and neither the dialog's
// values nor the line change.
TEST_F(SettingsPrintoutDialogTest, AFileThatIsNoPrintoutIsRefusedByNameAndChangesNothing) {
  testing_support::ScriptedUser user;
  std::string binary;
  // As 37 is odd, the bytes run through all 256 values before repeating, 16 times in 4096 bytes.
  // The content includes zero bytes and is the same in each run.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  const std::pair<const char*, std::string> files[] = {
      {"random.bin", binary},
      {"notes.txt", "Shopping list\nmilk\nbread\n"},
      {"bad_beam.txt", "Separator setting\nBeam: 400 Xx (W840) 18, 50.0 MeV/u\n"},
      {"bad_energy.txt", "Separator setting\nBeam: 40 Ar (W840) 18, -5.0 MeV/u\n"},
      {"bad_rigidity.txt", "Separator setting\nBeam: 40 Ar (W840) 18, 50.0 MeV/u\nSeg 1: 250 Tm\n"},
  };
  // Matched to the files by index, so both lists must keep the same order. Only the beginning of
  // each reason is given, as the text is searched and not compared whole.
  const std::string reasons[] = {"it is not plain text", "it has no \"Beam:\" line",
                                 "its beam line \"Beam: 400 Xx", "its beam energy (MeV/u) -5",
                                 "its segment 1 rigidity (Tm) 250"};
  TR2700printoutDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kPrintoutReadButton);
  ASSERT_TRUE(dialog.IsDataRead());
  // A copy of the values from the good printout, which the refused files below must leave in the
  // dialog.
  const SeparatorPrintout before = dialog.Printout();
  for (std::size_t i = 0; i < std::size(files); ++i) {
    std::ofstream(folder_ / files[i].first, std::ios::binary) << files[i].second;
    gPrintoutFile = files[i].first;
    // Clears the previous file's message, so that exactly one is counted per file.
    user.Channel().Clear();
    ClickControl(dialog, kPrintoutReadButton);
    // A refused file also ends the state left by the earlier good read, so Apply is hidden, but
    // the file stays chosen and can be read again.
    EXPECT_FALSE(dialog.IsDataRead()) << files[i].first;
    EXPECT_TRUE(dialog.IsFileChosen()) << files[i].first;
    EXPECT_FALSE(Shown(dialog, kPrintoutApplyButton));
    ASSERT_EQ(user.Channel().Messages().size(), 1u) << files[i].first;
    const std::string& text = user.Channel().Messages()[0].text;
    EXPECT_NE(text.find(folder_ / files[i].first), std::string::npos) << text;
    EXPECT_NE(text.find("is not a settings printout: " + reasons[i]), std::string::npos) << text;
    EXPECT_EQ(dialog.Printout().beam.GetText(2), before.beam.GetText(2));
    EXPECT_EQ(dialog.Printout().dipoleRigidity, before.dipoleRigidity);
  }
  // No refused file may reach the beam or send the main window a command.
  EXPECT_EQ(beam_.GetZ(), 6);
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(SettingsPrintoutDialogTest, UnreadablePrintoutIsNoLongerChosen) {
  TR2700printoutDlg dialog(nullptr);
  dialog.show();
  // Removed only after the dialog has found it, so the failure happens on reading. Unlike a file
  // with the wrong content, a file that cannot be read loses its place as the chosen one.
  std::filesystem::remove(folder_ / "setting.txt");
  ClickControl(dialog, kPrintoutReadButton);
  EXPECT_FALSE(dialog.IsFileChosen());
  EXPECT_FALSE(dialog.IsDataRead());
  EXPECT_FALSE(Shown(dialog, kPrintoutReadButton));
}

TEST_F(SettingsPrintoutDialogTest, BrowseMovesTheFolderAndTypingChangesIt) {
  testing_support::ScriptedUser user;
  std::filesystem::create_directories(folder_ / "runs");
  // The same text as setting.txt, so the data counting as unread later comes from the new choice
  // and not from other content.
  std::ofstream(folder_ / "runs/other.txt") << kLoaderPrintout;
  TR2700printoutDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kPrintoutReadButton);
  user.Dialogs().QueueFileName(std::nullopt);  // Cancel changes nothing
  ClickControl(dialog, kPrintoutBrowseButton);
  // Cancelling the file dialog keeps the data already read.
  EXPECT_TRUE(dialog.IsDataRead());
  user.Dialogs().QueueFileName(folder_ / "runs/other.txt");
  ClickControl(dialog, kPrintoutBrowseButton);
  // The full path chosen is split into folder and file name, and both globals change at once,
  // without Exit.
  EXPECT_EQ(gPrintoutFolder, folder_ / "runs");
  EXPECT_EQ(gPrintoutFile, "other.txt");
  EXPECT_EQ(dialog.Text(kPrintoutFolderEdit), folder_ / "runs");
  EXPECT_EQ(dialog.Text(kPrintoutFileText), "other.txt");
  // The values read belong to the earlier file, so the new one has to be read before it can be
  // applied.
  EXPECT_FALSE(dialog.IsDataRead());
  // Typing stores the folder directly as well, with no button pressed.
  testing_support::TypeInto(dialog, kPrintoutFolderEdit, "/home/user/data/printouts");
  EXPECT_EQ(gPrintoutFolder, "/home/user/data/printouts");
}

}  // namespace
}  // namespace zefa::ui
