// The default experiment opened with one number at the end of its key's range,
// then the setting fragment's rate calculated: the calculation runs through
// (the sanitizers watch it) and a rate it gives is a finite number.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "beamline/calc_block.h"
#include "beamline/optics_recalculation.h"
#include "documents/document_model.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

// Rebuilds the stages first and then the optics. The test also installs it as the document model's
// refresh hook.
void RebuildStagesAndOptics() {
  gCalcBlock->Rebuild();
  RecalculateOptics();
}

// The value is text because it replaces what the document line holds, which for row1 is six
// comma-separated numbers.
struct RangeEnd {
  const char* section;
  const char* key;
  const char* value;
};

class RangeEndRateTest : public ::testing::TestWithParam<RangeEnd> {};

TEST_P(RangeEndRateTest, SettingFragmentRateIsCalculated) {
  const RangeEnd& c = GetParam();
  DefaultExperiment experiment(0);
  gDocumentModel.resetAndRefreshAll = RebuildStagesAndOptics;
  // Called directly because no document has been read yet, and the dipoles are tuned next.
  RebuildStagesAndOptics();
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  // Formatted after the tuning, so the document carries the tuned state and only one line is
  // changed in it.
  const testing::NumberLineText text(FormatExperimentText("experiment.zpp", false));
  const std::vector<testing::NumberLine> lines = testing::NumberLines(text.Lines());
  const auto line = std::find_if(lines.begin(), lines.end(), [&c](const testing::NumberLine& l) {
    return l.section == c.section && l.key == c.key;
  });
  // A renamed or dropped key fails here instead of letting the test pass on an unchanged document.
  ASSERT_NE(line, lines.end());
  const DocumentReadResult read = ReadExperimentText(text.WithValue(*line, c.value), false);
  ASSERT_EQ(read.code, 1) << read.error;
  // Emptied so that an entry found below comes from this calculation.
  ClearResults();
  gSelectedNucleus->SetZNQ(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ);
  CalculateNucleusRate(1);
  const int index = FindResult(Creglage(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN,
                                        DefaultExperiment::kSettingZ),
                               kMatchNucleusMechanism, gOptions->MainMechanism);
  // An extreme setting may leave no entry for the nucleus, which is accepted; only an existing
  // rate has to be finite.
  if (index >= 0) {
    EXPECT_TRUE(std::isfinite(gResults[index]->GetResult(kSlotIonProductionRate)));
  }
  // Removes the hook so that it does not stay installed for later tests.
  gDocumentModel = DocumentModel();
}

INSTANTIATE_TEST_SUITE_P(
    RepresentativeKeys, RangeEndRateTest,
    ::testing::Values(RangeEnd{"settings", "Energy", "50000"}, RangeEnd{"OpticsBeam", "BX", "10000"},
                      RangeEnd{"OpticsBeam", "ShiftX", "-10000"}, RangeEnd{"mechanism", "Sigma0", "10000"},
                      RangeEnd{"D1_DipoleSettings", "Brho", "1e6"},
                      RangeEnd{"D1_optics", "row1", "1e20,1e20,1e20,1e20,1e20,1e20"}));

}  // namespace
}  // namespace zefa
