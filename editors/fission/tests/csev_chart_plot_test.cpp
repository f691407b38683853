/*
 * Writes a small cross-section file, loads it through the file dialog and checks the chart that
 * the plot button opens. The fixture points the global folder at a temporary one, so the bare file
 * name is enough, and puts the folder, file and mechanism back afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "editors/fission/cross_section_file_plot.h"
#include "editors/fission/csev_file_dialog.h"
#include "plot/window/graph_window.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

class CsevChartPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFolder_ = gCrossSectionFolder;
    savedFile_ = gPaths[kCsevFilePath];
    savedMechanism_ = gOptions->MainMechanism;
    gCrossSectionFolder = folder_.Path();
    gOptions->MainMechanism = 0;
  }
  void TearDown() override {
    QApplication::processEvents();
    gCrossSectionFolder = savedFolder_;
    gPaths[kCsevFilePath] = savedFile_;
    gOptions->MainMechanism = savedMechanism_;
  }
  zefa::testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  InitialSetStatistics statistics_;

 private:
  std::string savedFolder_, savedFile_;
  int savedMechanism_ = 0;
};

TEST_F(CsevChartPlotTest, PlotsOneCellPerInitialNucleus) {
  // Columns start with Z, N and the cross section, so the first row is Z 50, N 70 with 12.5.
  folder_.Write("pickup.csev", "!Z N CS\n50\t70\t12.5\t0\tR0\t20.000\t40.000\n50\t72\t3.5\t0\tR0\t10.000\t30.000\n");
  gPaths[kCsevFilePath] = "pickup.csev";
  TEvapCalcFileDlg dialog(nullptr, statistics_);
  dialog.Create();
  testing_support::ClickControl(dialog, kCsevPlotButton);
  // Declared after the dialog and so destroyed first; the graph then leaves its parent's list of
  // children and is not deleted twice.
  std::unique_ptr<TGraph> graph;
  for (TGraph* g : dialog.findChildren<TGraph*>()) graph.reset(g);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->PlotCount(), 1);
  const TMyPlot& plot = graph->Plot(0);
  ASSERT_EQ(plot.Cells().size(), 2u);
  EXPECT_EQ(plot.XTitle(), "Neutrons (N)");
  EXPECT_EQ(plot.YTitle(), "Protons (Z)");
  // Finds the N 70 cell by its x value, so the test does not depend on the order of the cells.
  const PlotCell& first = plot.Cells()[0].x == 70 ? plot.Cells()[0] : plot.Cells()[1];
  EXPECT_EQ(first.x, 70);
  EXPECT_EQ(first.y, 50);
  EXPECT_DOUBLE_EQ(first.value, 12.5);
  testing_support::SaveRenderings(*graph, "csev_chart_plot");
}

}  // namespace
}  // namespace zefa::ui
