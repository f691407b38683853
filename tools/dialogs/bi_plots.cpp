/*
 * Builds the graph window of a peak search from a BiPlotData of borrowed references. The input
 * plot reads the spectrum file, while the results plot is laid out from the peak list file or the
 * model curve. Both then share the axis titles, the search window markers and the notes, and the
 * window is shown last.
 */
#include "tools/dialogs/bi_plots.h"

#include <algorithm>

#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "plot/my_plot.h"
#include "plot/peak_list.h"
#include "plot/spectrum_file_io.h"
#include "plot/window/graph_window.h"

namespace zefa::ui {

namespace {

// Added to either base mode to get its results mode, so the mode numbers must keep this distance.
constexpr int kBiResultsModeStep = 2;
constexpr int kBiEllipseSigmas = 3;

// The axis titles: a ROOT input's own titles, else the run header's.
void SetBiAxisTitles(TMyPlot& plot, const BiPlotData& data) {
  using H = SpectrumRunHeader;
  const G_spectre& input = data.input;
  const std::string x = input.IsRoot() && !input.title.empty() ? input.title : data.header.Text(H::kXTitle, H::kXTitleWidth);
  const std::string y = input.IsRootTH2() && !input.secondTitle.empty() ? input.secondTitle
                                                                         : data.header.Text(H::kYTitle, H::kYTitleWidth);
  plot.SetAxisTitles(x.c_str(), y.c_str());
}

void LayOutBiResults(TMyPlot& plot, const BiPlotData& data) {
  const SpectrumAxes& a = data.axes;
  if (data.input.Is2D()) {
    LoadPeakList(plot, data.summary.peaks, data.resultFile);
    plot.SetLayout(0, 1000, 900, 0, 2, a.xmin - 1, a.xmax + 1, a.ymin - 1, a.ymax + 1, false, true, false);
    plot.SetSigmaRings(kBiEllipseSigmas);
    return;
  }
  // The floor of 1 keeps the vertical axis open for a low or absent curve: a maximum of 50 gives
  // an axis up to 55, a maximum of 0.2 one up to 1.1.
  double top = 1;
  if (data.modelCurve != nullptr) {
    plot.SetSingleCurve(*data.modelCurve, " ", kLegendNone, true, kDrawSimpleLine, false);
    top = std::max(data.modelCurve->MaxValidValue(), 1.0);
  }
  plot.SetLayout(0, 1000, 1000, 0, 1, a.xmin - 1, a.xmax + 1, 0, 1.1 * top, false, true, false);
}

}  // namespace

std::string BiSizeNote(const BiPlotData& data, bool results) {
  const bool twoD = data.input.Is2D();
  std::string note = Format("Xsize=%d", data.axes.nx);
  if (twoD) note += Format("     Ysize=%d", data.axes.ny);
  if (!results) return note;
  const BiSearchSummary& s = data.summary;
  // The Xsigma shown comes from a different field of the summary in each dimension.
  note += Format("  Global: Sum=%.2e;  Xsigma=%.2f", s.totalArea, twoD ? s.meanSigx : s.meanWidth);
  if (twoD) note += Format(";  Ysigma=%.2f", s.meanSigy);
  return note;
}

std::string BiSettingsNote(const BiPlotData& data) {
  const BiSettings& s = data.settings;
  const bool twoD = data.input.Is2D();
  std::string note = Format("Input: Sx=%.1f", s.xsigma);
  // In two dimensions the braces make two groups: minbipeak, level, sigave and piklev, then
  // bi_step, siglevel, stepave and coefsi. In one dimension only level, sigave and piklev follow
  // Sx, without braces.
  if (twoD) note += Format("  Sy=%.1f", s.ysigma) + Format("    { %d", s.minbipeak);
  for (double v : {s.level, s.sigave, s.piklev}) note += "   " + TidyNumber("%.2f", v);
  if (twoD)
    note += Format(" }   { %d", s.bi_step) + "   " + TidyNumber("%.2f", s.siglevel) + Format("   %d", s.stepave) +
            Format("  %.1f }", s.coefsi);
  return note;
}

TGraph* PlotBiSpectrum(QWidget* parent, const BiPlotData& data, bool results) {
  const bool twoD = data.input.Is2D();
  const int mode = (twoD ? kPlotSpectrum2D : kPlotEventSpectrum) + (results ? kBiResultsModeStep : 0);
  auto* graph = new TGraph(parent, mode, data.input.Dimension());
  graph->SetTitle(ExtractFileName(data.input.FileName(), true).c_str());
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  if (results) {
    graph->SetNote(("Result file: " + data.resultFile).c_str(), 0);
    LayOutBiResults(plot, data);
  } else if (!LoadSpectrumFile(plot, data.input)) {
    // The window has not been shown yet, so a failed read leaves nothing on the screen.
    delete graph;
    return nullptr;
  }
  SetBiAxisTitles(plot, data);
  const BiSettings& s = data.settings;
  // The marker takes a half-width and a centre: a window from 10 to 30 gives 10 and 20.
  plot.SetXMarker((s.xmax - s.xmin) / 2, (s.xmax + s.xmin) / 2);
  if (twoD) plot.SetYMarker((s.ymax - s.ymin) / 2, (s.ymax + s.ymin) / 2);
  if (data.input.IsBERUN())
    graph->SetNote(data.header.Text(SpectrumRunHeader::kName, SpectrumRunHeader::kNameWidth).c_str(), 0);
  else if (data.input.IsRoot() && !data.input.histogramName.empty())
    graph->SetNote(data.input.histogramName.c_str(), 0);
  graph->SetNote(BiSizeNote(data, results).c_str(), 1);
  if (results) graph->SetNote(BiSettingsNote(data).c_str(), 2);
  graph->show();
  return graph;
}

}  // namespace zefa::ui
