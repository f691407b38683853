#pragma once
// The catcher run window: a Monte Carlo plot window of mode 27 whose events come
// from a catcher run on its own copy of the settings, over the layers drawn as
// block markers on a stretched depth axis. The window owns the run.

#include <QWidget>

#include "plot/window/monte_carlo_window.h"
#include "tools/setup/isol_catcher.h"
#include "tools/setup/isol_catcher_run.h"

namespace zefa {

class TIsolCatcherGraph : public TMcGraph {
 public:
  TIsolCatcherGraph(QWidget* owner, const o_isol_catcher& settings);

  MonteCarloIsolPlot& Run() const { return *run_; }

 protected:
  void AddRateFigures(McRates& rates) const override;

 private:
  MonteCarloIsolPlot* run_ = nullptr;  // owned by the window's event source
};

// Opens the window on the settings, lays out its plot and starts the run.
TIsolCatcherGraph* OpenIsolCatcherRun(QWidget* parent, const o_isol_catcher& settings);

}  // namespace zefa
