/*
 * Lets the user choose starting values, bounds and free parameters for the fit of the excitation
 * model, runs the fit and shows its outcome. ReadCells moves typed numbers into the model and the
 * shared fit settings before an action, and ShowParameterValues and FillCells bring that state
 * back into the window; flag boxes take effect at each click. After steps that may have altered
 * parameters, JudgeResults has the main window clear its calculations. The texts shown are
 * remembered, so a parameter cell left unedited does not replace a more precise stored value.
 */
#include "app/data_fit_minimization_dialog.h"

#include <array>

#include "app/aa_fit_settings.h"
#include "app/analysis_dialog_parts.h"
#include "app/cross_section_fit.h"
#include "app/data_fit_conditions.h"
#include "deexcitation/prefragment_excitation.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/model_ranges.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/file_text.h"
#include "platform/system/progress_gauge.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "settings/checked_ini.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_paths.h"
#include "tools/dialogs/levmar_settings_dialog.h"
#include "tools/fitting/fit_settings.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"
#include "views/screen_size.h"

namespace zefa::ui {
namespace {

constexpr const char* kFitSettingsFilter = "AA-fit settings (*.fitset)|*.fitset|";
// The order is that of ExcitationFitModel::Parameter. The tables of cells, names and boxes must
// stay in step, since one index picks from all three.
constexpr std::array<int, kAAFitParameterCount> kValueCells = {5101, 5102, 5103, 5110, 5111, 5112, 5119, 5122};
constexpr std::array<const char*, kAAFitParameterCount> kParameterNames = {
    "<E*> coefficient 0",   "<E*> coefficient 1",   "<E*> coefficient 2", "sigma coefficient 0",
    "sigma coefficient 1", "sigma coefficient 2", "Amplitude factor",    "Time coefficient"};
constexpr std::array<int, kAAFitParameterCount> kUseBoxes = {5131, 5132, 5133, 5137, 5138, 5139, 5143, 5145};

// The range of a parameter's value: the time coefficient's is that of the model, which a
// document keeps; the others take any number, as their keys do.
QuantityRange ParameterRange(int parameter) {
  return parameter == kTimeCoefParameter ? kThermalizationTimeRange : kAnyNumber;
}

bool ThermalizationOn() { return gFireballSettings.thermalization != 0; }

void CantOpen(const std::string& path) {
  User().MessageBox(ExtractFileName(path, true), "Couldn't open file!", mb::kOk | mb::kIconError);
}

}  // namespace

int ParameterValueCell(int parameter) { return kValueCells[parameter]; }
// The first six parameters have their ids in groups of three: values, lower bounds, upper bounds.
// Parameter 4 has its value in 5111 and its bounds in 5114 and 5117; parameter 6 stands alone with
// 5119, 5120 and 5121.
int ParameterLowerCell(int parameter) { return kValueCells[parameter] + (parameter < 6 ? 3 : 1); }
int ParameterUpperCell(int parameter) { return kValueCells[parameter] + (parameter < 6 ? 6 : 2); }
int ParameterUseBox(int parameter) { return kUseBoxes[parameter]; }
int ParameterBoundBox(int parameter) { return kUseBoxes[parameter] + (parameter < 6 ? 3 : 1); }

// The model must outlive the dialog, which keeps working on it through model_ and fit_.
TDataFitMinimizationDlg::TDataFitMinimizationDlg(QWidget* parent, ExcitationFitModel& model)
    : Dialog(parent, kDataFitMinimizationDialog),
      model_(model),
      fit_(model) {
  for (int k = 0; k < kAAFitParameterCount; ++k) {
    const std::string name = kParameterNames[k];
    SetNumberField(ParameterValueCell(k), name, ParameterRange(k));
    SetNumberField(ParameterLowerCell(k), name + " lower bound", kAnyNumber);
    SetNumberField(ParameterUpperCell(k), name + " upper bound", kAnyNumber);
  }
  SetAnalysisNumberFields(*this);
  // Sixteen ids cover a use box and a bound box for each of eight parameters; whichever is
  // clicked, all flags are read again.
  for (int id = kMinFirstFlag; id < kMinFirstFlag + 16; ++id) OnCommand(id, [this] { ReadUseFlags(); });
  OnCommand(kAnalysisChangeLine, [this] { ChangeLocalLine(*this); });
  OnCommand(kAnalysisMakeConditions, [this] { MakeAnalysisConditionsFromDialog(*this); });
  OnCommand(kAnalysisBrowseLog, [this] {
    BrowseResultsFile(gDataFitMinLevLogFile, "Analysis log-file (*.mfit)|*.mfit|", "mfit");
    ShowConditions();
  });
  OnCommand(kMinShowInitial, [this] { CmShowInitialConditions(); });
  OnCommand(kMinFit, [this] { CmRunFit(); });
  OnCommand(kMinRestore, [this] { CmRestore(); });
  OnCommand(kMinViewLog, [this] { CmViewLog(); });
  OnCommand(kMinEvaporationSettings, [this] { CmModelSettings(kPrefragmentEvaporationDialog); });
  OnCommand(kMinExcitationSettings, [this] { CmModelSettings(kPrefragmentExcitationDialog); });
  OnCommand(kMinFitOptions, [this] { CmFitOptions(); });
  OnCommand(kMinSaveSettings, [this] { CmSaveSettings(); });
  OnCommand(kMinLoadSettings, [this] { CmLoadSettings(); });
}

TDataFitMinimizationDlg::~TDataFitMinimizationDlg() = default;

void TDataFitMinimizationDlg::SetupWindow() {
  // While the dialog is not ready, ShowConditions and ReadUseFlags return at once, so half-filled
  // boxes cannot reach the settings. The closing ShowConditions therefore has to come after
  // SetReady(true).
  SetReady(false);
  fit_.PrepareAAFit();
  NormalizeLocalLine();
  SetChecked(kAnalysisMakeDefault, false);
  ShowParameterValues();
  FillCells();
  SetReady(true);
  ShowConditions();
}

void TDataFitMinimizationDlg::ShowParameterValues() {
  for (int k = 0; k < kAAFitParameterCount; ++k) ShowCell(ParameterValueCell(k), Format("%.5f", model_.Parameter(k)));
  if (!ThermalizationOn()) {
    gAAFitSettings.timeCoefUse = 0;
    SetChecked(kMinTimeUse, false);
  }
  EnableControl(kMinTimeUse, ThermalizationOn());
}

void TDataFitMinimizationDlg::FillCells() {
  // A load refills the boxes while the dialog is ready. A notification from the first changed box
  // could then start ReadUseFlags, which would overwrite loaded flags with boxes still showing the
  // old ones.
  const auto quiet = SuspendNotifications();
  SetText(kMinIterations, Format("%d", gLevmarSettings.itmax));
  ShowAnalysisWeights(*this);
  AAFitSettings& s = gAAFitSettings;
  for (int k = 0; k < kAAFitParameterCount; ++k) {
    ShowCell(ParameterLowerCell(k), Format("%.3f", s.Lower(k)));
    ShowCell(ParameterUpperCell(k), Format("%.3f", s.Upper(k)));
    SetChecked(ParameterUseBox(k), s.Use(k) != 0);
    SetChecked(ParameterBoundBox(k), s.BoundUse(k) != 0);
  }
  ShowLastZ(*this);
  // These are the values CmRestore goes back to, so opening the dialog and loading a file each set
  // a new point of return.
  fit_.KeepPreviousValues();
}

void TDataFitMinimizationDlg::ShowConditions() {
  if (!IsReady()) return;
  ShowAnalysisConditions(*this);
  SetText(kAnalysisLogName, ExtractFileName(gDataFitMinLevLogFile, false));
  AAFitSettings& s = gAAFitSettings;
  if (!ThermalizationOn()) s.timeCoefUse = 0;
  for (int k = 0; k < kAAFitParameterCount; ++k) {
    // A bound counts just for a used parameter. Its stored flag survives when the parameter is
    // switched off, so the earlier choice returns with it.
    const bool used = s.Use(k) != 0, bounded = used && s.BoundUse(k) != 0;
    EnableControl(ParameterBoundBox(k), used);
    EnableControl(ParameterLowerCell(k), bounded);
    EnableControl(ParameterUpperCell(k), bounded);
  }
}

void TDataFitMinimizationDlg::ReadUseFlags() {
  if (!IsReady()) return;
  AAFitSettings& s = gAAFitSettings;
  for (int k = 0; k < kAAFitParameterCount; ++k) {
    s.Use(k) = IsChecked(ParameterUseBox(k)) ? 1 : 0;
    s.BoundUse(k) = IsChecked(ParameterBoundBox(k)) ? 1 : 0;
  }
  if (!ThermalizationOn()) s.timeCoefUse = 0;
  ShowConditions();
}

bool TDataFitMinimizationDlg::ReadCells() {
  // One invalid number leaves everything as it was and tells the caller to stop.
  if (!NumbersValid()) return false;
  ReadLastZ(*this);
  ReadAnalysisWeights(*this);
  AAFitSettings& s = gAAFitSettings;
  for (int k = 0; k < kAAFitParameterCount; ++k) {
    if (const std::optional<double> value = TypedNumber(ParameterValueCell(k))) model_.SetParameter(k, *value);
    if (const std::optional<double> lower = TypedNumber(ParameterLowerCell(k))) s.Lower(k) = *lower;
    if (const std::optional<double> upper = TypedNumber(ParameterUpperCell(k))) s.Upper(k) = *upper;
  }
  JudgeResults();
  return true;
}

void TDataFitMinimizationDlg::ShowCell(int id, const std::string& text) {
  SetText(id, text);
  shown_[id] = text;
}

std::optional<double> TDataFitMinimizationDlg::TypedNumber(int id) const {
  // A stored 0.1234567 is shown as 0.12346; giving nothing for an unchanged text keeps the full
  // value instead of writing the rounded one back. Retyping the same text counts as unchanged too.
  if (const auto shown = shown_.find(id); shown != shown_.end() && Text(id) == shown->second) return std::nullopt;
  return FieldNumber(id);
}

// The parameters in force may have changed: the results of others go.
void TDataFitMinimizationDlg::JudgeResults() { Send(gMainWindowTarget, kCmClearCalculations); }

void TDataFitMinimizationDlg::ShowPoints() {
  // 12 local and 340 total pairs read as 12(340).
  SetText(kMinPoints, Format("%d(%d)", fit_.CurrentBox().count, fit_.CurrentBox().almostCount));
}

void TDataFitMinimizationDlg::CmShowInitialConditions() {
  if (!ReadCells()) return;
  fit_.ShowInitialConditions();
  ShowPoints();
  SetText(kMinTargetValue, Format("%.2e", fit_.InitialTarget()));
}

std::string TDataFitMinimizationDlg::LogPath() const {
  // Works on a copy, so the shared log name keeps its relative form.
  std::string path = gDataFitMinLevLogFile;
  MakeAbsolutePath(path, gFitResultsFolder);
  return path;
}

void TDataFitMinimizationDlg::CmRunFit() {
  if (!ReadCells()) return;
  const std::string path = LogPath();
  int run = 0;
  {
    TMyGauge gauge("Fitting", 300, 200);  // shown while the fit runs
    fit_.SetGauge(&gauge);
    run = fit_.RunAAFit(path);
    // The gauge is destroyed at the end of this block, so fit_ has to let go of the pointer first.
    fit_.SetGauge(nullptr);
  }
  // Comes before the early return, since a fit that ended without a result to show may still have
  // changed parameters.
  JudgeResults();
  if (run == -2 || fit_.M() == 0) return;
  ShowParameterValues();
  ShowPoints();
  SetText(kMinTargetValue, Format("%.2e", fit_.FinalTarget()));
  const Size screen = ScreenSize();
  // On a screen of 1000 by 700, w is 100 and h is 50, which puts the log window at 300, 50 with a
  // size of 500 by 600.
  const int w = screen.cx / 10, h = screen.cy / 14;
  auto* window = new TListWin(this, path, true);
  window->setGeometry(3 * w, h, 5 * w, 12 * h);
  window->show();
}

void TDataFitMinimizationDlg::CmRestore() {
  fit_.RestorePreviousValues();
  JudgeResults();
  ShowParameterValues();
}

void TDataFitMinimizationDlg::CmViewLog() {
  const std::string path = LogPath();
  // The text is thrown away; reading it tests that the file opens before a window is made for it.
  if (!ReadFileText(path)) return CantOpen(path);
  auto* window = new TListWin(this, path, true);
  window->show();
}

void TDataFitMinimizationDlg::CmModelSettings(int resourceId) {
  // Typed values go into the model first, so the settings dialog opened next starts from them.
  if (!ReadCells()) return;
  gSelectedNucleus->Assign(*gSettingNucleus);
  if (RunRegisteredDialog(resourceId, this, *gSelectedNucleus) != kIdOk) return;
  Send(gMainWindowTarget, kCmClearModelCaches);
  ShowConditions();
  // The excitation dialog can change the parameters listed here, which would leave their cells out
  // of date.
  if (resourceId == kPrefragmentExcitationDialog) ShowParameterValues();
}

void TDataFitMinimizationDlg::CmFitOptions() {
  TOpticFitSettingsDlg(this).Execute();
  SetText(kMinIterations, Format("%d", gLevmarSettings.itmax));
}

// The file dialog's data for a ".fitset" file, starting at the current one.
FileDialogData TDataFitMinimizationDlg::SettingsFileChoice() const {
  FileDialogData data;
  data.filter = kFitSettingsFilter;
  data.initialFolder = gFitResultsFolder;
  data.defaultExtension = "fitset";
  data.fileName = ExtractFileName(settingsPath_, true);
  return data;
}

void TDataFitMinimizationDlg::CmSaveSettings() {
  if (!NumbersValid()) return;
  FileDialogData data = SettingsFileChoice();
  if (!ChooseFileToSave(data)) return;
  settingsPath_ = data.fileName;
  AtomicFileWriter file(settingsPath_);
  if (file.Stream() == nullptr) return CantOpen(settingsPath_);
  // Cells and boxes must be in the settings before CurrentAAFitFile collects them. The numbers
  // were checked at the top, so the result is not tested again.
  ReadCells();
  ReadUseFlags();
  const std::string text = AAFitFileText(CurrentAAFitFile());
  // Not committed, the writer leaves the file as it was.
  if (const std::string nonFinite = NonFiniteKey(text); !nonFinite.empty()) {
    User().MessageBox(NonFiniteSaveText(nonFinite), ExtractFileName(settingsPath_, true), mb::kOk | mb::kIconError);
    return;
  }
  file.Write(text);
  if (file.Commit() != FileReplaceResult::kWritten) CantOpen(settingsPath_);
}

void TDataFitMinimizationDlg::CmLoadSettings() {
  FileDialogData data = SettingsFileChoice();
  if (!ChooseFileToOpen(data)) return;
  std::string fault;
  const std::optional<AAFitFile> read = ReadAAFitFile(data.fileName, CurrentAAFitFile(), &fault);
  if (!read) {
    User().MessageBox(fault, "Couldn't open file!", mb::kOk | mb::kIconError);
    return;
  }
  // Reached after a successful read; a faulty file leaves the path, the settings and the cells
  // untouched.
  settingsPath_ = data.fileName;
  ApplyAAFitFile(*read);
  JudgeResults();
  FillCells();
  // FillCells ran with notifications suspended, so the enabling of the bound cells has still to
  // follow the loaded flags.
  ShowConditions();
}

void TDataFitMinimizationDlg::CmOk() {
  // Invalid numbers keep the dialog open. The flags need no reading here, as each click has stored
  // them.
  if (!ReadCells()) return;
  if (IsChecked(kAnalysisMakeDefault)) MarkOptionGroupChanged(kDataFitOptionGroup);
  CloseWindow(kIdOk);
}

void TDataFitMinimizationDlg::CmHelp() { OpenHelpContext(kDataFitMinimizationDialog); }

}  // namespace zefa::ui
