/*
 * Works out the number of worker threads from usable cores and the settings limit.
 */
#include "settings/worker_count.h"

#include <algorithm>

#include "platform/system/usable_cores.h"

namespace zefa {

int UsableWorkerCount() {
  const int cores = UsableCoreCount();
  return gWorkerLimit > 0 ? std::min(cores, gWorkerLimit) : cores;
}

int gNucleusWorkers = UsableWorkerCount();

}  // namespace zefa
