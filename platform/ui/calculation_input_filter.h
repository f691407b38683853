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

class QWidget;

namespace zefa::ui {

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

}  // namespace zefa::ui
