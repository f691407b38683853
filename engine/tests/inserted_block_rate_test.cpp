// A block of any kind inserted into the default line and the separator
// retuned: the rate of the setting fragment 42S keeps every loss of the line.
// It never rises above the rate without the block (summed over the charge-state
// entries), its cross section is the production model's, the target keeps its
// reaction losses, and the block transmissions multiply to the total
// transmission that makes the rate.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/block_kind.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/fragment_trace.h"
#include "beamline/matter_blocks.h"
#include "beamline/line_calculations.h"
#include "beamline/optics_recalculation.h"
#include "beamline/rf_separator_block.h"
#include "beamline/transport_services.h"
#include "engine/block_result_slots.h"
#include "engine/charge_state_stages.h"
#include "engine/line_transmission.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "reactions/mechanism_cross_sections.h"
#include "settings/global_objects.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

constexpr int kTargetUnreactedSlot = 5;

enum class InsertionPlace { kAfterLast, kBeforeFirstDipole };

struct BlockInsertion {
  int kind;
  InsertionPlace place;
};

std::string InsertionName(const ::testing::TestParamInfo<BlockInsertion>& info) {
  return std::string(gBlockKindKeywords[info.param.kind]) +
         (info.param.place == InsertionPlace::kAfterLast ? "AfterLast" : "BeforeFirstDipole");
}

Creglage Fragment42S() {
  return Creglage(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ);
}

// The charge states, result columns and optics of a changed line, then the
// separator tuned for the setting fragment, as the program does after an insertion.
void RetuneChangedLine() {
  gSettingNucleus->ResizeChargeStates();
  AssignChargeStateSteps();
  gSettingNucleus->SetChargeStatesFromElectrons();
  gCalcBlock->Rebuild();
  gCalc->ResizeResults();
  RecalculateOptics();
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
}

// The setting fragment calculated from an empty registry; its summed rate.
double SummedRateOf42S() {
  ClearResults();
  gSelectedNucleus->SetZNQ(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ);
  CalculateNucleusRate(1);
  double rate = 0;
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (gResults[i]->GetZNCode() == Fragment42S().GetZNCode()) rate += gResults[i]->GetResult(kSlotIonProductionRate);
  return rate;
}

BLOCK* FirstDipoleOfLine() {
  for (BLOCK* b = gFirstBlock; b; b = b->Next())
    if (b->GetKind() == kDipoleBlock) return b;
  return nullptr;
}

// The block transmissions the report shows, multiplied along the line up to
// the last optical block before the first Faraday cup (the matter behind it
// stops what it stops after the separator), and how many of them the registry
// stored as 1 (a factor in [0.999, 1.0001) is registered as exactly 1).
struct ShownProduct {
  double product = 1;
  int ones = 0;
};

ShownProduct ProductOfBlockTransmissions(const Ccalc& entry) {
  BLOCK* last = gStripperBlock;
  for (BLOCK* b = gStripperBlock; b && !b->IsFaradayCup(); b = b->NextEnabled())
    if (b->IsOptical()) last = b;
  ShownProduct shown;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) {
    if (b->FirstResultColumn() >= 0) {
      const double factor = GetGroupSlot(entry, *b, kBlockTransmissionSlot);
      shown.product *= factor;
      shown.ones += factor == 1.0;
    }
    if (b == last) break;
  }
  return shown;
}

class InsertedBlockRate : public ::testing::TestWithParam<BlockInsertion> {};

TEST_P(InsertedBlockRate, KeepsEveryLossOfTheLine) {
  DefaultExperiment experiment(0);
  RetuneChangedLine();
  const double without = SummedRateOf42S();
  ASSERT_GT(without, 0);
  double target = 0, stripper = 0;
  const Creglage fragment = Fragment42S();
  ProductionCrossSections(target, stripper, &fragment);
  ASSERT_GT(target, 0);
  const double production = gTargetBlock->Material().AtomsPerMillibarn() * target +
                            gStripperBlock->Material().AtomsPerMillibarn() * stripper;
  const double beamRate = gProjectile->GetIntensity(kPps);

  BLOCK* anchor = GetParam().place == InsertionPlace::kAfterLast ? gLastBlock : FirstDipoleOfLine()->Prev();
  BLOCK* inserted = CreateBlock(GetParam().kind, nullptr, anchor);
  ASSERT_NE(inserted, nullptr);
  BuildMatricesFromSettings(*inserted);
  RetuneChangedLine();
  const double with = SummedRateOf42S();
  std::printf("%s: 42S %.6g pps without the block, %.6g with it\n", inserted->GetLabel().c_str(), without, with);

  EXPECT_LE(with, without * (1 + 1e-9));
  ASSERT_GE(gLastResultIndex, 0);
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc& entry = *gResults[i];
    SCOPED_TRACE(entry.GetText());
    EXPECT_DOUBLE_EQ(entry.GetResult(kSlotTargetCrossSection), target);
    EXPECT_LT(GetGroupSlot(entry, *gTargetBlock, kTargetUnreactedSlot), 1.0);
    const double total = entry.GetResult(kSlotTotalTransmission);
    const ShownProduct shown = ProductOfBlockTransmissions(entry);
    EXPECT_GE(total, shown.product * std::pow(0.999, shown.ones) * (1 - 1e-12));
    EXPECT_LE(total, shown.product * std::pow(1.0001, shown.ones) * (1 + 1e-12));
    EXPECT_NEAR(entry.GetResult(kSlotIonProductionRate), total * beamRate * production, 1e-9 * without);
  }
}

std::vector<BlockInsertion> EveryKindAfterTheLastBlock() {
  std::vector<BlockInsertion> insertions;
  for (int kind = 0; kind < kBlockKindCount; ++kind) insertions.push_back({kind, InsertionPlace::kAfterLast});
  insertions.push_back({kRFseparBlock, InsertionPlace::kBeforeFirstDipole});
  insertions.push_back({kRFbuncherBlock, InsertionPlace::kBeforeFirstDipole});
  return insertions;
}

INSTANTIATE_TEST_SUITE_P(Kinds, InsertedBlockRate, ::testing::ValuesIn(EveryKindAfterTheLastBlock()),
                         InsertionName);

// With charge states on, a solenoid makes TransmitAndRegister recalculate the
// optics for each combination's charges and back. The charge-state probability
// a combination puts into the fragment's slot (here the wedge's) stays there,
// reaches the registered entry and scales the rate in proportion.
TEST(InsertedSolenoid, KeepsTheChargeRatioOfACombination) {
  DefaultExperiment experiment(0);
  gOptions->ChargeStateMode = 1;
  BuildMatricesFromSettings(*CreateBlock(kSolenoidBlock, nullptr, gLastBlock));
  RetuneChangedLine();
  ASSERT_TRUE(LineHasSolenoid(true));
  ASSERT_GT(SummedRateOf42S(), 0);
  const Ccalc entry(*gResults[0]);
  BLOCK* wedge = gFirstBlock;
  while (wedge && wedge->GetKind() != kWedgeBlock) wedge = wedge->NextEnabled();
  ASSERT_NE(wedge, nullptr);

  const double ratios[] = {1.0, 0.37};
  double rates[2] = {};
  for (int k = 0; k < 2; ++k) {
    ClearResults();
    gCalc->Assign(entry);
    PrepareCombinationSlots(*gCalc, {ratios[k]}, {wedge});
    ASSERT_EQ(TransmitAndRegister(*gCalc, false), 1);
    const Ccalc& registered = *gResults[gLastResultIndex];
    EXPECT_EQ(GetGroupSlot(*gCalc, *wedge, kChargeRatioSlot), ratios[k]);
    EXPECT_EQ(GetGroupSlot(registered, *wedge, kChargeRatioSlot), ratios[k]);
    rates[k] = registered.GetResult(kSlotIonProductionRate);
  }
  ASSERT_GT(rates[0], 0);
  EXPECT_NEAR(rates[1], ratios[1] * rates[0], 1e-12 * rates[0]);
}

// Least-squares straight line through three points.
struct StraightLine {
  double offset = 0;
  double slope = 0;
};

StraightLine LineThrough(const std::array<double, 3>& x, const std::array<double, 3>& y) {
  const double mx = (x[0] + x[1] + x[2]) / 3, my = (y[0] + y[1] + y[2]) / 3;
  double sxy = 0, sxx = 0;
  for (int k = 0; k < 3; ++k) {
    sxy += (x[k] - mx) * (y[k] - my);
    sxx += (x[k] - mx) * (x[k] - mx);
  }
  const double slope = sxy / sxx;
  return {my - slope * mx, slope};
}

// The separator's kick during the rate calculation is the one its fragment
// gets from a trace that finds the energy behind the stripper by the setting
// calculation (E, dE, t, dt at the block before it), deflected at (E, t),
// (E + dE, t - dt) and (E - dE, t + dt) and fitted against momentum.
TEST(InsertedRfSeparator, KicksAsTheTraceOfTheSettingCalculationGives) {
  DefaultExperiment experiment(0);
  BLOCK* upstream = gLastBlock;
  auto* kicker = static_cast<BLOCK_Kicker*>(CreateBlock(kRFseparBlock, nullptr, upstream));
  BuildMatricesFromSettings(*kicker);
  RetuneChangedLine();
  ASSERT_GT(SummedRateOf42S(), 0);
  const BLOCK_Kicker::KickCoefficients kick = kicker->kick;

  Creglage fragment(*gSettingNucleus);
  FragmentTrace trace;
  trace.nucleus = &fragment;
  trace.detectors.tofStart = gTargetBlock;
  trace.detectors.tofStop = upstream;
  trace.detectors.referenceBlock = upstream;
  TraceFragment(trace);
  const double E = trace.refEnergy, dE = trace.refEnergySigma, t = trace.flightTime, dt = trace.flightTimeSpread;
  ASSERT_GT(E, 0);
  ASSERT_GT(t, 0);
  const std::array<double, 3> energies{E, E + dE, E - dE}, times{t, t - dt, t + dt};
  std::array<double, 3> p{}, d{}, a{};
  for (int k = 0; k < 3; ++k) {
    p[k] = NucleusMomentumFromEnergy(fragment, energies[k], 0);
    d[k] = kicker->Deflection(fragment, energies[k], times[k], 0);
    a[k] = kicker->LastDeflectionAngle();
  }
  const StraightLine position = LineThrough(p, d), angle = LineThrough(p, a);
  EXPECT_NEAR(kick.positionSlope, position.slope, 1e-6 * std::fabs(position.slope) + 1e-12);
  EXPECT_NEAR(kick.positionOffset, position.offset, 1e-6 * std::fabs(position.offset) + 1e-9);
  EXPECT_NEAR(kick.angleSlope, angle.slope, 1e-6 * std::fabs(angle.slope) + 1e-12);
  EXPECT_NEAR(kick.angleOffset, angle.offset, 1e-6 * std::fabs(angle.offset) + 1e-9);
  const double s2 = ((d[0] - d[1]) * (d[0] - d[1]) + (d[2] - d[0]) * (d[2] - d[0])) / 2;
  const double r = std::fabs(position.slope * (p[1] - p[2])) / 2;
  EXPECT_NEAR(kick.spread, s2 > r * r ? std::sqrt(s2 - r * r) : 0.0, 1e-6 * std::sqrt(s2) + 1e-12);
  std::printf("E %.6g dE %.6g MeV/u, t %.6g dt %.6g ns: kick %.6g + %.6g p mm, spread %.6g mm\n", E, dE, t, dt,
              kick.positionOffset, kick.positionSlope, kick.spread);
}

}  // namespace
}  // namespace zefa
