// One fragment trace through a line of drifts, a wedge and two detectors, as
// the identification plots make one per registered fragment and RF period.

#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "beamline/fragment_trace.h"
#include "engine/trace_fragment.h"
#include "foundation/charge_state_setting.h"

namespace {

using namespace zefa;

BLOCK* AddMatter(int kind, double mgPerCm2) {
  BLOCK* b = CreateBlock(kind, nullptr, nullptr);
  // The cast holds only for kinds derived from BLOCK_Compound, so this helper is for matter
  // blocks; drifts go through AddDrift.
  static_cast<BLOCK_Compound*>(b)->SetThickness(mgPerCm2, kMgPerCm2);
  return b;
}

BLOCK* AddDrift(double metres) {
  BLOCK* b = CreateBlock(kDriftBlock, nullptr, nullptr);
  b->SetLength(metres);
  return b;
}

void BM_TraceFragment(benchmark::State& state) {
  // The blocks are not held by the benchmark: the loop at the end deletes them from gLastBlock
  // backwards and relies on each deletion moving that pointer.
  gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
  gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
  AddDrift(5);
  AddMatter(kWedgeBlock, 300);
  AddDrift(10);
  BLOCK* dE = AddMatter(kMaterialBlock, 50);
  BLOCK* stop = AddMatter(kMaterialBlock, 100);
  Creglage nucleus(36, 42, 36);
  nucleus.ResizeChargeStates();
  FragmentTrace trace;
  trace.nucleus = &nucleus;
  trace.inEnergy = 200;
  trace.inEnergySigma = 2;
  // The flight path runs from the target to the last detector, which also serves as the energy
  // detector and the reference block. The thinner one before it gives the energy loss.
  trace.detectors.tofStart = gTargetBlock;
  trace.detectors.tofStop = stop;
  trace.detectors.dEDetector = dE;
  trace.detectors.tkeDetector = stop;
  trace.detectors.referenceBlock = stop;
  for (auto _ : state) {
    TraceFragmentAlongLine(trace);
    benchmark::DoNotOptimize(trace.dE);
  }
  while (gLastBlock) delete gLastBlock;
  // Reset once the line is emptied, so that the globals do not keep pointing at blocks made here.
  gTargetBlock = nullptr;
  gStripperBlock = nullptr;
}
BENCHMARK(BM_TraceFragment);

}  // namespace
