#pragma once
// The rigidity and wedge selection plots (18883, 18884): the distribution
// plots at the dispersive block the plot options name ("Brho plot",
// "Wedge plot"), found in the line by its code. A code that names no block
// offers the plot options dialog and searches again; a block behind a Faraday
// cup is refused.

#include <functional>
#include <string>

#include "platform/ui/command_target.h"

class QWidget;

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

inline constexpr int kCmBrhoSelectionPlot = 18883;
inline constexpr int kCmWedgeSelectionPlot = 18884;

// Plots the distributions at the blocks of the plot id (base id + position).
using BlockDistributionPlotter = std::function<void(int plotId)>;

// Position of the first enabled block with the code ("D1": kind letter and
// ordinal), counted over the non-fit blocks from 1 at the stripper; 0 when no
// block has it. The block is given back through `found`.
int SelectionBlockPosition(const std::string& code, BLOCK** found = nullptr);

// The command of the id (18883 or 18884).
void CmSelectionPlot(int command, QWidget* parent, const BlockDistributionPlotter& plot);

// Binds both commands to the plotter.
void BindSelectionPlotCommands(CommandTarget& target, QWidget* parent, BlockDistributionPlotter plot);

}  // namespace zefa::ui
