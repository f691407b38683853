#include "tools/nucleardata/radiation_integrator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/tests/radiation_chart_fixture.h"

namespace zefa {
namespace {

class RadiationIntegratorTest : public testing_fixtures::RadiationChartTest {
 protected:
  // The model of the nuclides added (in index order of their codes), the
  // current one of the rate equations, with no implantation.
  Radiation& Model() {
    model_ = std::make_unique<Radiation>();
    model_->UpdateHalfLifeBounds();
    SetCurrentRadiation(model_.get());
    return *model_;
  }

 private:
  std::unique_ptr<Radiation> model_;
};

// An amount far below the absolute tolerance changes no step of the stiff
// methods: its error counts against absErr, not a thousandth of it.
TEST_F(RadiationIntegratorTest, AnAmountFarBelowTheAbsoluteToleranceChangesNoStep) {
  AddNuclide(50, 80, 3, 100);  // the one that sets the steps
  AddNuclide(51, 79, 1);
  AddNuclide(60, 80, 2, 3);  // decays over 300 half-lives
  AddNuclide(59, 81, 1);
  constexpr double kRelErr = 1e-3, kAbsErr = 1e-11;
  for (const int model : {3, 4}) {
    SCOPED_TRACE(model);
    std::vector<int> steps;
    std::vector<double> amounts;
    for (const double tiny : {0.0, 1e-2 * kAbsErr}) {
      Radiation& radiation = Model();
      radiation.amounts[radiation.IndexOf(50, 80)] = 1e10;
      radiation.amounts[radiation.IndexOf(60, 80)] = tiny;
      RadiationIntegrator integrator(model, radiation, kRelErr, kAbsErr);
      double t = 0;
      int total = 0;
      for (const double tout : {10.0, 100.0, 1000.0}) {
        ASSERT_TRUE(RadiationIntegrator::Reached(integrator.Advance(t, tout)));
        total += integrator.Steps();
      }
      steps.push_back(total);
      amounts.push_back(radiation.amounts[radiation.IndexOf(50, 80)]);
    }
    EXPECT_EQ(steps[1], steps[0]);
    EXPECT_EQ(amounts[1], amounts[0]);
  }
}

// 1e10 atoms of a 100 s fissioning nuclide and of a 100 s beta- emitter
// with a stable daughter, no implantation, each method with the run's checks.
// The points are reached only if the atoms that left are tallied right: the
// fissioned ones, and the daughter's atoms removed between two calls (as the
// threshold removes small amounts) where the method goes on from the
// amounts the caller left, not where it goes on from its own (the Adams
// method after its start, which gives them back). A model whose daughter
// lost the link from its parent loses the parent's decays: the call stops
// with flag 10 and puts the time and the amounts back.
TEST_F(RadiationIntegratorTest, AtomsThatLeaveAreTalliedAndALossStopsThePoint) {
  AddNuclide(50, 80, 3, 100);
  AddNuclide(51, 79, 1);
  AddNuclide(95, 150, 11, 100);
  const double kHalf = 1e10 * (1 - std::exp2(-1.0)), kThreeQuarters = 1e10 * (1 - std::exp2(-2.0));
  for (int model = 0; model < kRadiationModelCount; ++model) {
    SCOPED_TRACE(model);
    Radiation& radiation = Model();
    const int parent = radiation.IndexOf(50, 80), daughter = radiation.IndexOf(51, 79);
    radiation.amounts[parent] = radiation.amounts[radiation.IndexOf(95, 150)] = 1e10;
    RadiationIntegrator integrator(model, radiation, 1e-3, 1e-11, 0);
    double t = 0;
    ASSERT_TRUE(RadiationIntegrator::Reached(integrator.Advance(t, 100)));
    const double removed = radiation.amounts[daughter];
    EXPECT_NEAR(removed, kHalf, 1e-3 * kHalf);
    radiation.amounts[daughter] = 0;
    ASSERT_TRUE(RadiationIntegrator::Reached(integrator.Advance(t, 200)));
    EXPECT_NEAR(radiation.amounts[daughter], kThreeQuarters - (model == 0 ? 0 : removed), 1e-3 * kThreeQuarters);

    radiation.Nuclide(daughter).parents.clear();
    const std::vector<double> amounts = radiation.amounts;
    EXPECT_EQ(integrator.Advance(t, 300), 10);
    EXPECT_EQ(t, 200);
    EXPECT_EQ(radiation.amounts, amounts);
  }
}

}  // namespace
}  // namespace zefa
