// An experiment with abrasion-fission beside the main mechanism, saved and
// reopened: the same mechanisms run and give the same rates.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optics_recalculation.h"
#include "documents/document_model.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

// What the main window does after a document was read: the calculation
// stages and the optics follow the line.
void RebuildCalculationStages() {
  gCalcBlock->Rebuild();
  RecalculateOptics();
}

// The rate of 132Sn under every active mechanism, each calculated afresh.
std::map<int, double> TinRatesOfTheActiveMechanisms() {
  std::map<int, double> rates;
  for (int m = 0; m <= kIsolMethod; ++m) {
    if (!IsMechanismActive(m)) continue;
    ScopedValue<int> mechanism(gOptions->MainMechanism, m);
    ClearResults();
    gSelectedNucleus->SetZNQ(50, 82, 50);
    CalculateNucleusRate(1);
    const int index = FindResult(Creglage(50, 82, 50), kMatchNucleusMechanism, m);
    rates[m] = index >= 0 ? gResults[index]->GetResult(kSlotIonProductionRate) : -1;
  }
  return rates;
}

TEST(ReopenedExperiment, AbrasionFissionBesideFragmentationGivesTheSameRates) {
  DefaultExperiment experiment(0);
  SetNuclideState(Celement(50, 82), kStateBetaMinus);
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  gTargetBlock->Material() = Compound(4, 100, kMgPerCm2);
  gSettingNucleus->SetZNQ(50, 82, 50);
  RebuildCalculationStages();
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  gDocumentModel.resetAndRefreshAll = RebuildCalculationStages;
  gOptions->MainMechanism = kProjectileFragmentation;
  gActiveMechanisms = (1u << kProjectileFragmentation) | (1u << kAbrasionFissionLow);
  gOptions->AbrasionFissionRegions = 1;
  const std::map<int, double> saved = TinRatesOfTheActiveMechanisms();
  ASSERT_EQ(saved.size(), 2u);
  ASSERT_GT(saved.at(kAbrasionFissionLow), 0);
  const std::string document = FormatExperimentText("experiment.zpp", false);

  // Another experiment: fragmentation alone, all three abrasion-fission regions.
  gActiveMechanisms = 1u << kProjectileFragmentation;
  gOptions->AbrasionFissionRegions = 7;
  const DocumentReadResult reread = ReadExperimentText(document, false);
  ASSERT_EQ(reread.code, 1) << reread.error;
  const std::map<int, double> reopened = TinRatesOfTheActiveMechanisms();
  ASSERT_EQ(reopened.size(), saved.size());
  // Equal to the digits the document keeps (fields to 1e-5 Tm, the Wien filter's to 1e-3 of
  // its rigidity, other values as their formats give them): the abrasion-fission rate moves by
  // 1.7e-4 with them, and by less than 1e-9 when computed twice without the document.
  for (const auto& [mechanism, rate] : saved)
    EXPECT_NEAR(reopened.at(mechanism), rate, 3e-4 * rate) << gMechanismNames[mechanism];
  gDocumentModel = DocumentModel();
}

// A document opened while the chart hides "Unknown" nuclei keeps their results and says how many
// entries the chart does not show.
TEST(ReopenedExperiment, ResultsTheChartHidesAreKeptAndCountedOnOpening) {
  DefaultExperiment experiment(1);
  SetNuclideState(Celement(16, 27), kStateUnknown);
  for (const int N : {26, 27}) {
    Ccalc entry(16, N);
    entry.ResizeResults();
    entry.SetResult(kSlotIonProductionRate, 1.0);
    RegisterResult(entry);
  }
  const std::string text = FormatExperimentText("experiment.zpp", false);
  for (const int show : {1, 0}) {
    SCOPED_TRACE(show);
    gOptions->ShowUnknown = show;
    auto channel = std::make_unique<RecordingUserChannel>();
    RecordingUserChannel* messages = channel.get();
    std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
    const int code = ReadExperimentText(text, false).code;
    const std::vector<RecordingUserChannel::Message> told = messages->Messages();
    InstallUserChannel(std::move(previous));
    ASSERT_EQ(code, 1);
    EXPECT_EQ(gLastResultIndex, 1);
    EXPECT_DOUBLE_EQ(gResultRateSum, 2.0);
    const bool counted = std::any_of(told.begin(), told.end(), [](const RecordingUserChannel::Message& message) {
      return message.text.find("1 entries of the results are of nuclei the chart does not show (\"ShowUnbound\" or "
                               "\"ShowUnknown\" is off): they are kept and counted in the sums.") != std::string::npos;
    });
    EXPECT_EQ(counted, show == 0);
  }
  ClearResults();
}

}  // namespace
}  // namespace zefa
