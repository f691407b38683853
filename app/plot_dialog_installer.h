#pragma once
// The plot windows' option dialogs (plot choice, axis ranges, z scale, lin/log,
// drawing methods, projection, ellipse width, identification, gamma value and
// contour) installed as the runners of PlotDialogs(). Start-up calls it once.

namespace zefa {

void InstallPlotOptionDialogs();

}  // namespace zefa
