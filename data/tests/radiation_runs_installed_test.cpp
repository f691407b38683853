// Radiation residue runs on the installed chart, half-lives and branching
// ratios with the default settings, every integrator, against the exact
// solution of each run's own rate equations. The whole chart, every nuclide
// alone and all together, is swept by BM_EveryNuclideImplantedAlone and
// BM_EveryNuclideImplantedTogether (bench/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/tests/installed_data.h"
#include "foundation/half_lives.h"
#include "foundation/scoped_value.h"
#include "numerics/numerical_error.h"
#include "settings/program_options.h"
#include "tools/nucleardata/radiation_integrator.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_run.h"
#include "tools/nucleardata/radiation_settings.h"
#include "tools/nucleardata/tests/radiation_exact_solution.h"

namespace zefa {
namespace {

using testing::InstalledData;
using testing::kProgramDir;

constexpr double kDay = 86400;
// The step limit of the explicit methods: lower, they hand over to the stiff one sooner.
constexpr int32_t kExplicitWorkLimit = 2000;

class InstalledRadiationRuns : public InstalledData {
 protected:
  InstalledRadiationRuns() {
    const char* tables[] = {"beta_halflives.ztime", "alpha_halflives.ztime", "branching_ratio.zbase"};
    for (int i = 0; i < 3; ++i) gHalfLifeTableFiles[i] = kProgramDir + "/bin/" + tables[i];
    LoadHalfLifeTables();
    *gOptions = ProgramOptions{};
    gRadiationIrradiation = RadiationIrradiation{};
    gRadiationIrradiation.time = kDay;
    gRadiationIrradiation.decayTime = 30 * kDay;
    gRadiationAll = std::make_unique<Radiation>();
  }
  ~InstalledRadiationRuns() override {
    for (auto& table : gHalfLifeTables) table.reset();
    gRadiationAll.reset();
    gRadiationRun.reset();
    SetCurrentRadiation(nullptr);
    gRadiationIrradiation = RadiationIrradiation{};
    *gOptions = ProgramOptions{};
  }

  static testing_fixtures::ExactAmounts ExactAmountsOfTheRun() {
    return testing_fixtures::ExactRunAmounts(*gRadiationRun, gRadiationIrradiation.time,
                                             gRadiationIrradiation.decayTime);
  }
  // Every member of the run at the end of the irradiation and of the decay
  // within 1e-3 of the exact amount, or the absolute tolerance and the
  // threshold (which sets smaller amounts to 0).
  static void ExpectExactAmounts(const RadiationResidueRun& run, const testing_fixtures::ExactAmounts& exact) {
    const Radiation& model = *gRadiationRun;
    const double absolute = gOptions->RadiationAbsErr + gOptions->RadiationYThreshold;
    const int it = run.nimplant, ft = run.nimplant + run.nfinal;
    for (std::size_t r = 0; r + 1 < run.residues.size(); ++r) {
      const int i = model.IndexOfCode(run.residues[r]);
      SCOPED_TRACE(::testing::Message() << "member Z " << NuclideCodeZ(run.residues[r]) << " N "
                                        << NuclideCodeN(run.residues[r]));
      EXPECT_NEAR(run.curves[r].GetValue(it), exact.atIT[i], 1e-3 * exact.atIT[i] + absolute);
      EXPECT_NEAR(run.curves[r].GetValue(ft), exact.atFT[i], 1e-3 * exact.atFT[i] + absolute);
    }
  }
};

// Each integrator (the parameter).
class InstalledRadiationRunsByIntegrator : public InstalledRadiationRuns, public ::testing::WithParamInterface<int> {
 protected:
  InstalledRadiationRunsByIntegrator()
      : model_(gOptions->RadiationModel, GetParam()),
        limit_(gIntegrationWorkLimit,
               GetParam() < kRadiationFirstStiffModel ? kExplicitWorkLimit : gIntegrationWorkLimit) {}

 private:
  ScopedValue<int> model_;
  ScopedValue<int32_t> limit_;
};

// 1e10 /s for 1 d and 30 d of decay. The nuclides where runs failed (224Ac
// with integrators 0 to 3, 228Pa and 228U, 168Au in the pre-stage of
// integrator 2) and every 663rd nuclide of the chart: every run ends, with results or,
// for a nucleus below the shortest half-life, the message that it is unbound.
TEST_P(InstalledRadiationRunsByIntegrator, ASampleOfNuclidesImplantedAloneEndsAndMeetsTheExactSolution) {
  std::vector<int> sample = {NuclideCode(89, 135), NuclideCode(91, 137), NuclideCode(92, 136), NuclideCode(79, 89)};
  for (int i = 0; i < gRadiationAll->Count(); i += 663) sample.push_back(gRadiationAll->CodeAt(i));
  gRadiationIrradiation.rate = 1e10;
  for (const int code : sample) {
    const int Z = NuclideCodeZ(code), N = NuclideCodeN(code);
    SCOPED_TRACE(::testing::Message() << "Z " << Z << " N " << N);
    RadiationResidueRun run;
    const int result = run.Calculate(RadiationImplant{0, Z, N, {}});
    if (result == kRadiationUnbound) {
      EXPECT_GT(gRadiationAll->Nuclide(gRadiationAll->IndexOfCode(code)).lambda, gRadiationAll->LambdaMax());
      continue;
    }
    ASSERT_EQ(result, 1);
    ExpectExactAmounts(run, ExactAmountsOfTheRun());
  }
}

// Every nuclide of thorium and protactinium (Z 90 and 91) at once, each at
// 1e3 and at 1 /s, with every integrator: the run ends, every member within
// 1e-3 of the exact solution. No threshold drops small amounts (and what
// they would feed): every amount is the integrator's.
TEST_F(InstalledRadiationRuns, ARegionOfTheChartImplantedAtLowRatesMeetsTheExactSolutionWithEveryIntegrator) {
  gOptions->RadiationYThreshold = 0;
  for (const double rate : {1e3, 1.0}) {
    SCOPED_TRACE(::testing::Message() << rate << " /s");
    RadiationImplant detector{2, 0, 0, std::vector<double>(gRadiationAll->Count(), 0.0)};
    for (int i = 0; i < gRadiationAll->Count(); ++i) {
      const int Z = NuclideCodeZ(gRadiationAll->CodeAt(i));
      if (Z >= 90 && Z <= 91) detector.detectorRates[i] = rate;
    }
    std::vector<int> followed;
    testing_fixtures::ExactAmounts exact;
    for (int model = 0; model < kRadiationModelCount; ++model) {
      SCOPED_TRACE(::testing::Message() << "integrator " << model);
      const ScopedValue<int> chosen(gOptions->RadiationModel, model);
      const ScopedValue<int32_t> limit(gIntegrationWorkLimit, model < kRadiationFirstStiffModel ? kExplicitWorkLimit
                                                                                              : gIntegrationWorkLimit);
      RadiationResidueRun run;
      ASSERT_EQ(run.Calculate(detector), 1);
      if (followed.empty()) {
        followed = run.residues;
        exact = ExactAmountsOfTheRun();
      }
      ASSERT_EQ(run.residues, followed);
      ExpectExactAmounts(run, exact);
    }
  }
}

std::string IntegratorName(const ::testing::TestParamInfo<int>& info) { return "Model" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(Integrators, InstalledRadiationRunsByIntegrator, ::testing::Range(0, kRadiationModelCount),
                         IntegratorName);

}  // namespace
}  // namespace zefa
