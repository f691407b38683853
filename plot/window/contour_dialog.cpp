/*
 * Manages the contour attached to plot 0 of a graph: deleting it, loading one from a file, saving
 * it with a comment and listing its points. The contour belongs to the plot, so the handlers look
 * it up again on each command instead of keeping a pointer in the dialog. Refresh derives the
 * buttons and texts from that lookup and has to run after a change to the contour. The comment
 * text is the dialog's own state: loading fills it, while saving and viewing first let
 * OfferDefaultComment replace it for a contour that has no file.
 */
#include "plot/window/contour_dialog.h"

#include <ctime>
#include <memory>

#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/file_dialogs.h"
#include "plot/contour.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"
#include "views/comments_dialog.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr int kContourStateText = 12780;
constexpr int kCreateButton = 12781;
constexpr int kDeleteButton = 12782;
constexpr int kLoadButton = 12783;
constexpr int kSaveButton = 12784;
constexpr int kContourViewButton = 12785;
constexpr int kPointCountText = 12787;
constexpr int kFileText = 12788;
constexpr const char* kContourStateTexts[] = {"No contour in memory", "There is a nosaved contour in memory",
                                              "Contour in memory"};
constexpr const char* kContourFilter = "Contour files (*.contour)|*.contour|";
constexpr const char* kOpenFileError = "error: open file";
const std::string kContourRule(48, '=');

std::string QuotedFile(const Contour& contour) { return "File:  \"" + contour.Name() + "\""; }

// Line ends of a comment read from a file (CR LF) as line feeds.
std::string LineFeedsOnly(const std::string& text) {
  // A CR directly before an LF is dropped and a lone CR becomes an LF, so "a\r\nb\rc" gives
  // "a\nb\nc". The bound test on i + 1 lets a CR at the very end of the text count as a lone one.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

FileDialogData ContourFileDialog(unsigned flags) {
  return {flags, kContourFilter, gSpectraFolder, "contour", ""};
}

}  // namespace

TPlotContourDlg::TPlotContourDlg(QWidget* parent, TGraph& graph, int resourceId)
    : Dialog(parent, resourceId), graph_(graph) {
  SetButtonGlyphs(*this, {{kIdCancel, 18594}});
  OnCommand(kCreateButton, [this] { CloseWindow(kIdOk); });
  OnCommand(kDeleteButton, [this] { CmDelete(); });
  OnCommand(kLoadButton, [this] { CmLoad(); });
  OnCommand(kSaveButton, [this] { CmSave(); });
  OnCommand(kContourViewButton, [this] { CmView(); });
}

void TPlotContourDlg::SetupWindow() { Refresh(); }

// Null stands both for a graph without plots and for a first plot without a contour. The count is
// tested first because Plot(0) needs at least one plot.
Contour* TPlotContourDlg::FirstContour() const {
  return graph_.PlotCount() > 0 ? graph_.Plot(0).GetContour() : nullptr;
}

void TPlotContourDlg::Refresh() {
  const Contour* contour = FirstContour();
  for (const int id : {kSaveButton, kDeleteButton, kContourViewButton}) EnableControl(id, contour != nullptr);
  // The state indexes kContourStateTexts: 0 no contour, 1 a contour without a file, 2 a contour
  // with one. The order of that array must match these numbers.
  const int state = !contour ? 0 : contour->HasFile() ? 2 : 1;
  if (state == 2) SetText(kFileText, QuotedFile(*contour));
  // The file text is set for state 2 alone and hidden otherwise, so a name left over from an
  // earlier contour is not seen.
  ShowControl(kFileText, state == 2);
  SetText(kPointCountText, Format("%d", contour ? contour->GetPointCount() : 0));
  SetText(kContourStateText, kContourStateTexts[state]);
}

void TPlotContourDlg::CmDelete() {
  if (!FirstContour()) return;
  graph_.Plot(0).SetContour(nullptr);
  Refresh();
  graph_.Invalidate(true);
}

void TPlotContourDlg::CmLoad() {
  FileDialogData data = ContourFileDialog(ofn::kFileMustExist | ofn::kPathMustExist);
  // The plot count is tested before the file dialog opens, so the later uses of Plot(0) are valid.
  if (graph_.PlotCount() == 0 || !ChooseFileToOpen(data)) return;
  path_ = data.fileName;
  std::string comment = " ";
  auto loaded = std::make_unique<Contour>(path_.c_str(), &comment);
  comment_ = LineFeedsOnly(comment);
  fileName_ = ExtractFileName(path_, true);
  // The point count decides whether reading worked. The new contour goes to the plot only if it
  // has points; with none, the plot keeps the contour it had and the message names the file.
  if (loaded->GetPointCount() > 0) {
    graph_.Plot(0).SetContour(std::move(loaded));
    // Runs after the plot has taken over the contour; the local pointer is empty after the move
    // and must not be used from here on.
    graph_.Plot(0).ComputeContour();
  } else {
    User().MessageBox(kOpenFileError, fileName_, mb::kOk | mb::kIconError);
  }
  graph_.Invalidate(true);
  Refresh();
}

void TPlotContourDlg::OfferDefaultComment() {
  const Contour* contour = FirstContour();
  // A contour that has a file keeps the comment already held. For a drawn one the text is built
  // anew on each call, with the current time and point count.
  if (!contour || contour->HasFile()) return;
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const TMyPlot& plot = graph_.Plot(0);
  comment_ = Format("%02d-%02d-%4d %02d:%02d:%02d   Version %s\nPlot name : %s\nX-axis: %s\nY-axis: %s\n"
                    "Number of points: %d",
                    t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                    std::string(kProgramVersionText).c_str(), graph_.Title().c_str(), plot.XTitle().c_str(),
                    plot.YTitle().c_str(), contour->GetPointCount());
}

void TPlotContourDlg::CmSave() {
  Contour* contour = FirstContour();
  if (!contour) return;
  FileDialogData data = ContourFileDialog(ofn::kPathMustExist | ofn::kOverwritePrompt);
  // Cancelling here or in the comments dialog below returns before path_ and fileName_ change and
  // before anything is written.
  if (!ChooseFileToSave(data)) return;
  OfferDefaultComment();
  if (TCommentsDlg(this, comment_, kCommentLinesDialog).Execute() != kIdOk) return;
  path_ = data.fileName;
  fileName_ = ExtractFileName(path_, true);
  // WriteFile reports success as 1; other results lead to the error message. Refresh runs in both
  // cases, because the state shown depends on HasFile after the attempt.
  if (contour->WriteFile(path_.c_str(), comment_.c_str()) != 1)
    User().MessageBox(kOpenFileError, fileName_, mb::kOk | mb::kIconError);
  Refresh();
}

void TPlotContourDlg::CmView() {
  const Contour* contour = FirstContour();
  if (!contour) return;
  OfferDefaultComment();
  auto* list = new TListWin(&graph_, "", false);
  list->setWindowTitle("Contour contents");
  if (contour->HasFile()) {
    list->AddLine(QuotedFile(*contour));
    list->AddLine(kContourRule);
  }
  std::size_t start = 0;
  // Splits the comment at CR or LF and leaves out empty pieces. For "a\n\nb" the starts are 0, 2
  // and 3: "a" is added, the empty piece at 2 is skipped, "b" is added, and start becomes 5, past
  // the size of 4, which ends the loop. An empty comment adds no line.
  while (start <= comment_.size()) {
    std::size_t end = comment_.find_first_of("\r\n", start);
    if (end == std::string::npos) end = comment_.size();
    if (end > start) list->AddLine(std::string_view(comment_).substr(start, end - start));
    start = end + 1;
  }
  list->AddLine(kContourRule);
  for (int i = 0; i < contour->GetPointCount(); ++i)
    list->AddLine(Format("%-2d:  %-10.5g %-10.5g", i + 1, contour->GetX(i), contour->GetY(i)));
  list->UpdateExtents();
  list->show();
}

}  // namespace zefa::ui
