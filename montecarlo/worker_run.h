#pragma once
// A headless Monte Carlo run on several cores. The events go out in blocks of
// kMonteCarloBlockEvents to whichever worker is free (MonteCarloWorkers), each
// block drawing from the stream of its index, on the worker's own copy of the
// line and of the run object; at the end the counts and the blocks' and gates'
// statistics (whole counts) are added to the calling thread's, so that a seed
// gives the same run for any worker count. The calling thread shows the
// progress and polls Escape, which stops every worker after its block.

#include <string>

#include "montecarlo/headless_run.h"

namespace zefa {

class MC_TransPlot;

// A run that reads input rays (read in turn), has no target or needs a shared
// model the calling thread has not built is RunMonteCarloEvents on the calling
// thread.
MonteCarloRunCounts RunMonteCarloEventsOnWorkers(MC_TransPlot& run, long events, int workers,
                                                 const std::string& caption);

}  // namespace zefa
