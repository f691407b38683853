/*
 * Lets the user pick the files of a batch and the number of events per fragment. The file names
 * are held in program-wide variables and change as soon as a file is chosen, whereas the event
 * count is stored by CmOk once it has passed the check. LoadList decides whether there is input,
 * reports the entry count to the caller and refreshes the controls, so a newly chosen list has to
 * go through it.
 */
#include "tools/dialogs/fragment_batch_dialog.h"

#include <filesystem>

#include "foundation/text_format.h"
#include "platform/system/regular_file.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "settings/program_paths.h"
#include "tools/calculators/fragment_batch.h"
#include "tools/reactioncalc/two_column_file.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr int kBatchEventsTextLimit = 20;
constexpr const char* kZnListFilter = "ZN list file (*.ZN)|*.ZN|All files (*.*)|*.*|";

}  // namespace

TES_BatchDlg::TES_BatchDlg(QWidget* parent, int* count, int resourceId) : Dialog(parent, resourceId), count_(count) {
  SetBackgroundColour(Rgb(195, 195, 250));
  SetStaticTextColour(Rgb(80, 0, 0));
  SetNumberField(kFbEvents, "Number of event to play", kNonNegativeRange);
  SetTextLimit(kFbEvents, kBatchEventsTextLimit);
  OnCommand(kFbInputBrowse, [this] { CmInputBrowse(); });
  OnCommand(kFbOutputBrowse, [this] { CmOutputBrowse(); });
  OnCommand(kFbView, [this] { CmView(); });
}

void TES_BatchDlg::SetupWindow() {
  // Three significant digits are shown: 12345 appears as 1.23e+04, and OK then reads back 12300.
  SetText(kFbEvents, Format("%.2e", gFragmentBatchEvents));
  batchReady_ = true;
  LoadList();
}

void TES_BatchDlg::LoadList() {
  int count = 0;
  hasInput_ = false;
  if (!gFragmentBatchListFile.empty() && IsReadableRegularFile(FragmentBatchListPath())) {
    // A negative result of the reader is reported as an empty list.
    count = std::max(ReadTwoColumnFile(FragmentBatchListPath()), 0);
    hasInput_ = true;
    // A result name that is already set is kept; the default is derived from the list only when
    // there is none.
    if (gFragmentBatchOutputFile.empty()) gFragmentBatchOutputFile = FragmentBatchOutputPath(FragmentBatchListPath());
  }
  if (count_) *count_ = count;
  UpdateControls();
}

void TES_BatchDlg::UpdateControls() {
  if (!batchReady_) return;
  for (int id : {static_cast<int>(kIdOk), static_cast<int>(kFbView), static_cast<int>(kFbOutputBrowse)})
    EnableControl(id, hasInput_);
  SetText(kFbCount, Format("%d", count_ ? *count_ : 0));
  SetText(kFbInputName, hasInput_ ? std::filesystem::path(FragmentBatchListPath()).filename().string() : std::string(" "));
  SetText(kFbOutputName,
          hasInput_ ? std::filesystem::path(gFragmentBatchOutputFile).filename().string() : std::string(" "));
}

void TES_BatchDlg::CmInputBrowse() {
  FileDialogData data{0, kZnListFilter, gCrossSectionFolder, kZnListExtension, FragmentBatchListPath()};
  if (!ChooseFileToOpen(data)) return;
  gFragmentBatchListFile = data.fileName;
  // The result name went with the previous list; clearing it makes LoadList derive one from the
  // new list.
  gFragmentBatchOutputFile.clear();
  LoadList();
}

void TES_BatchDlg::CmOutputBrowse() {
  if (gFragmentBatchOutputFile.empty()) return;
  FileDialogData data{0, kZnListFilter, gCrossSectionFolder, kZnListExtension, gFragmentBatchOutputFile};
  if (!ChooseFileToSave(data)) return;
  gFragmentBatchOutputFile = data.fileName;
  UpdateControls();
}

void TES_BatchDlg::CmView() {
  if (!hasInput_) return;
  // The viewer gets the dialog's parent as its own, so it is not tied to the life of this dialog.
  auto* view = new TListWin(parentWidget(), FragmentBatchListPath(), true);
  view->show();
}

void TES_BatchDlg::CmOk() {
  // A field without a valid number counts as 0 and goes through the same check.
  const double events = FieldNumber(kFbEvents).value_or(0);
  if (!FragmentBatchEventsAcceptable(events)) {
    User().MessageBox("Check \"Number of event to play\" value", "Non-acceptable value!", mb::kOk | mb::kIconError);
    return;
  }
  gFragmentBatchEvents = events;
  CloseWindow(kIdOk);
}

void TES_BatchDlg::CmHelp() { OpenHelpContext(kFragmentBatchDialog); }

}  // namespace zefa::ui
