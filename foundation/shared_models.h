#pragma once
// Models that nucleus runs build on first use and then share: the
// abrasion-ablation runs, the fission models. The workers of a
// parallel run only read them; where a worker would build or replace one, it
// leaves the nucleus to the calling thread, which builds it as a one-thread run
// would.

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

}  // namespace zefa
