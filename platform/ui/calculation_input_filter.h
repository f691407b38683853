#pragma once
// The Escape poll of long calculations (on the GUI thread). While a calculation
// runs, the program's windows keep painting, resizing and running their timers,
// but the user's mouse and key input to them is dropped and their closing
// refused; an Escape key press among that input becomes the answer of the next
// poll.
//
// A calculation runs while a CalculationScope is open, and from the first poll
// made outside any scope until the event loop next waits for input: a
// calculation that just polls needs no scope. With gRunMode set (a batch run)
// it lasts until the loop waits after gRunMode is cleared. Input is dropped
// only at the event-loop level where the calculation started: a message box or
// dialog the calculation opens runs its own loop and takes input as usual.
//
// A calculation that holds the line, the results or the document
// (CalculationHold, foundation/calculation_hold.h) keeps them at every level,
// in the nested loops of its waits (ui::Wait) too: input is dropped but to the
// windows that keep their input and to a modal dialog shown since the hold
// began (the calculation's own questions), and the status line says why;
// Escape answers the next poll wherever it is pressed. What the event loop
// delivers under the hold (a post, a command of a window that keeps its input)
// runs only when it is one that runs under a calculation
// (SetCommandsUnderCalculation): a post waits until the hold ends, a command
// sent is refused with a word in the status line, which goes when the hold
// ends. Painting, timers and the other posts run as usual.

#include <functional>

class QWidget;

namespace zefa::ui {

class CommandTarget;

class CalculationScope {
 public:
  CalculationScope();
  ~CalculationScope();
  CalculationScope(const CalculationScope&) = delete;
  CalculationScope& operator=(const CalculationScope&) = delete;
};

// Delivers the pending events and answers whether Escape was pressed since the
// last poll, taking that press. Never waits for input.
bool PollEscape();

// True while PollEscape delivers events: posted commands wait until it returns.
bool PollingForEscape();

// True while a calculation runs at this event-loop level.
bool CalculationRunning();

// An Escape that a usable widget took while a calculation runs becomes the
// answer of the next poll, as one pressed elsewhere; false (nothing done) when
// no calculation runs.
bool PassEscapeToCalculation();

// The widget and its children keep their input during calculations (a plot
// window's own Escape and stop buttons).
void KeepUsableDuringCalculations(QWidget& widget);

// The status text of input and commands refused under a calculation.
inline constexpr char kHeldByCalculationText[] =
    "A calculation is running: commands are refused until it ends.  ESC - abort";

// Which commands run when the event loop delivers them under a holding
// calculation; the program installs its rule at start-up, from which on the
// holds are watched (by default no command to the main window runs, every other
// does).
using CommandsUnderCalculation = std::function<bool(const CommandTarget* target, int id)>;
void SetCommandsUnderCalculation(CommandsUnderCalculation runs);

// A command sent now: true when it comes from under a holding calculation and
// may not run (the status line then says so).
bool RefusedUnderCalculation(const CommandTarget* target, int id);
// A command posted: true when a hold lives and it may not run under it; then
// resume runs once the outermost hold has ended, in the order of the waits.
bool WaitsForCalculation(const CommandTarget* target, int id, std::function<void()> resume);

}  // namespace zefa::ui
