#pragma once
// "Cross Section distributions" under a fission main mechanism: the fragment
// cross sections of Coulomb fission (from a model made for the plot, by hand
// as differential cross sections or from the electromagnetic fission
// probability), of fusion-fission (or its excitation function) and of the
// abrasion-fission regions, along the chart lines of the mechanism's request
// dialog.

#include <array>
#include <string>

class QWidget;

namespace zefa {

class TGraph;

// Null on Cancel, when a model build is interrupted, on Escape during the
// computation (the window is closed) and for a fusion-fission excitation
// function (its own window). The cached Coulomb-fission model and
// "DeexcitFunctionPoints" are as before whichever way the plot ends.
TGraph* PlotFissionCrossSections(QWidget* parent, bool directFusion);

// Note 2 of the fission plots: the odd-even and post-scission switches and the two shells.
std::string FissionSwitchesNote();

}  // namespace zefa
