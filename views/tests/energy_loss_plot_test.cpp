#include "views/energy_loss_plot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <memory>

#include "numerics/distribution.h"
#include "plot/window/graph_window.h"

namespace zefa::ui {
namespace {

TEST(EnergyLossPlot, ShowsTheLossInPpsPerMeVWithRoomAroundIt) {
  distribution loss(20, 40, 200);  // a Gaussian loss of 30 +- 2 MeV
  for (int i = 0; i <= 200; ++i) loss.PutValue(i, std::exp(-0.5 * std::pow((loss.GetX(i) - 30) / 2, 2)));
  const double rateIn = 5e4;
  std::unique_ptr<TGraph> graph(PlotEnergyLoss(loss, rateIn, "Degrader", "32S16+"));
  ASSERT_EQ(graph->PlotCount(), 1);
  EXPECT_EQ(graph->Title(), "Energy Loss in Degrader");
  EXPECT_STREQ(graph->GetNote(0), "Setting fragment : 32S16+");
  TMyPlot& plot = graph->Plot(0);
  EXPECT_EQ(plot.XTitle(), "Energy Loss (MeV)");
  EXPECT_EQ(plot.YTitle(), "Yields (pps/MeV)");
  EXPECT_DOUBLE_EQ(plot.HomeX().low, 18);
  EXPECT_DOUBLE_EQ(plot.HomeX().high, 44);
  // The peak of a Gaussian of integral R and width sigma is R / (sigma sqrt(2 pi)).
  const double peak = rateIn / (2 * std::sqrt(2 * M_PI));
  EXPECT_DOUBLE_EQ(plot.HomeY().low, 0);
  EXPECT_NEAR(plot.HomeY().high, 1.3 * peak, 1e-3 * peak);
  EXPECT_DOUBLE_EQ(loss.MaxValue(), 1);  // the curve is drawn scaled to its maximum
}

}  // namespace
}  // namespace zefa::ui
