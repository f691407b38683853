/*
 * Drives the nuclide database window through its controls on a small table with 12C and 14C but no
 * 13C, and checks the table, the user's mass file and the recorded messages. The store combo
 * selects between two modes: in database mode Save checks the cells and writes the shown record,
 * while in user mode a typed mass excess enters gMassModel at once and reaches its file only after
 * a Yes on closing. An answer must be queued before the click that raises its question, because
 * the question is answered within that click.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>

#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "foundation/half_lives.h"
#include "foundation/mass_model.h"
#include "foundation/nuclide_database.h"
#include "foundation/tests/database_fixture.h"
#include "foundation/tests/mass_model_fixture.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/database_dialogs.h"
#include "tools/dialogs/database_window_steps.h"
#include "tools/dialogs/nuclide_database_dialog.h"
#include "tools/nucleardata/mass_formula_view.h"
#include "tools/nucleardata/nuclide_record.h"
#include "settings/databases.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// Field numbers start at 2 in this vector: field f sits at index f - 2, and field 1 is left out,
// which is why the size is one less than the field count. Fields not set here stay "*", the
// window's mark for no value. For a stable nuclide the half-life argument carries the abundance,
// as in "98.93" with "stable".
std::vector<std::string> CarbonRecord(int A, const char* halfLife, const char* unit) {
  std::vector<std::string> fields(kNuclideFieldCount - 1, "*");
  fields[kFieldA - 2] = std::to_string(A);
  fields[kFieldSymbol - 2] = "C";
  fields[kFieldZ - 2] = "6";
  fields[kFieldMassExcess - 2] = A == 12 ? "0.0000" : "3.0199";
  fields[kFieldHalfLife - 2] = halfLife;
  fields[kFieldHalfLifeUnit - 2] = unit;
  return fields;
}

class NuclideDatabaseWindow : public ChooseNucleusTest {
 protected:
  // Makes only the folder of the user's mass file. The file itself must not exist yet, since a
  // test checks that answering No leaves it absent.
  void SetUp() override { std::filesystem::create_directories(std::filesystem::path(gMassModel->Path()).parent_path()); }

  // A choice in a combo box as the user makes it.
  static void Choose(Dialog& dialog, int id, int index) {
    dialog.SelectIndex(id, index);
    // Qt emits activated only for a choice made by the user, not for an index set by code, so the
    // signal is sent by hand.
    emit dialog.Control<QComboBox>(id)->activated(index);
  }
  // Reads the user table in memory, not the file, so a typed value shows here before anything is
  // saved.
  double UserExcess() { return gMassModel->LookupAZ(12, 6, nullptr, s_mass::kUserTable); }

  testing::FormulaMasses masses_;
  // The keys are 1000 * Z + N: 6 * 1000 + 6 = 6006 for 12C and 6008 for 14C. The free key 6007
  // between them is 13C.
  testing::OpenedTable table_{gNuclideDatabase, kNuclideFieldCount, 7,
                              testing::Records{{6006, CarbonRecord(12, "98.93", "stable")},
                                               {6008, CarbonRecord(14, "5.70", "ky")}}};
  Celement carbon12_{6, 6};
};

TEST_F(NuclideDatabaseWindow, DatabaseModeSavesChecksAndSteps) {
  TDBDlg dialog(nullptr, carbon12_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kStoreCombo), "0 - AME2020 (database)");
  // 12C is stable, so the half-life cell holds its abundance and the label changes with it.
  EXPECT_EQ(dialog.Text(kHalfLifeLabel), "Abundance,%");
  EXPECT_EQ(dialog.Text(kRecordNumberText), "1");
  for (const int cell : {kCellBetaMinus, kCellBetaPlus})
    EXPECT_TRUE(FindControl<QLineEdit>(dialog, cell)->isReadOnly());

  struct Case {
    const char* typed;
    const char* message;  // null: saved
  };
  // The refused texts come first because each must leave 98.93 in the record; "100", the highest
  // value allowed, replaces it and therefore stands last. "9a" is refused for its form and gets
  // another message than the numbers out of range.
  const Case cases[] = {
      {"0", "Abundance must be a number above 0 and at most 100 %; \"0\" was typed."},
      {"100.5", "Abundance must be a number above 0 and at most 100 %; \"100.5\" was typed."},
      {"9a", "Abundance must be a number at least 0 in digits and a decimal point, without an exponent (\"*\": no "
             "value); \"9a\" was typed."},
      {"100", nullptr},
  };
  for (const Case& c : cases) {
    user_.Channel().Clear();
    TypeInto(dialog, kHalfLifeCell, c.typed);
    ClickControl(dialog, kSaveButton);
    // Puts the table on the 12C record before the field is read, since d_getfld takes no record
    // number.
    ASSERT_TRUE(FindInNuclideDatabase(carbon12_));
    const std::string stored = d_getfld(*gNuclideDatabase, kFieldHalfLife);
    if (c.message == nullptr) {
      EXPECT_TRUE(Messages().empty());
      // Compares only the start of the field, so padding behind the number does not matter.
      EXPECT_EQ(stored.find("100"), 0u);
      continue;
    }
    ASSERT_EQ(Messages().size(), 1u) << c.typed;
    EXPECT_EQ(Messages()[0].text, c.message);
    EXPECT_EQ(Messages()[0].caption, "Check abundance cell!");
    EXPECT_EQ(stored.find("98.93"), 0u) << c.typed;
  }

  // Next goes from record to record, so it jumps from 12C to 14C. The N button further down goes
  // from nuclide to nuclide and reaches 13C although the table has no record of it.
  ClickControl(dialog, kNextRecordButton);
  EXPECT_EQ(dialog.Text(kHeaderA), "14");
  EXPECT_EQ(dialog.Text(kHalfLifeCell), "5.70");
  EXPECT_EQ(dialog.SelectedIndex(kUnitCombo), 13);
  ClickControl(dialog, kPreviousRecordButton);
  EXPECT_EQ(dialog.Text(kHeaderA), "12");

  // 13C has no record: nothing to save, a record to add.
  ClickControl(dialog, kNUpButton);
  EXPECT_EQ(dialog.Text(kCellMassExcess), kAbsentText);
  EXPECT_FALSE(FindControl<QWidget>(dialog, kSaveButton)->isEnabled());
  ASSERT_TRUE(FindControl<QWidget>(dialog, kAddRecordButton)->isEnabled());
  ClickControl(dialog, kAddRecordButton);
  EXPECT_EQ(gNuclideDatabase->recordCount, 3);
  // The new record goes between 12C and 14C, in the order of the keys, and not to the end of the
  // table, where it would be number 3.
  EXPECT_EQ(dialog.Text(kRecordNumberText), "2");
  EXPECT_EQ(dialog.Text(kHalfLifeCell), "0");
  EXPECT_EQ(dialog.SelectedIndex(kUnitCombo), 13);
  EXPECT_TRUE(FindControl<QWidget>(dialog, kSaveButton)->isEnabled());
}

// Another program changes the record the window shows (its mass excess) while the user edits
// the abundance: Save names the record and offers the file's record (Yes, Reload) or the
// cells edited here (No, Save), which then replace only what was edited.
TEST_F(NuclideDatabaseWindow, ASaveAfterAnotherProgramChangedTheRecordAsksAndWritesOnlyTheEditedCells) {
  const struct {
    int answer;
    const char* abundance;  // in the file afterwards
    const char* shown;      // the abundance cell afterwards
  } cases[] = {{kIdNo, "99.5", "99.5"}, {kIdYes, "98.93", "98.93"}, {kIdCancel, "98.93", "99.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    DBF& table = *gNuclideDatabase;
    // The case before changed the file through other handles, so the table is read again before
    // both fields are put back to their starting values.
    d_reread(table);
    ASSERT_EQ(d_getrec(table, 1), kDbfOk);  // 12C
    d_putfld(table, kFieldMassExcess, "0.0000");
    d_putfld(table, kFieldHalfLife, "98.93");
    ASSERT_EQ(d_putrec(table, table.currentRecord), kDbfOk);
    // Opened after the fields are restored and before the other handle writes, so the window holds
    // a mass excess of 0.0000 while the file gets -12.3456.
    TDBDlg dialog(nullptr, carbon12_);
    dialog.show();
    // A second handle on the same file plays the other program. It is closed before Save is
    // clicked, so its change is already in the file.
    DBF other;
    other.path = table.path;
    ASSERT_EQ(d_open(other), kDbfOk);
    ASSERT_EQ(d_getrec(other, 1), kDbfOk);
    d_putfld(other, kFieldMassExcess, "-12.3456");
    ASSERT_EQ(d_putrec(other, 1), kDbfOk);
    d_close(other);
    TypeInto(dialog, kHalfLifeCell, "99.5");
    user_.Channel().Clear();
    user_.Channel().QueueAnswer(c.answer);
    ClickControl(dialog, kSaveButton);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].caption, "Record changed on disk");
    EXPECT_EQ(Messages()[0].text.find("Another program changed record 1 of the nuclide database"), 0u);
    // A fresh handle reads what is in the file, not what the shared table holds in memory.
    DBF read;
    read.path = table.path;
    ASSERT_EQ(d_open(read), kDbfOk);
    ASSERT_EQ(d_getrec(read, 1), kDbfOk);
    // The other program's mass excess must survive all three answers, also No, which writes only
    // the edited abundance.
    EXPECT_EQ(d_getfld(read, kFieldMassExcess).find("-12.3456"), 0u);
    EXPECT_EQ(d_getfld(read, kFieldHalfLife).find(c.abundance), 0u);
    d_close(read);
    EXPECT_EQ(dialog.Text(kHalfLifeCell), c.shown);
    if (c.answer != kIdCancel) {
      EXPECT_EQ(dialog.Text(kCellMassExcess), "-12.3456");
    }
  }
}

TEST_F(NuclideDatabaseWindow, UserModeAsksBeforeLeavingAnEditedMassExcess) {
  const double before = UserExcess();
  TDBDlg dialog(nullptr, carbon12_);
  dialog.show();
  Choose(dialog, kStoreCombo, kUserStore);
  EXPECT_FALSE(FindControl<QWidget>(dialog, kUnitCombo)->isVisible());
  for (const int cell : {kCellBetaMinus, kCellBetaPlus, kCellBindingEnergy})
    EXPECT_TRUE(FindControl<QLineEdit>(dialog, cell)->isReadOnly());

  TypeInto(dialog, kCellMassExcess, "0.5");
  // The typed value is in the user table already, before any question about saving.
  EXPECT_DOUBLE_EQ(UserExcess(), 0.5);
  // kIdCancel serves twice: as the queued answer to the question, and in the next line as the
  // button that closes the window. This answer keeps both the window and the edit.
  user_.Channel().QueueAnswer(kIdCancel);
  ClickControl(dialog, kIdCancel);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Do you want to save the new value in User's ME file?");
  EXPECT_EQ(Messages()[0].caption, "ME value has been changed!");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Text(kCellMassExcess), "0.5");

  user_.Channel().QueueAnswer(kIdNo);
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(dialog.isVisible());
  // No closes the window, puts the earlier value back in the table and writes no file.
  EXPECT_DOUBLE_EQ(UserExcess(), before);
  EXPECT_FALSE(std::filesystem::exists(gMassModel->Path()));

  TDBDlg again(nullptr, carbon12_);
  again.show();
  Choose(again, kStoreCombo, kUserStore);
  TypeInto(again, kCellMassExcess, "0.25");
  user_.Channel().QueueAnswer(kIdYes);
  ClickControl(again, kIdCancel);
  EXPECT_FALSE(again.isVisible());
  EXPECT_TRUE(std::filesystem::exists(gMassModel->Path()));
  EXPECT_EQ(gMassModel->GetTag(carbon12_, s_mass::kUserTable), 1);
}

TEST_F(NuclideDatabaseWindow, AFailedWriteOfTheUserFileIsReportedAndTheEditKept) {
  // A file cannot be opened for writing where a folder has its name, so the save fails without any
  // change of permissions.
  std::filesystem::create_directories(gMassModel->Path());  // a folder where the file should be
  TDBDlg dialog(nullptr, carbon12_);
  dialog.show();
  Choose(dialog, kStoreCombo, kUserStore);
  TypeInto(dialog, kCellMassExcess, "0.5");
  user_.Channel().QueueAnswer(kIdYes);
  ClickControl(dialog, kIdCancel);
  // The first message is the question about saving, the second the failure. The value stays in the
  // table although it did not reach the file.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].text, "Writing to file..\nProbaly the file is protected");
  EXPECT_DOUBLE_EQ(UserExcess(), 0.5);
}

TEST_F(NuclideDatabaseWindow, TheMenuCommandRefusesAClosedTable) {
  RegisterDatabaseDialogs();
  // The command checks the table itself: it returns kIdCancel with one message and needs no answer
  // from the user.
  d_close(table_.Dbf());
  EXPECT_EQ(RunRegisteredDialog(kNuclideDatabaseDialog, nullptr, selected_), kIdCancel);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Database is not opened!");
}

TEST_F(NuclideDatabaseWindow, RendersTidily) {
  TDBDlg dialog(nullptr, carbon12_);
  dialog.show();
  testing_support::SaveRenderings(dialog, "nuclide_database");
  Choose(dialog, kStoreCombo, kUserStore);
  testing_support::SaveRenderings(dialog, "nuclide_database_user");
}

}  // namespace
}  // namespace zefa::ui
