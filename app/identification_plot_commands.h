#pragma once
// The 2D-Plot commands of the main window (29010 to 29025): which registry
// entries an identification plot shows, made sure there are some, and the
// identification plot window of the command's kind.

#include <QWidget>

namespace zefa {

class CalculationCommands;
class CalculationHost;

namespace ui {
class CommandTarget;
}

inline constexpr int kCmIdentificationPlotFirst = 29010;
inline constexpr int kCmIdentificationPlotLast = 29025;

// The number of registry entries to plot (> 0): all of them when every
// reaction is plotted (the setting fragment is calculated first when there
// are none), else those of a nucleus the user chooses. -1 nothing was
// transmitted, -2 the choice was cancelled, -3 the chosen nucleus has no
// transmission.
int NucleiToPlot(CalculationHost& host, CalculationCommands& calculations);

// Opens the identification plot of kind id - 29010 when there is something to plot.
void CmIdentificationPlot(int id, QWidget* parent, CalculationHost& host, CalculationCommands& calculations);

void RegisterIdentificationPlotCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                                        CalculationCommands& calculations);

}  // namespace zefa
