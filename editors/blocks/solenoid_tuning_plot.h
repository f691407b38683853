#pragma once
// The tuning plot of a solenoid block ("Plot  v=f(B)"): the quantities of the
// block's tuning class after its chosen block over the scan range of peak
// fields, 257 points each. Beam sigmas and rays: three plots (X, Y, R; the
// chosen coordinate; T, P, A); matrix elements: four plots of four elements.

#include <QWidget>

namespace zefa {
class BLOCK_Sol;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

// Scans the block's peak field, restoring it afterwards, for the setting
// nucleus at energy (MeV/u) in front of the block; null without a setting nucleus.
TGraph* PlotSolenoidTuning(QWidget* parent, BLOCK_Sol& sol, double energy);

}  // namespace zefa::ui
