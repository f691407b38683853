#pragma once
// The RF separator's phase-shift scan ("Beam profile for different phase
// shifts"): the position after the block against the phase shift (0..360
// degrees, 37 points) of the setting fragment's five rays (the three energies
// at angle 0, the mean energy at +1 and -1 mrad) and of the fragment and its
// two neighbouring isotopes at their traced mean energy and time. The block
// keeps its phase shift.

#include <string>
#include <vector>

#include "beamline/rf_timing.h"

class QWidget;

namespace zefa {
class BLOCK_Kicker;
class Creglage;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

// (Z, N - 1) (or (Z + 1, N + 2) for N = 0), the nucleus, (Z, N + 1); same charge state.
std::vector<Creglage> NeighbourIsotopes(const Creglage& nucleus);

// Null without a setting nucleus.
TGraph* PlotRfSeparatorPhaseScan(QWidget* parent, BLOCK_Kicker& kicker, const RfColumns& columns);

}  // namespace zefa::ui
