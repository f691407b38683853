#pragma once
// The nuclei of an area or all-nuclei run on several cores. A small pool of
// worker threads computes them, each worker on its own copy of the line, the
// options, the working objects and the registry; the calling thread merges
// their registrations in the order of the nuclei (entries of the nucleus
// updated in place, new ones appended, the rate sum and the isomer entries as
// a run on one thread makes them), so the registry is the one-thread registry.
// Workers never talk to the user: a nucleus that would ask something is
// computed again on the calling thread, and so is every nucleus after it.

#include <cstddef>
#include <functional>
#include <vector>

#include "foundation/nucleus.h"

namespace zefa {

// Workers of the parallel runs: UsableWorkerCount() unless set; 1 computes
// every nucleus on the calling thread as a plain loop would.
extern int gNucleusWorkers;

// Whether the nuclei of the current settings may run on workers: only projectile
// fragmentation with a formula cross section, whose runs share no lazily built
// program-wide model (the abrasion-ablation run and the fission models are
// built on first use and kept for every nucleus). Other runs take one thread.
bool NucleiCanRunOnWorkers();

// Called on the calling thread after nucleus `index` entered the registry;
// false stops the run (workers end at their next nucleus).
using NucleusMerged = std::function<bool(std::size_t index)>;

// Computes the nuclei in order, on workers only where NucleiCanRunOnWorkers(): for each, gSelectedNucleus := (Z, N, -1) and
// `calculate`, which works on the thread's globals (gSelectedNucleus, gCalc,
// gOptions, the line, the registry). Returns the number of nuclei merged.
std::size_t CalculateNuclei(const std::vector<Celement>& nuclei, const std::function<void()>& calculate,
                            const NucleusMerged& merged);

}  // namespace zefa
