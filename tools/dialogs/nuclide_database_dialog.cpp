/*
 * Shows one nucleus from either the nuclide table or the user's mass-excess file and writes edits
 * back to the chosen store. SetupWindow picks the store the mass model uses, and StoreSwitch then
 * lays out the cells and draws them through Refresh. In the user store an edit reaches the mass
 * model at once, so steps to another nucleus or store, and closing, first pass SaveQuestion, which
 * saves it or takes it back. In the table store edits stay in the cells until Save, which compares
 * the record with the one last shown. The flags found_, fromUserFile_ and modified_ steer the
 * buttons and hints.
 */
#include "tools/dialogs/nuclide_database_dialog.h"

#include <QComboBox>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/charge_state_setting.h"
#include "foundation/chart_tables.h"
#include "foundation/element_names.h"
#include "foundation/half_lives.h"
#include "foundation/mass_model.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nuclide_database.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_ids.h"
#include "settings/databases.h"
#include "settings/global_objects.h"
#include "tools/dialogs/database_window_steps.h"
#include "tools/dialogs/mass_formula_dialog.h"
#include "tools/nucleardata/half_life_statics.h"
#include "tools/dialogs/table_structure.h"
#include "tools/nucleardata/mass_formula_view.h"
#include "tools/nucleardata/nuclide_record.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kCmIsotopeDiscovery = 19061;
// An error cell lies at a fixed offset from its value cell, so the loops here reach both from one
// index.
constexpr int kFirstErrorCell = kCellMassExcess + kErrorCellOffset;
constexpr int kCellTextLimit = 13;

// The cells computed from masses (not stored in the table) in both stores:
// the Beta- and Beta+ decay energies with their errors.
struct ComputedCell {
  int cell;
  int property;
};
constexpr ComputedCell kDecayEnergyCells[] = {{kCellBetaMinus, kQBetaMinus}, {kCellBetaPlus, kQBetaPlus}};
// The cells the user store computes from the user's mass excess.
constexpr ComputedCell kUserStoreCells[] = {
    {kCellBindingEnergy, kBindingEnergyProperty}, {kCellBetaMinus, kQBetaMinus}, {kCellBetaPlus, kQBetaPlus},
    {kCellS2n, kS2n}, {kCellS2p, kS2p}, {kCellQAlpha, kQAlpha}, {kCellSn, kSn}, {kCellSp, kSp},
};

// An absent value becomes a blank, which CellNumber reads back as absent. Other values are rounded
// to four decimals: 1.23456 shows as 1.2346.
std::string ValueText(double value) { return value == kAbsentValue ? " " : Format("%.4f", value); }

// A number typed into a cell; a blank cell is no value.
double CellNumber(const std::string& text) {
  // An empty text counts as blank too. Otherwise atof takes the leading number, so "12.5 x" gives
  // 12.5.
  return text.find_first_not_of(' ') == std::string::npos ? kAbsentValue : std::atof(text.c_str());
}

// Without a mass model, formula 2 goes into the codes.
int FormulaInUse() { return gMassModel != nullptr ? gMassModel->GetMassFormula() : 2; }

void ShowError(const std::string& text) { User().MessageBox(text, "Error!", mb::kIconError); }

}  // namespace

TDBDlg::TDBDlg(QWidget* parent, const Celement& nucleus)
    : Dialog(parent, kNuclideDatabaseDialog), nucleus_(nucleus) {
  OnChange(kStoreCombo, [this] { StoreSwitch(); });
  OnChange(kUnitCombo, [this] { UnitLabels(); });
  // The mass excess and its error share one handler because the model stores them as a pair.
  OnChange(kCellMassExcess, [this] { MassExcessEdited(); });
  OnChange(kFirstErrorCell, [this] { MassExcessEdited(); });
  OnCommand(kPreviousRecordButton, [this] { StepRecord(-1); });
  OnCommand(kNextRecordButton, [this] { StepRecord(1); });
  BindNucleusSteps(*this, nucleus_, [this](int dZ, int dN) { StepNucleus(dZ, dN); });
  OnCommand(kFindButton, [this] { Find(); });
  OnCommand(kSaveButton, [this] { Save(); });
  OnCommand(kAddRecordButton, [this] { Add(); });
  OnCommand(kDeleteRecordButton, [this] { DeleteUserValue(); });
  OnCommand(kShowStructureButton, [this] { ShowStructure(); });
  OnCommand(kCalculationsButton, [this] { OpenCalculations(); });
  OnCommand(kDiscoveryButton, [this] { OpenDiscovery(); });
}

// Fills the lists and cell limits first and calls StoreSwitch last, which reads the chosen store
// back from the combo and draws the window. Nothing is modified yet, so that call asks no
// question.
void TDBDlg::SetupWindow() {
  std::vector<std::string> units;
  for (const HalfLifeUnit& unit : kHalfLifeUnits) units.push_back(unit.name);
  FillList(kUnitCombo, units);
  const std::string userFile =
      gMassModel != nullptr ? std::filesystem::path(gMassModel->Path()).stem().string() : std::string();
  FillList(kStoreCombo, {"0 - " + std::string(kMassEvaluationName) + " (database)",
                         Format("%s (%s)", "1 - User's ME file", userFile.c_str())});
  mode_ = gMassModel != nullptr && gMassModel->GetMassDatabase() == s_mass::kUserTable ? kUserStore : kDatabaseStore;
  SelectIndex(kStoreCombo, mode_);
  SetFilter(kHalfLifeCell, "0-9> <=.@#$%^&*[]A-Za-z+-");
  SetFilter(kHalfLifeErrorCell, "0-9> <=.@#$%^&*[]A-Za-z+-");
  for (int i = 0; i < kMassPropertyCellCount; ++i) {
    // The second property cell and the error cells refuse a minus sign; the star is let through as
    // the mark for an unknown value.
    SetFilter(kCellMassExcess + i, i == 1 ? "0-9*." : "0-9*.-");
    SetFilter(kFirstErrorCell + i, "0-9*.");
    SetTextLimit(kCellMassExcess + i, kCellTextLimit);
    SetTextLimit(kFirstErrorCell + i, kCellTextLimit);
  }
  SetTextLimit(kHalfLifeCell, kCellTextLimit);
  SetTextLimit(kHalfLifeErrorCell, kCellTextLimit);
  StoreSwitch();
}

void TDBDlg::CmCancel() {
  // The window stays open when the user cancels the save question.
  if (SaveQuestion()) Dialog::CmCancel();
}

void TDBDlg::CmHelp() { RunHalfLifeAbout(this); }

bool TDBDlg::Writable() const {
  // The open test comes first because the access mode is read through the table pointer.
  return IsDatabaseOpen(gNuclideDatabase) && gNuclideDatabase->accessMode == kDbfWritable;
}

void TDBDlg::StoreSwitch() {
  if (!SaveQuestion()) {
    // The combo already shows the refused choice, so it is set back to the store in use.
    // Notifications are off so that this does not run StoreSwitch again.
    auto quiet = SuspendNotifications();
    SelectIndex(kStoreCombo, mode_);
    return;
  }
  // The mode changes only after SaveQuestion, which must still see the store in which the edit was
  // made. Any selection other than the user store counts as the database.
  mode_ = SelectedIndex(kStoreCombo) == kUserStore ? kUserStore : kDatabaseStore;
  const bool database = !UserMode();
  EnableControl(kShowStructureButton, database);
  for (const int id : {int(kPreviousRecordButton), int(kNextRecordButton), int(kRecordNumberText), int(kUnitCombo),
                       int(kHalfLifeLabel), int(kHalfLifeCell)})
    ShowControl(id, database);
  // The half-life row's frame goes with its cells.
  if (QWidget* halfLife = Control<QWidget>(kHalfLifeCell)) halfLife->parentWidget()->setVisible(database);
  ShowControl(kFirstErrorCell, !database);
  // The user store takes only a mass excess and computes these cells from it, so they are locked
  // there. The loop relies on their ids being consecutive.
  for (int cell = kCellBindingEnergy; cell <= kCellSp; ++cell) SetReadOnly(cell, !database);
  // The decay energies are computed in both stores, so they are locked after the loop above,
  // whatever it set.
  for (const ComputedCell& computed : kDecayEnergyCells) {
    SetReadOnly(computed.cell);
    SetReadOnly(computed.cell + kErrorCellOffset);
  }
  // Must come before Refresh, whose hint and buttons depend on the fromUserFile_ and modified_
  // flags set here.
  if (UserMode()) RefreshMassExcess();
  Refresh();
}

void TDBDlg::UnitLabels() {
  const int unit = SelectedIndex(kUnitCombo);
  // Units up to the stable one, and the private string, have something to write in the half-life
  // cells. For the units in between the cells are blanked and disabled.
  const bool time = unit <= kUnitStable || unit == kUnitPrivate;
  EnableControl(kHalfLifeCell, time);
  EnableControl(kHalfLifeErrorCell, time);
  if (!time) {
    auto quiet = SuspendNotifications();
    SetText(kHalfLifeCell, " ");
    SetText(kHalfLifeErrorCell, " ");
  }
  SetText(kHalfLifeLabel, unit == kUnitStable ? "Abundance,%" : unit == kUnitPrivate ? "Private string" : "T_{1/2}");
  SetText(kHalfLifeErrorLabel, unit == kUnitPrivate ? "comment" : "dT_{1/2}");
  // The stable unit turns the first cell into an abundance, which has no error cell. For the
  // private unit the error cell holds a comment instead.
  const bool error = !UserMode() && (unit < kUnitStable || unit > kUnitUnknown);
  ShowControl(kHalfLifeErrorLabel, error);
  ShowControl(kHalfLifeErrorCell, error);
}

// Redraws the whole window for nucleus_. Notifications stay off meanwhile, so texts and selections
// set by the program do not run the handlers meant for the user's edits. Pass true only when the
// table already stands on the nucleus's record, because the lookup is then skipped.
void TDBDlg::Refresh(bool positioned) {
  auto quiet = SuspendNotifications();
  for (const auto& [id, text] : NucleusHeaderTexts(nucleus_)) SetText(id, text);
  SetText(kElementNameText, std::string(ElementName(nucleus_.GetZ())));
  SetText(kDatabaseIndexText, Format("%i", nucleus_.GetZNCode()));
  ShowControl(kDiscoveryButton, GetDiscoveryState(nucleus_) != 0);
  if (UserMode())
    ShowUserValues();
  else
    ShowDatabaseValues(positioned);
  // Runs after the values are shown, since showing them sets found_, which the cell states and the
  // Save button read.
  ShowCellStates();
  for (const auto& [id, text] : HalfLifeStaticTexts(nucleus_)) SetText(id, text);
  // A nucleus without record has nothing that Save could write to.
  EnableControl(kSaveButton, (modified_ && fromUserFile_) || (!UserMode() && Writable() && found_));
}

void TDBDlg::ShowDatabaseValues(bool positioned) {
  SetText(kHintText, "Put  \" * \"  into a cell  If  value is unknown ");
  found_ = positioned || FindInNuclideDatabase(nucleus_);
  const NuclideRecordCells cells = found_ ? ReadNuclideRecord(*gNuclideDatabase) : AbsentNuclideRecord();
  for (const auto& [id, text] : cells.texts) SetText(id, text);
  // The cells and the raw record text are kept together as the baseline for SaveDatabase: the
  // cells go to the writer and the text reveals a change on disk.
  shownCells_ = cells;
  shownRecord_ = found_ ? gNuclideDatabase->record : std::string();
  if (found_) {
    // This code differs from the one in ShowUserValues only in its second argument, 0 for the
    // table and 1 for the user store.
    const int code = s_mass::MakeCode(0, 0, FormulaInUse());
    for (const ComputedCell& computed : kDecayEnergyCells) {
      // Reset for each cell, so an error the call leaves unset shows as a blank and not as the
      // previous cell's error.
      double error = kAbsentValue;
      SetText(computed.cell, ValueText(NuclearProperty(nucleus_, computed.property, &error, code)));
      SetText(computed.cell + kErrorCellOffset, ValueText(error));
    }
  }
  SelectIndex(kUnitCombo, cells.unit);
  SetText(kRecordNumberText, found_ ? Format("%d", gNuclideDatabase->currentRecord) : " ");
  // Called directly because the combo's own notification is suspended; it reads the unit selected
  // just above.
  UnitLabels();
  // Comes after UnitLabels, which enables the half-life cells by unit alone and knows nothing of a
  // lacking record.
  if (!found_) {
    SetText(kHalfLifeCell, kAbsentText);
    SetText(kHalfLifeErrorCell, kAbsentText);
    EnableControl(kHalfLifeCell, false);
    EnableControl(kHalfLifeErrorCell, false);
  }
  EnableControl(kUnitCombo, found_);
  EnableControl(kAddRecordButton, !found_ && Writable());
}

void TDBDlg::ShowUserValues() {
  // found_ speaks for the table only; clearing it here keeps a result of the other store from
  // counting.
  found_ = false;
  if (!fromUserFile_)
    SetText(kHintText, "LDM calculation.\nClick \"add record\" to put it in ME file");
  else
    SetText(kHintText, modified_ ? "ME value has been modified!" : "Data from User's ME file");
  const int code = s_mass::MakeCode(0, 1, FormulaInUse());
  // These values follow from the mass excess held by the model, so an edit must be stored before
  // this runs. The mass-excess cell is not among them, which leaves the text being typed
  // untouched.
  for (const ComputedCell& computed : kUserStoreCells) {
    double error = kAbsentValue;
    SetText(computed.cell, ValueText(NuclearProperty(nucleus_, computed.property, &error, code)));
    SetText(computed.cell + kErrorCellOffset, ValueText(error));
  }
  UnitLabels();
  EnableControl(kAddRecordButton, !fromUserFile_);
}

void TDBDlg::ShowCellStates() {
  for (int i = 0; i < kMassPropertyCellCount; ++i) {
    EnableControl(kCellMassExcess + i, UserMode() || found_);
    EnableControl(kFirstErrorCell + i, !UserMode() && found_);
  }
  // Delete works on entries of the user's file only; table records cannot be removed from this
  // window.
  EnableControl(kDeleteRecordButton, UserMode() && fromUserFile_);
}

// Reads the nucleus's state from the model as the starting point for edits: whether the user's
// file has it (tag 1), and the value and error SaveQuestion puts back when the user declines to
// save. It is called when the nucleus or store changes, not while typing, since that would replace
// the starting value with the edited one.
void TDBDlg::RefreshMassExcess() {
  if (!UserMode() || gMassModel == nullptr) return;
  fromUserFile_ = gMassModel->GetTag(nucleus_, s_mass::kUserTable) == 1;
  modified_ = false;
  double error = kAbsentValue;
  previousExcess_ = NuclearProperty(nucleus_, kMassExcessProperty, &error, s_mass::MakeCode(0, 1, FormulaInUse()));
  previousError_ = error;
  // Without this, filling the cells would count as an edit by the user and set modified_.
  auto quiet = SuspendNotifications();
  SetText(kCellMassExcess, Format("%.4f", previousExcess_));
  SetText(kFirstErrorCell, ValueText(error));
  SetReadOnly(kFirstErrorCell, error == kAbsentValue);
}

// Runs at each change of the text and stores the value in the model with tag 1, so the computed
// cells follow the typing. The file itself stays unchanged until SaveUser.
void TDBDlg::MassExcessEdited() {
  if (!UserMode()) return;
  StoreUserMassExcess(CellNumber(Text(kCellMassExcess)), CellNumber(Text(kFirstErrorCell)), 1);
  modified_ = true;
  Refresh();
}

// The one way into the model's user table from this window. Tag 1 marks a value as the user's and
// tag 0 as no entry; the last argument tells the model whether the user's table is the mass source
// in use. The entry is keyed by A and Z, in that order.
void TDBDlg::StoreUserMassExcess(double value, double error, int tag) {
  if (gMassModel == nullptr) return;
  gMassModel->SetUserEntry(nucleus_.GetA(), nucleus_.GetZ(), value, error, tag,
                           gMassModel->GetMassDatabase() == s_mass::kUserTable);
  JudgeResults();
}

// Masses and half-lives enter the rates: after a change of either the main
// window judges the calculated results.
void TDBDlg::JudgeResults() { Send(gMainWindowTarget, kCmClearCalculations); }

// Returns true at once in the table store or when nothing was modified. After Yes or No the caller
// goes on; only Cancel stops it.
bool TDBDlg::SaveQuestion() {
  if (!UserMode() || !modified_) return true;
  const int answer = User().MessageBox("Do you want to save the new value in User's ME file?",
                                       "ME value has been changed!", mb::kYesNoCancel | mb::kIconQuestion);
  if (answer == kIdCancel) return false;
  if (answer == kIdYes) {
    SaveUser();
  } else {
    // The value and tag the nucleus had before the edit.
    modified_ = false;
    // A nucleus that was not in the file goes back with tag 0, so the trial value does not remain
    // as an entry.
    StoreUserMassExcess(previousExcess_, previousError_, fromUserFile_ ? 1 : 0);
  }
  return true;
}

void TDBDlg::Save() {
  if (UserMode())
    SaveUser();
  else
    SaveDatabase();
}

void TDBDlg::SaveUser() {
  if (gMassModel == nullptr) return;
  // The cells are read again, cut to 13 characters, and stored before the whole user table is
  // written.
  StoreUserMassExcess(CellNumber(Text(kCellMassExcess).substr(0, kCellTextLimit)),
                      CellNumber(Text(kFirstErrorCell).substr(0, kCellTextLimit)), 1);
  // The flags change only when the write succeeds; after a failure the value still counts as
  // unsaved and SaveQuestion will ask about it.
  if (gMassModel->SaveUserTable() == 1) {
    modified_ = false;
    fromUserFile_ = true;
    JudgeResults();
  } else {
    ShowError("Writing to file..\nProbaly the file is protected");
  }
  Refresh();
}

void TDBDlg::SaveDatabase() {
  if (!found_) return;
  NuclideRecordCells cells;
  cells.unit = SelectedIndex(kUnitCombo);
  for (const int id : {int(kHalfLifeCell), int(kHalfLifeErrorCell)}) cells.texts[id] = Text(id);
  for (int i = 0; i < kMassPropertyCellCount; ++i) {
    cells.texts[kCellMassExcess + i] = Text(kCellMassExcess + i);
    cells.texts[kFirstErrorCell + i] = Text(kFirstErrorCell + i);
  }
  // The half-life cells are checked before the table is touched, so a refused text leaves the
  // record and the edits as they are.
  if (const std::optional<CellComplaint> complaint =
          CheckHalfLifeCells(cells.unit, cells.texts[kHalfLifeCell], cells.texts[kHalfLifeErrorCell])) {
    User().MessageBox(complaint->message, complaint->caption, mb::kIconError);
    return;
  }
  // Another program may have changed the record since it was shown: the user
  // chooses between the file's record and the cells edited here.
  DBF& table = *gNuclideDatabase;
  d_reread(table);
  // The record is compared as raw text, so a change in a field this window does not show also
  // brings the question.
  if (FindInNuclideDatabase(nucleus_) && table.record != shownRecord_) {
    const int answer = User().MessageBox(
        Format("Another program changed record %d of the nuclide database since it was shown:\n%s\n\n"
               "Yes: Reload the record as the file holds it (the edits here are dropped).\n"
               "No: Save the cells edited here over it (the other cells keep the file's values).",
               table.currentRecord, table.path.c_str()),
        "Record changed on disk", mb::kYesNoCancel | mb::kIconQuestion);
    if (answer == kIdCancel) return;
    if (answer == kIdYes) {
      // The lookup in the condition above has just placed the table on this record, so no second
      // search is needed.
      Refresh(true);
      return;
    }
  }
  // The edited cells go onto the record as the file holds it.
  if (table.currentRecord >= 1) d_getrec(table, table.currentRecord);
  // The cells shown last go along with the edited ones, so that untouched cells can keep the
  // file's values.
  if (WriteNuclideRecord(nucleus_, cells, &shownCells_) != kDbfOk) {
    ShowError("Writing to file..");
    return;
  }
  JudgeResults();
  // Also renews shownCells_ and shownRecord_. Otherwise the next Save would take this write for a
  // change by another program.
  Refresh(true);
}

void TDBDlg::Add() {
  // In the user store adding and saving are the same step, because SaveUser stores the value with
  // tag 1.
  if (UserMode()) {
    SaveUser();
    return;
  }
  if (AddNuclideRecord(nucleus_) != kDbfOk)
    ShowError("Write a record to file!");
  else
    JudgeResults();
  // Refresh searches for the nucleus here, which finds a record just added and enables its cells.
  Refresh();
}

void TDBDlg::DeleteUserValue() {
  if (!UserMode() || gMassModel == nullptr) return;
  // Absent values with tag 0 take the entry out of the model's table, which is then written to the
  // file.
  StoreUserMassExcess(kAbsentValue, kAbsentValue, 0);
  if (gMassModel->SaveUserTable() != 1) {
    ShowError("Writing to file..\nProbaly the file is protected");
  } else {
    JudgeResults();
    // Reads what the model gives for the nucleus without the user's entry and makes it the new
    // starting point.
    RefreshMassExcess();
  }
  Refresh();
}

void TDBDlg::StepRecord(int step) {
  if (!SaveQuestion() || !IsDatabaseOpen(gNuclideDatabase)) return;
  // StepTableRecord puts the nucleus of the new record into nucleus_ and leaves the table on it,
  // hence the positioned refresh. The mass excess is not reread because the record buttons show
  // only in the table store.
  if (StepTableRecord(*gNuclideDatabase, step, kFieldA, kFieldZ, nucleus_)) Refresh(true);
}

void TDBDlg::StepNucleus(int dZ, int dN) {
  if (!SaveQuestion()) return;
  // Z and N move by the given steps while the charge state stays. The RefreshMassExcess that
  // follows does nothing in the table store.
  nucleus_.Set(nucleus_.GetZ() + dZ, nucleus_.GetN() + dN, nucleus_.GetQ());
  RefreshMassExcess();
  Refresh();
}

void TDBDlg::Find() {
  if (!SaveQuestion()) return;
  ChooseNucleusInMainWindow(nucleus_);
  RefreshMassExcess();
  Refresh();
  // The nucleus was chosen in the main window, so this window is brought back to the front.
  activateWindow();
}

void TDBDlg::ShowStructure() {
  if (IsDatabaseOpen(gNuclideDatabase)) ShowTableStructure(*gNuclideDatabase, "zefadbf.lst");
}

void TDBDlg::OpenCalculations() {
  auto* calculations = new TDBcalculDlg(this, nucleus_);
  // The window deletes itself on closing, so no pointer to it is kept here.
  calculations->SetDeleteOnClose();
  calculations->Create();
}

void TDBDlg::OpenDiscovery() {
  // The command carries no nucleus, so the program's selected nucleus is set before it is sent.
  if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(nucleus_);
  Send(gMainWindowTarget, kCmIsotopeDiscovery);
}

}  // namespace zefa::ui
