// The 3 x 3 area around 42S of the default experiment computed by one and by
// four workers: the registries are equal entry by entry, bit for bit, after a
// first run (new entries) and after a forced second run (entries updated in
// place); so are areas computed in the opposite order, and runs with
// abrasion-ablation cross sections (whole and stopped part way) and with a
// fission mechanism, whose models the workers share.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <limits>
#include <tuple>
#include <vector>

#include "beamline/calc_block.h"
#include "beamline/optics_recalculation.h"
#include "deexcitation/prefragment_excitation.h"
#include "engine/nucleus_rate.h"
#include "engine/nucleus_workers.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/followed_table_files.h"
#include "foundation/ionization.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "matter/range_table.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/production_cross_section.h"
#include "testing/temp_folder.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "testing/test_paths.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

constexpr int kAreaWindow = 1;

struct RegistryImage {
  std::vector<Ccalc> entries;
  std::uint64_t rateSum = 0;
  std::vector<std::size_t> mergedOrder;
};

RegistryImage ImageOfRegistry() {
  RegistryImage image;
  for (int i = 0; i <= gLastResultIndex; ++i) image.entries.push_back(*gResults[i]);
  image.rateSum = std::bit_cast<std::uint64_t>(gResultRateSum);
  return image;
}

// The nuclei in the order of the area command: Z and N downwards.
std::vector<Celement> AreaNuclei() {
  std::vector<Celement> nuclei;
  for (int Z = DefaultExperiment::kSettingZ + kAreaWindow; Z >= DefaultExperiment::kSettingZ - kAreaWindow; --Z)
    for (int N = DefaultExperiment::kSettingN + kAreaWindow; N >= DefaultExperiment::kSettingN - kAreaWindow; --N)
      nuclei.emplace_back(Z, N);
  return nuclei;
}

// The registry after the area, and after the area again with every nucleus forced.
std::pair<RegistryImage, RegistryImage> AreaTwice(int workers) {
  const ScopedValue count(gNucleusWorkers, workers);
  DefaultExperiment experiment(kAreaWindow);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  std::vector<std::size_t> order;
  const auto record = [&order](std::size_t index) {
    order.push_back(index);
    return true;
  };
  CalculateNuclei(AreaNuclei(), [] { CalculateNucleusRate(1); }, record);
  RegistryImage first = ImageOfRegistry();
  first.mergedOrder = std::exchange(order, {});
  CalculateNuclei(AreaNuclei(), [] { CalculateNucleusRate(1, false, true); }, record);
  RegistryImage second = ImageOfRegistry();
  second.mergedOrder = order;
  ClearResults();
  return {first, second};
}

void ExpectSameEntries(const RegistryImage& serial, const RegistryImage& parallel) {
  ASSERT_EQ(parallel.entries.size(), serial.entries.size());
  for (std::size_t i = 0; i < serial.entries.size(); ++i) {
    const Ccalc& a = serial.entries[i];
    const Ccalc& b = parallel.entries[i];
    SCOPED_TRACE(a.GetText() + " entry " + std::to_string(i));
    ASSERT_TRUE(b.IsSameNucleus(a));
    EXPECT_EQ(b.GetMechanism(), a.GetMechanism());
    ASSERT_EQ(b.GetChargeStateCount(), a.GetChargeStateCount());
    for (int s = 0; s < a.GetChargeStateCount(); ++s) EXPECT_EQ(b.GetChargeState(s), a.GetChargeState(s));
    ASSERT_EQ(b.GetResultCount(), a.GetResultCount());
    for (int slot = 0; slot < a.GetResultCount(); ++slot)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(b.GetResult(slot)), std::bit_cast<std::uint64_t>(a.GetResult(slot)))
          << "slot " << slot;
  }
}

void ExpectSameBits(const RegistryImage& serial, const RegistryImage& parallel) {
  EXPECT_EQ(parallel.mergedOrder, serial.mergedOrder);
  EXPECT_EQ(parallel.rateSum, serial.rateSum);
  ExpectSameEntries(serial, parallel);
}

// The ionization table rewritten on disk at the third merge of an area on four
// workers, and followed there as a window's work on the calling thread would
// follow it: the follow waits for the calculation's end, so the workers read
// one table throughout and the area is the one without the rewrite; the first
// follow after it takes the new table in.
TEST(NucleusWorkers, ATableRewrittenDuringAnAreaIsTakenInAfterIt) {
  const ScopedValue count(gNucleusWorkers, 4);
  DefaultExperiment experiment(kAreaWindow);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  const testing::TempFolder folder;
  const std::string table = testing::ReadBytes(testing::ProgramDir() + "/bin/ionization.csv");
  const std::string copy = folder.Write("ionization.csv", table);
  {
    const ScopedValue file(gIonizationFile, copy);
    s_ionization followed;  // the program's table, made from its file
    const ScopedValue inForce(gIonization, &followed);
    const auto area = [](const std::function<void()>& atThirdMerge) {
      const ResultStampPin calculation;
      int merges = 0;
      CalculateNuclei(AreaNuclei(), [] { CalculateNucleusRate(1); }, [&](std::size_t) {
        if (++merges == 3) atThirdMerge();
        return true;
      });
      RegistryImage image = ImageOfRegistry();
      ClearResults();
      return image;
    };
    const RegistryImage unchanged = area([] {});
    const unsigned changes = IonizationTableChanges();
    const std::size_t sulphur = table.find("16,16,10.36001");
    ASSERT_NE(sulphur, std::string::npos);
    std::string raised = table;
    raised.replace(sulphur, 14, "16,16,10.46001");
    const RegistryImage rewritten = area([&] {
      testing::WriteBytes(copy, raised);
      EXPECT_FALSE(FollowTableFiles());
      EXPECT_EQ(IonizationTableChanges(), changes);
    });
    ExpectSameBits(unchanged, rewritten);
    EXPECT_TRUE(FollowTableFiles());
    EXPECT_EQ(IonizationTableChanges(), changes + 1);
    EXPECT_DOUBLE_EQ(gIonization->GetIonizationEnergy(16, 0), 10.46001);
  }
}

TEST(NucleusWorkers, FourWorkersGiveTheOneWorkerRegistryBitForBit) {
  const auto [serialFirst, serialSecond] = AreaTwice(1);
  const auto [parallelFirst, parallelSecond] = AreaTwice(4);
  ASSERT_GE(serialFirst.entries.size(), 5u);
  EXPECT_EQ(serialFirst.mergedOrder.size(), AreaNuclei().size());
  EXPECT_EQ(serialSecond.entries.size(), serialFirst.entries.size());  // updated in place
  ExpectSameBits(serialFirst, parallelFirst);
  ExpectSameBits(serialSecond, parallelSecond);
}

// The registry of the nuclei computed in the given order from empty range
// tables (so that the first isotope of each element builds its tables),
// entries sorted by nucleus.
RegistryImage InOrder(int workers, std::vector<Celement> nuclei) {
  const ScopedValue count(gNucleusWorkers, workers);
  DefaultExperiment experiment(kAreaWindow);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  ResetRangeTables();
  CalculateNuclei(nuclei, [] { CalculateNucleusRate(1); }, [](std::size_t) { return true; });
  RegistryImage image = ImageOfRegistry();
  ClearResults();
  std::sort(image.entries.begin(), image.entries.end(), [](const Ccalc& a, const Ccalc& b) {
    return std::tuple(a.GetZ(), a.GetN(), a.GetMechanism()) < std::tuple(b.GetZ(), b.GetN(), b.GetMechanism());
  });
  return image;
}

TEST(NucleusWorkers, AnAreaGivesTheSameEntriesInEitherOrderOnOneOrFourWorkers) {
  std::vector<Celement> reversed = AreaNuclei();
  std::reverse(reversed.begin(), reversed.end());
  const RegistryImage downwards = InOrder(1, AreaNuclei());
  ASSERT_GE(downwards.entries.size(), 5u);
  ExpectSameEntries(downwards, InOrder(4, reversed));
}

// The nuclei run by the given number of workers and stopped after `stopAfter` merged nuclei.
RegistryImage SharedModelRun(int workers, const std::vector<Celement>& nuclei, std::size_t stopAfter) {
  const ScopedValue count(gNucleusWorkers, workers);
  std::vector<std::size_t> order;
  CalculateNuclei(nuclei, [] { CalculateNucleusRate(1); }, [&](std::size_t index) {
    order.push_back(index);
    return order.size() < stopAfter;
  });
  RegistryImage image = ImageOfRegistry();
  image.mergedOrder = order;
  ClearResults();
  FreeAbrasionAblationRuns();
  return image;
}

// The nuclei on one worker, then on four (with the fission models the first
// run built; abrasion-ablation runs are built anew).
std::pair<RegistryImage, RegistryImage> OneAndFourWorkers(const std::vector<Celement>& nuclei,
                                                          std::size_t stopAfter) {
  RegistryImage serial = SharedModelRun(1, nuclei, stopAfter);
  return {serial, SharedModelRun(4, nuclei, stopAfter)};
}

// The default experiment's area with abrasion-ablation cross sections (the
// light settings), one run down to the area's lowest Z.
std::pair<RegistryImage, RegistryImage> AbrasionAblationArea(std::size_t stopAfter) {
  DefaultExperiment experiment(kAreaWindow);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  gOptions->CrossSectionMethod = kAbrasionAblation;
  gOptions->AAFast = 1;
  PrefragmentSettings prefragment;
  PrefragmentSettings::SetDefaults(prefragment);
  const ScopedValue excitation(gPrefragmentSettings, prefragment);
  const ScopedValue rangeMode(gAbrasionAblationRangeMode, 3);
  const ScopedValue lastZ(gAbrasionAblationLastZ, DefaultExperiment::kSettingZ - kAreaWindow);
  return OneAndFourWorkers(AreaNuclei(), stopAfter);
}

// 238U at 1000 MeV/u on beryllium tuned for 132Sn: 133Sb, 132Sn and 131In
// (beta emitters) from low-excitation abrasion-fission, without post-scission
// evaporation (the cheaper model).
std::pair<RegistryImage, RegistryImage> AbrasionFissionArea(std::size_t stopAfter) {
  DefaultExperiment experiment(0);
  std::vector<Celement> nuclei;
  for (int Z = 51; Z >= 49; --Z) {
    SetNuclideState(Celement(Z, 82), kStateBetaMinus);
    nuclei.emplace_back(Z, 82);
  }
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  gSettingNucleus->SetZNQ(50, 82, 50);
  gCalcBlock->Rebuild();
  RecalculateOptics();
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  gOptions->MainMechanism = kAbrasionFissionLow;
  gOptions->AbrasionFissionRegions = 1;
  gOptions->FisPostScissionEvaporation = 0;
  return OneAndFourWorkers(nuclei, stopAfter);
}

TEST(NucleusWorkers, SharedModelsGiveTheOneWorkerRegistryBitForBit) {
  constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
  struct Case {
    const char* name;
    std::pair<RegistryImage, RegistryImage> (*run)(std::size_t stopAfter);
    std::size_t stopAfter;
  };
  for (const Case c : {Case{"abrasion-ablation", AbrasionAblationArea, kAll},
                       Case{"abrasion-ablation", AbrasionAblationArea, 4},
                       Case{"abrasion-fission", AbrasionFissionArea, kAll}}) {
    SCOPED_TRACE(std::string(c.name) + " stopped after " + std::to_string(c.stopAfter));
    const auto [serial, parallel] = c.run(c.stopAfter);
    ASSERT_GE(serial.entries.size(), 3u);
    ExpectSameBits(serial, parallel);
  }
}

// Projectile fragmentation and the fission mechanisms run on workers; the others on one thread.
TEST(NucleusWorkers, FragmentationAndFissionRunOnWorkers) {
  ProgramOptions options;
  const ScopedValue installed(gOptions, &options);
  struct Case {
    int mechanism, method;
    bool workers;
  };
  for (const Case c : {Case{0, 2, true}, Case{0, 4, true}, Case{0, 0, true}, Case{1, 2, false}, Case{3, 2, true},
                       Case{5, 2, true}, Case{7, 2, false}, Case{9, 2, false}}) {
    options.MainMechanism = c.mechanism;
    options.CrossSectionMethod = c.method;
    EXPECT_EQ(NucleiCanRunOnWorkers(), c.workers) << c.mechanism << " " << c.method;
  }
}

}  // namespace
}  // namespace zefa
