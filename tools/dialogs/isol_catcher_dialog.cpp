/*
 * Edits one catcher set-up, held in record_, which the controls show and their handlers change.
 * SetupWindow reads it from gCatcherFile and ShowWholeRecord puts it on the screen; after that a
 * handler updates its own part and redraws the texts that depend on it. Load and Save as exchange
 * the whole record with a chosen file, which then becomes the current one. Calculate hands the
 * record to a run window. Both saving paths and Calculate ask NumbersValid first, because a
 * refused text stays in its edit while the record keeps the earlier number.
 */
#include "tools/dialogs/isol_catcher_dialog.h"

#include <filesystem>
#include <optional>

#include "editors/nucleus_target/material_dialog.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/shell_open.h"
#include "settings/program_ini.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"
#include "tools/dialogs/beam_chart_pick.h"
#include "tools/dialogs/database_window_steps.h"
#include "tools/dialogs/excitation_file_dialog.h"
#include "tools/dialogs/isol_catcher_run_window.h"
#include "tools/setup/isol_catcher_file.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kIsolUtilityNucleusMode = 2;
// The order must match the values array in ShowGeometry, which pairs the two by index.
constexpr int kIsolGeometryEdits[] = {kIcSourceToTargetEdit, kIcTargetToCatcherEdit, kIcTargetRadiusEdit,
                                      kIcCatcherRadius1Edit, kIcCatcherRadius2Edit};
constexpr const char* kIsolUnusedLayerTail = "                                 .";  // 33 blanks
constexpr const char* kIsolNoExcitationFile = "--- absent ---";

// The index of the first radio button of the group that is on; -1 when none is.
int FirstCheckedRadio(const Dialog& dialog, int first, int count) {
  for (int i = 0; i < count; ++i)
    if (dialog.IsChecked(first + i)) return i;
  return -1;
}

// The number of a checked edit; a refused text leaves value as it was.
void ReadIsolEdit(const Dialog& dialog, int id, double& value) {
  if (const std::optional<double> typed = dialog.FieldNumber(id)) value = *typed;
}

// The reader's or writer's fault when it named one.
void ShowIsolFileError(const std::string& caption, const std::string& fault = {}) {
  User().MessageBox(fault.empty() ? "error: open file" : fault, caption, mb::kOk | mb::kIconError);
}

}  // namespace

TIsolCatcherDlg::TIsolCatcherDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  SetBackgroundColour(Rgb(193, 193, 199));
  SetStaticTextColour(Rgb(40, 0, 0));
  SetText(kIcBuiltInSourceRadio, std::string(kProductName) + " built-in for selected reaction");
  const QuantityRange& millimetres = kCatcherLengthRange;
  SetNumberField(kIcSourceToTargetEdit, "Source - target distance", millimetres);
  SetNumberField(kIcTargetToCatcherEdit, "Target - catcher distance", millimetres);
  SetNumberField(kIcTargetRadiusEdit, "Target radius", millimetres);
  SetNumberField(kIcCatcherRadius1Edit, "Catcher radius at its entrance", millimetres);
  SetNumberField(kIcCatcherRadius2Edit, "Catcher radius at its exit", millimetres);
  SetNumberField(kIcMinimumSizeEdit, "Minimum detector size to plot", millimetres);
  // The five geometry edits share one handler, which reads them all again whichever one changed.
  for (const int id : kIsolGeometryEdits) OnChange(id, [this] { EvGeometryChange(); });
  OnChange(kIcMinimumSizeEdit, [this] { ReadIsolEdit(*this, kIcMinimumSizeEdit, record_.minimumSize); });
  OnCommand(kIcProjectileButton, [this] { CmProjectile(); });
  OnCommand(kIcFragmentButton, [this] { CmFragment(); });
  OnCommand(kIcTargetButton, [this] { CmTargetMaterial(); });
  OnCommand(kIcCatcherButton, [this] { CmCatcherMaterial(); });
  for (int i = 0; i < kIsolLayerCount; ++i) {
    // The index is captured by value, so each layer's handler keeps its own number after the loop
    // has ended.
    OnCommand(kIcFirstUseCheck + i, [this, i] { CmUseMaterial(i); });
    OnCommand(kIcFirstLayerButton + i, [this, i] { CmEditMaterial(i); });
  }
  // The radios of a group share a handler that looks up which one is on, so it needs no index.
  for (int i = 0; i < kIsolPlaceCount; ++i) OnCommand(kIcFirstPlaceRadio + i, [this] { CmPlaceMode(); });
  for (int i = 0; i < kIsolPlotCount; ++i) OnCommand(kIcFirstPlotRadio + i, [this] { CmPlotMode(); });
  OnCommand(kIcFragmentationRadio, [this] { CmReaction(); });
  OnCommand(kIcFusionResidueRadio, [this] { CmReaction(); });
  OnCommand(kIcBuiltInSourceRadio, [this] { CmCrossSectionSource(); });
  OnCommand(kIcFileSourceRadio, [this] { CmCrossSectionSource(); });
  OnCommand(kIcExcitationFileButton, [this] { CmExcitationFile(); });
  OnCommand(kIcSaveAsButton, [this] { CmSaveFileAs(); });
  OnCommand(kIcLoadButton, [this] { CmLoadFile(); });
  OnCommand(kIcCalculateButton, [this] { CmCalculate(); });
  OnCommand(kIcSaveAndExitButton, [this] { CmSaveAndExit(); });
  OnCommand(kIcHelpButton, [] { OpenHelpContext(kIsolCatcherDialog); });

  // One record serves both file dialogs, so the flags join the overwrite question for saving with
  // the existing-file condition for opening.
  fileRecord_.flags = ofn::kOverwritePrompt | ofn::kPathMustExist | ofn::kFileMustExist;
  fileRecord_.filter = "IsolCatcher files (*.isol)|*.isol|";
  fileRecord_.defaultExtension = "isol";
}

void TIsolCatcherDlg::SetupWindow() {
  ReadIsolCatcherFile(record_, gCatcherFile);
  ShowWholeRecord();
}

// Every control from the record, as set-up and Load leave them.
void TIsolCatcherDlg::ShowWholeRecord() {
  {
    // Setting a control can raise its handler, which would read controls back into the record
    // while some still show old values. The block ends the suspension before the helpers below
    // run.
    auto quiet = SuspendNotifications();
    ShowFileName();
    SetText(kIcMinimumSizeEdit, TidyNumber("%.4f", record_.minimumSize));
    SetChecked(kIcFragmentationRadio, record_.reaction == 0);
    SetChecked(kIcFusionResidueRadio, record_.reaction != 0);
    SetChecked(kIcBuiltInSourceRadio, record_.crossSectionSource == 0);
    SetChecked(kIcFileSourceRadio, record_.crossSectionSource != 0);
    for (int i = 0; i < kIsolPlaceCount; ++i) SetChecked(kIcFirstPlaceRadio + i, record_.place == i);
    for (int i = 0; i < kIsolPlotCount; ++i) SetChecked(kIcFirstPlotRadio + i, record_.plot == i);
  }
  for (int i = 0; i < kIsolLayerCount; ++i) ShowLayer(i);
  ShowCrossSectionSource();
  ShowGeometry();
  ShowMaterialCaptions();
  ShowTexts();
}

void TIsolCatcherDlg::ShowGeometry() {
  // Without the suspension the first SetText could run EvGeometryChange, which would read the four
  // edits not yet filled into the record. It also keeps the rounding out of the record: 12.346 is
  // shown as 12.35 but stays 12.346.
  auto quiet = SuspendNotifications();
  const double values[] = {record_.sourceToTarget, record_.targetToCatcher, record_.targetRadius,
                           record_.catcherRadius1, record_.catcherRadius2};
  for (int i = 0; i < 5; ++i) SetText(kIsolGeometryEdits[i], TidyNumber("%.2f", values[i]));
}

void TIsolCatcherDlg::ShowMaterialCaptions() {
  SetText(kIcTargetButton, record_.target.GetText(2));
  SetText(kIcCatcherButton, record_.catcher.GetText(2));
}

// Draws one layer row from the record, so the record must be changed before the call. Index 0 is
// shown as "#1". A layer in use gets its material text, in form 2 with a thickness above zero and
// form -1 otherwise; an unused one gets a filler text and a disabled button.
void TIsolCatcherDlg::ShowLayer(int index) {
  Compound& layer = record_.layers[index];
  const bool used = record_.layerUsed[index] != 0;
  std::string caption = Format("#%d", index + 1);
  caption += used ? ": " + layer.GetText(layer.GetThickness(kMgPerCm2Effective) > 0 ? 2 : -1) : kIsolUnusedLayerTail;
  SetText(kIcFirstLayerButton + index, caption);
  SetChecked(kIcFirstUseCheck + index, used);
  EnableControl(kIcFirstLayerButton + index, used);
}

void TIsolCatcherDlg::ShowTexts() {
  const Cproj& ion = record_.projectile;
  // The qualified call picks the Celement text even if the projectile class has a GetText of its
  // own.
  SetText(kIcProjectileText, Format("%s  (%.2f MeV/u; 1pnA)", ion.Celement::GetText(1).c_str(), ion.GetEnergy()));
  SetText(kIcFragmentText, record_.fragment.GetText(0));
  const auto& name = record_.ExcitationFileName();
  SetText(kIcExcitationFileButton, name ? ExtractFileName(*name, true) : std::string(kIsolNoExcitationFile));
}

void TIsolCatcherDlg::ShowFileName() { SetText(kIcFileNameText, ExtractFileName(gCatcherFile, false)); }

void TIsolCatcherDlg::ShowCrossSectionSource() {
  EnableControl(kIcExcitationFileButton, record_.crossSectionSource == 1);
}

void TIsolCatcherDlg::EvGeometryChange() {
  ReadIsolEdit(*this, kIcSourceToTargetEdit, record_.sourceToTarget);
  ReadIsolEdit(*this, kIcTargetToCatcherEdit, record_.targetToCatcher);
  ReadIsolEdit(*this, kIcTargetRadiusEdit, record_.targetRadius);
  ReadIsolEdit(*this, kIcCatcherRadius1Edit, record_.catcherRadius1);
  ReadIsolEdit(*this, kIcCatcherRadius2Edit, record_.catcherRadius2);
}

void TIsolCatcherDlg::CmPlaceMode() {
  // A command that arrives before the dialog is ready is ignored, so the place read from the file
  // stays as it is.
  if (!IsReady()) return;
  // When no radio is on the lookup gives -1, and the record keeps its earlier mode.
  if (const int mode = FirstCheckedRadio(*this, kIcFirstPlaceRadio, kIsolPlaceCount); mode >= 0)
    record_.place = mode;
}

void TIsolCatcherDlg::CmPlotMode() {
  if (!IsReady()) return;
  if (const int mode = FirstCheckedRadio(*this, kIcFirstPlotRadio, kIsolPlotCount); mode >= 0) record_.plot = mode;
}

void TIsolCatcherDlg::CmReaction() {
  // One radio is enough to tell the two reactions apart: fragmentation on gives 0, off gives 1.
  if (IsReady()) record_.reaction = IsChecked(kIcFragmentationRadio) ? 0 : 1;
}

void TIsolCatcherDlg::CmCrossSectionSource() {
  if (!IsReady()) return;
  record_.crossSectionSource = IsChecked(kIcBuiltInSourceRadio) ? 0 : 1;
  // Comes after the assignment, because it enables the file button from the record and not from
  // the radios.
  ShowCrossSectionSource();
}

void TIsolCatcherDlg::CmUseMaterial(int index) {
  if (!IsReady()) return;
  // Just the flag changes here. The layer's material stays in the record, so ticking the box again
  // brings it back.
  record_.layerUsed[index] = IsChecked(kIcFirstUseCheck + index) ? 1 : 0;
  ShowLayer(index);
}

void TIsolCatcherDlg::CmEditMaterial(int index) {
  // The dialog works on the layer inside the record. Its answer is not tested: the caption is
  // redrawn from the record either way.
  TThicknessDlg(this, record_.layers[index], Format("material #%d", index + 1).c_str(), 0).Execute();
  ShowLayer(index);
}

void TIsolCatcherDlg::CmTargetMaterial() {
  // The target is switched to multi-component before its dialog opens, whatever the user then
  // answers; the catcher material is opened as it is.
  record_.target.SetMultiComponent();
  TThicknessDlg(this, record_.target, "Choose material: target", 0).Execute();
  ShowMaterialCaptions();
}

void TIsolCatcherDlg::CmCatcherMaterial() {
  TThicknessDlg(this, record_.catcher, "Choose material: ISOL catcher", 0).Execute();
  ShowMaterialCaptions();
}

void TIsolCatcherDlg::CmProjectile() {
  // The projectile and its emittance are edited together, and the texts are redrawn when the edit
  // reports success.
  if (EditIonPickingOnChart(*this, record_.projectile, &record_.emittance, kIsolUtilityNucleusMode, true)) ShowTexts();
}

void TIsolCatcherDlg::CmFragment() {
  // The dialog makes room for the main window while the nucleus is chosen there. A return added
  // between hide and show would leave it out of sight.
  hide();
  ChooseNucleusInMainWindow(record_.fragment);
  show();
  activateWindow();
  ShowTexts();
}

void TIsolCatcherDlg::CmExcitationFile() {
  if (TExcitationFileDlg(this, record_).Execute() == kIdOk) ShowTexts();
}

bool TIsolCatcherDlg::ExchangeWithChosenFile(bool save) {
  // The dialog starts at the current file, split into name and folder. Both are set anew on each
  // call, because fileRecord_ still holds the previous choice.
  const std::filesystem::path current(IsolCatcherFilePath(gCatcherFile));
  fileRecord_.fileName = current.filename().string();
  fileRecord_.initialFolder = current.parent_path().string();
  if (!(save ? ChooseFileToSave(fileRecord_) : ChooseFileToOpen(fileRecord_))) return false;
  std::string chosen = fileRecord_.fileName;
  std::string fault;
  // The two directions report differently: writing counts as done with a result above zero,
  // reading with a true result. On failure gCatcherFile and the ini file are left untouched.
  if (!(save ? WriteIsolCatcherFile(record_, chosen, &fault) > 0 : ReadIsolCatcherFile(record_, chosen, &fault))) {
    ShowIsolFileError(ExtractFileName(chosen, false), fault);
    return false;
  }
  // The path is converted after the exchange, which needs it as the file dialog gave it. The name
  // shown and the next file dialog then start from the converted path.
  MakeRelativePath(chosen, gFilesFolder);
  gCatcherFile = chosen;
  WriteProgramIni();
  return true;
}

void TIsolCatcherDlg::CmLoadFile() {
  // A loaded file can change every part of the set-up, so the whole window is redrawn. Numbers
  // typed before are replaced, which is why they are not checked first.
  if (ExchangeWithChosenFile(false)) ShowWholeRecord();
}

void TIsolCatcherDlg::CmSaveFileAs() {
  // The numbers are checked before the file dialog opens. After saving, the record is unchanged
  // and just the file name needs redrawing.
  if (NumbersValid() && ExchangeWithChosenFile(true)) ShowFileName();
}

void TIsolCatcherDlg::CmSaveAndExit() {
  if (!NumbersValid()) return;
  std::string fault;
  // After a failed write the window stays open with the set-up intact, so the user can still try
  // Save as.
  if (WriteIsolCatcherFile(record_, gCatcherFile, &fault) < 0) {
    ShowIsolFileError(ExtractFileName(gCatcherFile, false), fault);
    return;
  }
  CloseWindow(kIdOk);
}

void TIsolCatcherDlg::CmCalculate() {
  if (!NumbersValid()) return;
  // With file cross sections a run needs a loaded excitation function, so the request stops here
  // with a message. The built-in source passes without one.
  if (record_.crossSectionSource == 1 && record_.ExcitationFunction() == nullptr) {
    User().MessageBox("No excitation function is loaded.\nChoose an excitation file or the built-in cross sections.",
                      "CATCHER utility", mb::kOk | mb::kIconError);
    return;
  }
  // The run window is given this dialog's parent, not the dialog itself. The dialog stays open, so
  // further runs can be started with changed settings.
  OpenIsolCatcherRun(parentWidget(), record_);
}

void RegisterIsolCatcherDialog() {
  RegisterModelessDialog<TIsolCatcherDlg>(kIsolCatcherDialog);
}

}  // namespace zefa::ui
