#pragma once
// Command 22906, sent by the secondary-reactions dialog: the production
// probability of a chosen fragment (and of all calculated fragments) against
// target thickness with secondary reactions, and the chart of the parent
// nuclei through which the fragment is made.

class QWidget;

namespace zefa {

class CalculationHost;
class TGraph;

namespace ui {
class CommandTarget;
}

struct SecondaryReactionWindows {
  TGraph* output = nullptr;   // null when the command ended early
  TGraph* parents = nullptr;  // null when no parent contributes
};

SecondaryReactionWindows CmSecondaryReactionPlots(QWidget* parent, CalculationHost& host);

void BindSecondaryReactionPlotCommand(ui::CommandTarget& target, QWidget* parent, CalculationHost& host);

}  // namespace zefa
