// The main road headless: the default experiment of the start-up stages, the
// separator tuned for its setting fragment 42S, then the area of every nucleus
// within three units of Z and N of 42S through the rate driver.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "beamline/beam_line.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

constexpr int kWindow = 3;

const Ccalc* Registered(int Z, int N) {
  const int index = FindResult(Creglage(Z, N, Z), kMatchNucleus, 0);
  return index >= 0 ? gResults[index].get() : nullptr;
}

double TransmissionOf(int Z, int N) {
  const Ccalc* entry = Registered(Z, N);
  return entry ? entry->GetResult(kSlotTotalTransmission) : 0;
}

// One line per registered nucleus: rate, total transmission and the
// transmission of every block of the line.
void PrintTable() {
  char cell[64];
  std::string line = "nucleus         rate(pps)   transm.";
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled())
    if (b->FirstResultColumn() >= 0) {
      std::snprintf(cell, sizeof cell, " %9.9s", b->GetLabel().c_str());
      line += cell;
    }
  std::printf("%s\n", line.c_str());
  for (int Z = DefaultExperiment::kSettingZ - kWindow; Z <= DefaultExperiment::kSettingZ + kWindow; ++Z)
    for (int N = DefaultExperiment::kSettingN - kWindow; N <= DefaultExperiment::kSettingN + kWindow; ++N) {
      const Ccalc* entry = Registered(Z, N);
      if (!entry) continue;
      std::snprintf(cell, sizeof cell, "%-10s %14.4g %9.3g", entry->GetText().c_str(),
                    entry->GetResult(kSlotIonProductionRate), entry->GetResult(kSlotTotalTransmission));
      line = cell;
      for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled())
        if (b->FirstResultColumn() >= 0) {
          std::snprintf(cell, sizeof cell, " %9.3g", GetGroupSlot(*entry, *b, kBlockTransmissionSlot));
          line += cell;
        }
      std::printf("%s\n", line.c_str());
    }
}

TEST(MainRoad, DefaultExperimentTunedAndAreaCalculated) {
  DefaultExperiment experiment(kWindow);
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  for (int Z = DefaultExperiment::kSettingZ - kWindow; Z <= DefaultExperiment::kSettingZ + kWindow; ++Z)
    for (int N = DefaultExperiment::kSettingN - kWindow; N <= DefaultExperiment::kSettingN + kWindow; ++N) {
      gSelectedNucleus->SetZNQ(Z, N, Z);
      CalculateNucleusRate(1);
    }
  PrintTable();

  const double setting = TransmissionOf(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN);
  EXPECT_GT(setting, 0);
  for (int N = DefaultExperiment::kSettingN - kWindow; N <= DefaultExperiment::kSettingN + kWindow; ++N)
    if (N != DefaultExperiment::kSettingN) {
      EXPECT_LT(TransmissionOf(DefaultExperiment::kSettingZ, N), setting) << "N = " << N;
    }
}

}  // namespace
}  // namespace zefa
