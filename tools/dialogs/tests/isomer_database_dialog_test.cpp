/*
 * Exercises the window that browses and edits isomer gamma lines, and the command that opens it.
 * Small temporary tables of lead isotopes stand behind the global database pointer, and the tests
 * step between nuclei, then add, save and delete lines while checking both the record count and
 * the displayed texts. Questions and warnings go to a scripted user, whose answers must be queued
 * before the click that asks. Other cases cover a read-only table, a table with the wrong number
 * of fields and the unit shown for the half-life.
 */
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "engine/program_databases.h"
#include "foundation/nuclide_database.h"
#include "foundation/tests/database_fixture.h"
#include "settings/databases.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/database_dialogs.h"
#include "tools/dialogs/database_window_steps.h"
#include "tools/dialogs/isomer_database_dialog.h"
#include "tools/nucleardata/isomer_record.h"
#include "tools/nucleardata/mass_formula_view.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// Fields 2..21 of a line of lead A.
std::vector<std::string> LeadLine(int A, const char* energy) {
  std::vector<std::string> fields = testing::IsomerFields(energy, "1", "5", "100");
  // The vector starts at field 2, so field number f sits at index f - 2.
  fields[kIsomerFieldA - 2] = std::to_string(A);
  fields[kIsomerFieldZ - 2] = "82";
  return fields;
}

// The gap at 209Pb is deliberate: it is the nucleus without lines, between two that have one.
// Record keys read as A, Z and a four-digit energy, so 208820100 is A = 208, Z = 82 and 100 keV.
class IsomerDatabaseWindow : public ChooseNucleusTest {
 protected:
  // 208Pb with one line, 209Pb with none, 210Pb with one.
  testing::OpenedTable table_{gIsomerDatabase, kIsomerFieldCount, 10,
                              testing::Records{{208820100, LeadLine(208, "100.0")}, {210820200, LeadLine(210, "200.0")}}};
  Celement lead208_{82, 126};
  const int energyCell_ = IsomerValueCell(kIsomerGammaEnergyRow);
};

TEST_F(IsomerDatabaseWindow, ANucleusWithoutLinesCanHaveOneAddedSavedAndDeleted) {
  TDIDlg dialog(nullptr, lead208_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kIsomerIndexText), "208820100");
  EXPECT_EQ(dialog.Text(energyCell_), "100.0");
  EXPECT_EQ(dialog.Text(kGammaRayCountText), "1");

  // One more neutron leads from 208Pb to 209Pb. With no record to show, the energy part of the key
  // becomes asterisks and the cell cannot be edited.
  ClickControl(dialog, kNUpButton);
  EXPECT_EQ(dialog.Text(energyCell_), "Absent!");
  EXPECT_EQ(dialog.Text(kIsomerIndexText), "20982****");
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, energyCell_)->isReadOnly());
  EXPECT_FALSE(FindControl<QWidget>(dialog, kIsomerSaveButton)->isEnabled());

  ClickControl(dialog, kIsomerAddButton);
  EXPECT_EQ(gIsomerDatabase->recordCount, 3);
  // A new line starts with energy 50, hence the key ending in 0050.
  EXPECT_EQ(dialog.Text(kIsomerIndexText), "209820050");
  EXPECT_EQ(dialog.Text(IsomerErrorCell(kIsomerGammaEnergyRow)), "AP");
  EXPECT_EQ(dialog.Text(IsomerValueCell(kIsomerDataSourceRow)), "ZEFA");

  TypeInto(dialog, energyCell_, "1234.9");
  ClickControl(dialog, kIsomerSaveButton);
  ASSERT_EQ(Messages().size(), 1u);  // no user name: told, and saved
  EXPECT_EQ(Messages()[0].caption, "Field is empty!");
  // The key follows the saved energy with its fraction cut off, not rounded: 1234.9 gives 1234.
  EXPECT_EQ(dialog.Text(kIsomerIndexText), "209821234");
  EXPECT_EQ(dialog.Text(kHeaderA), "209");

  // Earlier messages are cleared so that the count below covers the delete question alone.
  user_.Channel().Clear();
  user_.Channel().QueueAnswer(kIdNo);
  ClickControl(dialog, kIsomerDeleteButton);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Do you want to delete this database record ???");
  // Answering No must leave the added record in place; the same click answered Yes then brings the
  // count back to 2.
  EXPECT_EQ(gIsomerDatabase->recordCount, 3);
  user_.Channel().QueueAnswer(kIdYes);
  ClickControl(dialog, kIsomerDeleteButton);
  EXPECT_EQ(gIsomerDatabase->recordCount, 2);
  EXPECT_EQ(dialog.Text(kIsomerIndexText), "208820100");  // the record before it
}

TEST_F(IsomerDatabaseWindow, AReadOnlyTableSaysSoOnItsRecordButtons) {
  // Set before the dialog is built, since its set-up decides the button texts and states.
  gIsomerDatabase->accessMode = kDbfReadOnly;
  TDIDlg dialog(nullptr, Celement(82, 127));  // no lines: set-up moves on to the next record
  dialog.show();
  // The window has moved on to 210Pb, which does have a line, so the disabled buttons below cannot
  // be put down to an absent record.
  EXPECT_EQ(dialog.Text(kHeaderA), "210");
  for (const int button : {kIsomerAddButton, kIsomerDeleteButton}) {
    EXPECT_EQ(dialog.Text(button), "\"Read only\" mode");
    EXPECT_FALSE(FindControl<QWidget>(dialog, button)->isEnabled());
  }
  EXPECT_FALSE(FindControl<QWidget>(dialog, kIsomerSaveButton)->isEnabled());
}

TEST(IsomerDatabaseCommand, ATableOfTheWrongStructureIsNotOpened) {
  testing_support::ScriptedUser user;
  Creglage nucleus(82, 126);
  // One field more than the expected structure, which is enough for the table to be refused.
  testing::OpenedTable wrong(gIsomerDatabase, kIsomerFieldCount + 1, 10, testing::Records{});
  const std::string previous = gIsomerDatabaseFile;
  // The path global points to the wrong table just for the open call and is put back at once.
  gIsomerDatabaseFile = wrong.Dbf().path;
  OpenIsomerDatabase();
  gIsomerDatabaseFile = previous;
  RegisterDatabaseDialogs();
  // With the database refused, the command returns as if cancelled. The two messages must come in
  // this order: first from the attempt to open, then from the command.
  EXPECT_EQ(RunRegisteredDialog(kIsomerDatabaseDialog, nullptr, nucleus), kIdCancel);
  const auto& messages = user.Channel().Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Wrong database structure!");
  EXPECT_EQ(messages[1].text, "Isomer Database is not opened!");
}

// The half-life field holds microseconds: a 200 ns isomer reads 0.2, and
// its row's label names the unit.
class IsomerHalfLifeWindow : public ChooseNucleusTest {
 protected:
  static std::vector<std::string> Line() {
    std::vector<std::string> fields = testing::IsomerFields("100.0", "1", "0.2", "100");
    fields[kIsomerFieldA - 2] = "208";
    fields[kIsomerFieldZ - 2] = "82";
    return fields;
  }
  testing::OpenedTable table_{gIsomerDatabase, kIsomerFieldCount, 10, testing::Records{{208820100, Line()}}};
};

TEST_F(IsomerHalfLifeWindow, TheRowLabelNamesMicroseconds) {
  Celement lead208{82, 126};
  TDIDlg dialog(nullptr, lead208);
  dialog.show();
  constexpr int kHalfLifeRow = 2;
  auto* value = FindControl<QLineEdit>(dialog, IsomerValueCell(kHalfLifeRow));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->text(), "0.2");
  QGridLayout* grid = nullptr;
  // The label has no id to look it up by, so it is found by position: the grid that contains the
  // value cell, then column 0 of the same row. indexOf gives -1 for a grid that does not hold the
  // widget.
  for (QGridLayout* g : dialog.findChildren<QGridLayout*>())
    if (g->indexOf(value) >= 0) grid = g;
  ASSERT_NE(grid, nullptr);
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(grid->indexOf(value), &row, &column, &rows, &columns);
  auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
  ASSERT_NE(label, nullptr);
  // The bytes C2 B5 are the UTF-8 form of the micro sign; fromUtf8 turns them into one character
  // for the comparison with the label.
  EXPECT_EQ(label->text(), QString::fromUtf8("T 1/2 (\xC2\xB5s)"));
  // Ties the row number used in this test to the row table, so a reordering of the rows shows up
  // here.
  EXPECT_STREQ(kIsomerRows[kHalfLifeRow].label, "T 1/2 (\xC2\xB5s)");
  testing_support::SaveRenderings(dialog, "isomer_database_half_life");
}

TEST_F(IsomerDatabaseWindow, RendersTidily) {
  TDIDlg dialog(nullptr, lead208_);
  dialog.show();
  testing_support::SaveRenderings(dialog, "isomer_database");
}

}  // namespace
}  // namespace zefa::ui
