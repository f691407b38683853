#pragma once
// Monte Carlo run windows as the GUI tests lay them out.

#include "plot/window/monte_carlo_window.h"
#include "testing/gui_harness.h"

namespace zefa::testing_support {

// One plot of the window's mode over 0..10 x 0..8, kept when the window closes.
inline void LayOutRunWindow(TMcGraph& window) {
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.StopProgress();
  window.CreatePlots(1, false);
  TMyPlot& plot = window.Plot(0);
  plot.SetMode(window.Mode());
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 10, 0, 8, false, true, false);
  plot.SetAxisTitles("Time of flight (ns)", "Energy loss (MeV)");
}

// Shown at 800 x 600 and painted once: a paint places the plot.
inline void ShowRunWindow(TMcGraph& window) {
  window.resize(800, 600);
  window.show();
  Render(window);
}

}  // namespace zefa::testing_support
