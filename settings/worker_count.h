#pragma once
// How many worker threads a parallel calculation uses.

namespace zefa {

// "Workers" of [Calculation] in the program settings file: 0 (the default)
// takes every usable core, a positive value at most that many (1: one thread).
inline int gWorkerLimit = 0;

// UsableCoreCount(), lowered to gWorkerLimit when that is positive; at least 1.
int UsableWorkerCount();

// Workers of the parallel runs (the nuclei of a chart run, the abrasion-ablation
// cascade): UsableWorkerCount() unless set; 1 computes on the calling thread.
extern int gNucleusWorkers;

}  // namespace zefa
