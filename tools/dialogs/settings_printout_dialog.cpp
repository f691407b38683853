/*
 * Carries machine settings from a text printout into the experiment in stages: a file is chosen,
 * read into printout_, shown, and its ticked items applied. fileChosen_, dataRead_ and applied_
 * record the stage, and UpdateView shows or hides controls accordingly. The choices live in
 * program-wide variables, among them a mask with one bit per item. Applying can be taken back
 * until the recalculated line has passed its check; after that the title is taken over and saving
 * is offered.
 */
#include "tools/dialogs/settings_printout_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/document_commands.h"
#include "app/optics_report_commands.h"
#include "beamline/line_setting_keep.h"
#include "commands/matrix_envelope_dialog.h"
#include "commands/optics_line_plots.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/shell_open.h"
#include "settings/program_paths.h"
#include "settings/tool_settings.h"
#include "tools/setup/separator_printout_apply.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr std::size_t kPrintoutFolderLength = 260;
constexpr std::size_t kPrintoutTitleLength = 199;
constexpr int kPrintoutFactorText = 50;
constexpr const char* kPrintoutReminderText =
    "Please check\nnext settings: \n\n *  Beam energy,\n *  Setting Fragment,\n *  Target thickness,\n *  Wedge "
    "thickness";

std::string PrintoutNumberText(const char* format, double value) {
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

// An absent left edge stands for a slit that was not given; the right edge is not tested. Edges of
// -5 and 5 read -5.0 : +5.0.
std::string PrintoutSlitText(const SlitEdges& slit) {
  return slit.left == kAbsentValue ? "---" : Format("%+.1f : %+.1f", slit.left, slit.right);
}

std::string JoinPrintoutNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

bool SeparatorExampleInstalled() { return IsReadableRegularFile(JoinPath(gProgramDir, kSeparatorExampleDocument)); }

}  // namespace

TR2700printoutDlg::TR2700printoutDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  fileDialog_.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*|";
  fileDialog_.defaultExtension = "txt";
  fileDialog_.flags = ofn::kFileMustExist;
  OnCommand(kPrintoutExampleButton, [] { Send(gMainWindowTarget, kCmOpenSeparatorExample); });
  OnCommand(kPrintoutBrowseButton, [this] { CmBrowse(); });
  OnCommand(kPrintoutViewButton, [this] { CmView(); });
  OnCommand(kPrintoutReadButton, [this] { ReadPrintout(); });
  OnCommand(kPrintoutApplyButton, [this] { ApplyPrintout(); });
  OnCommand(kPrintoutMapPlotButton, [] { Send(gMainWindowTarget, kCmFirstOrderMatrixPlot); });
  OnCommand(kPrintoutScratchButton, [] { Send(gMainWindowTarget, kCmCopyQuadFieldsToScratch); });
  OnCommand(kPrintoutHelpButton, [this] { CmHelp(); });
  // The folder is stored with each change of its text and does not wait for StoreControls.
  // PrintoutPath therefore looks in the new folder at once, but whether the file is there shows
  // only when it is read.
  OnChange(kPrintoutFolderEdit,
           [this] { gPrintoutFolder = Text(kPrintoutFolderEdit).substr(0, kPrintoutFolderLength); });
}

// CmBrowse stores the file relative to the folder, so typing another folder leads to the file of
// the same name there.
std::string TR2700printoutDlg::PrintoutPath() const {
  std::string path = gPrintoutFile;
  MakeAbsolutePath(path, gPrintoutFolder);
  return path;
}

void TR2700printoutDlg::SetupWindow() {
  // A remembered file that can no longer be read counts as not chosen, which hides View and Read.
  fileChosen_ = !gPrintoutFile.empty() && IsReadableRegularFile(PrintoutPath());
  dataRead_ = false;
  SetTextLimit(kPrintoutFolderEdit, static_cast<int>(kPrintoutFolderLength));
  SetTextLimit(kPrintoutManualFactorEdit, kPrintoutFactorText);
  SetText(kPrintoutFolderEdit, gPrintoutFolder);
  // Bit i belongs to check box i: a mask of 5 ticks items 0 and 2.
  for (int i = 0; i < kPrintoutItemCount; ++i)
    SetChecked(kPrintoutFirstItemCheck + i, (gPrintoutApplyMask >> i & 1) != 0);
  SetChecked(kPrintoutFieldFactorsCheck, gPrintoutUseFieldFactors != 0);
  SetChecked(kPrintoutManualFactorCheck, gPrintoutUseManualFactor != 0);
  SetText(kPrintoutManualFactorEdit, PrintoutNumberText("%.5f", gPrintoutManualFactor));
  const bool example = SeparatorExampleInstalled();
  EnableControl(kPrintoutExampleButton, example);
  ShowControl(kPrintoutExampleNote, !example);
  UpdateView();
}

void TR2700printoutDlg::UpdateView() {
  // Without data there is nothing applied to remind of, so choosing another file or a failed
  // reading also takes the reminder away.
  if (!dataRead_) applied_ = false;
  if (fileChosen_) SetText(kPrintoutFileText, ExtractFileName(gPrintoutFile, true));
  ShowControl(kPrintoutViewButton, fileChosen_);
  ShowControl(kPrintoutReadButton, fileChosen_);
  for (int id : {static_cast<int>(kPrintoutTitleGroup), static_cast<int>(kPrintoutApplyButton)})
    ShowControl(id, dataRead_);
  for (int i = 0; i < kPrintoutTitleLines; ++i) ShowControl(kPrintoutFirstTitleLine + i, dataRead_);
  for (int i = 0; i < kPrintoutItemCount; ++i) {
    ShowControl(kPrintoutFirstItemCheck + i, dataRead_);
    ShowControl(kPrintoutFirstItemValue + i, dataRead_);
  }
  // The frames of the two item columns go with their items.
  for (int first : {kPrintoutBeamItem, kPrintoutDipolesItem})
    if (QWidget* item = Control<QWidget>(kPrintoutFirstItemCheck + first)) item->parentWidget()->setVisible(dataRead_);
  ShowControl(kPrintoutPicture, !dataRead_);
  ShowControl(kPrintoutReminder, applied_);
  ShowValues();
  // The window is fitted again because whole groups of controls have come or gone.
  adjustSize();
}

void TR2700printoutDlg::ShowValues() {
  const SeparatorPrintout& p = printout_;
  // Only positive rigidities are counted: 3.1, 0 and 2.8 give N = 2.
  const int dipoles = static_cast<int>(
      std::count_if(p.dipoleRigidity.begin(), p.dipoleRigidity.end(), [](double brho) { return brho > 0; }));
  // The order is that of the item check boxes and so of the mask bits; a value moved here would
  // stand beside another item's box. The texts are built even when no data is read, and blanks are
  // then shown in their place.
  const std::string values[kPrintoutItemCount] = {
      p.beam.Celement::GetText(2),
      PrintoutNumberText("%.3f", p.beam.GetEnergy()),
      PrintoutNumberText("%.3f", p.segment0Energy),
      PrintoutNumberText("%.6f", p.rfFrequency),
      PrintoutLayerText(p.targetLayer[0]),
      PrintoutLayerText(p.targetLayer[1]),
      PrintoutLayerText(p.targetLayer[2]),
      PrintoutLayerText(p.targetLayer[3]),
      PrintoutLayerText(p.wedgeLayer),
      Format("N = %d", dipoles),
      Format("N = %d(%d)", p.quadFoundCount, p.multipoleCount),
      Format("N = %d", p.sextFoundCount),
      PrintoutSlitText(p.firstImageSlit),
      PrintoutSlitText(p.secondImageSlit),
      PrintoutSlitText(p.focalPlaneSlit),
  };
  for (int i = 0; i < kPrintoutItemCount; ++i) SetText(kPrintoutFirstItemValue + i, dataRead_ ? values[i] : " ");
  for (int i = 0; i < kPrintoutTitleLines; ++i) SetText(kPrintoutFirstTitleLine + i, dataRead_ ? p.titleLines[i] : " ");
  std::string reminder = kPrintoutReminderText;
  if (!notApplied_.empty())
    reminder += "\n\nNot in the printout, left as they were:\n *  " + JoinPrintoutNames(notApplied_);
  SetText(kPrintoutReminder, reminder);
}

void TR2700printoutDlg::CmBrowse() {
  if (fileChosen_) {
    fileDialog_.fileName = PrintoutPath();
    fileDialog_.initialFolder = DirectoryPart(fileDialog_.fileName);
  } else {
    fileDialog_.fileName.clear();
    fileDialog_.initialFolder = gPrintoutFolder;
  }
  if (!ChooseFileToOpen(fileDialog_)) return;
  // The folder is taken from the chosen name first; only afterwards is the name made relative to
  // it, the form PrintoutPath resolves.
  gPrintoutFile = fileDialog_.fileName;
  gPrintoutFolder = DirectoryPart(gPrintoutFile);
  {
    // Without this the change handler would store the folder again, cut to the length allowed in
    // the edit.
    auto quiet = SuspendNotifications();
    SetText(kPrintoutFolderEdit, gPrintoutFolder);
  }
  MakeRelativePath(gPrintoutFile, gPrintoutFolder);
  fileChosen_ = true;
  dataRead_ = false;
  UpdateView();
}

void TR2700printoutDlg::CmView() {
  if (fileChosen_) (new TListWin(this, PrintoutPath(), true))->show();
}

// There are three outcomes: a file that cannot be read is no longer chosen, one with a fault stays
// chosen but gives no data, and only a reading without fault opens the items. dataRead_ is lowered
// first because printout_ is about to be refilled.
void TR2700printoutDlg::ReadPrintout() {
  if (!fileChosen_) return;
  dataRead_ = false;
  const std::string path = PrintoutPath();
  const PrintoutReading reading = ReadSeparatorPrintout(path, printout_);
  if (!reading.read)
    fileChosen_ = false;
  else if (reading.fault.empty())
    dataRead_ = true;
  UpdateView();
  if (reading.read && !reading.fault.empty())
    User().MessageBox("The file\n" + path + "\nis not a settings printout: " + reading.fault +
                          ".\nNothing was read from it.",
                      "Read data", mb::kIconError);
}

// Works from the stored mask, so StoreControls must run first. The question is put even when no
// value would change, as the matrices are calculated in either case.
bool TR2700printoutDlg::ConfirmChanges() const {
  const std::vector<std::string> changes = PrintoutChanges(printout_, gPrintoutApplyMask);
  std::string text = changes.empty() ? "The ticked values are those of the experiment already.\n"
                                     : "Loading the ticked values changes the experiment:\n";
  for (const std::string& line : changes) text += "\n" + line;
  text += "\n\nLoad the values and calculate the matrices?";
  return User().MessageBox(text, "Load values", mb::kYesNo | mb::kIconQuestion) == kIdYes;
}

void TR2700printoutDlg::StoreControls() {
  // Items 0 and 3 ticked give 1 + 8 = 9.
  int mask = 0;
  for (int i = 0; i < kPrintoutItemCount; ++i)
    if (IsChecked(kPrintoutFirstItemCheck + i)) mask |= 1 << i;
  gPrintoutApplyMask = mask;
  gPrintoutUseFieldFactors = IsChecked(kPrintoutFieldFactorsCheck) ? 1 : 0;
  gPrintoutUseManualFactor = IsChecked(kPrintoutManualFactorCheck) ? 1 : 0;
  // strtod takes a leading number and ignores what follows; text without one gives 0.
  gPrintoutManualFactor = std::strtod(Text(kPrintoutManualFactorEdit).c_str(), nullptr);
}

// The choices are stored before the question and stay stored when the answer is No. From there the
// order matters: the line is captured before the first edit, then items and multipoles are loaded,
// and only after the recalculation can the check judge the new line.
void TR2700printoutDlg::ApplyPrintout() {
  if (!dataRead_) return;
  StoreControls();
  if (!ConfirmChanges()) return;
  LineEditKeep before;
  // Held in a local until the line is accepted, so a refusal leaves the list in the reminder as it
  // was.
  std::vector<std::string> notApplied = ApplyPrintoutItems(printout_, gPrintoutApplyMask);
  Send(gMainWindowTarget, kCmRefreshSetupPanel);
  ApplyPrintoutMultipoles(gPrintoutApplyMask,
                          {gPrintoutUseFieldFactors != 0, gPrintoutUseManualFactor != 0, gPrintoutManualFactor});
  Send(gMainWindowTarget, kCmRecalculateEBlocksSilently);
  // The values loaded are checked as every tuning is.
  if (const std::optional<std::string> fault = TunedLineFault()) {
    // The panel was refreshed with the printout's values above, so it has to be refreshed again
    // once the captured line is back.
    before.Restore();
    Send(gMainWindowTarget, kCmRefreshSetupPanel);
    User().MessageBox("The printout's values are refused: " + *fault + ".\nThe line is left as it was.",
                      "Load values", mb::kOk | mb::kIconError);
    return;
  }
  notApplied_ = std::move(notApplied);
  Send(gMainWindowTarget, kCmAfterRateDialog);
  applied_ = true;
  // Set before the save command goes out, so that the experiment already carries its new title
  // then.
  gExperimentTitle = printout_.titleLines[0].substr(0, kPrintoutTitleLength);
  UpdateView();
  Send(gMainWindowTarget, kCmDocumentSaveAs);
}

void TR2700printoutDlg::CmOk() {
  StoreControls();
  CloseWindow(kIdOk);
}

void TR2700printoutDlg::CmHelp() { OpenHelpContext(kSettingsPrintoutDialog); }

// Each opening builds a new dialog, so the stage flags start afresh while the choices come back
// from the program-wide variables.
void RegisterSettingsPrintoutDialog() {
  RegisterDialog(kSettingsPrintoutDialog,
                 [](QWidget* parent, Creglage&) { return TR2700printoutDlg(parent).Execute(); });
}

}  // namespace zefa::ui
