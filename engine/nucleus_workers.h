#pragma once
// The nuclei of an area or all-nuclei run on several cores. A small pool of
// worker threads computes them, each worker on its own copy of the line, the
// options, the working objects and the registry; the calling thread merges
// their registrations in the order of the nuclei (entries of the nucleus
// updated in place, new ones appended, the rate sum and the isomer entries as
// a run on one thread makes them), so the registry is the one-thread registry.
// Workers never talk to the user and build no shared model: a nucleus that
// would is computed again on the calling thread, and the workers go on after it.

#include <cstddef>
#include <functional>
#include <vector>

#include "foundation/nucleus.h"
#include "settings/worker_count.h"

namespace zefa {

// Whether the nuclei of the current settings may run on workers: projectile
// fragmentation (formula or abrasion-ablation cross sections) and the fission
// mechanisms, whose shared models the first nucleus builds on the calling
// thread and the workers only read. Other runs take one thread.
bool NucleiCanRunOnWorkers();

// Called on the calling thread after nucleus `index` entered the registry;
// false stops the run (workers end at their next nucleus).
using NucleusMerged = std::function<bool(std::size_t index)>;

// Computes the nuclei in order, on workers only where NucleiCanRunOnWorkers():
// for each, gSelectedNucleus := (Z, N, -1) and `calculate`, which works on the
// thread's globals (gSelectedNucleus, gCalc, gOptions, the line, the registry).
// The first nucleus, and any that would ask the user or build a shared model,
// run on the calling thread. Returns the number of nuclei merged.
std::size_t CalculateNuclei(const std::vector<Celement>& nuclei, const std::function<void()>& calculate,
                            const NucleusMerged& merged);

}  // namespace zefa
