/*
 * Sends events one after another through a run object and sorts the returned codes into passes and
 * losses. The gauge and the Escape key are served only at every poll interval.
 */
#include "montecarlo/headless_run.h"

#include "foundation/escape_poll.h"
#include "montecarlo/mc_trans_plot.h"
#include "platform/system/progress_gauge.h"

namespace zefa {

MonteCarloRunCounts RunMonteCarloEvents(MC_TransPlot& run, long events, const std::string& caption) {
  MonteCarloRunCounts counts;
  TMyGauge gauge(caption);
  gauge.Start();
  double x = 0, y = 0;
  for (; counts.events < events; ++counts.events) {
    if (counts.events % kEscapePollInterval == 0 && counts.events > 0) {
      // At 8192 of 100000 events the gauge shows 8.
      gauge.SetValue(static_cast<int>(100 * counts.events / events));
      if (EscapePressed()) {
        counts.stopped = true;
        break;
      }
    }
    const int code = run.TransportEvent(x, y);
    if (code > 0)
      ++counts.passed;
    else
      ++counts.losses[code];
  }
  gauge.Finish();
  return counts;
}

}  // namespace zefa
