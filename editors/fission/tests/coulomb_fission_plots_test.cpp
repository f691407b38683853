/*
 * Checks the electromagnetic excitation plot and the plot of cross sections versus energy for a
 * 238U beam at 500 MeV/u on a target of Z 82. The plot functions take no beam or target as
 * arguments, so the fixture supplies both through globals before each test.
 */
#include "editors/fission/coulomb_fission_plots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "beamline/tests/line_fixture.h"
#include "foundation/projectile.h"
#include "plot/window/graph_window.h"
#include "settings/evaporation_settings.h"

namespace zefa::ui {
namespace {

using testing::LineTest;

class CoulombFissionPlots : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    // The global points into the fixture, so TearDown has to clear it before beam_ is gone.
    gProjectile = &beam_;
    gTargetBlock->Material() = Compound(82);
  }
  void TearDown() override {
    // Pending window events run while the beam is still set.
    QApplication::processEvents();
    gProjectile = nullptr;
    LineTest::TearDown();
  }
  Cproj beam_{92, 146, 92, 500, 1, 0};
};

TEST_F(CoulombFissionPlots, ExcitationPlotPutsBackTheEvaporationSettings) {
  // A mixed pattern, together with 24 points below, makes a plot that leaves its own settings
  // behind show up.
  const ChannelSwitches channels = {1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0};
  const ChannelSwitches savedChannels = gEvaporationChannels;
  const int savedPoints = gEvaporationSettings.NPevaporation;
  gEvaporationChannels = channels;
  gEvaporationSettings.NPevaporation = 24;
  std::unique_ptr<TGraph> graph(PlotEMExcitation(nullptr));
  EXPECT_EQ(gEvaporationChannels, channels);
  EXPECT_EQ(gEvaporationSettings.NPevaporation, 24);
  // Restored before the first ASSERT, which would leave the test at once and pass the altered
  // globals on to later tests.
  gEvaporationChannels = savedChannels;
  gEvaporationSettings.NPevaporation = savedPoints;
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->PlotCount(), 4);
  EXPECT_EQ(graph->Plot(0).Count(), 4);
  EXPECT_EQ(graph->Plot(1).Count(), 3);
  EXPECT_EQ(graph->Plot(2).Count(), 6);
  // Searching backwards from position 0 finds the text only at the very start, so this tests the
  // prefix.
  EXPECT_EQ(std::string(graph->GetNote(1)).rfind("Total EM excitation cross section: ", 0), 0u);
  EXPECT_EQ(std::string(graph->GetNote(2)).rfind("Fission ==>  CS: ", 0), 0u);
}

TEST_F(CoulombFissionPlots, FissionIsAPartOfTheElectromagneticCrossSectionAtEveryEnergy) {
  std::unique_ptr<TGraph> graph(PlotEMCrossSectionsVersusEnergy(nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->PlotCount(), 2);
  const auto& curves = graph->Plot(0).Curves();
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].name, "total EM");
  for (int i = 0; i <= 6; ++i) {
    // Both curves are read at the same index, so each comparison is made at one energy.
    const double total = curves[0].curve->GetValue(i), fission = curves[1].curve->GetValue(i);
    EXPECT_GT(total, 0) << i;
    EXPECT_LE(fission, total) << i;
  }
  // The excitation of the beam nucleus grows with its energy.
  EXPECT_GT(curves[0].curve->GetValue(6), curves[0].curve->GetValue(0));
}

}  // namespace
}  // namespace zefa::ui
