/*
 * Runs the Monte Carlo trajectory window on one synthetic isotope whose rays are known in closed
 * form, so cell contents can be checked against exact sums. A helper builds the window, hands it
 * the run and presses the run button; the tests then advance it slice by slice instead of waiting
 * for a timer. Two modes are covered: energy deposition density in a layer, checked through
 * projections, a contour and a saved file, and trajectory counts along a beam line. Dialogs and
 * the export writer are replaced through shared hooks, which are put back before the results are
 * asserted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "beamline/tests/line_fixture.h"
#include "plot/contour.h"
#include "plot/mc_density_legend.h"
#include "plot/spectrum_file_io.h"
#include "plot/tests/fake_isotope_run.h"
#include "plot/window/mc_trajectory_window.h"
#include "plot/window/plot_window_commands.h"
#include "plot/window/plot_window_dialogs.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/spectra/tests/spectrum_test_support.h"

namespace zefa {
namespace {

using testing::FakeIsotopeRun;
using testing::LineTest;

// One isotope whose events pass with a trajectory spread around a line.
class TrajectoryRun : public FakeIsotopeRun {
 public:
  BLOCK* LastBlock() const override { return last; }
  // Describes the latest event, since TransportEvent overwrites the same two buffers each time.
  McProfiles Profiles() const override { return {weight, coordinate, kLayer}; }

  // Energy deposition over a 10 mm layer: the weight rises as 2 + 0.3 z (MeV/mm),
  // the coordinate starts within +-1 mm and drifts by up to +-0.2 mm per mm.
  // With blocks set, the ray crosses them along x in the same way (x0 mm, slope mrad).
  McEvent TransportEvent() override {
    // The generator's sigma is 0.5, so x0 has a sigma of 0.5 mm and the slope 0.1 mm per mm; the
    // ranges above are two sigma. The draw order, x0 before slope, is part of the reproducible
    // sequence.
    const double x0 = gauss_(random_), slope = 0.2 * gauss_(random_);
    // Both ends of the layer are sampled, hence 41 points 0.25 mm apart: i = 0 gives z = 0 with
    // weight 2, i = 40 gives z = 10 with weight 5.
    for (int i = 0; i <= kPoints; ++i) {
      const double z = kLayer * i / kPoints;
      weight[i] = 2 + 0.3 * z;
      coordinate[i] = x0 + slope * z;
    }
    double s = 0;
    // The length is added before the ray point is set, so s is measured at the exit: drifts of 1
    // and 2 in a row end 1 and 3 after the block before them.
    for (BLOCK* b : blocks) {  // each block's exit
      s += b->GetLength();
      b->SetRayPoint(x0 + slope * s, slope, 0, 0);
    }
    return {1, {x0, slope}, {}};
  }

  static constexpr double kLayer = 10;
  static constexpr int kPoints = 40;
  std::vector<double> weight = std::vector<double>(kPoints + 1);
  std::vector<double> coordinate = std::vector<double>(kPoints + 1);
  // Raw pointers that the run does not delete, listed in beam order because the exit positions
  // accumulate. Left empty in the density tests, which use the profiles alone.
  std::vector<BLOCK*> blocks;
  BLOCK* last = nullptr;

 private:
  // The fixed seed repeats the same events in each run, which keeps the statistical tolerances
  // below stable.
  std::mt19937 random_{5};
  std::normal_distribution<double> gauss_{0, 0.5};
};

// Returns a shown window whose run is started but has not been advanced here by RunSlice. The run
// must be fully set up beforehand, as its ownership passes to the records.
std::unique_ptr<TMcTrajectoryGraph> MakeWindow(int mode, std::unique_ptr<TrajectoryRun> run, double xHigh) {
  auto window = std::make_unique<TMcTrajectoryGraph>(nullptr, mode);
  // The unique_ptr owns the window; if closing also deleted it, it would be destroyed twice.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->SetTitle(mode == kPlotRateDensity ? "MC Transmission Plot - Energy Deposition" : "MC Transmission Plot");
  window->StopProgress();
  window->CreatePlots(1, false);
  TMyPlot& plot = window->Plot(0);
  plot.SetMode(mode);
  // The x axis spans 0 to xHigh and the y axis -5 to 5. Callers choose xHigh just past the layer
  // or line, so that some columns must stay empty.
  plot.SetLayout(0, 1000, 900, 0, 2, 0, xHigh, -5, 5, false, true, false);
  if (mode == kPlotRateDensity) {
    plot.SetDensityLegend(std::make_unique<ClassLegendMode29>("Edeposition", "MeV/particle", "Z", "mm", "X", "mm"));
    plot.SetAxisTitles("into \"Det\": Z [mm]", "into \"Det\": X [mm]");
  } else {
    plot.SetAxisTitles("Length [m]", "X [mm]");
  }
  auto records = std::make_unique<McRecordSet>();
  records->AllocateMCRecords(1);
  records->AddMCRecord(std::move(run), 1e6);
  window->SetRecords(std::move(records));
  window->SetLineAlongX(true);
  window->resize(900, 600);
  window->show();
  testing_support::Render(*window);
  window->RunControl().PressRunButton();
  testing_support::Render(*window);  // lays out the cells
  return window;
}

TEST(RateDensityWindow, CellsHoldTheWeightPerUnitAcrossAndProjectBackToIt) {
  auto window = MakeWindow(kPlotRateDensity, std::make_unique<TrajectoryRun>(), 12);
  for (int i = 0; i < 10; ++i) window->RunSlice();
  EXPECT_EQ(window->Counters().passed, 200);
  const ClassLegendMode29& legend = *window->Plot(0).DensityLegend();
  EXPECT_DOUBLE_EQ(legend.x.scale, 1.0);  // along the line
  EXPECT_GT(legend.y.scale, 1.0);         // per mm across: cells are narrower than 1 mm
  // Levels follow the positive cells (last set at passed event 101).
  const McDensityMatrix& density = window->Density();
  EXPECT_GT(density.ZTop(), density.ZBottom());
  EXPECT_NEAR(window->Plot(0).GetZScale().logMin, density.ZBottom(), 1e-12);

  // Projected onto x, each column sums its weight per unit across times the
  // row height: the mean weight at its depth, none beyond the 10 mm layer.
  const auto saved = PlotDialogs().projection;
  // The comma operator sets kind to 0 and then returns true, which stands for a user choosing the
  // x projection and accepting.
  PlotDialogs().projection = [](TGraph&, bool, int& kind) { return kind = 0, true; };
  std::unique_ptr<TGraph> projection(window->CmProjection());
  // Restored before the assertion, because a failing ASSERT leaves the test at once and would
  // leave the replacement in place for later tests.
  PlotDialogs().projection = saved;
  ASSERT_NE(projection, nullptr);
  const distribution2& p = *projection->Plot(0).Curves().at(0).curve;
  int inside = 0;
  // GetN() is the last index, not the number of points, hence the inclusive bound.
  for (int i = 0; i <= p.GetN(); ++i) {
    const double z = p.GetXAt(i);
    // Points within 0.1 mm of the layer's end are skipped, since a column there can be partly
    // filled.
    if (z < TrajectoryRun::kLayer - 0.1) {
      EXPECT_NEAR(p.GetValue(i), 2 + 0.3 * z, 1e-6 * (2 + 0.3 * z)) << z;
      ++inside;
    } else if (z > TrajectoryRun::kLayer + 0.1) {
      EXPECT_EQ(p.GetValue(i), 0) << z;
    }
  }
  // Keeps the loop from succeeding without having compared enough columns.
  EXPECT_GT(inside, 50);

  // The contour around the layer: its area is the sum over the cell area.
  auto contour = std::make_unique<Contour>();
  // The rectangle reaches beyond the plotted 0..12 by -5..5 on all sides, so it takes in every
  // cell.
  for (auto [x, y] : {std::pair{-1.0, -6.0}, {13.0, -6.0}, {13.0, 6.0}, {-1.0, 6.0}}) contour->AddPoint(x, y, true);
  contour->Close();
  window->Plot(0).SetContour(std::move(contour));
  for (int i = 0; i < 10; ++i) window->RunSlice();  // a rate sample recomputes the contour
  testing_support::Render(*window);
  const ContourStatistics& s = window->Plot(0).GetContour()->Statistics();
  EXPECT_GT(s.sum, 0);
  EXPECT_NEAR(s.area, s.sum / legend.AreaScale(), 1e-9 * s.area);
  // Total deposition over the layer: integral of 2 + 0.3 z over 0..10 mm = 35 MeV.
  EXPECT_NEAR(s.area, 35, 1.5);
  EXPECT_EQ(window->Plot(0).Title(), legend.Text());
  testing_support::SaveRenderings(*window, "mc_rate_density");
}

TEST(RateDensityWindow, AProjectionCarriesTheLegendPerUnitOfItsAxis) {
  auto window = MakeWindow(kPlotRateDensity, std::make_unique<TrajectoryRun>(), 12);
  for (int i = 0; i < 5; ++i) window->RunSlice();
  // Without a log z scale the YLog check below would prove nothing.
  ASSERT_TRUE(window->Plot(0).GetZScale().log);
  struct Case {
    int kind;
    const char* title;
  };
  const Case cases[] = {{0, "d( Edeposition [MeV/particle] ) / d( Z [mm] ) "},
                        {1, "d( Edeposition [MeV/particle] ) / d( X [mm] ) "}};
  for (const Case& c : cases) {
    const auto saved = PlotDialogs().projection;
    PlotDialogs().projection = [&c](TGraph&, bool, int& kind) { return kind = c.kind, true; };
    std::unique_ptr<TGraph> projection(window->CmProjection());
    PlotDialogs().projection = saved;
    ASSERT_NE(projection, nullptr) << c.kind;
    const TMyPlot& plot = projection->Plot(0);
    ASSERT_NE(plot.DensityLegend(), nullptr) << c.kind;
    EXPECT_EQ(plot.DensityLegend()->kind, c.kind);
    EXPECT_EQ(plot.DensityLegend()->y.scale, window->Plot(0).DensityLegend()->y.scale);
    EXPECT_EQ(plot.Title(), c.title);
    EXPECT_FALSE(plot.YLog()) << c.kind;  // a log z scale makes a log y axis for chart plots only
    projection->resize(700, 500);
    testing_support::SaveRenderings(*projection, "mc_rate_density_projection");
  }
  // The projections change the kind on their own legends and leave the source window's as it was.
  EXPECT_EQ(window->Plot(0).DensityLegend()->kind, ClassLegendMode29::kPerXY);
}

TEST(RateDensityWindow, SavedCellsAreTheFloatDensities) {
  auto window = MakeWindow(kPlotRateDensity, std::make_unique<TrajectoryRun>(), 12);
  for (int i = 0; i < 5; ++i) window->RunSlice();
  const McDensityMatrix& density = window->Density();
  const testing::TempFolder folder;
  const std::string path = folder / "density.spa";
  testing_support::ScriptedUser user;
  user.Dialogs().QueueFileName(path);
  std::vector<SpectrumExport> handed;
  // The wrapper keeps a copy of what the window hands over and still writes it, so that the file
  // can be read back below.
  auto previous = InstallSpectrumExportWriter([&](const SpectrumExport& e) {
    handed.push_back(e);
    return WriteSpectrumExport(e);
  });
  window->Command(kCmSaveSpectrum);
  InstallSpectrumExportWriter(std::move(previous));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].code, 479);
  EXPECT_EQ(handed[0].kind, 0);
  EXPECT_EQ(handed[0].columns, density.Columns());
  EXPECT_EQ(handed[0].rows, density.Rows());
  EXPECT_TRUE(handed[0].counts.empty());

  SpectrumAxes axes;
  int wordKind = -1;
  const std::vector<float> back = testing::ReadVothFloatCells(path, axes, wordKind);
  ASSERT_EQ(back.size(), static_cast<std::size_t>(density.CellCount()));
  EXPECT_EQ(axes.nx, density.Columns());
  EXPECT_EQ(wordKind, kFloatValues);
  int positive = 0;
  for (int i = 0; i < density.CellCount(); ++i) {
    const double v = density.Value(i);
    // Rounding to six digits errs by at most 5e-6 of the value, as near 1.00000. For an empty cell
    // the tolerance is zero, so it must come back as exactly 0.
    EXPECT_NEAR(back[static_cast<std::size_t>(i)], v, 6e-6 * v) << i;  // six significant digits
    positive += v > 0;
  }
  EXPECT_GT(positive, 100);
}

class TrajectoryCountWindow : public LineTest {};

TEST_F(TrajectoryCountWindow, EveryAcceptedTrajectoryCountsOncePerColumnAlongTheLine) {
  BLOCK* first = AddDrift(1);
  BLOCK* second = AddDrift(2);
  auto run = std::make_unique<TrajectoryRun>();
  // Filled in before the move into MakeWindow, which starts the run.
  run->blocks = {gStripperBlock, first, second};
  run->last = second;
  auto window = MakeWindow(kPlotTrajectoryCounts, std::move(run), 3.03);
  window->SetEnvelopeKind(0, {});
  for (int i = 0; i < 4; ++i) window->RunSlice();
  const long passed = window->Counters().passed;
  EXPECT_EQ(passed, window->Counters().tried);
  EXPECT_EQ(passed, 2000);
  const distribution* envelope = window->Envelope();
  ASSERT_NE(envelope, nullptr);
  const McCellMatrix& m = window->Matrix();
  // One envelope point per column, so GetX(c) gives the position of column c along the line.
  ASSERT_EQ(envelope->GetN() + 1, m.Columns());
  int checked = 0;
  for (int c = 0; c < m.Columns(); ++c) {
    long sum = 0;
    // Cells are stored row by row, so stepping by Columns() walks up one column. A ray missed or
    // counted twice there would shift the sum from 2000.
    for (int r = 0; r < m.Rows(); ++r) sum += m.Count(r * m.Columns() + c);
    const double s = envelope->GetX(c);
    // Columns from 2.9 to 3.0, next to the end of the line, are left unchecked.
    if (s < 2.9) {
      EXPECT_EQ(sum, passed) << s;  // the rays stay well inside +-5 mm
      ++checked;
    } else if (s > 3.0) {
      EXPECT_EQ(sum, 0) << s;  // beyond the line
    }
  }
  EXPECT_GT(checked, 100);
  testing_support::Render(*window);
  testing_support::SaveRenderings(*window, "mc_trajectory_counts");
}

}  // namespace
}  // namespace zefa
