#pragma once
// The cores this process may run on.

namespace zefa {

// The CPUs of the process's affinity mask (taskset, cgroup cpusets), at most
// the hardware's thread count; at least 1.
int UsableCoreCount();

}  // namespace zefa
