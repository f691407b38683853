#pragma once
// Plots of the RF buncher dialog. The phase scan: the five final energies and
// the four spread measures against the phase shift, and the energy and the
// gap voltage met along the gap at the block's phase shift. The map: the
// chosen spread measure over phase shift and voltage, with its minimum in a
// note. A column whose ion stops (or has no energy) is left out of the curves
// at that phase. The block keeps its phase shift, voltage and mode.

class QWidget;

namespace zefa {
class BLOCK_Buncher;
class TGraph;
struct RfColumns;
}  // namespace zefa

namespace zefa::ui {

// Null without a setting nucleus.
TGraph* PlotBuncherPhaseScan(QWidget* parent, BLOCK_Buncher& buncher, const RfColumns& columns);
TGraph* PlotBuncherPhaseVoltageMap(QWidget* parent, BLOCK_Buncher& buncher, const RfColumns& columns);

}  // namespace zefa::ui
