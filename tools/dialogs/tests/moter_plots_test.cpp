// The plot windows of the ray-tracing results on small hand-made files.

#include "tools/dialogs/moter_plots.h"

#include <gtest/gtest.h>

#include <string>

#include "plot/contour.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

// SetUp writes both input files into a temporary folder and reads them back, so a test starts with
// 40 loaded rays at one location and three traced rays. The settings start at their defaults, and
// a test changes them between windows.
class MoterPlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string sections;
    for (int k = 0; k < 40; ++k) {
      // Because 7 and 5 share no factor, the first 35 rows hold 35 different pairs and the last
      // five repeat the first five. For k = 9, a = -1 and b = 2, which gives the row -0.1, 1, 0.4,
      // 2, 100, -0.3.
      const double a = k % 7 - 3, b = k % 5 - 2;
      sections += "0 1 " + std::to_string(0.1 * a) + " " + std::to_string(a + b) + " " + std::to_string(0.2 * b) + " " +
                  std::to_string(b) + " 100 " + std::to_string(0.1 * (a - b)) + "\n";
    }
    // A failed ASSERT in SetUp keeps the test body from running on empty data.
    ASSERT_GT(locations_.ReadFile(folder_.Write("rays.motsec", sections)), 0);
    std::string traces = "!BLOCK 1 2 0 20 60 0 1.5 0.8 \"Q1\"\n!BLOCK 1 0 0 60 90 0 0 0\n";
    for (int ray = 1; ray <= 3; ++ray)
      for (int i = 0; i <= 50; ++i) {
        // z runs from 0 to 100 in steps of 2. The bounds are strict, so bx is 0.1 * ray from z =
        // 22 to 58 and zero at 20 and 60 themselves, the limits given in the first !BLOCK line.
        const double z = 2.0 * i, bx = z > 20 && z < 60 ? 0.1 * ray : 0;
        traces += std::to_string(ray) + " " + std::to_string(z) + " 0 " + std::to_string(z) + " " +
                  std::to_string(0.01 * ray * z) + " " + std::to_string(bx) + " " + std::to_string(-0.005 * z) +
                  " 0.1 " + std::to_string(z) + " 0 1 0.5 0.2 " + std::to_string(bx) + "\n";
      }
    ASSERT_EQ(traces_.ReadTraceFile(folder_.Write("rays.motrace", traces)), 1);
  }
  zefa::testing::TempFolder folder_;
  Array_MOTER_location locations_;
  MoterTraceData traces_;
  MoterPlotSettings settings_;
  const MoterPhaseSpaceTexts texts_{"location 1", "location 1", "rays.motsec"};
};

TEST_F(MoterPlotsTest, WindowsHoldTheirPlots) {
  std::unique_ptr<TGraph> one(PlotMoterPhaseSpace(nullptr, locations_, settings_, texts_));
  ASSERT_EQ(one->PlotCount(), 1);
  // The contour's sum equals the number of rows written, so no ray fell outside the plot.
  EXPECT_EQ(one->Plot(0).GetContour()->Statistics().sum, 40);
  EXPECT_STREQ(one->GetNote(1), "X  [cm] :  location 1");
  std::unique_ptr<TGraph> six(PlotMoterPhaseSpaceSix(nullptr, locations_, settings_, texts_));
  ASSERT_EQ(six->PlotCount(), 6);
  EXPECT_EQ(six->Plot(5).Title(), "X  vs  L");
  std::unique_ptr<TGraph> debug(PlotMoterTraceDebug(nullptr, traces_, settings_, "rays.motrace"));
  EXPECT_EQ(debug->PlotCount(), 12);
  settings_.modify = false;
  std::unique_ptr<TGraph> field(PlotMoterFieldTrace(nullptr, traces_, settings_, "rays.motrace"));
  ASSERT_EQ(field->PlotCount(), 9);
  EXPECT_STREQ(field->GetNote(2), "B$i$ distribution modification : NO");
  // One position for each !BLOCK line; the second block counts too although its last three numbers
  // are zero.
  EXPECT_EQ(field->Plot(0).BlockPositions().size(), 2u);
  // Set only now, so that the windows above are built without it. Of the three rays in the file
  // one curve is left, named after its ray number.
  settings_.raySelection = 2;
  std::unique_ptr<TGraph> trajectory(PlotMoterTrajectory(nullptr, traces_, settings_, "rays.motrace"));
  ASSERT_EQ(trajectory->PlotCount(), 6);
  ASSERT_EQ(trajectory->Plot(0).Curves().size(), 1u);
  EXPECT_EQ(trajectory->Plot(0).Curves()[0].name, "2");
  EXPECT_EQ(trajectory->Plot(0).BlockPositions()[0].y2, 1.5);  // the X half-aperture

  testing_support::SaveRenderings(*one, "moter_phase_space");
  testing_support::SaveRenderings(*six, "moter_phase_space_six");
  testing_support::SaveRenderings(*debug, "moter_trace_debug");
  testing_support::SaveRenderings(*field, "moter_field");
  testing_support::SaveRenderings(*trajectory, "moter_trajectory");
}

}  // namespace
}  // namespace zefa::ui
