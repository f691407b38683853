#pragma once
// TShowMCtrans: the text window of the Monte Carlo statistics by block of a
// run (monte_carlo_statistics.h); it reads the run only while it is built.

#include "views/list_show_window.h"

namespace zefa {

class MonteCarloRun;

inline constexpr const char* kMonteCarloStatisticsCaption = " Monte Carlo transmission statistics by blocks";

class TShowMCtrans : public TListShowWindow {
  Q_OBJECT

 public:
  TShowMCtrans(QWidget* parent, const MonteCarloRun& run);
};

}  // namespace zefa
