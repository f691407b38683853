#pragma once
// A headless Monte Carlo run on several cores. Each worker follows its share of
// the events (the first `events % workers` workers one more) on its own copy of
// the line with its own copy of the run object, drawing from its own stream of
// one seed (stream = the worker's index; the seed is drawn from the calling
// thread's generator); at the end the counts and the blocks' and gates'
// statistics are added to the calling thread's in worker order, so that a seed
// and a worker count give the same run every time. The calling thread shows the
// progress and polls Escape, which stops every worker at its next event.

#include <string>

#include "montecarlo/headless_run.h"

namespace zefa {

class MC_TransPlot;

// With one worker (or a run that reads input rays, which are read in turn)
// this is RunMonteCarloEvents on the calling thread.
MonteCarloRunCounts RunMonteCarloEventsOnWorkers(MC_TransPlot& run, long events, int workers,
                                                 const std::string& caption);

}  // namespace zefa
