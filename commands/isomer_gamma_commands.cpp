/*
 * Draws the gamma lines of isomers together with the detector's reference spectrum, and writes
 * their table to a file. The plot gathers curves, legends and weights in parallel lists, finds the
 * vertical range from them, and only then hands pointers to the plot. An optional nucleus in
 * gGammaSpectrumNucleus limits the plot to that nucleus and is cleared at the end, so it holds for
 * one plot only. The file command remembers the last chosen name in gIsomerGammaFile.
 */
#include "commands/isomer_gamma_commands.h"

#include <algorithm>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/block_kinds.h"
#include "beamline/line_calculations.h"
#include "engine/isomer_gamma_spectrum.h"
#include "engine/isomer_levels.h"
#include "engine/result_registry.h"
#include "engine/setting_descriptions.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "platform/ui/file_dialogs.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "tools/nucleardata/gamma_detection.h"
#include "views/list_win.h"

namespace zefa {

namespace {

constexpr int kCmIsomericGammaFile = 18887;
constexpr double kSpectrumTop = 4000;      // keV
constexpr double kEfficiencyEnergy = 1330;  // keV

// Starts reversed, so the first value added sets both ends, and low above high means that nothing
// was added.
struct IsomerGammaValueSpan {
  double low = 1e300;
  double high = -1e300;
  void Add(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

}  // namespace

TGraph* CmIsomericGammaPlot(QWidget* parent) {
  // Points into the global optional, so that must not be reset before the title and the lines are
  // made.
  const Celement* filter = gGammaSpectrumNucleus ? &*gGammaSpectrumNucleus : nullptr;
  const std::vector<GammaLine> lines = IsomerGammaLines(filter);
  BLOCK* block = DefaultSelectedBlock();
  auto* graph = new TGraph(parent, kPlotGridCurves, 1);
  std::string title = Format("Isomeric Gamma Spectrum (after %s)", block ? block->GetLabel().c_str() : "");
  if (filter) title += Format(":  %s", filter->GetText(10).c_str());
  graph->SetTitle(title.c_str());
  graph->StartProgress();

  const int count = static_cast<int>(lines.size());
  std::vector<distribution> curves;
  std::vector<std::string> legends;
  std::vector<double> weights;
  IsomerGammaValueSpan span;
  double gammaRate = 0;
  for (int k = 0; k < count; ++k) {
    // The extra step in the divisor stands for the reference curve, so three lines report 0, 25
    // and 50 percent.
    graph->SetProgress(k * 100 / (count + 1));
    curves.push_back(GammaLineCurve(lines[k]));
    legends.push_back(GammaLineLegend(lines[k]));
    weights.push_back(lines[k].weight);
    span.Add(lines[k].weight);
    gammaRate += lines[k].gammaRate;
  }
  const distribution spectrum = ReferenceGammaSpectrum();
  // Only positive values count; a zero would pull the lower limit of the axis to zero.
  for (int i = 0; i <= spectrum.GetN(); ++i)
    if (spectrum.GetValue(i) > 0) span.Add(spectrum.GetValue(i));
  // The reference goes last, after the isomer lines, and the integral below relies on this by
  // taking the last curve. The curve is a yield per second and keV, so its integral over the
  // energy is a rate per second.
  curves.push_back(GammaReferenceCurve());
  legends.push_back("  reference");
  weights.push_back(1.0);
  const double referenceRate = curves.back().IntegralSimpson();
  // Without lines and without a positive reference the span is still reversed; a fixed range gives
  // the axis valid limits.
  if (span.low > span.high) span = {1e-3, 1};
  graph->StopProgress();

  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, 0, 0, kSpectrumTop, 0.4 * span.low, span.high, true, true, false);
  std::vector<distribution*> pointers;
  std::vector<const char*> names;
  // The pointers are taken in a loop of their own, after both lists have stopped growing. Adding a
  // curve or legend later could move the elements and leave these pointers dangling.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    pointers.push_back(&curves[i]);
    names.push_back(legends[i].c_str());
  }
  plot.SetCurves(static_cast<int>(curves.size()), pointers.data(), names.data(), weights.data(), kLegendAtCurves, true,
                 kDrawTwoPoint, false);
  plot.SetAxisTitles("Energy [keV]", "Gamma Yield [1/sec/keV]");
  graph->SetNote(SettingsSummaryText(0, true).c_str(), 0);
  // Without a selected block there is no distance to measure, and the note shows 0 m.
  const double flight = block ? BlockDistance(gTargetBlock, block) : 0;
  graph->SetNote(Format("Flight Length = %.1f m;       Rates[1/s]:   ITgamma=%.1e;   Reference=%.1e;   Fragments=%.1e",
                        flight, gammaRate, referenceRate, gResultRateSum)
                     .c_str(),
                 1);
  // The energy is written out in this text, so it has to be changed together with
  // kEfficiencyEnergy.
  graph->SetNote(Format("Ref.G/F = %.2g;  Gamma efficiency at 1330keV = %.3f%%;  Acquisition Delay=%.1fmks; "
                        "Gate=%.1fmks",
                        gGammaDetection.gammasPerFragment, gGammaDetection.Efficiency(kEfficiencyEnergy),
                        gGammaDetection.start, gGammaDetection.gate)
                     .c_str(),
                 2);
  graph->show();
  gGammaSpectrumNucleus.reset();
  return graph;
}

void CmIsomericGammaFile(QWidget* parent, const std::string& document) {
  // An experiment without a name leaves the last used file name as the proposal.
  if (!document.empty()) gIsomerGammaFile = ExtractFileName(document, false) + ".gamma";
  ui::FileDialogData dialog;
  dialog.flags = ui::ofn::kOverwritePrompt;
  dialog.filter = "Gamma results files (*.gamma)|*.gamma|";
  dialog.initialFolder = gFitResultsFolder;
  dialog.defaultExtension = "gamma";
  dialog.fileName = gIsomerGammaFile;
  if (!ui::ChooseFileToSave(dialog)) return;
  // Kept before writing, so the chosen name is remembered even when the write fails.
  gIsomerGammaFile = dialog.fileName;
  if (!WriteFileAtomically(dialog.fileName, IsomerGammaTable())) {
    User().MessageBox("Can't open file!", dialog.fileName, mb::kOk | mb::kIconError);
    return;
  }
  (new TListWin(parent, dialog.fileName, true))->show();
}

// The document is passed as a function and called when the command runs, so the file name follows
// the experiment's current name. The parent is held as a plain pointer and must outlive these
// handlers.
void BindIsomerGammaCommands(ui::CommandTarget& target, QWidget* parent, std::function<std::string()> document) {
  target.OnCommand(kCmIsomericGammaPlot, [parent] { CmIsomericGammaPlot(parent); });
  target.OnCommand(kCmIsomericGammaFile, [parent, document] { CmIsomericGammaFile(parent, document()); });
}

}  // namespace zefa
