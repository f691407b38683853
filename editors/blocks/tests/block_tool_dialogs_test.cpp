/*
 * Tests the calibration dialog and the block settings dialog, mostly through numeric control ids.
 * Both edit a block that the test then reads back, so each case follows the same path: set up the
 * block, show the dialog, act on its controls, close it with OK or Cancel, and compare the block.
 * File choices are queued with the scripted user before the click that asks for one. One further
 * test feeds damaged text straight to the table and header readers, without a dialog.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "beamline/wien_filter_block.h"
#include "editors/blocks/block_settings_dialog.h"
#include "editors/blocks/calibration_dialog.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "settings/program_paths.h"
#include "testing/mutated_inputs.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing::kExampleCalibration;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

// Moves the work directory one level below the scratch folder, so that a test can write files both
// inside and outside the "calibrations" folder that the dialog treats as its own.
class CalibrationDialogTest : public BlockDialogTest {
 protected:
  void SetUp() override {
    // The base must run first: ScratchPath needs the folder it sets, and gWorkDir then already
    // holds the scratch directory that is saved here.
    BlockDialogTest::SetUp();
    savedWorkDir_ = gWorkDir;
    gWorkDir = ScratchPath("work");
    // The folder has to exist before WriteFile is called, since an output stream creates a file
    // but not its directories.
    std::filesystem::create_directories(ScratchPath("work/calibrations"));
    dipole_ = AddDipole();
  }
  void TearDown() override {
    // Restored in reverse order: first the directory the base had set, then the base puts back the
    // one from before the test.
    gWorkDir = savedWorkDir_;
    BlockDialogTest::TearDown();
  }
  BLOCK_D* dipole_ = nullptr;
  std::string savedWorkDir_;
};

TEST_F(CalibrationDialogTest, InsideTheFolderByNameOutsideByPath) {
  const std::string inside = WriteFile("work/calibrations/magnet.cal", kExampleCalibration);
  const std::string outside = WriteFile("other.cal", kExampleCalibration);
  const struct {
    std::string chosen, stored;
  } cases[] = {{inside, "magnet.cal"}, {outside, outside}};
  // Both cases use the same block, so the second dialog opens with the "magnet.cal" stored by the
  // first, while the first opens with "absent".
  for (const auto& c : cases) {
    TBlockCalibrationDlg dialog(nullptr, *dipole_);
    dialog.show();
    EXPECT_EQ(dialog.Text(17483), dipole_->GetCalibrationFile().empty() ? "absent" : "magnet.cal");
    // The name must be queued before the click, because the click opens the file dialog that takes
    // it.
    user_.Dialogs().QueueFileName(c.chosen);
    ClickControl(dialog, 17481);
    // The two numbers come from the file's header "3 4": three columns, then four rows.
    EXPECT_EQ(dialog.Text(17485), "3");
    EXPECT_EQ(dialog.Text(17486), "4");
    EXPECT_TRUE(FindById(dialog, 17482)->isEnabled());
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(dipole_->GetCalibrationFile(), c.stored);
  }
}

TEST_F(CalibrationDialogTest, ClearTakesEffectOnOkOnly) {
  WriteFile("work/calibrations/magnet.cal", kExampleCalibration);
  dipole_->SetCalibrationFile("magnet.cal");
  {
    TBlockCalibrationDlg dialog(nullptr, *dipole_);
    dialog.show();
    ClickControl(dialog, 17495);
    EXPECT_EQ(dialog.Text(17483), "absent");
    EXPECT_FALSE(FindById(dialog, 17482)->isEnabled());
    // Cancel after Clear must leave the block's file name alone, although the dialog already
    // showed "absent".
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(dipole_->GetCalibrationFile(), "magnet.cal");
  TBlockCalibrationDlg dialog(nullptr, *dipole_);
  dialog.show();
  ClickControl(dialog, 17495);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(dipole_->GetCalibrationFile(), "");
}

TEST_F(CalibrationDialogTest, BadHeadersAndMissingFiles) {
  // In turn: too few columns, too few rows, an empty line, and text that is no number.
  for (const char* header : {"1 4", "3 1", "", "x y"}) {
    const std::string path = WriteFile("work/calibrations/bad.cal", {header, "0 0 0"});
    user_.Dialogs().QueueFileName(path);
    TBlockCalibrationDlg dialog(nullptr, *dipole_);
    dialog.show();
    ClickControl(dialog, 17481);
    EXPECT_EQ(Messages().back().text, "Bad format!") << header;
    EXPECT_EQ(Messages().back().caption, path);
    EXPECT_TRUE(dialog.HasFile());  // stays chosen
    // Leaving without OK keeps the bad file out of the block, so each pass starts again from a
    // block with no calibration file.
    dialog.reject();
  }
  dipole_->SetCalibrationFile("gone.cal");
  TBlockCalibrationDlg dialog(nullptr, *dipole_);
  dialog.show();  // tells and offers the open dialog, which is cancelled
  EXPECT_EQ(Messages().back().text, "File is absent!");
  EXPECT_FALSE(dialog.HasFile());
  EXPECT_EQ(dialog.Text(17483), "absent");
  dialog.reject();
  // The dialog had dropped the missing file and showed "absent", yet leaving it without OK keeps
  // the stored name.
  EXPECT_EQ(dipole_->GetCalibrationFile(), "gone.cal");
}

// Damaged input may load or fail, but whatever is reported as good must keep the minimum of two
// columns and two rows.
TEST_F(CalibrationDialogTest, HeaderAndTableReadersSurviveMutatedFiles) {
  std::string sound;
  for (const std::string& line : kExampleCalibration) sound += line + "\n";
  int loaded = 0;
  for (const std::string& text : testing::MutatedInputs(sound, 1000)) {
    // Binary mode writes the mutated bytes unchanged. The stream is a temporary, so it is closed
    // at the end of this statement, before the table reads the file.
    std::ofstream(ScratchPath("m.cal"), std::ios::binary) << text;
    CalibrationTable table;
    if (table.Read(ScratchPath("m.cal")) == CalibrationStatus::kLoaded) {
      ++loaded;
      EXPECT_GE(table.ColumnCount(), 2);
    }
    // Without a line break, find returns npos and the whole text serves as the header line.
    const CalibrationHeader header = ReadCalibrationHeader(text.substr(0, text.find('\n')));
    if (header.Good()) {
      EXPECT_GE(header.rows, 2);
    }
  }
  // Guards against an empty test: if no mutation loaded, the column check above would never have
  // run.
  EXPECT_GT(loaded, 0);
}

class BlockSettingsDialogTest : public BlockDialogTest {};

TEST_F(BlockSettingsDialogTest, DipoleAsSBlockAndAsEBlock) {
  BLOCK_D* dipole = AddDipole();
  dipole->SetLength(2.5);
  dipole->SetQuadrupoles(3, 4);
  {
    TBlockOptionDlg dialog(nullptr, *dipole);
    dialog.show();
    EXPECT_EQ(dialog.Text(18620), "Dispersive (M-dipole)");
    EXPECT_TRUE(FindById(dialog, 18622)->isEnabled());
    EXPECT_TRUE(FindById(dialog, 18625)->isEnabled());
    EXPECT_FALSE(FindById(dialog, 18627)->isVisible());
    EXPECT_EQ(dialog.Text(18622), "3");
    // Setting the text directly goes around the validator, so this reaches the check that OK makes
    // itself.
    dialog.SetText(18623, "21");  // the validator lets no one type it
    ClickControl(dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible());  // and refuses it
    TypeInto(dialog, 18623, "5");
    // This button hides the quadrupoles before the block, as the flag read after the dialog shows;
    // the typed 5 is the count after it.
    ClickControl(dialog, 18624);
    ClickControl(dialog, kIdOk);
    EXPECT_FALSE(dialog.isVisible());
  }
  EXPECT_EQ(dipole->QuadrupolesAfter(), 5);
  EXPECT_TRUE(dipole->QuadrupolesBeforeHidden());
  // As an E-block the dipole has no quadrupoles of its own to edit: the cell is disabled and
  // blank, and OK sets both counts to 0 and clears both hidden flags.
  dipole->SetLengthMode(kElementMethod);
  dipole->SetQuadrupoles(3, 4);
  dipole->SetQuadrupolesHidden(true, true);
  TBlockOptionDlg dialog(nullptr, *dipole);
  dialog.show();
  EXPECT_FALSE(FindById(dialog, 18622)->isEnabled());
  EXPECT_EQ(dialog.Text(18622), " ");
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(dipole->QuadrupolesBefore(), 0);
  EXPECT_EQ(dipole->QuadrupolesAfter(), 0);
  EXPECT_FALSE(dipole->QuadrupolesBeforeHidden());
  EXPECT_FALSE(dipole->QuadrupolesAfterHidden());
  QApplication::processEvents();
  // Two accepted OKs give the pair of commands twice; the refused OK with "21" adds none.
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{26203, 26208, 26203, 26208}));
}

TEST_F(BlockSettingsDialogTest, RatioOutsideItsRangeIsRefusedAndLengthKeptUnlessEdited) {
  auto* wien = static_cast<BLOCK_Optic*>(Add(kWienBlock));
  wien->SetLength(3);
  wien->SetEnabled(false);
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"0", false}, {"1.5", false}, {"1e-1", true}, {"0.75", true}};
  for (const auto& c : cases) {
    // Read anew in each pass, because an accepted ratio becomes the value that a later refusal
    // would have to keep.
    const double stored = wien->EffectiveLengthFactor();
    TBlockOptionDlg dialog(nullptr, *wien);
    dialog.show();
    EXPECT_EQ(dialog.Text(18612), "0");  // a disabled block shows no length
    TypeInto(dialog, 18627, c.typed);
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(wien->EffectiveLengthFactor(), std::stod(c.typed)) << c.typed;
      // An accepted dialog has closed and has no message to check; a refused one is still open and
      // is rejected at the end of the pass.
      continue;
    }
    EXPECT_EQ(Messages().back().text,
              "Ratio must be a number from 0.1 to 1; \"" + std::string(c.typed) + "\" was typed.");
    EXPECT_EQ(wien->EffectiveLengthFactor(), stored) << c.typed;
    dialog.reject();
  }
  // The dialog showed 0 for the disabled block and was accepted twice, so this proves that an
  // unedited length cell is not written back over the 3.
  EXPECT_EQ(wien->GetLength(true), 3);
}

TEST_F(BlockSettingsDialogTest, CancelRestoresTheName) {
  BLOCK_D* dipole = AddDipole();
  const std::string label = dipole->GetLabel();
  TBlockOptionDlg dialog(nullptr, *dipole);
  dialog.show();
  // The button switches between the automatic name and a typed one, so it must be clicked before
  // the name cell is filled.
  ClickControl(dialog, 18621);
  TypeInto(dialog, 18610, "Main bend");
  ClickControl(dialog, 18621);  // takes the typed name, then the automatic one
  ClickControl(dialog, 18621);
  TypeInto(dialog, 18610, "Main bend");
  ClickControl(dialog, kIdCancel);
  // Cancel has to undo the label and the mark that it is the user's own; the same input closed
  // with OK, below, keeps both.
  EXPECT_EQ(dipole->GetLabel(), label);
  EXPECT_FALSE(dipole->HasUserLabel());
  TBlockOptionDlg named(nullptr, *dipole);
  named.show();
  ClickControl(named, 18621);
  TypeInto(named, 18610, "Main bend");
  ClickControl(named, kIdOk);
  EXPECT_EQ(dipole->GetLabel(), "Main bend");
  EXPECT_TRUE(dipole->HasUserLabel());
}

}  // namespace
}  // namespace zefa::ui
