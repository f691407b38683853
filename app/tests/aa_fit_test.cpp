// The fit of the excitation-energy parameters on a stand-in model whose cross
// sections of three chlorine isotopes are the measured ones times
// 1.1 + (a1 - 13.3)^2 + (s1 - 9.6)^2: its shape, the scoring of an
// evaluation, the fit, the break and the log.

#include "app/aa_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "app/aa_fit_settings.h"
#include "app/cross_section_fit.h"
#include "app/tests/analysis_fixture.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::AnalysisFixture;
using testing::QuadraticModel;

// An AAFit takes the parameters in use from gAAFitSettings, and AAFitCost hands it trial values,
// runs the model and returns the weighted residuals. The tests call that cost function directly
// after ShowInitialConditions, which makes the starting run, or let RunAAFit do the whole
// minimisation and read its log back here. ScoreAAFitBox, which turns point counts and deviations
// into components and a target, is also checked alone. PrepareAAFit reads the global settings, so
// a change to them takes effect when it runs again.
std::string LogText(const std::string& path) {
  std::ostringstream text;
  // For a file that is missing or empty nothing is inserted and the result is an empty string, so
  // the searches in the log fail as ordinary expectations.
  text << std::ifstream(path).rdbuf();
  return text.str();
}

class AAFitTest : public AnalysisFixture {
 protected:
  AAFitTest() {
    UseThreeChlorineCrossSections();
    // With thermalization off, PrepareAAFit drops the time parameter, so the eight-parameter test
    // depends on this.
    gFireballSettings.thermalization = 1;
    model_.user = &user_.Channel();
  }

  // Declared before model_, which keeps a pointer to its channel: members are destroyed in reverse
  // order, so the channel outlives the model.
  testing_support::ScriptedUser user_;
  QuadraticModel model_{data_};
  testing::TempFolder folder_;
};

TEST_F(AAFitTest, DefaultsFitTheLinearCoefficientsAgainstFourComponents) {
  AAFit fit(model_);
  fit.PrepareAAFit();
  EXPECT_EQ(fit.M(), 2);
  EXPECT_EQ(fit.N(), 4);
  EXPECT_EQ(fit.UsedParameters(), (std::vector<int>{1, 4}));
  EXPECT_EQ(fit.Values(), (std::vector<double>{12, 8}));
  EXPECT_EQ(fit.LowerLimits(), (std::vector<double>{10, 4}));
  EXPECT_EQ(fit.UpperLimits(), (std::vector<double>{30, 20}));
  fit.ShowInitialConditions();
  double hx[4] = {};
  // The arrays must match the sizes passed: two parameters in the order of UsedParameters, and
  // four residuals.
  double p[2] = {12, 8};
  AAFitCost(p, hx, 2, 4, &fit);
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(hx[k], fit.Components()[k]);
  EXPECT_DOUBLE_EQ(hx[0] + hx[1] + hx[2] + hx[3], fit.CurrentTarget());
}

// Levenberg-Marquardt needs at least as many residuals as parameters. Four components are too few
// for six coefficients, so the sums of the first and second pair are appended.
TEST_F(AAFitTest, SixCoefficientsAddTheLocalAndTotalSums) {
  gAAFitSettings.energyUse = {1, 1, 1};
  gAAFitSettings.sigmaUse = {1, 1, 1};
  AAFit fit(model_);
  fit.ShowInitialConditions();
  ASSERT_EQ(fit.M(), 6);
  ASSERT_EQ(fit.N(), 6);
  double p[6] = {0, 12.5, 0, 0, 9, 0};
  double hx[6] = {};
  AAFitCost(p, hx, 6, 6, &fit);
  EXPECT_DOUBLE_EQ(hx[4], hx[0] + hx[1]);
  EXPECT_DOUBLE_EQ(hx[5], hx[2] + hx[3]);
  EXPECT_GT(hx[4], 0);
}

TEST_F(AAFitTest, LimitsWithoutBoundsAndTheThermalizationSwitch) {
  // With all eight in use, a position in the limit lists equals the parameter number. Switching
  // the bounds off leaves the six coefficients practically free, but the last two keep finite
  // limits of their own.
  for (int k = 0; k < kAAFitParameterCount; ++k) gAAFitSettings.Use(k) = 1, gAAFitSettings.BoundUse(k) = 0;
  AAFit fit(model_);
  fit.PrepareAAFit();
  ASSERT_EQ(fit.M(), 8);
  EXPECT_EQ(fit.N(), 8);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(fit.LowerLimits()[k], -1e99);
    EXPECT_EQ(fit.UpperLimits()[k], 1e99);
  }
  EXPECT_EQ(fit.LowerLimits()[6], 0.01);
  EXPECT_EQ(fit.UpperLimits()[6], 100);
  EXPECT_EQ(fit.LowerLimits()[7], 0.1);
  EXPECT_EQ(fit.UpperLimits()[7], 10);
  // Preparing again clears the time flag in the global settings themselves, not just in this fit,
  // and the count falls from 8 to 7.
  gFireballSettings.thermalization = 0;
  fit.PrepareAAFit();
  EXPECT_EQ(fit.M(), 7);
  EXPECT_EQ(gAAFitSettings.timeCoefUse, 0);
}

TEST_F(AAFitTest, AbrasionAblationParametersAreTheExcitationOptions) {
  AbrasionAblationFitModel model;
  const double* fields[] = {
      &gPrefragmentSettings.energyByAbradedMass[0], &gPrefragmentSettings.energyByAbradedMass[1],
      &gPrefragmentSettings.energyByAbradedMass[2], &gPrefragmentSettings.widthByAbradedMass[0],
      &gPrefragmentSettings.widthByAbradedMass[1],  &gPrefragmentSettings.widthByAbradedMass[2],
      &gExcitationModelOptions.abrasionFactor,      &gFireballSettings.thermalizationTime};
  // The values 0.5, 1.5 up to 7.5 are all different, so two swapped parameters would show up in
  // the direct look at the globals.
  for (int k = 0; k < kAAFitParameterCount; ++k) {
    model.SetParameter(k, 0.5 + k);
    EXPECT_EQ(*fields[k], 0.5 + k) << k;
    EXPECT_EQ(model.Parameter(k), 0.5 + k) << k;
  }
}

chi2_box Box(int count, int almostCount, double chi2, double almostChi2, double lod, double almostLod) {
  chi2_box box;
  box.Set(nullptr, count, almostCount, chi2, almostChi2, lod, almostLod);
  return box;
}

// A point lost since the initial run adds 1 to both the chi2 sum and the lod, so a fit gains
// nothing by merely shedding points. In the first case 10 - 7 = 3 are lost: chi2 is (2 + 3) / 7
// before the logarithm, and the lod is 0.5 + 3 = 3.5. With divide 0 the sum is not divided by the
// count.
TEST(AAFitScoreTest, LostPointsAndTheDivideFlag) {
  struct Case {
    chi2_box current;
    int initialLocal;
    int divide;
    double localChi2;  // the first component, weight 1
    double localLod;
  } cases[] = {
      {Box(7, 30, 2.0, 6.0, 0.5, 0.25), 10, 1, std::log(5.0 / 7 + 1), 3.5},  // 3 local points lost
      {Box(20, 30, 4.0, 6.0, 0.5, 0.25), 20, 1, std::log(4.0 / 20 + 1), 0.5},
      {Box(20, 30, 4.0, 6.0, 0.5, 0.25), 20, 0, std::log(4.0 + 1), 0.5},
  };
  DataFitSettings s;
  // The weight of 2 belongs to the third component, where the factor 2 shows up in the expected
  // value.
  s.weights = {1, 1, 2, 1};
  for (const Case& c : cases) {
    s.divide = c.divide;
    chi2_box initial;
    initial.count = c.initialLocal;
    // Equal to the current count, so no penalty enters the second pair: 6 / 30 gives 2 ln 1.2 with
    // the division.
    initial.almostCount = 30;
    AAFitComponents components{};
    double target = 0;
    ASSERT_TRUE(ScoreAAFitBox(c.current, initial, s, components, target));
    EXPECT_DOUBLE_EQ(components[0], c.localChi2);
    EXPECT_DOUBLE_EQ(components[1], c.localLod);
    EXPECT_DOUBLE_EQ(components[2], 2 * std::log(6.0 / (c.divide ? 30 : 1) + 1));
    EXPECT_DOUBLE_EQ(components[3], 0.25);
    EXPECT_DOUBLE_EQ(target, components[4] + components[5]);
    EXPECT_DOUBLE_EQ(components[6], components[0] + components[2]);
  }
  // A box without points yields no score, and the target passed in must keep its value of -1.
  AAFitComponents untouched{};
  double target = -1;
  EXPECT_FALSE(ScoreAAFitBox(chi2_box(), chi2_box(), s, untouched, target));
  EXPECT_EQ(target, -1);
}

TEST_F(AAFitTest, EvaluationWithoutPointsIsNeverTheBest) {
  AAFit fit(model_);
  const double initial = fit.ShowInitialConditions();
  ASSERT_GT(initial, 0);
  model_.noPoints = true;
  // These values lie nearer the minimum than the starting 12 and 8, yet without points they must
  // not replace the best result.
  double p[2] = {13, 9};
  double hx[4] = {};
  AAFitCost(p, hx, 2, 4, &fit);
  for (double h : hx) EXPECT_EQ(h, kInvalidAAFitResidual);
  EXPECT_EQ(fit.BestTarget(), initial);
}

TEST_F(AAFitTest, FitFindsTheMinimumWritesItsLogAndRestores) {
  AAFit fit(model_);
  const std::string log = folder_.Path() + "/run.mfit";
  EXPECT_GE(fit.RunAAFit(log), 0);
  // Even at the minimum the model gives 1.1 times the measured values, so the fit has to settle
  // where the target is lowest but not zero.
  EXPECT_NEAR(model_.values[1], 13.3, 1e-3);
  EXPECT_NEAR(model_.values[4], 9.6, 1e-3);
  EXPECT_LT(fit.FinalTarget(), fit.InitialTarget());
  EXPECT_TRUE(model_.quietEveryTime);
  EXPECT_EQ(gAbrasionAblationRangeMode, 1);
  const std::string text = LogText(log);
  EXPECT_EQ(text.rfind("40Ar (140.0 MeV/u)  +  ", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find("\n" + std::string(83, '-') + "\n\n"), std::string::npos);
  // The log numbers the parameters by their place among those in use, so parameter 4 is listed as
  // 2.
  EXPECT_NE(text.find("\n1. Energy #a1       "), std::string::npos);
  EXPECT_NE(text.find("\n2.  Sigma #a1       "), std::string::npos);
  EXPECT_NE(text.find("Levenberg-Marquardt returned"), std::string::npos);
  // The fit leaves its result in the model; this call brings back the values from before it.
  fit.RestorePreviousValues();
  EXPECT_EQ(model_.values[1], 12);
  EXPECT_EQ(model_.values[4], 8);
}

TEST_F(AAFitTest, EscapeKeepsTheBestValuesAndReportsTheBreak) {
  model_.escapeAt = 6;  // the initial run, then five evaluations
  AAFit fit(model_);
  const std::string log = folder_.Path() + "/break.mfit";
  fit.RunAAFit(log);
  EXPECT_TRUE(fit.BreakRequested());
  // No further model run follows the break, although the best values are put back and the current
  // target is set to match them.
  EXPECT_EQ(model_.recomputes, 6);
  EXPECT_NE(LogText(log).find("USER BREAK after 5 evaluations!"), std::string::npos);
  EXPECT_DOUBLE_EQ(fit.CurrentTarget(), fit.BestTarget());
  EXPECT_NE(LogText(log).find("Settings at Target Value minimum: evaluation "), std::string::npos);
  // Equality is allowed because the starting point may still be the best one when the break comes.
  EXPECT_LE(fit.BestTarget(), fit.InitialTarget());
}

TEST_F(AAFitTest, UnwritableLogStopsBeforeTheFit) {
  AAFit fit(model_);
  // The parent folder does not exist, so opening fails. The zero recomputes below show that the
  // log is opened before the model runs.
  EXPECT_EQ(fit.RunAAFit(folder_.Path() + "/missing/run.mfit"), -2);
  EXPECT_EQ(fit.Result(), -2);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "run.mfit");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Couldn't open file!");
  EXPECT_EQ(model_.values[1], 12);
  EXPECT_EQ(model_.recomputes, 0);
  // These were the two parameters in use. The path is now writable, so -1 comes from having
  // nothing to fit, and the user gets a second message.
  gAAFitSettings.energyUse[1] = gAAFitSettings.sigmaUse[1] = 0;
  EXPECT_EQ(fit.RunAAFit(folder_.Path() + "/run.mfit"), -1);
  EXPECT_EQ(user_.Channel().Messages().size(), 2u);
}

}  // namespace
}  // namespace zefa
