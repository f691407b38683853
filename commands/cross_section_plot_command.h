#pragma once
// 1D-Plot > "Cross Section distributions" (18901): the production cross
// sections of the main mechanism along the chart lines chosen in the
// plot-type dialog, as curves, summaries per line or a chart: projectile
// fragmentation, and fusion-residue at the reaction's energy.

#include "commands/cross_section_plot.h"
#include "plot/plot_type_choice.h"

class QWidget;

namespace zefa {

class TGraph;
class TMyPlot;

inline constexpr int kCmCrossSectionDistributions = 18901;

// Null for the two-body reaction, on Cancel, on Escape during the
// computation (the window is closed), for a fusion excitation function (it
// has its own window) and for the mechanisms whose plots are not available
// yet (told). directFusion presets the fusion dialog to the residue's
// excitation function.
TGraph* PlotCrossSections(QWidget* parent, bool directFusion = false);

// The request of the plot-type dialogs' answers: the methods of the
// mechanism, the user file's entry when it is listed, curves or a chart.
CrossSectionPlotRequest CrossSectionRequestOf(const PlotTypeChoice& type, const PlotRangeChoice& range, int mechanism);

using CrossSectionNoteMaker = std::function<std::array<std::string, 3>(const CrossSectionPlotRequest&, CSfile*)>;
// Computes the request in a new window with the title and notes; null, the
// window closed, on Escape. The abrasion-ablation runs the points start ask
// their range once, down to Z 130.
TGraph* ShowCrossSectionPlot(QWidget* parent, const CrossSectionPlotRequest& request, const CrossSectionModel& model,
                             const std::string& title, const CrossSectionNoteMaker& makeNotes);

// The plot's content, layout, titles and markers; the reference nucleus's
// values on the axes give the markers.
void SetCrossSectionPlot(TMyPlot& plot, CrossSectionPlotData& data, const CrossSectionPlotRequest& request,
                         int referenceZ, int referenceN);

}  // namespace zefa
