/*
 * Holds the program's single set of dialog runners, created empty on the first call and handed out
 * by reference.
 */
#include "plot/window/plot_window_dialogs.h"

namespace zefa {

PlotWindowDialogs& PlotDialogs() {
  static PlotWindowDialogs dialogs;
  return dialogs;
}

}  // namespace zefa
