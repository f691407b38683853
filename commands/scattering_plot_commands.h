#pragma once
// Utilities > Reactions utilities > Angular straggling and Rutherford
// scattering in the target's compound (22910).

class QWidget;

namespace zefa {

class TGraph;

namespace ui {
class CommandTarget;
}

// The window of the beam's scattering in the target; null after a status
// message. The share warnings follow the window.
TGraph* CmRutherfordScatteringPlot(QWidget* parent);

void BindScatteringPlotCommands(ui::CommandTarget& target, QWidget* parent);

}  // namespace zefa
