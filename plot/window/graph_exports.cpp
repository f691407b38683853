// TGraph's exports: the statistics table of a plot's curves, the text export
// of a plot and the saving of edited peaks.
#include <cstdio>

#include "foundation/paths.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/user_channel.h"
#include "platform/ui/file_dialogs.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_dialogs.h"
#include "settings/program_paths.h"
#include "views/list_win.h"

namespace zefa {

namespace {

constexpr unsigned kExportDialogFlags = 0x1806;

}  // namespace

// Returns a valid index into plots_ or nothing: no plots, no dialog, a cancel and an index out of
// range all end the command quietly. One plot is taken without asking.
std::optional<int> TGraph::ChoosePlot() {
  if (plots_.empty()) return std::nullopt;
  if (PlotCount() == 1) return 0;
  int chosen = 0;
  const auto& choosePlot = PlotDialogs().choosePlot;
  if (!choosePlot || !choosePlot(*this, chosen) || chosen < 0 || chosen >= PlotCount()) return std::nullopt;
  return chosen;
}

void TGraph::CmStatistics() {
  const std::optional<int> chosen = ChoosePlot();
  if (!chosen) return;
  auto* list = new TListWin(this, "", false);
  list->setWindowTitle("Statistics");
  list->AddLine(windowTitle().toStdString());
  for (const auto& note : notes_) {
    // A note that was never set is skipped and leaves no blank line.
    if (note) list->AddLine(*note);
  }
  // Indices count from 0, the text from 1: index 2 is listed as "Plot 3".
  list->AddLine("Plot " + std::to_string(*chosen + 1));
  for (const std::string& line : plots_[*chosen]->StatisticsLines()) list->AddLine(line);
  // Comes after the last AddLine, so that the extents cover all lines before the window is shown.
  list->UpdateExtents();
  list->show();
}

void TGraph::CmSaveText() {
  const std::optional<int> chosen = ChoosePlot();
  if (!chosen) return;
  ui::FileDialogData data{kExportDialogFlags, "Text files (*.txt)|*.txt|All files (*.*)|*.*|", gFilesFolder, "txt",
                          ""};
  if (!ui::ChooseFileToSave(data)) return;
  // Remembered as soon as a file is chosen, before it is known whether it can be opened.
  spectrumFileName_ = data.fileName;
  AtomicFileWriter file(data.fileName);
  if (file.Failed()) {
    User().MessageBox(file.Error(), "Can't open file!", mb::kOk | mb::kIconError);
    return;
  }
  // The folder is remembered only once the file could be opened.
  StoreLastDirectory(data.fileName);
  const TMyPlot& plot = *plots_[*chosen];
  const std::string caption = windowTitle().toStdString();
  // These pointers lead into notes_ and are null for unset notes, so the notes must not change
  // until the text is written.
  ExportNotes notes = {GetNote(0), GetNote(1), GetNote(2)};
  // The mode decides what is written: cells for the charts, peaks for the spots and curves for
  // everything else.
  switch (mode_) {
    case kPlotChart:
    case kPlotClassChart: plot.WriteCellsText(file.Stream(), caption.c_str(), notes); break;
    case kPlotSpots: plot.WritePeaksText(file.Stream(), caption.c_str(), notes); break;
    default: plot.WriteCurvesText(file.Stream()); break;
  }
  // Errors while writing show up only here, because the writers above return no result. Without
  // the commit the text would not replace the chosen file.
  if (file.Commit() != FileReplaceResult::kWritten)
    User().MessageBox(file.Error(), "Can't write file!", mb::kOk | mb::kIconError);
}

void TGraph::CmSaveSpectrum() {
  // Exactly one plot, so that CmSaveText doesn't have to ask which one is meant.
  if (PlotCount() != 1) return;
  if (mode_ == kPlotSpots && monteCarloState_ == -1) CmSaveText();
}

// Bound to its command and also called by CanClose when the user agrees to save. Outside the peak
// mode it does nothing.
void TGraph::SavePeaks() {
  if (mode_ == kPlotPeaks && !plots_.empty()) plots_[0]->WritePeakFile();
}

}  // namespace zefa
