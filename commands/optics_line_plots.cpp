/*
 * Turns ready-made line figures into plot windows and runs the four menu commands that open them.
 * The envelope command sets a start nucleus, asks for another, transmits it once with envelope
 * recording on and then plots the block records, so choice, recording and figure must follow in
 * that order. The matrix and sigma commands need no transport here: the figure builders deliver
 * their curves directly. All of them meet in ShowLineFigure, which copies titles, frames, curves
 * and block markers into a new window.
 */
#include "commands/optics_line_plots.h"

#include <algorithm>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/distribution_summaries.h"
#include "beamline/transport_services.h"
#include "commands/matrix_envelope_dialog.h"
#include "commands/optics_line_figures.h"
#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "engine/setting_descriptions.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// The nucleus the envelope starts from: with the ISOL method and no charge
// states the chosen nucleus keeps its identity and takes the setting
// fragment's charge (at most its Z); otherwise the setting fragment.
void PresetEnvelopeNucleus() {
  // The chosen nucleus must not carry more charge than protons: a setting fragment with Q 20 gives
  // a chosen nucleus of Z 18 the charge 18.
  if (gOptions->MainMechanism == kIsolMethod && gOptions->ChargeStateMode == 0) {
    const int q = std::min(gSettingNucleus->GetQ(), gSelectedNucleus->GetZ());
    gSelectedNucleus->SetQFromDouble(q);
    gSelectedNucleus->SetAllChargeStates(q);
  } else {
    gSelectedNucleus->Assign(*gSettingNucleus);
  }
}

// One transport of the chosen nucleus recording every block's envelope; blocks
// the nucleus does not reach keep cleared records.
void RecordEnvelopes() {
  // Clearing comes before the transport, so that a block the nucleus fails to reach shows nothing
  // from an earlier nucleus.
  for (BLOCK* b : OpticsPlotWalk()) ClearComponentStatistics(b);
  // The mode is scoped to this function, so later transports do not go on recording envelopes.
  const ScopedValue recording(gEnvelopeMode, true);
  gCalc->AssignSetting(*gSelectedNucleus);
  gCalc->SetMechanism(gOptions->MainMechanism);
  TransmitNucleus(*gCalc, nullptr, nullptr, false, false);
}

}  // namespace

// The window reads the figure during this call; labels and weights run parallel to the curves, one
// entry for each.
TGraph* ShowLineFigure(QWidget* parent, const LineFigure& figure, bool maximised) {
  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->SetTitle(figure.title.c_str());
  graph->StartProgress();
  graph->StopProgress();
  graph->CreatePlots(static_cast<int>(figure.plots.size()), true);
  graph->SetNote(SettingsSummaryText(0, true).c_str(), 0);
  graph->SetNote(SettingsSummaryText(1, true).c_str(), 1);
  if (!figure.note.empty()) graph->SetNote(figure.note.c_str(), 2);
  for (int i = 0; i < graph->PlotCount(); ++i) {
    const LinePlot& p = figure.plots[i];
    TMyPlot& plot = graph->Plot(i);
    plot.SetBlockPositions(static_cast<int>(figure.markers.size()), figure.markers.data());
    plot.SetTitle(p.title.c_str());
    // The x axis overhangs the line at both ends: a last block at 32.1 m gives a range from -0.4
    // to 32.6 m.
    plot.SetLayout(p.frame.left, p.frame.top, p.frame.right, p.frame.bottom, 0, -0.4, figure.lineLength + 0.5, p.yLow,
                   p.yHigh, false, true, false);
    std::vector<distribution2*> curves;
    std::vector<const char*> labels;
    for (std::size_t c = 0; c < p.curves.size(); ++c) {
      curves.push_back(p.curves[c].get());
      labels.push_back(p.labels[c].c_str());
    }
    plot.SetCurvesFromDistributions(static_cast<int>(curves.size()), curves.data(), labels.data(), p.weights.data(),
                                    p.drawing[0], p.drawing[1] != 0, p.drawing[2], p.drawing[3] != 0);
    plot.SetAxisTitles("Length [m]", p.yTitle.c_str());
    if (p.markerHalfWidth >= 0) plot.SetYMarker(p.markerHalfWidth, 0);
  }
  if (maximised) graph->showMaximized();
  else graph->show();
  graph->activateWindow();
  return graph;
}

TGraph* CmEnvelopePlot(QWidget* parent) {
  PresetEnvelopeNucleus();
  int result = 0;
  if (ui::TCN2Dlg(parent, *gSelectedNucleus, "Choose nucleus", 1, &result).Execute() != kIdOk) return nullptr;
  // Recording has to wait for the dialog, which may have changed the nucleus, and must precede
  // BuildEnvelopeFigure, which reads the records.
  RecordEnvelopes();
  const std::string text = gSelectedNucleus->GetText(gOptions->ChargeStateMode != 0 ? 14 : 10);
  return ShowLineFigure(parent, BuildEnvelopeFigure(text, gOptions->McXYOrientation == 0), false);
}

TGraph* CmFirstOrderMatrixPlot(QWidget* parent) {
  if (ui::TMatrixEnvelopeDlg(parent).Execute() != kIdOk) return nullptr;
  // The options are read from the settings after OK, since the dialog hands nothing back here.
  const MatrixElementFigures figures = BuildMatrixElementFigures(MatrixPlotOptionsFromSettings());
  TGraph* graph = ShowLineFigure(parent, figures.elements, true);
  // The quadrupole window is an extra; the caller gets the matrix-element window in either case.
  if (gOptions->EnvelopePlotQuads != 0) ShowLineFigure(parent, figures.quadrupoles, false);
  return graph;
}

TGraph* PlotBeamSigmas(QWidget* parent, int which) { return ShowLineFigure(parent, BuildBeamSigmaFigure(which), false); }

void BindOpticsLinePlotCommands(ui::CommandTarget& target, QWidget* parent) {
  target.OnCommand(kCmEnvelopePlot, [parent] { CmEnvelopePlot(parent); });
  target.OnCommand(kCmFirstOrderMatrixPlot, [parent] { CmFirstOrderMatrixPlot(parent); });
  target.OnCommand(kCmPrimaryBeamSigmaPlot, [parent] { PlotBeamSigmas(parent, 1); });
  target.OnCommand(kCmOptimizationBeamSigmaPlot, [parent] { PlotBeamSigmas(parent, 2); });
}

}  // namespace zefa
