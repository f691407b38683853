/*
 * Edits a copy of the batch settings and hands it back only on OK. A change of mode or file goes
 * through ShowFileState, which counts the beam list anew, and a change of a corner or of the limit
 * box goes through ShowCorners, which also writes the corners into the copy. While the dialog is
 * open, beamCount holds the number of runs with a minus sign, which CmOk removes. The file names
 * and the results folder are globals that Browse changes at once, so Cancel does not bring them
 * back.
 */
#include "app/batch_dialog.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <sstream>

#include "editors/mechanisms/target_optimization_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/command_target.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"

namespace zefa::ui {

namespace {

constexpr int kOptionCount = 6;
// Used twice: as the limit of the edit and as the cut when its text is read on OK.
constexpr std::size_t kBrhoLimitTextLength = 20;
constexpr const char* kBatchHelpDocument = "10_1/batch/10_1_90_Batch.pdf";

// The six option flags of the settings, in the order of their check boxes.
std::array<int*, kOptionCount> OptionFlags(BatchSettings& s) {
  // Position k belongs to check box kBatchFirstOption + k, so the order must follow the control
  // ids: brhoLimitOn at position 5 is 8990 + 5 = 8995, the same control as kBatchBrhoLimitBox.
  return {&s.optimumTarget, &s.chargeStates, &s.wedgeAngle, &s.tune, &s.rate, &s.brhoLimitOn};
}

}  // namespace

TBatchFileDlg::TBatchFileDlg(QWidget* parent, BatchSettings& settings, double& brhoLimit, int resourceId)
    : Dialog(parent, resourceId),
      settings_(settings),
      brhoLimit_(brhoLimit),
      copy_(settings),
      corners_{Celement(settings.Zmin, settings.Nmin), Celement(settings.Zmax, settings.Nmax)} {
  SetNumberField(kBatchBrhoLimitEdit, "Brho limit", InUnit(kNonNegativeRange, "Tm"));
  SetTextLimit(kBatchBrhoLimitEdit, static_cast<int>(kBrhoLimitTextLength));
  OnCommand(kBatchBrowseButton, [this] { CmBrowse(); });
  OnCommand(kBatchFirstCorner, [this] { ChooseCorner(0); });
  OnCommand(kBatchFirstCorner + 1, [this] { ChooseCorner(1); });
  OnCommand(kBatchTargetOptionsButton, [this] { CmTargetOptions(); });
  // The limit box has no handler of its own: ShowCorners also enables or disables the limit edit.
  OnCommand(kBatchBrhoLimitBox, [this] { ShowCorners(); });
  for (int id : {int(kBatchListRadio), kBatchListRadio + 1}) OnCommand(id, [this] { ShowFileState(); });
}

void TBatchFileDlg::SetupWindow() {
  const std::array<int*, kOptionCount> flags = OptionFlags(copy_);
  // Only a flag of exactly 1 shows as checked; any other value appears unchecked and becomes 0 on
  // OK.
  for (int k = 0; k < kOptionCount; ++k) SetChecked(kBatchFirstOption + k, *flags[k] == 1);
  SetChecked(kBatchListRadio + (copy_.currentBeam != 0 ? 1 : 0));
  SetText(kBatchBrhoLimitEdit, TidyNumber("%.4f", brhoLimit_));
  // Both Show methods return at once until the dialog is ready, so this must come before them, and
  // events raised while the controls are being filled change nothing.
  SetReady(true);
  ShowFileState();
  ShowCorners();
}

// Besides making the text, this sets beamCount in the copy. On an early return the 0 put there by
// ShowFileState stays, and OK then starts no calculation.
std::string TBatchFileDlg::CountBeamList() {
  std::string path = gBeamListFile;
  MakeAbsolutePath(path, gBatchResultsFolder);
  std::error_code error;
  // With an error code the test does not throw; a path that cannot be examined counts as absent.
  if (!std::filesystem::exists(path, error)) return " :  file is absent!";
  std::string why;
  const std::optional<std::string> text = ReadFileText(path, kBeamListFileLimit, &why);
  if (!text) return " :  " + why;
  std::istringstream list(*text);
  BLF_line line;
  int beams = 0, comments = 0, errors = 0, firstError = 0;
  for (int number = 1;; ++number) {
    // The answers are -1 at the end of the list, 0 for a blank or comment line, 1 for a beam and
    // less than -1 for a refused line.
    const int answer = ReadBeamListLine(list, line);
    if (answer == -1) break;
    if (answer >= 1) ++beams;
    if (answer == 0) ++comments;
    if (answer < -1 && errors++ == 0) firstError = number;
  }
  // Five beams are kept as -5, which CmOk turns into 5.
  if (beams > 0) copy_.beamCount = -beams;
  std::string count = Format(" : N of beams = %d  (%d,%d)", beams, comments, errors);
  if (errors > 0) count += Format("\nline %d is not a beam line", firstError);
  return count;
}

void TBatchFileDlg::ShowFileState() {
  if (!IsReady()) return;
  const int mode = Mode();
  const std::string& file = mode == 0 ? gBeamListFile : gBatchFile;
  std::string text = "\"" + ExtractFileName(file, true) + "\"";
  if (mode == 1) {
    copy_.beamCount = -1;
  } else {
    copy_.beamCount = 0;
    text += CountBeamList();
  }
  SetText(kBatchFileText, text);
  // Corners and limits can be used only for the present beam; in list mode the rectangle is
  // derived from each beam.
  for (int id = kBatchFirstCorner; id <= kBatchFirstCorner + 1; ++id) EnableControl(id, mode == 1);
  for (int id = kBatchMinZText; id < kBatchMinZText + 4; ++id) EnableControl(id, mode == 1);
  SetText(kBatchFileLabel, mode == 0 ? "Beam list file" : "Result file");
}

void TBatchFileDlg::ShowCorners() {
  if (!IsReady()) return;
  const Celement& a = corners_[0];
  const Celement& b = corners_[1];
  SetText(kBatchFirstCorner, a.GetText(0));
  SetText(kBatchFirstCorner + 1, b.GetText(0));
  // The copy keeps the corners as they were chosen, while the texts below show them ordered:
  // corners with Z 20 and 10 leave Zmin at 20 in the copy but show 10 as the minimum.
  // BatchRectangleFor orders them when the run needs them.
  copy_.Zmin = a.GetZ();
  copy_.Nmin = a.GetN();
  copy_.Zmax = b.GetZ();
  copy_.Nmax = b.GetN();
  const int values[] = {std::min(a.GetZ(), b.GetZ()), std::min(a.GetN(), b.GetN()), std::max(a.GetZ(), b.GetZ()),
                        std::max(a.GetN(), b.GetN())};
  for (int k = 0; k < 4; ++k) SetText(kBatchMinZText + k, Format("%d", values[k]));
  EnableControl(kBatchBrhoLimitEdit, IsChecked(kBatchBrhoLimitBox));
}

// gSelectedNucleus carries the corner to the main window and brings the choice back. It is read
// right after Send, so the choice must be finished when Send returns. The dialog is hidden
// meanwhile.
void TBatchFileDlg::ChooseCorner(int corner) {
  hide();
  gSelectedNucleus->SetNucleus(corners_[corner]);
  if (gMainWindowTarget != nullptr) Send(gMainWindowTarget, kCmChooseCornerNucleus);
  corners_[corner].Set(gSelectedNucleus->GetZ(), gSelectedNucleus->GetN(), gSelectedNucleus->GetQ());
  ShowCorners();
  show();
  activateWindow();
}

void TBatchFileDlg::CmBrowse() {
  FileDialogData data;
  data.initialFolder = gBatchResultsFolder;
  if (Mode() == 1) {
    data.filter = "Result file (*.txt)|*.txt";
    data.defaultExtension = "txt";
    data.fileName = gBatchFile;
    if (ChooseFileToSave(data)) {
      gBatchFile = data.fileName;
      // The result file is kept relative to the results folder, against which it is resolved
      // later.
      MakeRelativePath(gBatchFile, gBatchResultsFolder);
    }
  } else {
    data.filter = "Beam list file (*.batch)|*.batch";
    data.defaultExtension = "batch";
    data.fileName = gBeamListFile;
    if (ChooseFileToOpen(data)) {
      // Opening a list moves the results folder to the list's own folder, so the bare list name
      // resolves there and the results files go there as well.
      gBatchResultsFolder = DirectoryPart(data.fileName);
      gBeamListFile = ExtractFileName(data.fileName, true);
    }
  }
  ShowFileState();
}

void TBatchFileDlg::CmTargetOptions() { TOptTargetDlg(this).Execute(); }

void TBatchFileDlg::CmHelp() { OpenHelpDocument(kBatchHelpDocument); }

void TBatchFileDlg::CmOk() {
  const std::array<int*, kOptionCount> flags = OptionFlags(copy_);
  for (int k = 0; k < kOptionCount; ++k) *flags[k] = IsChecked(kBatchFirstOption + k) ? 1 : 0;
  copy_.currentBeam = Mode();
  // Turns the count positive for the caller, which runs nothing when it is below 1.
  copy_.beamCount = -copy_.beamCount;
  settings_ = copy_;
  // The limit is handed back whether or not its box is checked; brhoLimitOn decides on its use.
  brhoLimit_ = CellDouble(Text(kBatchBrhoLimitEdit).substr(0, kBrhoLimitTextLength));
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
