/*
 * Checks that the worker count follows the CPUs the thread may run on and the limit from the
 * settings. OneCpuAffinity narrows the thread's mask for a block, and ScopedValue sets the limit
 * for one case at a time.
 */
#include "settings/worker_count.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "foundation/scoped_value.h"
#include "platform/system/usable_cores.h"

namespace zefa {
namespace {

// The calling thread's affinity narrowed to its first CPU while the object lives.
class OneCpuAffinity {
 public:
  OneCpuAffinity() {
    // Process id 0 stands for the calling thread.
    sched_getaffinity(0, sizeof(saved_), &saved_);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &one);
        // Stops at the first allowed CPU; CPU 0 itself may be outside the mask.
        break;
      }
    sched_setaffinity(0, sizeof(one), &one);
  }
  ~OneCpuAffinity() { sched_setaffinity(0, sizeof(saved_), &saved_); }
  // A copy would set the saved mask a second time when it is destroyed.
  OneCpuAffinity(const OneCpuAffinity&) = delete;
  OneCpuAffinity& operator=(const OneCpuAffinity&) = delete;

 private:
  cpu_set_t saved_;
};

TEST(WorkerCount, FollowsTheAffinityMaskAndTheSettingsLimit) {
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof(mask), &mask), 0);
  const int allowed = CPU_COUNT(&mask);
  const int threads = static_cast<int>(std::thread::hardware_concurrency());
  EXPECT_EQ(UsableCoreCount(), std::min(allowed, threads));
  {
    // Lives only in this block, so the full mask is back before cores is read below.
    const OneCpuAffinity pinned;
    EXPECT_EQ(UsableCoreCount(), 1);
    EXPECT_EQ(UsableWorkerCount(), 1);
  }
  struct Case {
    int limit, expected;
  };
  const int cores = UsableCoreCount();
  // Zero and negative limits mean no limit, and a limit above the core count cannot raise the
  // result.
  for (const Case c : {Case{0, cores}, Case{-3, cores}, Case{1, 1}, Case{cores + 5, cores}}) {
    const ScopedValue limit(gWorkerLimit, c.limit);
    EXPECT_EQ(UsableWorkerCount(), c.expected) << c.limit;
  }
}

}  // namespace
}  // namespace zefa
