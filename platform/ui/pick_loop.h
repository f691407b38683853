#pragma once
// The nested pick loop: the user picks a point of a window with the left
// button, or cancels with the right one, while the program keeps painting and
// its timers keep running.

#include <functional>

#include "platform/ui/geometry.h"

class QWidget;

namespace zefa::ui {

// Results of RunPickLoop.
inline constexpr int kPicked = 1;
inline constexpr int kPickCancelled = 0;
inline constexpr int kPickWindowGone = -1;
inline constexpr int kPickQuit = -2;

// Runs a nested event loop until the pick ends:
// - a left click on target asks pick(the client point): true ends with kPicked, false picks on;
// - left clicks on navigation (null when there is none) are delivered and picking goes on;
//   other left clicks are dropped;
// - a right click on any window is consumed and ends with kPickCancelled;
// - the destruction of any window ends with kPickWindowGone, and so does a scroll (wheel or
//   scroll bar) of a window other than target, once it has been delivered;
// - the application quitting ends with kPickQuit.
// Everything else is delivered as usual. The target shows the pick cursor meanwhile.
int RunPickLoop(QWidget& target, QWidget* navigation, const std::function<bool(Point)>& pick);

}  // namespace zefa::ui
