/*
 * Checks the fission fragment graphs and their request dialog: the summary and partial
 * cross-section plots, the excitation functions, and the abrasion-fission estimate. The plot
 * builders get no nucleus as an argument, so the fixture first puts a beam, a fragment and a
 * target into the globals. The tests then read titles, curve names, axis ranges and yields from
 * the returned graph, which a unique_ptr holds. Several tests end by saving a rendering once the
 * numbers have been checked.
 */
#include "editors/fission/fission_fragment_plots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "beamline/tests/line_fixture.h"
#include "deexcitation/af_fissile_region.h"
#include "editors/fission/abrasion_fission_plot.h"
#include "editors/fission/coulomb_fission_dialog.h"
#include "editors/fission/excitation_function_plot_request.h"
#include "editors/fission/tests/press.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "plot/window/graph_window.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing::Press;

// The names come back in the order of Curves(), so comparing them with a list checks the order of
// the curves as well as their text.
std::vector<std::string> Names(const TMyPlot& plot) {
  std::vector<std::string> names;
  for (const PlotCurve& curve : plot.Curves()) names.push_back(curve.name);
  return names;
}

class FissionFragmentPlots : public LineTest {
 protected:
  // The two globals are copied before they are overwritten, so that TearDown can put back what was
  // there.
  void SetUp() override {
    LineTest::SetUp();
    savedSetting_ = gSettingNucleus;
    savedNormalization_ = gCoulombFissionNormalization;
    gProjectile = &beam_;
    gSettingNucleus = &fragment_;
    gTargetBlock->Material() = Compound(82);
  }
  // Pending Qt events run first, while the globals still point at live members. The pointers are
  // then reset because beam_ and fragment_ die with the fixture.
  void TearDown() override {
    QApplication::processEvents();
    gProjectile = nullptr;
    gSettingNucleus = savedSetting_;
    gCoulombFissionNormalization = savedNormalization_;
    LineTest::TearDown();
  }
  // 92 protons and 146 neutrons, mass 238; the barriers expected below are computed for the same
  // pair.
  Cproj beam_{92, 146, 92, 500, 1, 0};
  Creglage fragment_{50, 82, 50};
  Creglage* savedSetting_ = nullptr;
  int savedNormalization_ = 1;
};

TEST_F(FissionFragmentPlots, SummaryYieldsPerMillibarnOfFission) {
  gCoulombFissionNormalization = 0;
  std::unique_ptr<TGraph> graph(PlotFissionFragmentCrossSections(nullptr, false));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Fission fragment cross sections");
  ASSERT_EQ(graph->PlotCount(), 4);
  const char* const titles[] = {"CS versus Neutrons (Initial)", "CS versus Neutrons", "CS versus Protons",
                                "CS versus Mass number"};
  // The fragment's place on each axis: neutrons 82, again 82, protons 50, and mass 50 + 82 = 132.
  const double markers[] = {82, 82, 50, 132};
  for (int p = 0; p < 4; ++p) {
    const TMyPlot& plot = graph->Plot(p);
    EXPECT_EQ(plot.Title(), titles[p]);
    EXPECT_EQ(plot.YTitle(), "Cross section (mb)");
    EXPECT_TRUE(plot.YLog());
    EXPECT_EQ(plot.XMarker().high, markers[p]);
    // The names are padded to eight characters, so the trailing blanks are part of the comparison.
    EXPECT_EQ(Names(plot), (std::vector<std::string>{"dEx=1   ", "dEx=3   ", "dEx=7   ", "dEx=15  ", "dEx=30  ",
                                                     "dEx=70  "}));
  }
  // Charges 2..91 and masses 4..235 on unit grids.
  EXPECT_EQ(graph->Plot(2).Curves()[0].curve->GetN(), 89);
  // Half a cell is added at both ends: 4 - 0.5 = 3.5 and 235 + 0.5 = 235.5.
  EXPECT_DOUBLE_EQ(graph->Plot(3).HomeX().low, 3.5);
  EXPECT_DOUBLE_EQ(graph->Plot(3).HomeX().high, 235.5);
  // Two fragments per fission: the charge yields add up to 2 mb.
  for (const PlotCurve& c : graph->Plot(2).Curves()) {
    double sum = 0;
    // GetN is the index of the last point, not the number of points: charges 2..91 give 89 for 90
    // values. The loop has to include GetN, or the last charge would be missing from the sum.
    for (int i = 0; i <= c.curve->GetN(); ++i) sum += c.curve->GetValue(i);
    EXPECT_NEAR(sum, 2, 0.02) << c.name;
  }
  EXPECT_EQ(std::string(graph->GetNote(2)), "Total fission cross section is normalized to 1 mb");
  testing_support::SaveRenderings(*graph, "fission_fragment_summary");
}

TEST_F(FissionFragmentPlots, PartialPlotsCutThroughTheFragment) {
  gCoulombFissionNormalization = 0;
  std::unique_ptr<TGraph> graph(PlotFissionFragmentCrossSections(nullptr, true));
  ASSERT_NE(graph, nullptr);
  // Each title names the number held fixed and the axis title the one that varies: the cut at A =
  // 132 runs over protons.
  const char* const titles[] = {"Ninit = 82", "N = 82", "Z = 50", "A = 132"};
  const char* const xTitles[] = {"Protons", "Protons", "Neutrons", "Protons"};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(graph->Plot(p).Title(), titles[p]);
    EXPECT_EQ(graph->Plot(p).XTitle(), xTitles[p]);
  }
  // The isotones of the fragment's neutron number include the fragment itself.
  const distribution& isotones = *graph->Plot(1).Curves()[0].curve;
  // Turns proton number 50 into an index on the unit grid. Adding 0.5 before the cast rounds to
  // the nearest point: with a first point at 2, 48.5 is cut to 48.
  EXPECT_GT(isotones.GetValue(static_cast<int>(50 - isotones.GetX(0) + 0.5)), 0);
  // The ratio of the axis limits, about 9.5e-14, does not depend on the size of the yields. The
  // tolerance has to lie far below it, or a lower limit of 0 would pass too.
  EXPECT_NEAR(graph->Plot(0).HomeY().low / graph->Plot(0).HomeY().high, 1e-13 / 1.05, 1e-20);
  testing_support::SaveRenderings(*graph, "fission_fragment_partial");
}

TEST_F(FissionFragmentPlots, ExcitationFunctionsOfTheFourVariants) {
  gCoulombFissionNormalization = 0;
  std::unique_ptr<TGraph> graph(PlotFissionFragmentExcitationFunctions(nullptr, 1, 1));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->PlotCount(), 1);
  const TMyPlot& plot = graph->Plot(0);
  const std::string fragment = fragment_.GetText(10);
  EXPECT_EQ(Names(plot),
            (std::vector<std::string>{fragment + " - final (corrections+evaporation)", fragment + " - initial",
                                      fragment + " - initial + odd-even corrections",
                                      fragment + " - initial + evaporation"}));
  const double barrier = ProjectileFissionBarrier(Celement(92, 146));
  const distribution2& final = *plot.Curves()[0].curve;
  ASSERT_EQ(final.GetN(), 11);
  // Index 11 is the last of 12 points, so the energies run from 1 to 110 above the barrier.
  EXPECT_DOUBLE_EQ(final.GetXAt(0), barrier + 1);
  EXPECT_DOUBLE_EQ(final.GetXAt(11), barrier + 110);
  EXPECT_TRUE(plot.YLog());
  EXPECT_DOUBLE_EQ(plot.XMarker().high, barrier);
  EXPECT_EQ(plot.YTitle(), "Cross section (mb)");
}

TEST_F(FissionFragmentPlots, RequestDialogFollowsTheShowMode) {
  // The dialog keeps hold of these two variables and writes its answer into them, so they must
  // outlive it.
  int showMode = 1, count = 7;
  T_NI_Dlg dialog(nullptr, showMode, count);
  dialog.show();
  auto* list = testing_support::FindControl<QComboBox>(dialog, kIsotopeCountList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 20);
  EXPECT_FALSE(list->isEnabled());
  EXPECT_FALSE(testing_support::FindById(dialog, kAllIsotopesRadio)->isEnabled());
  EXPECT_TRUE(dialog.IsChecked(kUserIsotopesRadio));
  // The stored count of 7 is not shown in this mode: the disabled list stands at 1, and it stays
  // there when the final-only mode enables it.
  EXPECT_EQ(list->currentText().toStdString(), "1");
  Press(dialog, kFinalOnlyRadio);
  EXPECT_TRUE(list->isEnabled());
  EXPECT_EQ(list->currentText().toStdString(), "1");
  Press(dialog, kAllIsotopesRadio);
  EXPECT_EQ(list->currentText().toStdString(), "All");
  EXPECT_FALSE(list->isEnabled());
  EXPECT_EQ(showMode, 1);  // nothing written before OK
  EXPECT_EQ(count, 7);
  testing_support::SaveRenderings(dialog, "excitation_functions_request");
  testing_support::ClickControl(dialog, kIdOk);
  EXPECT_EQ(showMode, 0);
  // A count of 0 stands for "All".
  EXPECT_EQ(count, 0);
}

TEST_F(FissionFragmentPlots, ExcitationFunctionsOfSeveralIsotopesRender) {
  gCoulombFissionNormalization = 0;
  std::unique_ptr<TGraph> functions(PlotFissionFragmentExcitationFunctions(nullptr, 0, 4));
  ASSERT_GE(functions->Plot(0).Count(), 1);
  testing_support::SaveRenderings(*functions, "fission_excitation_functions");
}

TEST_F(FissionFragmentPlots, AbrasionFissionEstimateSumsItsRegions) {
  AF_FissileRegion region;
  EXPECT_EQ(PlotAbrasionFissionExcitation(nullptr), nullptr);  // no region
  // The global now points at a local object, so it has to be cleared before the test returns.
  gAfFissileRegion = &region;
  EXPECT_EQ(PlotAbrasionFissionExcitation(nullptr), nullptr);  // nothing computed
  region.Calculate(false);
  // Copies to compare with afterwards: the estimate must leave the evaporation channels and the
  // number of points as it found them.
  const ChannelSwitches channels = gEvaporationChannels;
  const int points = gEvaporationSettings.NPevaporation;
  std::unique_ptr<TGraph> graph(PlotAbrasionFissionExcitation(nullptr));
  // Cleared ahead of the first ASSERT, because a failing ASSERT returns at once and would leave
  // the global pointing at a destroyed region.
  gAfFissileRegion = nullptr;
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(gEvaporationChannels, channels);
  EXPECT_EQ(gEvaporationSettings.NPevaporation, points);
  EXPECT_EQ(graph->Title(), "Fission excitation functions");
  const TMyPlot& plot = graph->Plot(0);
  const std::vector<std::string> names = Names(plot);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names.back(), "Sum");
  EXPECT_DOUBLE_EQ(plot.XMarker().high, ProjectileFissionBarrier(Celement(92, 146)));
  // The sum is never below its first part.
  const distribution2& first = *plot.Curves().front().curve;
  const distribution2& sum = *plot.Curves().back().curve;
  for (int i = 0; i < sum.GetN(); ++i) EXPECT_GE(sum.GetValue(i), first.GetValue(i)) << i;
  testing_support::SaveRenderings(*graph, "abrasion_fission_estimate");
}

}  // namespace
}  // namespace zefa::ui
