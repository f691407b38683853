/*
 * Shows the current preferences in the dialog's controls and reads them back into a new
 * PreferenceChoices on OK. Tables pair control ids with pointers to PreferenceChoices members, so
 * SetupWindow and Choices walk the same tables in opposite directions. The two start file names
 * live in dialog members instead, because their labels show only the bare file name. CmOk checks
 * the number field, collects the choices, closes the window, then applies them and sends the
 * resulting commands to the main window.
 */
#include "app/preferences_dialog.h"

#include <array>
#include <filesystem>
#include <vector>

#include "beamline/calc_block.h"
#include "platform/ui/button_glyphs.h"
#include "editors/design_matrices/scheme_options_dialog.h"
#include "editors/fission/cross_section_file_dialog.h"
#include "editors/mechanisms/target_optimization_dialog.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "settings/program_paths.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

enum : int {
  kThresholdCell = 648,
  kConfigName = 1644,
  kConfigBrowse = 1645,
  kOptionsName = 1650,
  kOptionsBrowse = 1651,
  kProgramFolderWritable = 8670,
  kFitRadio = 642,
  kFileRadio = 643,
  kLeftPeakRadio = 5673,
  kRightPeakRadio = 5674,
  kMakeDefaultBox = 5663,
  kTargetOptimizationButton = 12401,
  kSchemeOptionsButton = 3674,
  kPlotOptionsButton = 5964,
  kFileSettingsButton = 5665,
  kDisplay1 = 640,
  kDisplay2 = 641,
  kHelpContext = 18018,
};

constexpr int kThresholdLimit = 15;
constexpr int kDisplayTextLimit = 50;

using Field = int PreferenceChoices::*;

// A check box backed by an int member. A nonzero value shows as checked, but Choices writes back
// only 0 or 1, so a stored 2 comes back as 1.
struct Box {
  int id;
  Field field;
};
constexpr Box kBoxes[] = {
    {5650, &PreferenceChoices::primaryBeamScatter}, {5655, &PreferenceChoices::navigation},
    {3673, &PreferenceChoices::scheme},             {5656, &PreferenceChoices::sound},
    {5651, &PreferenceChoices::animation3D},        {5664, &PreferenceChoices::showFit},
    {651, &PreferenceChoices::showTime},            {650, &PreferenceChoices::aaShowOnce},
    {649, &PreferenceChoices::distributionDebug},   {1646, &PreferenceChoices::aaShow},
    {1647, &PreferenceChoices::checkFiles},         {5659, &PreferenceChoices::angleTargetStripper},
};

// Radios whose index in the group is the value.
struct RadioGroup {
  // The position in this list is the stored value, whatever the control ids are: {3681, 3680}
  // stores 0 for 3681 and 1 for 3680, so sorting the ids would swap the two meanings.
  std::vector<int> ids;
  Field field;
};
// Built on the first call and shared afterwards. SetupWindow reaches the workInRoot group as entry
// 0, so that group must stay first.
const std::array<RadioGroup, 5>& RadioGroups() {
  static const std::array<RadioGroup, 5> groups = {{
      {{8671, 8672}, &PreferenceChoices::workInRoot},
      {{5671, 5672, kLeftPeakRadio, kRightPeakRadio}, &PreferenceChoices::brhoChoice},
      {{3681, 3680}, &PreferenceChoices::cutEdgeEffect},
      {{644, 645}, &PreferenceChoices::chargeStateMode},
      {{kFitRadio, kFileRadio}, &PreferenceChoices::crossSectionFitFile},
  }};
  return groups;
}

// Combo boxes choosing an entry of kPreferencePointCounts or a result column.
struct Choice {
  int id;
  Field field;
};
constexpr Choice kPointCountChoices[] = {{1639, &PreferenceChoices::simplePoints},
                                         {1638, &PreferenceChoices::chargeStatePoints},
                                         {1642, &PreferenceChoices::wedgePoints}};
constexpr Choice kDisplayChoices[] = {{kDisplay1, &PreferenceChoices::display1},
                                      {kDisplay2, &PreferenceChoices::display2}};

// Gives -1 for a count that is not in the table, for instance one stored from elsewhere.
int PointCountIndex(int count) {
  for (std::size_t i = 0; i < kPreferencePointCounts.size(); ++i)
    if (kPreferencePointCounts[i] == count) return static_cast<int>(i);
  return -1;
}

// The result columns as the display choices list them: "label - caption".
std::vector<std::string> DisplayLines() {
  std::vector<std::string> lines;
  // The null test sits in the loop condition, so a missing gCalcBlock gives an empty list, just
  // like a block without columns.
  for (int i = 0; gCalcBlock != nullptr && i < gCalcBlock->Count(); ++i) {
    const CalcColumn& column = gCalcBlock->Column(i);
    std::string line = column.blockLabel.empty() ? "" : column.blockLabel + " - ";
    // The limit covers label and caption together: label "A" with caption "B" gives "A - B", and a
    // long caption is cut at the 50th character of the whole line.
    lines.push_back(line.append(column.caption).substr(0, kDisplayTextLimit));
  }
  return lines;
}

FileDialogData StartFileDialog(const char* filter, const char* extension, const std::string& folder) {
  FileDialogData data;
  data.filter = filter;
  data.defaultExtension = extension;
  data.initialFolder = folder;
  data.flags = ofn::kPathMustExist | ofn::kFileMustExist;
  return data;
}

}  // namespace

TOptDlg::TOptDlg(QWidget* parent, int resourceId)
    : Dialog(parent, resourceId),
      configurations_(StartFileDialog("ZEFA++ Configurations (*.zcn)|*.zcn", "zcn", gConfigFolder)),
      options_(StartFileDialog("ZEFA++ Options (*.zopt)|*.zopt", "zopt", gOptionsFolder)) {
  SetTextLimit(kThresholdCell, kThresholdLimit);
  SetNumberField(kThresholdCell, "Calculation threshold", InUnit(kNonNegativeRange, "pps"));
  OnCommand(kFitRadio, [this] { EnableFileSettings(); });
  OnCommand(kFileRadio, [this] { EnableFileSettings(); });
  OnCommand(kConfigBrowse,
            [this] { Browse(configurations_, startConfigFile_, gConfigFolder, kConfigName); });
  OnCommand(kOptionsBrowse,
            [this] { Browse(options_, startOptionsFile_, gOptionsFolder, kOptionsName); });
  OnCommand(kTargetOptimizationButton, [this] { TOptTargetDlg(this).Execute(); });
  OnCommand(kSchemeOptionsButton, [this] { TSchemeOptDlg(this).Execute(); });
  const auto runRegistered = [this](int dialog) {
    // RunRegisteredDialog takes a Creglage argument; this dialog has no use for it and drops it
    // after the call.
    Creglage unused;
    RunRegisteredDialog(dialog, this, unused);
  };
  OnCommand(kPlotOptionsButton, [runRegistered] { runRegistered(kPlotOptionsDialog); });
  OnCommand(kFileSettingsButton, [this] { TCSfileDlg(this).Execute(); });
  SetButtonGlyphs(*this, {{kIdOk, 18593},
                          {kIdCancel, 18594},
                          {kPlotOptionsButton, 18900},
                          {kConfigBrowse, 24333},
                          {kOptionsBrowse, 24333}});
}

void TOptDlg::SetupWindow() {
  const PreferenceChoices choices = CurrentPreferences();
  startConfigFile_ = choices.startConfigFile;
  startOptionsFile_ = choices.startOptionsFile;
  ShowFileName(kConfigName, startConfigFile_);
  ShowFileName(kOptionsName, startOptionsFile_);
  SetText(kProgramFolderWritable, gProgramDirWritable ? "Yes" : "No");
  // Entry 0 is the workInRoot pair, which can be changed only when the program folder is writable.
  for (const int id : RadioGroups()[0].ids) EnableControl(id, gProgramDirWritable);
  SetText(kThresholdCell, choices.threshold);
  for (const Box& box : kBoxes) SetChecked(box.id, choices.*box.field != 0);
  for (const RadioGroup& group : RadioGroups()) {
    const int index = choices.*group.field;
    // A stored value outside the group checks no button here. If the user picks none either,
    // Choices keeps the value that the program holds.
    if (index >= 0 && index < static_cast<int>(group.ids.size())) SetChecked(group.ids[index]);
  }
  // These two radios stand for values 2 and 3 of brhoChoice and can be picked only with a fission
  // mechanism.
  const bool fission = FissionMechanismChosen();
  EnableControl(kLeftPeakRadio, fission);
  EnableControl(kRightPeakRadio, fission);
  std::vector<std::string> counts;
  for (const int count : kPreferencePointCounts) counts.push_back(std::to_string(count));
  // The preference holds the count itself while the list works with positions, so PointCountIndex
  // converts here and Choices converts back through kPreferencePointCounts.
  for (const Choice& choice : kPointCountChoices) {
    FillList(choice.id, counts);
    SelectIndex(choice.id, PointCountIndex(choices.*choice.field));
  }
  const std::vector<std::string> columns = DisplayLines();
  for (const Choice& choice : kDisplayChoices) {
    FillList(choice.id, columns);
    SelectIndex(choice.id, choices.*choice.field);
  }
  SetChecked(kMakeDefaultBox, false);
  // Must follow the radio loop, because it reads whether kFileRadio is checked.
  EnableFileSettings();
}

PreferenceChoices TOptDlg::Choices() const {
  // Starting from the current preferences keeps the value of every field that no control sets, and
  // of groups or lists where nothing is selected.
  PreferenceChoices choices = CurrentPreferences();
  choices.startConfigFile = startConfigFile_;
  choices.startOptionsFile = startOptionsFile_;
  choices.threshold = Text(kThresholdCell);
  for (const Box& box : kBoxes) choices.*box.field = IsChecked(box.id) ? 1 : 0;
  for (const RadioGroup& group : RadioGroups())
    for (std::size_t i = 0; i < group.ids.size(); ++i)
      if (IsChecked(group.ids[i])) {
        choices.*group.field = static_cast<int>(i);
        break;
      }
  for (const Choice& choice : kPointCountChoices) {
    const int index = SelectedIndex(choice.id);
    // A negative index means no selection; without this test it would index before the start of
    // the table.
    if (index >= 0) choices.*choice.field = kPreferencePointCounts[index];
  }
  for (const Choice& choice : kDisplayChoices)
    if (SelectedIndex(choice.id) >= 0) choices.*choice.field = SelectedIndex(choice.id);
  choices.makeDefault = IsChecked(kMakeDefaultBox);
  return choices;
}

void TOptDlg::CmOk() {
  // An invalid number leaves the window open and nothing applied.
  if (!NumbersValid()) return;
  // Collected before CloseWindow, while the controls still show the user's edits.
  const PreferenceChoices choices = Choices();
  CloseWindow(kIdOk);
  for (const int command : ApplyPreferences(choices)) Send(gMainWindowTarget, command);
}

void TOptDlg::CmHelp() { OpenHelpContext(kHelpContext); }

// The file parameter refers to startConfigFile_ or startOptionsFile_, so a choice updates the
// dialog's own copy and reaches the preferences only through CmOk. Cancelling the file dialog
// returns before file or label changes.
void TOptDlg::Browse(FileDialogData& dialog, std::string& file, const std::string& folder, int label) {
  dialog.initialFolder = folder;
  dialog.fileName = file;
  if (!ChooseFileToOpen(dialog)) return;
  file = NameInFolder(dialog.fileName, folder);
  ShowFileName(label, file);
}

void TOptDlg::ShowFileName(int label, const std::string& file) {
  // Only the last path component is shown: "sets/a.zcn" appears as "a.zcn", while the member keeps
  // the full text.
  SetText(label, std::filesystem::path(file).filename().string());
}

void TOptDlg::EnableFileSettings() { EnableControl(kFileSettingsButton, IsChecked(kFileRadio)); }

}  // namespace zefa::ui
