// One fragment through a whole line: 40Ar at 140 MeV/u on beryllium, a carbon
// stripper, a dipole, an aluminium wedge, a second dipole and its slits; the
// dipoles tuned for the fragment.

#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "engine/line_transmission.h"
#include "foundation/calculated_fragment.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace {

using namespace zefa;

// Owns the options, calculation block, beam and setting nucleus and points the globals at them for
// its lifetime. Only one may exist at a time, because the destructor clears gOptions and
// gCalcBlock instead of restoring earlier values.
class Line {
 public:
  Line() {
    gOptions = &options_;
    gCalcBlock = &calcBlock_;
    savedProjectile_ = gProjectile;
    savedSetting_ = gSettingNucleus;
    gProjectile = &beam_;
    gSettingNucleus = &setting_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
    gTargetBlock->Material() = Compound(4, 500, kMgPerCm2);
    gStripperBlock->Material() = Compound(6, 20, kMgPerCm2);
    first_ = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
    auto* wedge = static_cast<BLOCK_Compound*>(CreateBlock(kWedgeBlock, nullptr, nullptr));
    wedge->Material() = Compound(13, 300, kMgPerCm2);
    second_ = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
    // With both planes of the first dipole open, its slits cut nothing and those of the second
    // remain in force.
    for (int p = 0; p < 2; ++p) first_->Plane(p).slits.SetEnabled(false);
    gCalcBlock->Rebuild();
    // The order matters: the probe that tunes the second dipole passes through the first on its
    // way to the wedge.
    Tune(*first_, *gStripperBlock);
    Tune(*second_, *wedge);
  }
  // The loop relies on each deletion moving gLastBlock back. The rebuild comes after the blocks
  // are gone but before gCalcBlock is cleared, since it is called through that pointer.
  ~Line() {
    while (gLastBlock) delete gLastBlock;
    gTargetBlock = nullptr;
    gStripperBlock = nullptr;
    gCalcBlock->Rebuild();
    gProjectile = savedProjectile_;
    gSettingNucleus = savedSetting_;
    gCalcBlock = nullptr;
    gOptions = nullptr;
  }
  Ccalc& Fragment() { return fragment_; }

 private:
  // The dipole selects the fragment's mean momentum behind the block before it.
  void Tune(BLOCK_D& dipole, BLOCK& before) {
    // The tuning pass works on a copy, not on the fragment that is timed later.
    Ccalc probe(fragment_);
    TransmitNucleusAlongLine(probe, nullptr, nullptr, true, true);
    dipole.Tune(before.ExitMomentum()->Mean());
  }

  // The globals only borrow these members, which are destroyed after the destructor body has reset
  // the pointers.
  ProgramOptions options_;
  CalcBlock calcBlock_;
  Cproj beam_{18, 22, 18, 140.0, 1.0, kPnA};
  // The same nuclide as fragment_, 36S with 16 protons and 20 neutrons, so the line is tuned for
  // what it transmits.
  Creglage setting_{16, 20, 16};
  Ccalc fragment_{16, 20};
  BLOCK_D* first_ = nullptr;
  BLOCK_D* second_ = nullptr;
  Cproj* savedProjectile_ = nullptr;
  Creglage* savedSetting_ = nullptr;
};

void BM_TransmitNucleus(benchmark::State& state) {
  // Built before the loop, so block creation and tuning are not timed.
  Line line;
  for (auto _ : state)
    benchmark::DoNotOptimize(TransmitNucleusAlongLine(line.Fragment(), nullptr, nullptr, true, true));
}
BENCHMARK(BM_TransmitNucleus)->Unit(benchmark::kMillisecond);

}  // namespace
