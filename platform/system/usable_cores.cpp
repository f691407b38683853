/*
 * Counts the processors the calling thread may run on, never fewer than 1 nor more than the
 * hardware threads reported.
 */
#include "platform/system/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace zefa {

int UsableCoreCount() {
  // hardware_concurrency returns 0 when the number is unknown; the lower bound of 1 also keeps the
  // clamp's range valid.
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof(mask), &mask) != 0) return threads;
  return std::clamp(CPU_COUNT(&mask), 1, threads);
}

}  // namespace zefa
