/*
 * Checks which nuclides get a cell on the chart of secondary reaction coefficients. The fixture
 * fills the store with three constant distributions, Z 16 to 18, and sets the abrasion-fission sum
 * to zero. Each test then supplies its own production function, draws the graph and compares its
 * cell count and third note with that input.
 */
#include "editors/fission/secondary_reaction_plots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "engine/reduced_cross_sections.h"
#include "plot/window/graph_window.h"
#include "reactions/tests/secondary_reaction_fixture.h"

namespace zefa::ui {
namespace {

using testing::SecondaryReactionFixture;

class SecondaryReactionPlots : public SecondaryReactionFixture {
 protected:
  void SetUp() override {
    SecondaryReactionFixture::SetUp();
    for (int i = 0; i < 3; ++i) {
      distribution factor(0, 150, 8);
      for (int k = 0; k <= 8; ++k) factor.SetValue(k, 2.0);
      store1_.Add(Celement(16 + i, 20), factor);
    }
    model_.abrasionFissionSum = [](const Celement&) { return 0.0; };
  }
  void TearDown() override {
    QApplication::processEvents();
    SecondaryReactionFixture::TearDown();
  }
  ReducedCrossSectionModel model_;
};

TEST_F(SecondaryReactionPlots, CoefficientCellsOnlyWherePrimaryProductionCounts) {
  struct Case {
    double belowLimitZ16;  // the primary cross section of Z 16 and 17; Z 18 always 1e-3 mb
    int cells;
  };
  for (const Case& c : {Case{1e-98, 1}, Case{5.0, 3}}) {
    SCOPED_TRACE(c.cells);
    // The function holds c by reference, so it serves only this pass; the next one replaces it.
    // With 1e-98 only Z 18 counts, giving 1 cell; with 5.0 all three do.
    model_.production = [&c](const Celement& n) { return n.GetZ() == 18 ? 1e-3 : c.belowLimitZ16; };
    std::unique_ptr<TGraph> graph(PlotSecondaryReactionCoefficients(nullptr, store1_, model_));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Plot(0).Count(), c.cells);
    EXPECT_EQ(std::string(graph->GetNote(2)),
              "Total number of SR coefficients = 3;   Number with nonzero primary cross sections = " +
                  std::to_string(c.cells));
  }
}

TEST_F(SecondaryReactionPlots, NegligiblePrimaryProductionEverywhereShowsNoCells) {
  model_.production = [](const Celement&) { return 1e-98; };
  std::unique_ptr<TGraph> graph(PlotSecondaryReactionCoefficients(nullptr, store1_, model_));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Plot(0).Count(), 0);
  EXPECT_NE(std::string(graph->GetNote(2)).find("nonzero primary cross sections = 0"), std::string::npos);
  // Stored coefficients without production still give a graph with zero cells, while a store
  // without entries gives no graph.
  Base_SR empty(1);
  EXPECT_EQ(PlotSecondaryReactionCoefficients(nullptr, empty, model_), nullptr);
}

}  // namespace
}  // namespace zefa::ui
