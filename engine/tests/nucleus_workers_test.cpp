// The 3 x 3 area around 42S of the default experiment computed by one and by
// four workers: the registries are equal entry by entry, bit for bit, after a
// first run (new entries), after a forced second run (entries updated in place)
// and when the run is stopped part way.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/nucleus_rate.h"
#include "engine/nucleus_workers.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/scoped_value.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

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

void ExpectSameBits(const RegistryImage& serial, const RegistryImage& parallel) {
  EXPECT_EQ(parallel.mergedOrder, serial.mergedOrder);
  EXPECT_EQ(parallel.rateSum, serial.rateSum);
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

TEST(NucleusWorkers, FourWorkersGiveTheOneWorkerRegistryBitForBit) {
  const auto [serialFirst, serialSecond] = AreaTwice(1);
  const auto [parallelFirst, parallelSecond] = AreaTwice(4);
  ASSERT_GE(serialFirst.entries.size(), 5u);
  EXPECT_EQ(serialFirst.mergedOrder.size(), AreaNuclei().size());
  EXPECT_EQ(serialSecond.entries.size(), serialFirst.entries.size());  // updated in place
  ExpectSameBits(serialFirst, parallelFirst);
  ExpectSameBits(serialSecond, parallelSecond);
}

// The registry of a run stopped after the given number of merged nuclei (Escape).
RegistryImage StoppedAfter(int workers, std::size_t stopAfter) {
  const ScopedValue count(gNucleusWorkers, workers);
  DefaultExperiment experiment(kAreaWindow);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  std::vector<std::size_t> order;
  const std::size_t merged = CalculateNuclei(AreaNuclei(), [] { CalculateNucleusRate(1); }, [&](std::size_t index) {
    order.push_back(index);
    return order.size() < stopAfter;
  });
  EXPECT_EQ(merged, stopAfter);
  RegistryImage image = ImageOfRegistry();
  image.mergedOrder = order;
  ClearResults();
  return image;
}

TEST(NucleusWorkers, AStoppedRunKeepsExactlyTheNucleiMergedBeforeTheStop) {
  ExpectSameBits(StoppedAfter(1, 4), StoppedAfter(4, 4));
}

// Mechanisms whose cross sections build a shared model on first use stay on one thread.
TEST(NucleusWorkers, OnlyFormulaFragmentationRunsOnWorkers) {
  ProgramOptions options;
  const ScopedValue installed(gOptions, &options);
  struct Case {
    int mechanism, method;
    bool workers;
  };
  for (const Case c : {Case{0, 2, true}, Case{0, 4, true}, Case{0, 0, false}, Case{1, 2, false}, Case{5, 2, false}}) {
    options.MainMechanism = c.mechanism;
    options.CrossSectionMethod = c.method;
    EXPECT_EQ(NucleiCanRunOnWorkers(), c.workers) << c.mechanism << " " << c.method;
  }
}

}  // namespace
}  // namespace zefa
