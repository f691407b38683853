// The conditions of an analysis of the user cross sections, the button that
// makes the first three hold, and the rules of the local line and last Z.

#include "app/data_fit_conditions.h"

#include <gtest/gtest.h>


#include "app/tests/analysis_fixture.h"
#include "plot/chart_axes.h"

namespace zefa {
namespace {

using testing::AnalysisFixture;
using DataFitConditionsTest = AnalysisFixture;

// Works on the program's global options, local line and cross section store, which the fixture
// prepares so that no condition fails at the start. A test changes those globals and then calls
// the functions under test, which take their input from them. Conditions are reported from 1 with
// 0 for none failing, while BreakCondition counts from 0, so breaking index 2 must report 3.
TEST_F(DataFitConditionsTest, EachConditionFailingAloneIsReportedByItsNumber) {
  EXPECT_EQ(FailingAnalysisCondition(), 0);
  EXPECT_EQ(AnalysisConditionError(0), "");
  for (int k = 0; k < kAnalysisConditionCount; ++k) {
    // The copy undoes a break made in the options, and FillStore undoes one made in the store.
    // Without both, an earlier failure would hide the number expected next.
    const ProgramOptions kept = *gOptions;
    BreakCondition(k);
    EXPECT_EQ(FailingAnalysisCondition(), k + 1);
    EXPECT_EQ(AnalysisConditionError(k + 1),
              "Error! It is impossible to make analysis! See condition #" + std::to_string(k + 1));
    *gOptions = kept;
    FillStore();
  }
  // A null store counts as condition 4 failing, the same as unsuitable data.
  gUserCrossSections = nullptr;
  EXPECT_EQ(FailingAnalysisCondition(), 4);
}

TEST_F(DataFitConditionsTest, MakeConditionsFixesOneToThreeButNotTheStore) {
  gOptions->MainMechanism = 1;
  gOptions->CrossSectionMethod = 2;
  gOptions->CrossSectionFitFile = 0;
  gActiveMechanisms = 0b110;
  gExcitationModelOptions.method = 1;
  data_.Clear();
  // This lone entry does not meet condition 4, and the repair adds no data, so 4 is reported once
  // 1 to 3 hold.
  data_.SetCrossSection(Celement(17, 18), 10, 0, 0, 0, 0);
  MakeAnalysisConditions();
  EXPECT_EQ(gOptions->MainMechanism, 0);
  EXPECT_EQ(gActiveMechanisms, 1u);
  EXPECT_EQ(gOptions->CrossSectionFitFile, 1);
  EXPECT_EQ(gExcitationModelOptions.method, 2);
  EXPECT_EQ(gOptions->CrossSectionMethod, 0);
  EXPECT_EQ(FailingAnalysisCondition(), 4);
}

TEST_F(DataFitConditionsTest, UnsetLineValueAndUnknownKindAreNormalized) {
  gLocalLineValue = kUnsetLowerLimit;
  gLocalLineValue2 = kUnsetUpperLimit;
  gLocalLineKind = 7;
  NormalizeLocalLine();
  EXPECT_EQ(gLocalLineValue, 17);
  EXPECT_EQ(gLocalLineValue2, 17);
  EXPECT_EQ(gLocalLineKind, 0);
  EXPECT_EQ(LocalLineText(), "Z = 17");
  gLocalLineKind = kPlotIsobars;
  gLocalLineValue = 36;
  EXPECT_EQ(LocalLineText(), "A = 36");
}

// A stored Z above the limit is treated differently by kind: on isotopes Z = 11 a stored 20 is cut
// to 11, but on isobars A = 36 a stored 19 falls back to 1 while 18 is kept. Values below 1 become
// 1 on both.
TEST_F(DataFitConditionsTest, LastZFollowsTheLineAndTheBeam) {
  struct Case {
    int kind;
    int value;
    int stored;
    int shown;
  } cases[] = {
      {kPlotIsotopes, 11, 20, 11}, {kPlotIsotopes, 11, 0, 1},  {kPlotIsotopes, 11, 5, 5},
      {kPlotIsobars, 36, 19, 1},   {kPlotIsobars, 36, 18, 18}, {kPlotIsobars, 36, -3, 1},
  };
  for (const Case& c : cases) {
    gLocalLineKind = c.kind;
    gLocalLineValue = c.value;
    EXPECT_EQ(LimitedLastZ(c.stored), c.shown) << c.kind << " " << c.stored;
  }
}

TEST_F(DataFitConditionsTest, FitLineIsBuiltFromTheStoredLine) {
  gLocalLineKind = kPlotIsotopes;
  gLocalLineAxis = kPlotTypes[kPlotIsotopes].defaultAxis;
  gLocalLineValue = 11;
  CrossSectionFitLine line = LocalFitLine();
  EXPECT_EQ(line.firstKind, 0);
  EXPECT_EQ(line.secondKind, 1);
  EXPECT_EQ(line.value, 11);
  gLocalLineKind = kPlotIsotones;
  gLocalLineAxis = kPlotIsotones;  // the held quantity itself: its default axis
  // LocalFitLine copes with an unset value itself, giving 17 without a prior call of
  // NormalizeLocalLine.
  gLocalLineValue = kUnsetLowerLimit;
  line = LocalFitLine();
  EXPECT_EQ(line.firstKind, 2);
  EXPECT_EQ(line.secondKind, kPlotTypes[kPlotIsotones].defaultAxis);
  EXPECT_EQ(line.value, 17);
}

}  // namespace
}  // namespace zefa
