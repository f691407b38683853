#pragma once
// 1D-Plot > "Cross Section distributions" (18901): the production cross
// sections of the main mechanism along the chart lines chosen in the
// plot-type dialog, as curves, summaries per line or a chart: projectile
// fragmentation, and fusion-residue at the reaction's energy.

#include "commands/cross_section_plot.h"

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

// The plot's content, layout, titles and markers; the reference nucleus's
// values on the axes give the markers.
void SetCrossSectionPlot(TMyPlot& plot, CrossSectionPlotData& data, const CrossSectionPlotRequest& request,
                         int referenceZ, int referenceN);

}  // namespace zefa
