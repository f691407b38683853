#pragma once
// Which commands of the main window are enabled: the enabler rules of single
// commands on the state of the model, and the default that a command without
// a handler is greyed.

#include <functional>

namespace zefa {

namespace ui {
class CommandTarget;
}

// What the enabler rules look at.
struct EnablerState {
  bool monteCarloDialogOpen = false;       // the Monte Carlo transmission dialog exists
  int mainMechanism = 0;                   // MainMechanism of the options
  bool fieldElementAfterStripper = false;  // an enabled field element follows the stripper
  int crossSectionFitFile = 0;             // CrossSectionFitFile of the options
  int workInRoot = 0;                      // gWorkInRoot: the program works in its own folder
  int matterProductionBlocks = 0;          // target plus secondary production targets
  bool gasFilledDipoleFollows = false;     // an enabled gas-filled separator follows the stripper
  bool isomerChosen = false;               // the registry holds an isomer entry
};

// The state read from the program-wide objects of the core. The Monte Carlo
// dialog belongs to the windows, so its flag is given.
EnablerState CoreEnablerState(bool monteCarloDialogOpen);

// True unless the command has an enabler rule that the state does not meet.
bool EnablerAllows(int id, const EnablerState& state);

// A command is enabled when it has a handler and its rule allows it; Exit is
// always enabled.
bool IsCommandEnabled(int id, const EnablerState& state, const std::function<bool(int id)>& hasHandler);

// Whether a command the event loop delivers under a calculation that holds the
// line, the results or the document runs then (ui::SetCommandsUnderCalculation):
// of the main window's only those that redraw or arrange the views; of the other
// windows all but a plot's "optimum to configuration", which sets the target
// and stripper.
bool RunsUnderCalculation(const ui::CommandTarget* target, int id);

}  // namespace zefa
