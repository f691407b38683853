/*
 * Lets the user pick an HFB mass table, shows its row counts and converts it on OK. The flag
 * chosen_, the path and the counts are the shared state: SetupWindow and Choose set them by
 * reading the table, and UpdateControls redraws everything from them. CmOk writes the new file and
 * closes the dialog only after a successful conversion.
 */
#include "tools/dialogs/hfb_mass_converter_dialog.h"

#include "app/program_site.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "platform/ui/colour.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "settings/internet_options.h"
#include "settings/program_paths.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

// In the order of the values array in UpdateControls, which is walked with the same index.
constexpr int kHfbCounterIds[] = {kHfbDataRows, kHfbComments, kHfbTotalLines};
constexpr Colour kHfbBackground = Rgb(195, 198, 198);
constexpr Colour kHfbStaticText = Rgb(50, 0, 50);
constexpr const char* kCreated = "ZEFA++ mass excess file (zme) has been successfully created from the outside HFB mass table!";
constexpr const char* kNotCreated = "ZEFA++ mass excess file (zme) has NOT been created from the outside HFB mass table!";

}  // namespace

T_KAVOmassDlg::T_KAVOmassDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  SetBackgroundColour(kHfbBackground);
  SetStaticTextColour(kHfbStaticText);
  if (!gExternalMassFile.empty()) {
    path_ = gExternalMassFile;
    chosen_ = true;
  }
  OnCommand(kHfbOpenFile, [this] { OpenFile(); });
  OnCommand(kHfbViewFile, [this] { ViewFile(); });
  // Drops only the flag. The path is kept, so "Open file" still proposes it, while the form shows
  // the table as absent.
  OnCommand(kHfbClear, [this] {
    chosen_ = false;
    UpdateControls();
  });
}

void T_KAVOmassDlg::SetupWindow() {
  counts_ = HfbTableCounts{};
  if (chosen_) {
    MakeAbsolutePath(path_, gFilesFolder);
    ReadHfbMassTable(path_, counts_, nullptr);
  }
  UpdateControls();
}

void T_KAVOmassDlg::UpdateControls() {
  EnableControl(kIdOk, chosen_);
  EnableControl(kHfbViewFile, chosen_);
  EnableControl(kHfbClear, chosen_);
  SetText(kHfbFileName, chosen_ ? ExtractFileName(path_, true) : "--- absent ---");
  const int values[] = {counts_.dataRows, counts_.comments, counts_.total};
  for (int i = 0; i < 3; ++i) SetText(kHfbCounterIds[i], chosen_ ? Format("%d", values[i]) : " ");
}

// The counts are zeroed first so that none of the previous table's numbers remain. A result of 0
// or less leaves no table chosen, which disables OK, View and Clear.
void T_KAVOmassDlg::Choose(const std::string& path) {
  path_ = path;
  counts_ = HfbTableCounts{};
  chosen_ = ReadHfbMassTable(path_, counts_, nullptr) > 0;
  UpdateControls();
}

void T_KAVOmassDlg::OpenFile() {
  FileDialogData dialog;
  dialog.flags = ofn::kPathMustExist | ofn::kFileMustExist;
  dialog.filter =
      "HFB mass table (*.kmass)|*.kmass|HFB mass table (*.dat)|*.dat|HFB mass table (*.txt)|*.txt|All files (*.*)|*.*|";
  dialog.defaultExtension = "kmass";
  dialog.initialFolder = gFilesFolder;
  dialog.fileName = path_;
  if (ChooseFileToOpen(dialog)) Choose(dialog.fileName);
}

void T_KAVOmassDlg::ViewFile() {
  // A copy is made absolute, so viewing does not alter path_. The viewer gets the dialog's parent
  // as its own parent and so is not destroyed along with the dialog.
  std::string path = path_;
  MakeAbsolutePath(path, gFilesFolder);
  (new TListWin(parentWidget(), path, true))->show();
}

// Each early return leaves the dialog open with the table still chosen, so the user can try again
// or pick another one.
void T_KAVOmassDlg::CmOk() {
  if (!chosen_) return;
  const std::string output = ZmeFileFor(path_);
  const std::string outputName = ExtractFileName(output, true);
  // The question comes up only when the output file is already there; any answer but Yes ends the
  // attempt before anything is converted.
  if (IsReadableRegularFile(output) &&
      User().MessageBox("The file " + output + " exists.\nReplace it?", outputName, mb::kYesNo | mb::kIconQuestion) !=
          kIdYes)
    return;
  const HfbConversion result = ConvertHfbMassTable(path_, output);
  // Reading is checked before writing, so that an unreadable table gets its own message and not
  // the general one about a file not created.
  if (!result.read) {
    User().MessageBox("The mass table cannot be read!\nNothing has been written.", path_, mb::kIconError);
    return;
  }
  if (!result.written) {
    User().MessageBox(kNotCreated, outputName, mb::kIconError);
    return;
  }
  std::string message = kCreated;
  if (result.skipped > 0)
    message += Format("\n%d rows with a binding energy not below 0 were not converted.", result.skipped);
  User().MessageBox(message, outputName, mb::kIconInformation);
  // Remembered only now, so a failed conversion does not change which table is offered next time.
  gExternalMassFile = path_;
  CloseWindow(kIdOk);
}

void T_KAVOmassDlg::CmHelp() {
  OpenConfiguredPage(gHfbMassTablesBase, "",
                     "the outside HFB mass tables (\"HFB mass tables\" in the [Outside pages] section of " +
                         std::string(kSettingsFileName) + ")");
}

}  // namespace zefa::ui
