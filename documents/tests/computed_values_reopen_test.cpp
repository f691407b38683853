// What the program computes from inputs at the ends of their ranges and keeps
// in a document (rates, tuned matrices) reopens: the document saved after the
// calculation opens and is the same document.

#include <gtest/gtest.h>

#include <string>

#include "beamline/beam_line.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/document_range.h"
#include "foundation/model_ranges.h"
#include "foundation/projectile.h"
#include "foundation/user_cross_sections.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

// The setting fragment's rate calculated with the beam's intensity at the top of its range in
// each unit and a user cross section at the top of its range: far above the document's bound.
TEST(ComputedValuesReopen, RatesFromInputsAtTheTopOfTheirRanges) {
  DefaultExperiment experiment(0);
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  const Celement fragment(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN);
  gOptions->CrossSectionFitFile = 1;
  gUserCrossSections->SetCrossSection(fragment, DocumentRange(kUserCrossSectionRange).hi, 0, gOptions->MainMechanism);
  for (const int unit : {kPnA, kKilowatt}) {
    SCOPED_TRACE(unit);
    gProjectile->SetIntensity(DocumentRange(kNonNegativeRange).hi, unit);
    ClearResults();
    gSelectedNucleus->SetZNQ(fragment.GetZ(), fragment.GetN(), fragment.GetZ());
    CalculateNucleusRate(1);
    const int index = FindResult(Creglage(fragment.GetZ(), fragment.GetN(), fragment.GetZ()), kMatchNucleus, 0);
    ASSERT_GE(index, 0);
    EXPECT_GT(gResults[index]->GetResult(kSlotIonProductionRate), kDocumentNumberRange.hi);
    const std::string saved = FormatExperimentText("experiment.zpp", false);
    const DocumentReadResult read = ReadExperimentText(saved, false);
    ASSERT_EQ(read.code, 1) << read.error;
    EXPECT_EQ(testing::LinesButStamp(FormatExperimentText("experiment.zpp", false)), testing::LinesButStamp(saved));
  }
}

}  // namespace
}  // namespace zefa
