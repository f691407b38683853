/*
 * Lets the user choose the isotope list file and the input rays file for a Monte Carlo run.
 * McFileDialog holds the path and whether it counts as present, and the derived dialogs supply the
 * reading and the counts through Load and ShowCounts. The path table entry is written by OK
 * through StoreEntry, but opening a file reads it at once, so Cancel has to go back to the stored
 * one. Each derived SetupWindow calls the base first and ends with ShowFile.
 */
#include "app/monte_carlo_file_dialogs.h"

#include <algorithm>

#include "app/monte_carlo_dialog.h"
#include "engine/result_registry.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/isotope_list.h"
#include "montecarlo/monte_carlo_file_path.h"
#include "platform/ui/colour.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "settings/program_paths.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr Colour kBackground = Rgb(195, 198, 198);
constexpr Colour kStaticText = Rgb(50, 0, 50);

// A blank means that there is no file or no figure, which keeps it apart from a real count of 0.
std::string CountText(bool shown, int count) { return shown ? Format("%d", count) : " "; }

TListWin* ShowInTextWindow(const std::string& text, bool fileMode) {
  // The window has no parent, so it can stay open after the dialog closes, and it deletes itself
  // when closed. In file mode the text is a path.
  auto* window = new TListWin(nullptr, text, fileMode);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

}  // namespace

// --- McFileDialog --------------------------------------------------------------------

McFileDialog::McFileDialog(QWidget* parent, int resourceId, std::string& entry, const char* filter,
                           const char* extension)
    : Dialog(parent, resourceId), entry_(entry) {
  // The filter and extension serve every use of files_, while the flags, folder and name are set
  // again before each file dialog.
  files_.filter = filter;
  files_.defaultExtension = extension;
  OnCommand(kMcFileOpen, [this] { CmOpen(); });
  OnCommand(kMcFileView, [this] { CmView(); });
  OnCommand(kMcFileClear, [this] { CmClear(); });
}

void McFileDialog::SetupWindow() {
  SetBackgroundColour(kBackground);
  SetStaticTextColour(kStaticText);
  path_ = StoredPath();
  // Present means here only that a path is stored; the file itself is not opened.
  present_ = !path_.empty();
}

std::string McFileDialog::StoredPath() const { return MonteCarloFilePath(entry_); }

// Changes only the state, so the caller has to call ShowFile for the controls to follow.
void McFileDialog::SetFile(const std::string& path, bool present) {
  path_ = path;
  present_ = present;
}

void McFileDialog::ShowFile() {
  SetText(kMcFileName, present_ ? ExtractFileName(path_, true) : "--- absent ---");
  EnableControl(kMcFileView, present_);
  EnableControl(kMcFileClear, present_);
  ShowCounts();
}

void McFileDialog::StoreEntry() {
  // A cleared file empties the entry. The path is shortened in the entry alone, and path_ stays as
  // it was for viewing and opening.
  entry_ = present_ ? path_ : "";
  if (present_) MakeRelativePath(entry_, gFilesFolder);
}

void McFileDialog::CmOpen() {
  files_.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  files_.initialFolder = InitialFolder();
  files_.fileName = path_;
  if (!ChooseFileToOpen(files_)) return;
  path_ = files_.fileName;
  // When the reading fails, the new path is kept but the file shows as absent, and OK then stores
  // an empty entry.
  present_ = Load(path_);
  ShowFile();
}

void McFileDialog::CmView() { ShowInTextWindow(path_, true); }

void McFileDialog::CmClear() {
  // Neither the file on disk nor the stored entry is touched, and path_ stays as the name proposed
  // by the next Open.
  present_ = false;
  ShowFile();
}

// --- TMC_ListFileDlg -----------------------------------------------------------------

bool ReadIsotopeListWithReport(const std::string& path) {
  const IsotopeListReport report = ReadIsotopeList(path);
  // A negative code gives no report window, and the callers treat the file as unusable.
  if (report.code < 0) return false;
  TListWin* window = ShowInTextWindow("", false);
  window->setWindowTitle("Information of MC isotope list reading");
  for (const std::string& line : report.lines) window->AddLine(line);
  window->UpdateExtents();
  return true;
}

TMC_ListFileDlg::TMC_ListFileDlg(QWidget* parent)
    : McFileDialog(parent, kMcIsotopeListDialog, gMcIsotopeListFile, "List of isotopes (*.listiso)|*.listiso|All files (*.*)|*.*|",
                   "listiso") {
  OnCommand(kMcListSave, [this] { CmSave(); });
}

void TMC_ListFileDlg::SetupWindow() {
  McFileDialog::SetupWindow();
  // Saving writes the calculated results, so it needs at least one; an index of -1 means none.
  EnableControl(kMcListSave, gLastResultIndex >= 0);
  ShowFile();
}

void TMC_ListFileDlg::ShowCounts() { SetText(kMcFileRows, CountText(HasFile(), gLastAuxResultIndex + 1)); }

bool TMC_ListFileDlg::Load(const std::string& path) { return ReadIsotopeListWithReport(path); }

void TMC_ListFileDlg::CmSave() {
  files_.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  files_.initialFolder = gFitResultsFolder;
  files_.fileName = Path();
  if (!ChooseFileToSave(files_)) return;
  const bool written = WriteIsotopeList(files_.fileName) >= 0;
  // The saved results also become the working list, so the count shown agrees with the file just
  // written. After a failed write the list stays as it was and the file is marked absent.
  if (written) CopyResultsToAux();
  SetFile(files_.fileName, written);
  ShowFile();
}

void TMC_ListFileDlg::CmOk() {
  StoreEntry();
  CloseWindow(kIdOk);
}

// Opening and saving change the working list at once and not on OK, so Cancel reads the stored
// file again. This also shows the report window once more.
void TMC_ListFileDlg::CmCancel() {
  // Cancel goes back to the stored file's list; a stored file that cannot be read is forgotten with its list.
  const std::string stored = StoredPath();
  if (stored.empty() || !ReadIsotopeListWithReport(stored)) {
    ClearAuxResults();
    Entry().clear();
  }
  McFileDialog::CmCancel();
}

// --- TMC_OutsideFileDlg --------------------------------------------------------------

TMC_OutsideFileDlg::TMC_OutsideFileDlg(QWidget* parent)
    : McFileDialog(parent, kMcInputRaysDialog, gMcInputRaysFile,
                   "Input rays (*.inray)|*.inray|Input rays (*.ray)|*.ray|All files (*.*)|*.*|", "inrays") {}

void TMC_OutsideFileDlg::SetupWindow() {
  McFileDialog::SetupWindow();
  // The file is not counted again on opening; the number comes from the last accepted file. It
  // must be set before ShowFile, which displays it.
  count_ = HasFile() ? gInputRayCount : 0;
  gInputRayCounters = {};
  ShowFile();
}

void TMC_OutsideFileDlg::ShowCounts() {
  const InputRayCounters& c = gInputRayCounters;
  SetText(kMcFileRows, CountText(HasFile(), count_));
  // A negative counter shows as a blank, as does any counter without a file.
  SetText(kMcRaysComments, CountText(HasFile() && c.comments >= 0, c.comments));
  SetText(kMcRaysLines, CountText(HasFile() && c.lines >= 0, c.lines));
}

bool TMC_OutsideFileDlg::Load(const std::string& path) {
  const int rays = CountInputRays(path);
  // A negative result means the reading failed and counts as 0 rays. A faulty line only brings a
  // warning, so a file with 250 good rays and a fault still loads with 250. A file without rays is
  // treated as absent.
  count_ = std::max(rays, 0);
  if (rays >= 0 && !gInputRayCounters.fault.empty())
    User().MessageBox(gInputRayCounters.fault + "\nThis line is not read as a ray.", "Input rays", mb::kIconWarning);
  return count_ > 0;
}

void TMC_OutsideFileDlg::CmOk() {
  StoreEntry();
  // The global count changes only on OK, so it stays in step with the stored entry when another
  // file was opened and then cancelled.
  gInputRayCount = HasFile() ? count_ : 0;
  CloseWindow(kIdOk);
}

void TMC_OutsideFileDlg::CmCancel() {
  const std::string stored = StoredPath();
  // Only a negative count clears the entry; a stored file that gives 0 rays keeps it.
  if (!stored.empty() && CountInputRays(stored) < 0) Entry().clear();
  McFileDialog::CmCancel();
}

void TMC_OutsideFileDlg::CmHelp() { OpenHelpDocument("9_6/9_6_23.pdf"); }

void RegisterMonteCarloFileDialogs() {
  // Each call builds its dialog on the stack and returns the result of Execute, which the Monte
  // Carlo dialog compares with kIdOk. The nucleus argument is not used by either one.
  RegisterDialog(kMcIsotopeListDialog, [](QWidget* parent, Creglage&) { return TMC_ListFileDlg(parent).Execute(); });
  RegisterDialog(kMcInputRaysDialog, [](QWidget* parent, Creglage&) { return TMC_OutsideFileDlg(parent).Execute(); });
}

}  // namespace zefa::ui
