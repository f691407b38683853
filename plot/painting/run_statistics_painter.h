#pragma once
// The run statistics box of a Monte Carlo plot in the plot's right margin,
// below the data-cursor box.

#include <span>

#include "platform/ui/dc.h"
#include "plot/mc_statistics_box.h"

namespace zefa {

class TMyPlot;

// One row of the plot's fourth font per line, centred at x 10530 of the plot
// space in a light grey box from x 10000 to 11060 whose top lies 8 rows (of
// the third font in mode 20, else of the fourth) and 10 below the frame top.
// The DC is in the window's layout space, as for TMyPlot::Paint.
void DrawRunStatistics(ui::DC& dc, const TMyPlot& plot, std::span<const McStatisticsLine> lines);

}  // namespace zefa
