// The conditions of an analysis of the user cross sections, the button that
// makes the first three hold, and the rules of the local line and last Z.

#include "app/data_fit_conditions.h"

#include <gtest/gtest.h>

#include <functional>

#include "deexcitation/prefragment_excitation.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "plot/plot_type_choice.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Two user cross sections, the options of a possible analysis, a 40Ar beam
// and 35Cl as the setting fragment.
class DataFitConditionsTest : public ::testing::Test {
 protected:
  DataFitConditionsTest()
      : options_(*gOptions, *gOptions),
        store_(gUserCrossSections, &data_),
        setting_(gSettingNucleus, &fragment_),
        beam_(gProjectile, &argon_),
        active_(gActiveMechanisms, 1u),
        method_(gExcitationModelOptions.method, 1),
        kind_(gLocalLineKind, kPlotIsotopes),
        axis_(gLocalLineAxis, 0),
        value_(gLocalLineValue, 17),
        value2_(gLocalLineValue2, 17) {
    gOptions->MainMechanism = kProjectileFragmentation;
    gOptions->CrossSectionMethod = 0;
    gOptions->CrossSectionFitFile = 1;
    FillStore();
  }
  void FillStore() {
    data_.Clear();
    data_.SetCrossSection(Celement(17, 18), 10, 0, 0, 0, 0);
    data_.SetCrossSection(Celement(17, 19), 5, 0, 0, 0, 0);
  }

  CSfile data_;
  Creglage fragment_{17, 18, 17};
  Cproj argon_{18, 22, 18, 140.0, 1, 0};
  ScopedValue<ProgramOptions> options_;
  ScopedValue<CSfile*> store_;
  ScopedValue<Creglage*> setting_;
  ScopedValue<Cproj*> beam_;
  ScopedValue<uint32_t> active_;
  ScopedValue<int> method_;
  ScopedValue<int> kind_, axis_, value_, value2_;
};

TEST_F(DataFitConditionsTest, EachConditionFailingAloneIsReportedByItsNumber) {
  EXPECT_EQ(FailingAnalysisCondition(), 0);
  EXPECT_EQ(AnalysisConditionError(0), "");
  const std::function<void()> breakers[] = {
      [] { gOptions->MainMechanism = 1; },
      [] { gOptions->CrossSectionMethod = 2; },
      [] { gOptions->CrossSectionFitFile = 0; },
      [this] { data_.Clear(), data_.SetCrossSection(Celement(17, 18), 10, 0, 0, 0, 0); },
  };
  for (int k = 0; k < kAnalysisConditionCount; ++k) {
    const ProgramOptions kept = *gOptions;
    breakers[k]();
    EXPECT_EQ(FailingAnalysisCondition(), k + 1);
    EXPECT_EQ(AnalysisConditionError(k + 1),
              "Error! It is impossible to make analysis! See condition #" + std::to_string(k + 1));
    *gOptions = kept;
    FillStore();
  }
  gUserCrossSections = nullptr;
  EXPECT_EQ(FailingAnalysisCondition(), 4);
}

TEST_F(DataFitConditionsTest, MakeConditionsFixesOneToThreeButNotTheStore) {
  gOptions->MainMechanism = 1;
  gOptions->CrossSectionMethod = 2;
  gOptions->CrossSectionFitFile = 0;
  gActiveMechanisms = 0b110;
  data_.Clear();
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
  gLocalLineValue = kUnsetLowerLimit;
  line = LocalFitLine();
  EXPECT_EQ(line.firstKind, 2);
  EXPECT_EQ(line.secondKind, kPlotTypes[kPlotIsotones].defaultAxis);
  EXPECT_EQ(line.value, 17);
}

}  // namespace
}  // namespace zefa
