// A phase-space plot of the ray-tracing results: cells, titles and the
// rectangle that counts every ray.

#include "plot/moter_phase_space_plot.h"

#include <gtest/gtest.h>

#include <string>

#include "plot/contour.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

TEST(MoterPhaseSpacePlot, CellsTitlesAndTheSumOfEveryRay) {
  testing::TempFolder folder;
  std::string text;
  // Seven rays with the third column going 0, 1, 2, 0, ... and the fourth 0 to 6: no two rays
  // agree in both columns.
  for (int k = 0; k < 7; ++k) text += "0 4 " + std::to_string(k % 3) + " " + std::to_string(k) + " 0 0 0 0\n";
  Array_MOTER_location locations;
  // The later sum is compared with this count, so the test stops here if a line was not read.
  ASSERT_EQ(locations.ReadFile(folder.Write("rays.motsec", text)), 7);
  const MoterPhasePlot& pair = MoterSixPhasePlots()[0];
  const std::string xTitle = MoterAxisTitle(pair.xCoordinate, "location 4");
  EXPECT_EQ(xTitle, "X  [cm] :  location 4");

  TMyPlot plot;
  MOTER_struct_plot grid(kMoterGridCells, 0, 0, pair.xCoordinate, pair.yCoordinate, locations);
  ASSERT_EQ(FillMoterPhaseSpacePlot(plot, pair.frame, grid, xTitle, "y"), 1);
  EXPECT_EQ(plot.Cells().size(), 51u * 51u);
  EXPECT_EQ(plot.XTitle(), xTitle);
  ASSERT_NE(plot.GetContour(), nullptr);
  // Seven rays read, seven counted: a ray dropped at the edge of the grid would lower the sum.
  EXPECT_EQ(plot.GetContour()->Statistics().sum, 7);
  EXPECT_FALSE(plot.GetZScale().log);
  EXPECT_EQ(plot.ZMin(), 1);

  TMyPlot empty;  // a location that is not in the file
  MOTER_struct_plot none(kMoterGridCells, 1, 0, kMoterX, kMoterX, locations);
  // A result below 1 means nothing was filled, yet the axis titles are still set, as the last
  // check shows.
  EXPECT_LT(FillMoterPhaseSpacePlot(empty, pair.frame, none, "x", "y"), 1);
  EXPECT_TRUE(empty.Cells().empty());
  EXPECT_EQ(empty.YTitle(), "y");
}

}  // namespace
}  // namespace zefa
