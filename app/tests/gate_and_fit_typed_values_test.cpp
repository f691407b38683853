// The typed-value walk (editors/blocks/tests/typed_value_walk_fixture.h) over
// the Monte Carlo gates, each with a condition that makes its limits editable,
// over the data-fit settings kept in the options and over the parameters of
// the excitation-energy fit kept in the document.

#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "app/data_fit_conditions.h"
#include "app/aa_fit_settings.h"
#include "app/cross_section_fit.h"
#include "app/data_fit_dialog.h"
#include "app/data_fit_minimization_dialog.h"
#include "app/monte_carlo_gate_dialog.h"
#include "editors/blocks/tests/typed_value_walk_fixture.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/monte_carlo_gate.h"
#include "platform/ui/dialog.h"
#include "plot/plot_type_choice.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;

class GateAndFitTypedValuesTest : public testing::TypedValueWalkTest {
 protected:
  void SetUp() override {
    TypedValueWalkTest::SetUp();
    BuildEveryKindLine();
    KeepBaseline(true);
  }
  void TearDown() override {
    QApplication::processEvents();
    TypedValueWalkTest::TearDown();
  }
  // What OK of the fit dialogs needs, as the user makes it: the dialog's conditions 1-3 and two
  // user cross sections; the line of the local sums Z = 16.
  void MakeFitConditions() {
    MakeAnalysisConditions();
    gLocalLineKind = kPlotIsotopes;
    gLocalLineValue = gLocalLineValue2 = 16;
    ASSERT_NE(gUserCrossSections, nullptr);
    gUserCrossSections->SetCrossSection(Celement(17, 18), 10, 0, 0, 0, 0);
    gUserCrossSections->SetCrossSection(Celement(17, 19), 5, 0, 0, 0, 0);
  }
  const ScopedValue<int> kind_{gLocalLineKind, gLocalLineKind};
  const ScopedValue<int> line_{gLocalLineValue, gLocalLineValue};
  const ScopedValue<int> line2_{gLocalLineValue2, gLocalLineValue2};
};

// Every gate, the condition chosen that enables its limits (AND or NOT, as the user would).
TEST_F(GateAndFitTypedValuesTest, MonteCarloGates) {
  std::vector<WalkedDialog> dialogs;
  for (int i = 0; i < kMonteCarloGateCount; ++i) {
    const int condition = i % 2 == 0 ? kGateAnd : kGateNot;
    // Reading a document makes the gates anew: each opening finds its gate.
    dialogs.push_back({"gate " + std::to_string(i + 1), [i] { TGateDlg(nullptr, *gMCGates[i]).Execute(); },
                       [condition](Dialog& dialog) {
                         if (!dialog.IsChecked(kGateConditionFirst + condition))
                           ClickControl(dialog, kGateConditionFirst + condition);
                       }});
  }
  // Small magnitudes and many digits: what a fixed number of decimals loses.
  WalkTypedValues(dialogs, {testing::kSmallMagnitude, testing::kManyDigits});
  ExpectEveryControlReached();
  Report("Monte Carlo gates");
}

// The grid, weights and last Z of the data fit, which the options file keeps.
TEST_F(GateAndFitTypedValuesTest, DataFitSettings) {
  MakeFitConditions();
  KeepBaseline(true);
  // Walked where OK keeps the values as typed: each grid's maximum above its minimum with two
  // points at least (OK orders the ends and makes one point a point), the last Z not above the
  // line's (the dialog limits it to that line on showing).
  for (const char* grid : {"<E*>", "sigma"}) {
    acceptedRanges_[std::string(grid) + " min"] = {0, 99, true, true, "MeV"};
    acceptedRanges_[std::string(grid) + " max"] = {100, 1e5, true, true, "MeV"};
    acceptedRanges_[std::string(grid) + " points"] = {2, kCountRange.hi, true, true, "", true};
  }
  acceptedRanges_["Calculate down to Z"] = {1, 16, true, true, "", true};
  WalkTypedValues({{"data fit", [] { TDataFitDlg(nullptr).Execute(); }, {}}},
                  {testing::kManyDigits});
  ExpectEveryControlReached();
  Report("data fit settings");
}

// The eight parameters of the excitation-energy fit, which the document keeps, with their use and
// bound boxes ticked, as a user makes every cell editable.
TEST_F(GateAndFitTypedValuesTest, ExcitationParameters) {
  MakeFitConditions();
  gFireballSettings.thermalization = 1;
  KeepBaseline(true);
  acceptedRanges_["Calculate down to Z"] = {1, 16, true, true, "", true};
  AbrasionAblationFitModel model;
  WalkTypedValues({{"excitation parameters", [&model] { TDataFitMinimizationDlg(nullptr, model).Execute(); },
                    [](Dialog& dialog) {
                      for (int k = 0; k < kAAFitParameterCount; ++k)
                        for (const int box : {ParameterUseBox(k), ParameterBoundBox(k)})
                          if (!dialog.IsChecked(box)) ClickControl(dialog, box);
                    }}},
                  {testing::kSmallMagnitude, testing::kManyDigits});
  ExpectEveryControlReached();
  Report("excitation parameters");
}

}  // namespace
}  // namespace zefa::ui
