#pragma once
// Models that nucleus runs build on first use and then share: the
// abrasion-ablation runs, the fission models. The workers of a
// parallel run only read them; where a worker would build or replace one, it
// leaves the nucleus to the calling thread, which builds it as a one-thread run
// would. Each cache registers, where it is defined, how it is freed, so that
// freeing them all (a model's settings changed, the program's end, a test's
// fresh start) reaches every one, a new one too.

#include <functional>
#include <utility>
#include <vector>

namespace zefa {

// Set on the workers of a parallel run.
inline thread_local constinit bool gSharedModelsReadOnly = false;
// Set when such a worker found a model missing or out of date.
inline thread_local constinit bool gSharedModelWanted = false;

// True where the thread may build a shared model; false on a worker, which then
// records that the nucleus needs the calling thread.
inline bool MayBuildSharedModel() {
  if (!gSharedModelsReadOnly) return true;
  gSharedModelWanted = true;
  return false;
}

// The frees of the registered caches.
inline std::vector<std::function<void()>>& RegisteredModelCaches() {
  static std::vector<std::function<void()>> frees;
  return frees;
}

// Made at static initialisation beside the cache it frees, for the program's life.
class ModelCacheRegistration {
 public:
  explicit ModelCacheRegistration(std::function<void()> free) { RegisteredModelCaches().push_back(std::move(free)); }
};

// Frees every registered cache; on the calling thread, while no worker reads them.
inline void FreeModelCaches() {
  for (const std::function<void()>& free : RegisteredModelCaches()) free();
}

}  // namespace zefa
