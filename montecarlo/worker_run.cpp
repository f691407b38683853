/*
 * Prepares one copy of the run per worker, transports the events block by block on those copies
 * and adds the per-worker tallies into one total. The stages are separate pool calls in a fixed
 * order: copy, transport, release, merge. A run that cannot be split this way goes to
 * RunMonteCarloEvents instead.
 */
#include "montecarlo/worker_run.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "beamline/beam_line.h"
#include "foundation/escape_poll.h"
#include "foundation/shared_models.h"
#include "montecarlo/mc_trans_plot.h"
#include "montecarlo/monte_carlo_workers.h"
#include "platform/system/progress_gauge.h"

namespace zefa {

MonteCarloRunCounts RunMonteCarloEventsOnWorkers(MC_TransPlot& run, long events, int workers,
                                                 const std::string& caption) {
  if (run.ReadsInputRays() || !gTargetBlock) return RunMonteCarloEvents(run, events, caption);
  // Rounds up, so that a remainder gets a block of its own: two and a half blocks' worth of events
  // makes 3 blocks, the last one half full.
  const long blocks = (events + kMonteCarloBlockEvents - 1) / kMonteCarloBlockEvents;
  workers = static_cast<int>(std::clamp<long>(workers, 1, std::max(blocks, 1L)));
  MonteCarloWorkers pool(workers);
  std::vector<std::unique_ptr<MC_TransPlot>> copies(workers);
  std::atomic<bool> modelWanted{false};
  pool.Run([&](int w) {
    copies[w] = run.CopyOnLine([&](const BLOCK* b) { return pool.OnWorkerLine(w, b); });
    // Cleared first, so that afterwards the flag speaks of this copy's PrepareIsotope; one worker
    // finding it set is enough to give up the parallel run.
    gSharedModelWanted = false;
    copies[w]->PrepareIsotope();
    if (gSharedModelWanted) modelWanted = true;
  });
  if (modelWanted) {  // the copies would not be prepared as the run is
    pool.Run([&](int w) { copies[w].reset(); });
    return RunMonteCarloEvents(run, events, caption);
  }
  std::vector<MonteCarloRunCounts> parts(workers);
  std::atomic<long> done{0};
  TMyGauge gauge(caption);
  gauge.Start();
  bool stopped = false;
  pool.RunBlocks(
      blocks,
      [&](int w, long block) {
        const long count = std::min(kMonteCarloBlockEvents, events - block * kMonteCarloBlockEvents);
        // A worker counts only into its own part, so the tallies need no lock; done is shared and
        // therefore atomic.
        MonteCarloRunCounts& c = parts[w];
        double x = 0, y = 0;
        for (long n = 0; n < count; ++n, ++c.events) {
          const int code = copies[w]->TransportEvent(x, y);
          if (code > 0)
            ++c.passed;
          else
            ++c.losses[code];
        }
        done += count;
      },
      [&] {
        gauge.SetValue(static_cast<int>(100 * std::min(done.load(), events) / std::max(events, 1L)));
        if (!stopped && EscapePressed()) {
          stopped = true;
          pool.Stop();
        }
      });
  pool.Run([&](int w) { copies[w].reset(); });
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
