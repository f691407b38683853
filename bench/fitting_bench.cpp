// The Levenberg-Marquardt solver on Meyer's problem with its Jacobian, and the
// optics fit of one quadrupole to point-to-point focusing between two 2 m drifts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"
#include "testing/test_paths.h"
#include "tools/fitting/fit_settings.h"
#include "tools/fitting/levmar_examples.h"
#include "tools/fitting/optics_fit.h"

namespace {

using namespace zefa;

void BM_LevmarMeyer(benchmark::State& state) {
  const LevmarExample& meyer = GetLevmarExample(4);
  std::vector<double> work;
  // The work array is sized once from the problem's m and n and reused by every solve, which keeps
  // its allocation out of the timing.
  AllocateLevmarWork(meyer.m, meyer.n, work);
  for (auto _ : state) {
    // The solver writes its solution over p, so each iteration takes a fresh copy of the start;
    // otherwise later solves would begin at the minimum.
    auto p = meyer.start;
    double info[kLevmarInfoSize];
    dlevmar_der(meyer.func, meyer.jacf, p.data(), meyer.x, meyer.m, meyer.n, 1000, nullptr, info, work.data(),
                nullptr, nullptr);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_LevmarMeyer)->Unit(benchmark::kMicrosecond);

// Target, stripper, a dipole of 2 Tm (a unit matrix), drift 2 m, quadrupole
// 0.5 m, drift 2 m and the Fit block R12 = 0 to 1e-6; carbon-12 6+.
class PointToPointLine {
 public:
  // The globals replaced here are saved first, for the destructor to put back. Blocks are created
  // in beam order, target first and Fit block last.
  PointToPointLine() {
    savedSetting_ = gSettingNucleus;
    setting_.ResizeChargeStates();
    gSettingNucleus = &setting_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
    auto* dipole = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
    dipole->SetChargeIndex(0);
    dipole->SetField(2);
    static_cast<BLOCK_Drift*>(CreateBlock(kDriftBlock, nullptr, nullptr))->SetLength(2);
    quad_ = static_cast<BLOCK_Drift*>(CreateBlock(kDriftBlock, "Q1", nullptr));
    quad_->SetDriftType(kMagneticMultipole);
    quad_->SetEffectiveLengthMode(kKeepLength);
    quad_->SetLength(0.5);
    quad_->UpdateEffectiveLength();
    quad_->SetCalculateAuto(kKeepField);
    // Marks the quadrupole's field as the quantity the fit may vary; the drifts on either side
    // keep their 2 m.
    quad_->FieldFit().use = 1;
    static_cast<BLOCK_Drift*>(CreateBlock(kDriftBlock, nullptr, nullptr))->SetLength(2);
    auto* fit = static_cast<BLOCK_Fit*>(CreateBlock(kFitBlock, "F1", nullptr));
    fit->constraint = 1;
    fit->precision = 1e-6;
    savedSettings_ = gLevmarSettings;
    gLevmarSettings.opts = kDefaultLevmarOptions;
    gLevmarSettings.itmax = 1000;
  }
  // The order matters: the fit lists go before the blocks, and the setting nucleus is restored
  // last, so it stays valid while blocks are deleted and the calculation is rebuilt. The loop
  // relies on each deletion moving gLastBlock back until it is null.
  ~PointToPointLine() {
    gOpticsFit.FreeFitLists();
    gLevmarSettings = savedSettings_;
    while (gLastBlock) delete gLastBlock;
    gTargetBlock = nullptr;
    gStripperBlock = nullptr;
    if (gCalcBlock) gCalcBlock->Rebuild();
    gSettingNucleus = savedSetting_;
  }
  // K = 1.5 / m^2 to start from.
  void Reset() { quad_->SetQuadrupole(5, 1.5 * 5 * quad_->MainField() / 10); }

 private:
  // gSettingNucleus points at this member while the object lives.
  Creglage setting_{6, 6, 6};
  Creglage* savedSetting_ = nullptr;
  LevmarSettings savedSettings_;
  // Not owned separately: the quadrupole is deleted with the rest of the line.
  BLOCK_Drift* quad_ = nullptr;
};

void BM_OpticsFitPointToPoint(benchmark::State& state) {
  PointToPointLine line;
  const std::string log = (zefa::testing::RunFolder() / "zefa-bench-optics.fit").string();
  for (auto _ : state) {
    // A fit leaves its result in the quadrupole, so the field returns to 1.5 * 5 / 10 = 0.75 times
    // MainField() before each one. This reset and the list building are timed with the fit.
    line.Reset();
    gOpticsFit.BuildFitLists();
    benchmark::DoNotOptimize(gOpticsFit.CmFit(log));
  }
  std::remove(log.c_str());
}
BENCHMARK(BM_OpticsFitPointToPoint)->Unit(benchmark::kMillisecond);

}  // namespace
