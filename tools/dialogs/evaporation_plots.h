#pragma once
// The plot windows of the evaporation calculator: the charts of nuclides of
// its run, the decay-channel chart, the excitation distributions of the final
// nucleus and the chart of the prefragments that lead to it. Each window
// carries the calculator's three note lines.

#include <string>

namespace zefa {
struct DecayChannelSelection;
class TGraph;
}

namespace zefa::ui {

class TEvaporationDlg;

// kind: EvaporationChartKind. Null without a valid run.
TGraph* PlotEvaporationChart(TEvaporationDlg& calculator, int kind);
TGraph* PlotDecayChannel(TEvaporationDlg& calculator, const DecayChannelSelection& selection,
                         const std::string& title);
// Runs the calculation again when the run recorded another final nucleus.
TGraph* PlotExcitationDistributions(TEvaporationDlg& calculator);
// Runs a cascade for every prefragment between the final nucleus and the
// beam and opens the chart and its log; the calculator's results are outdated
// afterwards. Null when the final nucleus is beyond the beam or is the beam.
TGraph* PlotPrefragments(TEvaporationDlg& calculator);

}  // namespace zefa::ui
