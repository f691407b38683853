// The rate of the default experiment's setting fragment with a beam, model or optics number
// no field allows, set directly on the objects (as from a document that slipped past its
// reader): the calculation ends, with no sanitizer report, and registers no rate.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "beamline/block_kind.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "reactions/fragmentation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

struct UnboundedInput {
  const char* name;
  std::function<double&()> value;
};

void PrintTo(const UnboundedInput& input, std::ostream* out) { *out << input.name; }

double& FirstDipoleMatrix(int row, int column) {
  return static_cast<BLOCK_Optic*>(FindBlockOfKind(kDipoleBlock, 1))->OwnMatrix()(row, column);
}

const UnboundedInput kUnboundedInputs[] = {
    {"BX", []() -> double& { return gBeam[0]; }},
    {"BY", []() -> double& { return gBeam[2]; }},
    {"BD", []() -> double& { return gBeam[5]; }},
    {"ShiftX", []() -> double& { return gBeamOffset.shiftX; }},
    {"Sigma0", []() -> double& { return gFragmentationSettings.goldhaberSigma0; }},
    {"Asymmetry", []() -> double& { return gOptions->MomentumAsymmetry; }},
    {"D1_row1_x", []() -> double& { return FirstDipoleMatrix(0, 0); }},
    {"D1_row1_d", []() -> double& { return FirstDipoleMatrix(0, 5); }},
    {"D1_row3_b", []() -> double& { return FirstDipoleMatrix(2, 3); }},
};

// The default experiment tuned for its setting fragment, shared by the cases.
class UnboundedInputRate : public ::testing::TestWithParam<UnboundedInput> {
 protected:
  static void SetUpTestSuite() {
    experiment_ = new DefaultExperiment(0);
    ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  }
  static void TearDownTestSuite() {
    delete experiment_;
    experiment_ = nullptr;
  }

  // The setting fragment's registered rate after a calculation with the input at `value`;
  // -1 when none is registered.
  static double RateWith(const UnboundedInput& input, double value) {
    const double kept = input.value();
    input.value() = value;
    RecalculateOptics();
    ClearResults();
    const Creglage setting(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ);
    gSelectedNucleus->SetZNQ(setting.GetZ(), setting.GetN(), setting.GetQ());
    CalculateNucleusRate(1);
    const int index = FindResult(setting, kMatchNucleus, 0);
    input.value() = kept;
    RecalculateOptics();
    return index >= 0 ? gResults[index]->GetResult(kSlotIonProductionRate) : -1;
  }

 private:
  static inline DefaultExperiment* experiment_ = nullptr;
};

// 1e200, a NaN or an infinity registers no rate; -1e200 and minus infinity a finite one at
// most (a negative half extent of the beam is taken as a narrow beam).
TEST_P(UnboundedInputRate, EndsWithoutARate) {
  const UnboundedInput& input = GetParam();
  ASSERT_GT(RateWith(input, input.value()), 0);
  const double inf = std::numeric_limits<double>::infinity();
  for (double value : {1e200, std::nan(""), inf}) EXPECT_EQ(RateWith(input, value), -1) << value;
  for (double value : {-1e200, -inf}) {
    const double rate = RateWith(input, value);
    EXPECT_TRUE(rate == -1 || (rate > 0 && std::isfinite(rate))) << value << ": " << rate;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnboundedInputRate, ::testing::ValuesIn(kUnboundedInputs),
                         [](const ::testing::TestParamInfo<UnboundedInput>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zefa
