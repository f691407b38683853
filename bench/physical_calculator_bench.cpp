// One recalculation of the physical calculator for 132Sn50+ at 150 MeV/u: every
// derived quantity in 100 micron of silicon and the end stack of five matter
// blocks behind a dipole.

#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "settings/program_options.h"
#include "tools/calculators/end_stack.h"
#include "tools/calculators/physical_calculator.h"

namespace {

using namespace zefa;

void BM_PhysicalCalculatorRecalculation(benchmark::State& state) {
  ProgramOptions options;
  CalcBlock calcBlock;
  // Both globals borrow objects on this function's stack, so they are set back to null before it
  // returns; left set, they would dangle.
  gOptions = &options;
  gCalcBlock = &calcBlock;
  gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
  gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
  CreateBlock(kDipoleBlock, nullptr, nullptr);
  // Each pair is an atomic number and a thickness in micron. The blocks are created in this order
  // behind the dipole, 300 + 500 + 1000 + 200 + 2000 = 4000 micron in all.
  const int layers[][2] = {{14, 300}, {13, 500}, {14, 1000}, {29, 200}, {14, 2000}};
  for (const auto& [z, microns] : layers)
    static_cast<BLOCK_Compound*>(CreateBlock(kMaterialBlock, nullptr, nullptr))->Material() =
        Compound(z, microns, kMicron);
  PhysicalCalculator calc(Celement(50, 82, 50), Compound(14, 100, kMicron));
  calc.IntoMaterial() = Compound(14, 100, kMicron);
  // The stack is found once, outside the timing; only its rows are calculated again in each round.
  const EndStack stack = FindEndStack();
  double energy = 150;
  for (auto _ : state) {
    // The energy goes 151, 150, 151 and so on, so no round repeats the input of the one before.
    energy = energy == 150 ? 151 : 150;
    calc.SetEnergy(energy);
    calc.Recalculate();
    benchmark::DoNotOptimize(EndStackRows(calc.Ion(), energy, stack));
  }
  while (gLastBlock) delete gLastBlock;
  gTargetBlock = nullptr;
  gStripperBlock = nullptr;
  gCalcBlock = nullptr;
  gOptions = nullptr;
}
BENCHMARK(BM_PhysicalCalculatorRecalculation)->Unit(benchmark::kMillisecond);

}  // namespace
