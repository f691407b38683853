// The empirical straggling's slope kept in an experiment document reaches the energy spread
// when the document is read back.

#include <gtest/gtest.h>

#include <string>

#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "engine/tests/default_experiment.h"
#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "foundation/scoped_value.h"
#include "matter/charge_state_settings.h"
#include "matter/straggling.h"
#include "matter/tests/empirical_straggling_formula.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::ThinLayerEmpiricalSpread;

// A document holding the empirical straggling with the slope tripled, read into an experiment
// set to the other method and the default slope: the energy spread of 42S at 100 MeV/u behind
// 10 mg/cm2 of beryllium, from the range table and integrated, is the formula's with that slope.
TEST(StragglingInDocument, TripledSlopeReachesTheEnergySpread) {
  DefaultExperiment experiment(0);
  ScopedValue<double> slope(gStragglingCoefficientK1, 0.651);
  ScopedValue<double> freeMember(gStragglingCoefficientK2, 1.12);
  gOptions->EnergyStraggling = 0;
  const std::string document = FormatExperimentText("straggling.zpp", false);
  gOptions->EnergyStraggling = 1;
  gStragglingCoefficientK1 = 0.217;
  ASSERT_EQ(ReadExperimentText(document, false).code, 1);
  EXPECT_EQ(gOptions->EnergyStraggling, 0);
  const Celement sulphur(16, 26, 16);
  const Compound beryllium(4, 10, kMgPerCm2);
  const double expected = ThinLayerEmpiricalSpread(sulphur, 100, beryllium, 10, 0.651, 1.12);
  for (int mode : {kStragglingFromRangeTable, kStragglingIntegrated})
    EXPECT_NEAR(EnergyStraggling(sulphur, 100, beryllium, 10, -1, mode), expected, 0.005 * expected) << mode;
}

}  // namespace
}  // namespace zefa
