#pragma once
// The plot windows of the radiation residue calculator: the residues and the
// activity as functions of time.

#include <array>
#include <string>

#include <QWidget>

namespace zefa {
class RadiationResidueRun;
class TGraph;
}

namespace zefa::ui {

// The residue curves that the options select, at most NdistPlot of them, log-log.
TGraph* PlotRadiationResidues(QWidget* parent, RadiationResidueRun& run, const std::array<std::string, 3>& notes);
// The activity with markers at IT and at the irradiation rate, log-log.
TGraph* PlotRadiationActivity(QWidget* parent, RadiationResidueRun& run, double irradiationRate,
                              const std::array<std::string, 3>& notes);
// The chart of the final residues that the options select; null when there is none.
TGraph* PlotRadiationChart(QWidget* parent, const std::array<std::string, 3>& notes);

}  // namespace zefa::ui
