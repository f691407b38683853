/*
 * Checks what a finished run shows the user: half-life texts, note lines, the choice of curves and
 * the result table. The functions that need only their arguments are tested plainly; the notes and
 * the table need a model and the global options, so they use the chart fixture, which resets both.
 * Exact strings are compared, so a change of spacing or wording fails here.
 */
#include "tools/nucleardata/radiation_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/tests/radiation_chart_fixture.h"

namespace zefa {
namespace {

// Both limits are themselves shown as bounds, and the upper one takes effect early: 9e19 is still
// printed as a number, 9.1e19 already as "> 1e+20". At the lower end 1e-19 is the last number
// printed.
TEST(RadiationReport, HalfLifeTexts) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{1e21, "> 1e+20"}, {9.1e19, "> 1e+20"}, {9e19, "9.00e+19"},
                                         {1e-19, "1.00e-19"}, {1e-20, "< 1e-19"}, {10, "1.00e+01"}})
    EXPECT_EQ(RadiationHalfLifeText(c.seconds), c.text) << c.seconds;
}

TEST(RadiationReport, AHandOverToTheStiffMethodIsNamed) {
  EXPECT_EQ(RadiationStiffnessText(12, false), "Stiffness starts @ 12 step");
  EXPECT_EQ(RadiationStiffnessText(12, true), "Stiffness starts @ 12 step: Rosenbrock (stiff) from there");
}

using RadiationNotes = testing_fixtures::RadiationChartTest;

TEST_F(RadiationNotes, TheModelLineNamesTheStiffMethodThatFinishedTheRunAndACutResidueList) {
  gOptions->RadiationModel = 0;
  // A list that starts with 0 gives an empty model, enough for notes that depend on the input and
  // the options.
  const std::vector<int> none = {0};
  const Radiation run(none);
  RadiationNoteInput input;
  EXPECT_NE(RadiationNoteLines(input, run)[2].find("Model=\"Adams (variable order)\", "), std::string::npos);
  input.handedOver = true;
  EXPECT_NE(RadiationNoteLines(input, run)[2].find("Model=\"Adams (variable order), then Rosenbrock (stiff)\", "),
            std::string::npos);
  EXPECT_EQ(RadiationNoteLines(input, run)[2].find("cut"), std::string::npos);
  input.residuesCut = true;
  // The remark on the cut comes last on the line, after the integrator's name.
  EXPECT_TRUE(RadiationNoteLines(input, run)[2].ends_with("; residue list cut at 10000 nuclides"));
}

TEST_F(RadiationNotes, TheImplantLineNamesTheImplantsLeftOut) {
  const std::vector<int> none = {0};
  const Radiation run(none);
  RadiationNoteInput input;
  input.mode = 2;
  input.sourceName = "DSSD";
  input.sourceCount = 3;
  EXPECT_EQ(RadiationNoteLines(input, run)[0], "Implantation detector : \"DSSD\"   (3 different isotopes)");
  // The label carries A = Z + N: (3, 0) reads 3Li and (45, 50) reads 95Rh. The count of 3 isotopes
  // stays as given.
  input.leftOut = {NuclideCode(3, 0), NuclideCode(45, 50)};
  EXPECT_EQ(RadiationNoteLines(input, run)[0],
            "Implantation detector : \"DSSD\"   (3 different isotopes);   left out, leaving no residue: 3Li, 95Rh");
}

// The selection is 0 for all, 1 for radioactive (lambda above 0) and 2 for stable nuclides; the
// curve limit applies within it. So {2, 1} draws the 5, the largest stable maximum, although both
// 9s are larger. Weight 1 means drawn, -777 not drawn.
TEST(RadiationReport, CurvesDrawnAreTheLargestSelectedOnes) {
  const std::vector<double> maxima = {5, 9, 9, 1e-30, 3};
  const std::vector<double> lambdas = {0, 1, 0.5, 1, 0};
  struct Case {
    int shown, curves;
    std::vector<double> weights;
  };
  const std::vector<Case> cases = {
      {0, 1, {-777, 1, 1, -777, -777}},  // ties with the largest are drawn too
      {0, 3, {1, 1, 1, -777, -777}},
      {0, 20, {1, 1, 1, -777, 1}},       // 1e-30 is below the floor
      {2, 1, {1, -777, -777, -777, -777}},
      {1, 20, {-777, 1, 1, -777, -777}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RadiationCurveWeights(maxima, lambdas, c.shown, c.curves), c.weights) << c.shown << " " << c.curves;
}

using RadiationTable = testing_fixtures::RadiationChartTest;

TEST_F(RadiationTable, RowsOfTheSelectedResiduesBetweenBorders) {
  AddNuclide(20, 20, 1);
  AddNuclide(20, 30, 3, 10);
  // So short a half-life is reported as "doesn't exist" instead of a number.
  AddNuclide(21, 30, 3, 1e-16);
  Radiation model;
  model.amounts = {5e9, 2.5e3, 7};
  const std::string border = "|-------|-------|-------|---------------|-------------|";
  const std::vector<std::string> all = RadiationResultTable(model, 0);
  // Three heading lines, one row for each of the three residues and the closing border.
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[1], "|  A_El |   Z   |   N   | Residue Atoms |  T1/2, sec  |");
  EXPECT_EQ(all[3], "|  40Ca    |   20  |   20  |   5.000e+09   |    stable   |");
  EXPECT_EQ(all[4], "|  50Ca    |   20  |   30  |   2.500e+03   |  1.000e+01  |");
  EXPECT_EQ(all[5], "|  51Sc    |   21  |   30  |   7.000e+00   |doesn't exist|");
  EXPECT_EQ(all[6], border);
  // Selection 2 keeps the stable 40Ca alone: 3 + 1 + 1 lines.
  const std::vector<std::string> stable = RadiationResultTable(model, 2);
  ASSERT_EQ(stable.size(), 5u);
  EXPECT_EQ(stable[3], all[3]);
}

}  // namespace
}  // namespace zefa
