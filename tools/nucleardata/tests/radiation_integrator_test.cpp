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

}  // namespace
}  // namespace zefa
