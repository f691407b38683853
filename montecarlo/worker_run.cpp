#include "montecarlo/worker_run.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "beamline/beam_line.h"
#include "foundation/escape_poll.h"
#include "montecarlo/mc_trans_plot.h"
#include "montecarlo/monte_carlo_workers.h"
#include "platform/system/progress_gauge.h"

namespace zefa {
namespace {

constexpr long kProgressStep = 256;  // events between a worker's progress reports and stop checks

}  // namespace

MonteCarloRunCounts RunMonteCarloEventsOnWorkers(MC_TransPlot& run, long events, int workers,
                                                 const std::string& caption) {
  workers = static_cast<int>(std::clamp<long>(workers, 1, std::max(events, 1L)));
  if (workers == 1 || run.ReadsInputRays() || !gTargetBlock) return RunMonteCarloEvents(run, events, caption);
  MonteCarloWorkers pool(workers);
  std::vector<std::unique_ptr<MC_TransPlot>> copies(workers);
  pool.Run([&](int w) {
    copies[w] = run.CopyOnLine([&](const BLOCK* b) { return pool.OnWorkerLine(w, b); });
    copies[w]->PrepareIsotope();
  });
  std::vector<MonteCarloRunCounts> parts(workers);
  std::atomic<long> done{0};
  TMyGauge gauge(caption);
  gauge.Start();
  bool stopped = false;
  pool.Run(
      [&](int w) {
        const long share = events / workers + (w < events % workers ? 1 : 0);
        double x = 0, y = 0;
        for (MonteCarloRunCounts& c = parts[w]; c.events < share; ++c.events) {
          if (c.events % kProgressStep == 0 && c.events > 0) {
            done += kProgressStep;
            if (pool.Stopping()) break;
          }
          const int code = copies[w]->TransportEvent(x, y);
          if (code > 0)
            ++c.passed;
          else
            ++c.losses[code];
        }
        copies[w].reset();
      },
      [&] {
        gauge.SetValue(static_cast<int>(100 * std::min(done.load(), events) / std::max(events, 1L)));
        if (!stopped && EscapePressed()) {
          stopped = true;
          pool.Stop();
        }
      });
  gauge.Finish();
  pool.MergeStatistics();
  MonteCarloRunCounts total;
  for (const MonteCarloRunCounts& part : parts) {
    total.events += part.events;
    total.passed += part.passed;
    for (const auto& [code, n] : part.losses) total.losses[code] += n;
  }
  total.stopped = stopped;
  return total;
}

}  // namespace zefa
