/*
 * Shows and edits the records of the isomer table for a nucleus. The ways to the screen meet in
 * ShowRecords, which looks up a record, fills the cells from it or with absent values, and sets
 * count_ and current_; Delete and Save rely on count_. The table's own current record is shared
 * state: steps and deletions move it, and the window is then redrawn from it. Closing the dialog
 * collects the isomers again.
 */
#include "tools/dialogs/isomer_database_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "engine/result_registry.h"
#include "foundation/constants.h"
#include "foundation/nuclide_database.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "settings/databases.h"
#include "tools/nucleardata/isomer_record.h"
#include "tools/dialogs/database_window_steps.h"
#include "tools/dialogs/table_structure.h"
#include "tools/nucleardata/mass_formula_view.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kIsomerHelpTopic = 18909;
constexpr int kIsomerCellLimit = 30;
// Gamma energies from this on (keV) would reach into the key of the next element.
constexpr double kIsomerKeyEnergyLimit = 10000;

void ShowIsomerError(const std::string& text) { User().MessageBox(text, "Error!", mb::kIconError); }

}  // namespace

TDIDlg::TDIDlg(QWidget* parent, const Celement& nucleus) : Dialog(parent, kIsomerDatabaseDialog), nucleus_(nucleus) {
  OnCommand(kIsomerPreviousButton, [this] { StepRecord(-1); });
  OnCommand(kIsomerNextButton, [this] { StepRecord(1); });
  BindNucleusSteps(*this, nucleus_, [this](int dZ, int dN) { StepNucleus(dZ, dN); });
  OnCommand(kIsomerFindButton, [this] { Find(); });
  OnCommand(kIsomerAddButton, [this] { Add(); });
  OnCommand(kIsomerDeleteButton, [this] { Delete(); });
  OnCommand(kIsomerSaveButton, [this] { Save(); });
  OnCommand(kIsomerStructureButton, [this] { ShowStructure(); });
}

void TDIDlg::SetupWindow() {
  // Value and error cells are paired by row. A row without an error still has its error cell set
  // up, but the cell is hidden.
  for (int row = 0; row < kIsomerRowCount; ++row) {
    SetFilter(IsomerValueCell(row), kIsomerRows[row].filter);
    SetFilter(IsomerErrorCell(row), "(-} ");
    SetTextLimit(IsomerValueCell(row), kIsomerCellLimit);
    SetTextLimit(IsomerErrorCell(row), kIsomerCellLimit);
    ShowControl(IsomerErrorCell(row), kIsomerRows[row].hasError);
  }
  EnableControl(kIsomerAddButton, Writable());
  if (!Writable()) {
    SetText(kIsomerAddButton, "\"Read only\" mode");
    SetText(kIsomerDeleteButton, "\"Read only\" mode");
  }
  ShowNucleus();
  // A nucleus without records would open an empty form, so the window moves on by one table record
  // instead.
  if (count_ < 1) StepRecord(1);
}

// The collection runs for any result, since edits have already gone into the table and leaving
// with Cancel does not undo them.
void TDIDlg::done(int result) {
  Dialog::done(result);
  CollectIsomers();
}

void TDIDlg::CmHelp() { OpenHelpContext(kIsomerHelpTopic); }

bool TDIDlg::Writable() const {
  // The open test comes first because it guards the access through the pointer.
  return IsDatabaseOpen(gIsomerDatabase) && gIsomerDatabase->accessMode == kDbfWritable;
}

void TDIDlg::ShowNucleusStatics() {
  for (const auto& [id, text] : NucleusHeaderTexts(nucleus_)) SetText(id, text);
}

void TDIDlg::ShowNucleus() {
  ShowNucleusStatics();
  ShowRecords(1);
}

void TDIDlg::ShowRecords(int level) {
  // The search works on a copy of the level, and current_ is taken from that copy afterwards. This
  // is how a call with kAbsentValue still ends with a real gamma ray number.
  int wanted = level;
  count_ = FindIsomerRecords(nucleus_, wanted);
  const bool lines = count_ >= 1;
  const std::map<int, std::string> cells = lines ? ReadIsomerRecord(*gIsomerDatabase) : AbsentIsomerRecord();
  for (const auto& [id, text] : cells) {
    SetText(id, text);
    // Without a record the cells are locked, so nothing can be typed that has no record to go to.
    SetReadOnly(id, !lines);
  }
  if (lines) {
    current_ = wanted;
    std::string index = d_getfld(*gIsomerDatabase, kIsomerFieldKey);
    // Leading blanks of the key are cut: "  123" has its first other character at 2 and gives
    // "123". For a blank key the search returns npos; min turns that into the length, so substr
    // gives an empty text instead of throwing.
    SetText(kIsomerIndexText, index.substr(std::min(index.find_first_not_of(' '), index.size())));
    SetText(kIsomerRecordText, Format("%d", gIsomerDatabase->currentRecord));
  } else {
    current_ = count_ = 0;
    SetText(kIsomerIndexText, AbsentIsomerIndex(nucleus_));
    SetText(kIsomerRecordText, " ");
  }
  EnableControl(kIsomerDeleteButton, lines && Writable());
  EnableControl(kIsomerSaveButton, lines && Writable());
  SetText(kGammaRayText, Format("%d", current_));
  SetText(kGammaRayCountText, Format("%d", count_));
}

void TDIDlg::ShowCurrentRecord() { StepRecord(0); }

void TDIDlg::StepRecord(int step) {
  // A step that fails leaves the nucleus header and cells as they were. A step of 0 stays on the
  // current record and is used to redraw it after a change.
  if (!IsDatabaseOpen(gIsomerDatabase) ||
      !StepTableRecord(*gIsomerDatabase, step, kIsomerFieldA, kIsomerFieldZ, nucleus_))
    return;
  ShowNucleusStatics();
  // The absent level keeps the record just reached; a level of 1 would jump back to the first
  // gamma ray of the nucleus.
  ShowRecords(static_cast<int>(kAbsentValue));
}

void TDIDlg::StepNucleus(int dZ, int dN) {
  // The charge is kept while Z and N move: dZ = 1 and dN = -1 turn Z 20, N 20 into Z 21, N 19.
  nucleus_.Set(nucleus_.GetZ() + dZ, nucleus_.GetN() + dN, nucleus_.GetQ());
  ShowNucleus();
}

void TDIDlg::Find() {
  ChooseNucleusInMainWindow(nucleus_);
  ShowNucleus();
  activateWindow();
}

void TDIDlg::Add() {
  if (!Writable()) return;
  if (AddIsomerRecord(*gIsomerDatabase, nucleus_) != kDbfOk) {
    ShowIsomerError("Write a record to file!");
    return;
  }
  ShowCurrentRecord();
}

void TDIDlg::Delete() {
  if (count_ < 1 || !Writable()) return;
  const int answer = User().MessageBox("Do you want to delete this database record ???", "\"Delete a record\" command",
                                       mb::kYesNoCancel | mb::kIconQuestion);
  if (answer != kIdYes) return;
  DBF& table = *gIsomerDatabase;
  // The position is noted before the deletion, because the table may stand elsewhere afterwards.
  const int remembered = table.currentRecord;
  const int status = d_delrec(table);
  if (status < 0) {
    User().MessageBox(IsomerDeleteFailure(status), "\"Delete Record\" command ", mb::kIconError);
    if (status == kDbfNotOpen) CloseWindow(kIdCancel);
    return;
  }
  // An empty table has no record to go to, and clamp below needs an upper bound of at least 1.
  if (table.recordCount < 1) {
    ShowNucleus();
    return;
  }
  // Goes to the record before the deleted one, within the table. With 4 records left, deleting
  // number 5 leads to 4, and deleting number 1 gives 0, which is raised to 1.
  d_getrec(table, std::clamp(remembered - 1, 1, table.recordCount));
  ShowCurrentRecord();
}

void TDIDlg::Save() {
  if (count_ < 1 || !Writable()) return;
  const int userName = IsomerValueCell(kIsomerUserNameRow);
  if (Text(userName).find_first_not_of(' ') == std::string::npos)
    User().MessageBox("Enter your name\nin the \"User name\" field!", "Field is empty!", mb::kIconError);
  std::map<int, std::string> cells;
  for (int row = 0; row < kIsomerRowCount; ++row) {
    cells[IsomerValueCell(row)] = Text(IsomerValueCell(row));
    cells[IsomerErrorCell(row)] = Text(IsomerErrorCell(row));
  }
  const double energy = std::atof(cells[IsomerValueCell(kIsomerGammaEnergyRow)].c_str());
  // The check precedes the write, so a refused energy leaves the table untouched: 9999.9 passes,
  // 10000 does not.
  if (energy >= kIsomerKeyEnergyLimit) {
    ShowIsomerError("The gamma energy should be below 10000 keV!");
    return;
  }
  if (WriteIsomerRecord(*gIsomerDatabase, nucleus_, cells) != kDbfOk) {
    ShowIsomerError("Writing to file..");
    return;
  }
  // The cells are read back from the table, so they show what was stored and not what was typed.
  ShowCurrentRecord();
}

void TDIDlg::ShowStructure() {
  if (IsDatabaseOpen(gIsomerDatabase)) ShowTableStructure(*gIsomerDatabase, "zefa_isomer.lst");
}

}  // namespace zefa::ui
