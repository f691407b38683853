// Envelope (mode 30) and energy-deposition (mode 29) runs started by the Monte
// Carlo run driver on the default experiment (D1, wedge, D2, Wien, materials):
// the window's mode, titles, legend, block markers and marker bands, and
// slices of the run that fill cells; the block markers of lines with
// multipoles, a Faraday cup and a turned frame; the band of a range axis; the
// blocks' statistics of a transmission run (mode 28), counted afresh by every run.

#include <gtest/gtest.h>

// Before the fixtures that declare zefa::testing, so that its ::testing::Test is gtest's.
#include "montecarlo/tests/mc_run_fixture.h"

#include <QApplication>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "app/monte_carlo_run.h"
#include "app/monte_carlo_run_markers.h"
#include "beamline/axis_blocks.h"
#include "beamline/drift_block.h"
#include "plot/window/mc_trajectory_window.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

constexpr int kRange = 13;
constexpr int kEnvelope = 14;
constexpr int kDeposition = 15;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class TrajectoryRunTest : public MonteCarloRunTest {
 protected:
  void TearDown() override {
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows) delete w.data();
    MonteCarloRunTest::TearDown();
  }
  static McRunRequest Request(TransPlot_component x, TransPlot_component y) {
    McRunRequest request;
    request.nucleus = Ccalc(*gSettingNucleus);
    request.x = x;
    request.y = y;
    return request;
  }
  TMcTrajectoryGraph* Start(const McRunRequest& request) {
    TMcTransGraph* window = StartMonteCarloTransmission(nullptr, request);
    EXPECT_NE(window, nullptr) << (user_.Channel().Messages().empty() ? "" : user_.Channel().Messages()[0].text);
    return dynamic_cast<TMcTrajectoryGraph*>(window);
  }
  // Runs slices until the window pauses or the slices are done.
  static void RunSlices(TMcTransGraph& window, int slices) {
    testing_support::Render(window);  // sizes the cells
    for (int i = 0; i < slices && McRunGoing(window.RunControl().State()); ++i) window.RunSlice();
  }
  static int CellsShowing(const TMcTrajectoryGraph& window) {
    int filled = 0;
    for (int i = 0; i < window.Matrix().CellCount(); ++i) filled += window.CellShown(i) > 0;
    return filled;
  }
  static BLOCK* Wedge() { return Block(kWedgeBlock, 1); }
  // The 300 micron silicon layer behind the Wien filter.
  static BLOCK* Detector() { return Block(kMaterialBlock, 1); }

  testing_support::ScriptedUser user_;
};

// The outer slit bounds of D2 set to x -30..45, y -10..20 for a test.
class AsymmetricBounds {
 public:
  explicit AsymmetricBounds(BLOCK* block) : block_(block) {
    x_.Assign(block->X().slits);
    y_.Assign(block->Y().slits);
    block->X().slits.SetSymmetric(false, kKeepAsGiven);
    block->Y().slits.SetSymmetric(false, kKeepAsGiven);
    block->X().slits.SetLowerBound(-30, kKeepAsGiven);
    block->X().slits.SetUpperBound(45, kKeepAsGiven);
    block->Y().slits.SetLowerBound(-10, kKeepAsGiven);
    block->Y().slits.SetUpperBound(20, kKeepAsGiven);
  }
  ~AsymmetricBounds() {
    block_->X().slits.Assign(x_);
    block_->Y().slits.Assign(y_);
  }

 private:
  BLOCK* block_;
  SlitRange x_, y_;
};

struct Band {
  int kind;
  double x1, x2, y1, y2;
};

void ExpectBands(const std::vector<BlockPlotPosition>& markers, const std::vector<Band>& bands) {
  ASSERT_EQ(markers.size(), bands.size());
  for (size_t i = 0; i < bands.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(markers[i].kind, bands[i].kind);
    EXPECT_NEAR(markers[i].x1, bands[i].x1, 1e-9);
    EXPECT_NEAR(markers[i].x2, bands[i].x2, 1e-9);
    EXPECT_NEAR(markers[i].y1, bands[i].y1, 1e-9);
    EXPECT_NEAR(markers[i].y2, bands[i].y2, 1e-9);
  }
}

TEST_F(TrajectoryRunTest, EnvelopeRunMarksTheBlocksUpToItsBlockAndCountsTrajectories) {
  BLOCK* d1 = Block(kDipoleBlock, 1);
  BLOCK* d2 = SecondDipole();
  const AsymmetricBounds bounds(d2);
  gOptions->McEnvelopeShow = 0;
  TMcTrajectoryGraph* window = Start(Request(At(kEnvelope, d2), At(0, d2)));
  ASSERT_NE(window, nullptr);

  EXPECT_EQ(window->Mode(), kPlotTrajectoryCounts);
  EXPECT_TRUE(EndsWith(window->windowTitle().toStdString(), " : MC Transmission Plot - Envelope (only passed)"))
      << window->windowTitle().toStdString();
  TMyPlot& plot = window->Plot(0);
  EXPECT_EQ(plot.XTitle(), "Length [m]");
  EXPECT_EQ(plot.YTitle(), "X [mm]");
  EXPECT_EQ(plot.DensityLegend(), nullptr);

  // D1 (8 m, bounds -50..50), the wedge (no length, any height), D2 (10 m, x
  // bounds -30..45); nothing behind the envelope's block.
  ExpectBands(plot.BlockPositions(), {{kDipoleBlock, 0.01, 7.99, -50, 50},
                                      {kWedgeBlock, 7.99, 8.01, -100000, 100000},
                                      {kDipoleBlock, 8.01, 17.99, -30, 45}});
  EXPECT_EQ(plot.BlockPositions()[0].label, d1->GetLabel());
  EXPECT_EQ(plot.BlockPositions()[1].label, Wedge()->GetLabel());
  EXPECT_EQ(plot.BlockPositions()[2].label, d2->GetLabel());
  EXPECT_DOUBLE_EQ(plot.XMarker().low, 0.5e-10);
  EXPECT_DOUBLE_EQ(plot.XMarker().high, 0.5e-10);
  EXPECT_DOUBLE_EQ(plot.YMarker().low, 0.5e-10);
  EXPECT_DOUBLE_EQ(plot.YMarker().high, 0.5e-10);
  // Along the line 0 .. 1.01 x (8 + 10) m.
  EXPECT_NEAR(plot.Scale().GetXLow(), 0, 1e-12);
  EXPECT_NEAR(plot.Scale().GetXHigh(), 18.18, 1e-9);

  window->SetSliceEvents(50);
  RunSlices(*window, 4);
  EXPECT_EQ(window->Counters().tried, 200);
  EXPECT_GT(window->Counters().passed, 0);
  EXPECT_GT(CellsShowing(*window), 50);
  testing_support::SaveRenderings(*window, "envelope_window");
}

TEST_F(TrajectoryRunTest, EnvelopeAlongYMarksTheBlocksAcross) {
  BLOCK* d2 = SecondDipole();
  const AsymmetricBounds bounds(d2);
  TMcTrajectoryGraph* window = Start(Request(At(2, d2), At(kEnvelope, d2)));
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->LineAlongX());
  TMyPlot& plot = window->Plot(0);
  EXPECT_EQ(plot.XTitle(), "Y [mm]");
  EXPECT_EQ(plot.YTitle(), "Length [m]");
  ASSERT_EQ(plot.BlockPositions().size(), 3u);
  ExpectBands({plot.BlockPositions()[2]}, {{kDipoleBlock, -10, 20, 8.01, 17.99}});
  EXPECT_NEAR(plot.Scale().GetYHigh(), 18.18, 1e-9);

  window->SetSliceEvents(50);
  RunSlices(*window, 2);
  EXPECT_GT(CellsShowing(*window), 20);
  testing_support::SaveRenderings(*window, "envelope_along_y_window");
}

TEST_F(TrajectoryRunTest, DepositionRunShowsItsLegendAndFillsCells) {
  BLOCK* layer = Detector();
  TMcTrajectoryGraph* window = Start(Request(At(kDeposition, layer), At(2, layer)));
  ASSERT_NE(window, nullptr);

  EXPECT_EQ(window->Mode(), kPlotRateDensity);
  EXPECT_TRUE(EndsWith(window->windowTitle().toStdString(), " : MC Transmission Plot - Energy Deposition"))
      << window->windowTitle().toStdString();
  TMyPlot& plot = window->Plot(0);
  const std::string into = "into \"" + layer->GetLabel() + "\": ";
  EXPECT_EQ(plot.XTitle(), into + "Z [mm]");
  EXPECT_EQ(plot.YTitle(), into + "Y [mm]");
  ASSERT_NE(plot.DensityLegend(), nullptr);
  EXPECT_EQ(plot.DensityLegend()->value.name, "Edeposition");
  EXPECT_EQ(plot.DensityLegend()->value.unit, "MeV/particle");
  EXPECT_EQ(plot.DensityLegend()->y.unit, "mm");
  EXPECT_TRUE(plot.BlockPositions().empty());
  EXPECT_DOUBLE_EQ(plot.XMarker().low, 0.5e-10);
  EXPECT_DOUBLE_EQ(plot.YMarker().low, 0.5e-10);
  EXPECT_TRUE(plot.GetZScale().log);
  // Along the layer 0 .. 1.1 x its thickness.
  EXPECT_NEAR(plot.Scale().GetXHigh(), 1.1 * McLayerThickness(layer), 1e-9);

  window->SetSliceEvents(20);
  RunSlices(*window, 3);
  EXPECT_EQ(window->Counters().tried, 60);
  EXPECT_GT(window->Counters().passed, 0);
  EXPECT_GT(window->Density().Passed(), 0);
  EXPECT_GT(CellsShowing(*window), 20);
  testing_support::SaveRenderings(*window, "deposition_window");
}

TEST_F(TrajectoryRunTest, RangeAxisBandCoversItsLayer) {
  BLOCK* layer = Detector();
  const double thickness = McLayerThickness(layer);
  EXPECT_NEAR(thickness, 0.3, 1e-9);
  TMcTransGraph* window = StartMonteCarloTransmission(nullptr, Request(At(0, layer), At(kRange, layer)));
  ASSERT_NE(window, nullptr);
  TMyPlot& plot = window->Plot(0);
  EXPECT_DOUBLE_EQ(plot.XMarker().low, 0.5e-10);
  EXPECT_DOUBLE_EQ(plot.YMarker().low, thickness / 2);
  EXPECT_DOUBLE_EQ(plot.YMarker().high, thickness / 2);
  EXPECT_GE(plot.Scale().GetYHigh(), thickness);
}

class EnvelopeMarkersTest : public MonteCarloRunTest {
 protected:
  void TearDown() override {
    SecondDipole()->SetFrameRotation(0);
    MonteCarloRunTest::TearDown();
  }
};

// Two identical seeded transmission runs of a few slices count the same in every block:
// the counters start afresh with each run, the trial events not counted.
TEST_F(TrajectoryRunTest, ASecondIdenticalTransmissionRunCountsTheSame) {
  const auto run = [this] {
    Seed(2024);
    TMcTransGraph* window = StartMonteCarloTransmission(nullptr, Request(At(0, SecondDipole()), At(2, SecondDipole())));
    EXPECT_NE(window, nullptr);
    std::vector<int> counts;
    if (!window) return counts;
    window->SetSliceEvents(100);
    RunSlices(*window, 3);
    window->RunControl().CmPauseMonteCarlo();
    for (BLOCK* b = gTargetBlock; b; b = b->NextEnabledNotFit()) {
      counts.push_back(b->Statistics().Passed(0));
      counts.push_back(b->Statistics().Passed(1));
      if (b == SecondDipole()) break;
    }
    delete window;
    return counts;
  };
  const std::vector<int> first = run();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0], 300);
  EXPECT_EQ(run(), first);
}

TEST_F(EnvelopeMarkersTest, MultipolesTurnedFramesAndFaradayCups) {
  BLOCK* d2 = SecondDipole();
  const AsymmetricBounds bounds(d2);
  BLOCK* wedge = Block(kWedgeBlock, 1);
  // Between the wedge and D2: a 2 m multipole, a 1 m electric quadrupole and a 3 m drift.
  // Each block leaves the line with its pointer.
  const auto multipole = std::make_unique<BLOCK_Drift>("Multi", wedge);
  multipole->SetDriftType(kMagneticMultipole);
  multipole->SetLength(2);
  const auto quadrupole = std::make_unique<BLOCK_Drift>("Quad", multipole.get());
  quadrupole->SetDriftType(kElectricQuadrupole);
  quadrupole->SetLength(1);
  const auto drift = std::make_unique<BLOCK_Drift>("Drift", quadrupole.get());
  drift->SetLength(3);
  d2->SetFrameRotation(90);

  struct Case {
    int across;
    bool local;
    double low, high;  // D2's extent
  };
  // The new blocks keep the default bounds -50..50.
  // Turned back by 90 degrees, the line's x is minus the block's y.
  for (const Case c : {Case{0, true, -30, 45}, Case{0, false, -20, 10}, Case{2, true, -10, 20},
                       Case{2, false, -30, 45}, Case{5, false, -100000, 100000}}) {
    SCOPED_TRACE(c.across * 10 + c.local);
    const double bound = c.across == 5 ? 100000 : 50;
    const std::vector<BlockPlotPosition> markers = EnvelopeBlockMarkers(d2, c.across, c.local, true);
    ASSERT_EQ(markers.size(), 6u);
    ExpectBands({markers[1], markers[2], markers[3], markers[5]},
                {{kWedgeBlock, 7.99, 8.01, -100000, 100000},
                 {18, 8.01, 9.99, -bound, bound},
                 {18, 10.01, 10.99, -bound, bound},
                 {kDipoleBlock, 14.01, 23.99, c.low, c.high}});
    EXPECT_EQ(markers[4].kind, kDriftBlock);
  }
  // Lying along y, the extents change places.
  const std::vector<BlockPlotPosition> turned = EnvelopeBlockMarkers(d2, 0, true, false);
  ASSERT_EQ(turned.size(), 6u);
  ExpectBands({turned[5]}, {{kDipoleBlock, -30, 45, 14.01, 23.99}});

  // A Faraday cup ends the markers, itself included.
  const auto cup = std::make_unique<BLOCK_FC>(nullptr, quadrupole.get());
  const std::vector<BlockPlotPosition> cut = EnvelopeBlockMarkers(d2, 0, true, true);
  ASSERT_EQ(cut.size(), 5u);
  EXPECT_EQ(cut.back().kind, kFaradayCupBlock);
  EXPECT_NEAR(cut.back().x1, 10.99, 1e-9);
  EXPECT_NEAR(cut.back().x2, 11.01, 1e-9);
}

}  // namespace
}  // namespace zefa
