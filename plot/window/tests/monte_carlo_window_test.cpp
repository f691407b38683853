#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/escape_poll.h"
#include "platform/ui/recording_dc.h"
#include "plot/contour.h"
#include "plot/spectrum_2d.h"
#include "testing/scripted_user.h"
#include "plot/window/plot_window_dialogs.h"
#include "plot/tests/scripted_event_source.h"
#include "plot/window/monte_carlo_window.h"
#include "plot/window/plot_tool_box.h"
#include "plot/window/plot_window_commands.h"
#include "plot/window/tests/run_window_fixture.h"
#include "testing/gui_harness.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// Events spread like two overlapping spots on 0..10 x 0..8.
class SpotEvents : public McEventSource {
 public:
  McEvent Next() override {
    const bool first = uniform_(random_) < 0.7;
    McEvent e;
    e.code = 1;
    e.first = {gauss_(random_) * (first ? 0.8 : 0.5) + (first ? 4 : 6.5),
               gauss_(random_) * (first ? 0.6 : 0.9) + (first ? 3 : 5)};
    return e;
  }

 private:
  std::mt19937 random_{11};
  std::normal_distribution<double> gauss_;
  std::uniform_real_distribution<double> uniform_;
};

// Every event at one point (5, 4 unless given): one cell counts them all.
class OnePoint : public McEventSource {
 public:
  explicit OnePoint(McPair point = {5, 4}) : point_(point) {}
  McEvent Next() override {
    McEvent e;
    e.code = 1;
    e.first = point_;
    return e;
  }

 private:
  McPair point_;
};

std::unique_ptr<TMcGraph> MakeRunWindow(int mode, std::unique_ptr<McEventSource> source) {
  auto window = std::make_unique<TMcGraph>(nullptr, mode, 0);
  window->SetTitle(mode == kPlotMcFission ? "Fission fragments" : "dE-TOF");
  testing_support::LayOutRunWindow(*window);
  window->SetEventSource(std::move(source));
  testing_support::ShowRunWindow(*window);
  return window;
}

TEST(McGraphTest, SlicesCountIntoTheBackingImageAndRenderTheCells) {
  auto window = MakeRunWindow(kPlotMcFission, std::make_unique<SpotEvents>());
  window->SetSliceEvents(50000);
  window->RunControl().PressRunButton();
  EXPECT_EQ(window->RunControl().State(), kMcRunning);
  EXPECT_FALSE(window->ToolBox()->isVisible());
  testing_support::Render(*window);  // sizes the cells
  for (int i = 0; i < 4; ++i) window->RunSlice();
  EXPECT_EQ(window->Counters().tried, 200000);
  EXPECT_GT(window->Counters().passed, 190000);
  ASSERT_GT(window->Matrix().CellCount(), 1000);
  int counted = 0;
  for (int i = 0; i < window->Matrix().CellCount(); ++i) counted += window->Matrix().Count(i);
  EXPECT_GT(counted, 150000);
  // A contour is drawn over the counted cells.
  auto contour = std::make_unique<Contour>();
  for (auto [x, y] : {std::pair{2.5, 1.5}, {5.5, 1.5}, {5.5, 4.5}, {2.5, 4.5}}) contour->AddPoint(x, y, true);
  contour->Close();
  window->Plot(0).SetContour(std::move(contour));
  ui::RecordingDC dc;
  window->Paint(dc, true, {0, 0, 800, 600});
  const auto& calls = dc.Calls();
  auto last = [&](const char* name) {
    for (std::size_t i = calls.size(); i-- > 0;)
      if (calls[i].rfind(name, 0) == 0) return static_cast<long>(i);
    return -1L;
  };
  ASSERT_GE(last("StretchImage"), 0);
  EXPECT_GT(last("Polyline"), last("StretchImage"));
  testing_support::SaveRenderings(*window, "monte_carlo_run");
  // The counted cells projected onto x: every counted event in a visible row.
  const auto saved = PlotDialogs().projection;
  PlotDialogs().projection = [](TGraph&, bool, int& kind) { return kind = 0, true; };
  std::unique_ptr<TGraph> projection(window->CmProjection());
  PlotDialogs().projection = saved;
  ASSERT_NE(projection, nullptr);
  const distribution2& counts = *projection->Plot(0).Curves().at(0).curve;
  double projected = 0;
  for (int i = 0; i <= counts.GetN(); ++i) projected += counts.GetValue(i);
  EXPECT_EQ(projected, counted);
  EXPECT_EQ(counts.GetN() + 1, window->Matrix().Columns());
  EXPECT_NEAR(counts.GetXAt(0), 0, 0.2);
  EXPECT_NEAR(counts.GetXAt(counts.GetN()), 10, 0.2);
  projection->resize(700, 500);
  testing_support::SaveRenderings(*projection, "monte_carlo_projection");
  // The counted cells as a spectrum file; the ".txt" line gives the flag 1.
  {
    testing_support::ScriptedUser user;
    user.Dialogs().QueueFileName((testing::RunFolder() / "counted.txt").string());
    std::vector<SpectrumExport> written;
    auto previous = InstallSpectrumExportWriter([&](const SpectrumExport& e) { return written.push_back(e), 1; });
    window->Command(kCmSaveSpectrum);
    InstallSpectrumExportWriter(std::move(previous));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].code, kPlotMcFission + 450);
    EXPECT_EQ(written[0].kind, 4);
    EXPECT_EQ(written[0].columns, window->Matrix().Columns());
    EXPECT_EQ(written[0].xMax, 10);
    EXPECT_EQ(written[0].counts.size(), static_cast<std::size_t>(window->Matrix().CellCount()));
  }
  window->RunControl().PressRunButton();
  EXPECT_EQ(window->RunControl().State(), kMcPaused);
  EXPECT_TRUE(window->ToolBox()->isVisible());
  EXPECT_EQ(window->RunButton()->text(), "Continue");
  window->RunControl().PressRunButton();  // continues where it paused
  EXPECT_EQ(window->RunControl().State(), kMcRunningAgain);
  EXPECT_FALSE(window->ToolBox()->isVisible());
  testing_support::Render(*window);
  EXPECT_EQ(window->Counters().tried, 200000);
  window->RunSlice();
  EXPECT_EQ(window->Counters().tried, 250000);
}

TEST(McGraphTest, FirstClickStartsAFissionRunAndEscapePausesIt) {
  auto window = MakeRunWindow(kPlotMcFission, std::make_unique<SpotEvents>());
  window->EvLButtonDown(0, {300, 300});
  EXPECT_EQ(window->RunControl().State(), kMcRunning);
  EXPECT_EQ(gFissionRunState, 1);
  window->RunSlice();
  QApplication::processEvents();  // the run timer fires between other events
  EXPECT_TRUE(window->EvKeyDown(Qt::Key_Escape));
  EXPECT_EQ(window->RunControl().State(), kMcPaused);
  EXPECT_FALSE(gAbortCalculation);
}

// The share of coloured pixels (the counted cells; not the white ground, the
// black frame or the grey grid) in the plot's inner area of a rendering.
double CellShare(TMcGraph& window) {
  const QImage image = testing_support::Render(window);
  const PlotRect& inner = window.Plot(0).InnerDevice();
  const QRect area =
      QRect(QPoint(inner.left, inner.top), QPoint(inner.right, inner.bottom)).normalized().adjusted(2, 2, -2, -2);
  int coloured = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
    }
  }
  return double(coloured) / (area.width() * area.height());
}

TEST(McGraphTest, AResizedWindowKeepsAndShowsItsCountedCells) {
  for (const bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "paused" : "running");
    auto window = MakeRunWindow(kPlotMcFission, std::make_unique<SpotEvents>());
    window->RunControl().PressRunButton();
    testing_support::Render(*window);  // sizes the cells
    for (int i = 0; i < 3; ++i) window->RunSlice();
    if (pause) window->RunControl().PressRunButton();
    const auto kept = window->Matrix().Counts();
    const std::vector<std::uint16_t> counts(kept.begin(), kept.end());
    const double shareBefore = CellShare(*window);
    ASSERT_GT(shareBefore, 0.05);
    for (const QSize size : {QSize(1100, 800), QSize(520, 400)}) {
      window->resize(size);
      // The same cells, drawn over the new plot area.
      EXPECT_NEAR(CellShare(*window), shareBefore, shareBefore / 4) << size.width();
      EXPECT_EQ(window->Counters().tried, 60000);
      ASSERT_EQ(window->Matrix().CellCount(), static_cast<int>(counts.size()));
      EXPECT_TRUE(std::equal(counts.begin(), counts.end(), window->Matrix().Counts().begin()));
    }
    if (pause) window->RunControl().PressRunButton();  // continues on the kept cells
    window->RunSlice();
    EXPECT_EQ(window->Counters().tried, 80000);
    int counted = 0;
    for (int i = 0; i < window->Matrix().CellCount(); ++i) counted += window->Matrix().Count(i);
    EXPECT_GT(counted, std::accumulate(counts.begin(), counts.end(), 0));  // the new events add to the kept ones
  }
}

TEST(McGraphTest, EscapeInAnAutomaticRunAbortsAndCloses) {
  auto source = std::make_unique<SpotEvents>();
  auto* window = new TMcGraph(nullptr, kPlotMcFission, 0);
  window->CreatePlots(1, false);
  window->SetAutomatic(true);
  window->SetEventSource(std::move(source));
  window->show();
  QPointer<TMcGraph> alive(window);
  window->RunControl().PressRunButton();
  window->EvKeyDown(Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(!alive || !window->isVisible());
  EXPECT_EQ(gFissionRunState, -2);
  EXPECT_TRUE(gAbortCalculation);
  gAbortCalculation = 0;
}

// Escape during a slice that also reaches the event limit: the run counts as
// stopped by the user.
TEST(McGraphTest, EscapeWithinTheLastSliceOfAnAutomaticRunStands) {
  class EscapeOnFirstEvent : public SpotEvents {
   public:
    explicit EscapeOnFirstEvent(TMcGraph*& window) : window_(window) {}
    McEvent Next() override {
      if (!pressed_) window_->EvKeyDown(Qt::Key_Escape);
      pressed_ = true;
      return SpotEvents::Next();
    }

   private:
    TMcGraph*& window_;
    bool pressed_ = false;
  };
  TMcGraph* window = new TMcGraph(nullptr, kPlotMcFission, 0);
  window->CreatePlots(1, false);
  window->SetAutomatic(true, 100);
  window->SetEventSource(std::make_unique<EscapeOnFirstEvent>(window));
  window->SetSliceEvents(1000);
  window->show();
  QPointer<TMcGraph> alive(window);
  window->RunControl().PressRunButton();
  window->RunSlice();
  EXPECT_EQ(gFissionRunState, -2);
  EXPECT_TRUE(gAbortCalculation);
  QApplication::processEvents();
  EXPECT_TRUE(!alive || !window->isVisible());
  delete alive.data();
  gAbortCalculation = 0;
  gFissionRunState = 0;
}

// The texts of the colour legend in a paint of the window: those drawn in
// white but the statistics box's efficiency line.
std::vector<std::string> LegendTexts(TMcGraph& window) {
  ui::RecordingDC dc;
  window.Paint(dc, true, {0, 0, 800, 600});
  std::vector<std::string> texts;
  std::string colour;
  for (const std::string& c : dc.Calls()) {
    if (c.rfind("TextColour ", 0) == 0) colour = c.substr(11);
    char text[64] = {};
    if (colour == "#ffffff" && std::sscanf(c.c_str(), "TextOut %*d %*d \"%63[^\"]\"", text) == 1 &&
        std::string(text).find(':') == std::string::npos)
      texts.push_back(text);
  }
  return texts;
}

std::vector<std::string> Texts(const CountLevels& levels) {
  std::vector<std::string> texts;
  for (const int level : levels) texts.push_back(std::to_string(level));
  return texts;
}

TEST(McGraphTest, TheLegendShowsTheCountLevelsWheneverTheyChange) {
  auto window = MakeRunWindow(kPlotMcFission, std::make_unique<OnePoint>());
  window->SetSliceEvents(20000);
  window->RunControl().PressRunButton();
  testing_support::Render(*window);  // fresh cells: the levels of 500
  EXPECT_EQ(LegendTexts(*window), Texts(ComputeCountLevels(500)));
  window->RunSlice();
  EXPECT_EQ(window->Matrix().TopCount(), 20000);
  EXPECT_EQ(LegendTexts(*window), Texts(ComputeCountLevels(500)));
  window->RunControl().PressRunButton();
  window->RunControl().PressRunButton();  // continuing takes the levels of the top count
  EXPECT_EQ(LegendTexts(*window), Texts(ComputeCountLevels(20000)));
  window->SetSliceEvents(100000);
  while (window->Counters().tried < 1100000) window->RunSlice();  // the run follows its top count
  EXPECT_EQ(window->Matrix().TopCount(), kCellCountLimit);
  EXPECT_EQ(LegendTexts(*window), Texts(ComputeCountLevels(kCellCountLimit)));
  EXPECT_EQ(window->Matrix().Levels(), ComputeCountLevels(kCellCountLimit));
}

// Stopped, the legend reaches the top count the statistics give, without
// waiting for a later repaint to follow it.
TEST(McGraphTest, AtStopTheLegendReachesTheTopCount) {
  auto window = MakeRunWindow(kPlotMcFission, std::make_unique<OnePoint>());
  window->SetSliceEvents(797);
  window->RunControl().PressRunButton();
  testing_support::Render(*window);
  window->RunSlice();
  ASSERT_EQ(window->Matrix().TopCount(), 797);
  window->RunControl().PressRunButton();
  ASSERT_FALSE(McRunGoing(window->RunControl().State()));
  const std::vector<std::string> legend = LegendTexts(*window);
  EXPECT_EQ(legend, Texts(ComputeCountLevels(797)));
  ASSERT_FALSE(legend.empty());
  EXPECT_EQ(legend.back(), "797");
  testing_support::SaveRenderings(*window, "monte_carlo_stopped_legend");
}

// The window with its cell look-up open to the test.
class CellLookingGraph : public TMcGraph {
 public:
  using TMcGraph::TMcGraph;
  using TMcGraph::ColumnX;
  using TMcGraph::LocateCell;
  using TMcGraph::RowY;
};

// A fission-mode window on 0..10 x 0..8 with the source's events, shown at
// 800 x 600 with its run started, cells laid.
std::unique_ptr<CellLookingGraph> MakeSwapWindow(std::unique_ptr<McEventSource> source, int sliceEvents) {
  auto window = std::make_unique<CellLookingGraph>(nullptr, kPlotMcFission, 0);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->StopProgress();
  window->CreatePlots(1, false);
  window->Plot(0).SetMode(kPlotMcFission);
  window->Plot(0).SetLayout(0, 1000, 900, 0, 2, 0, 10, 0, 8, false, true, false);
  window->Plot(0).SetAxisTitles("Time of flight (ns)", "Energy loss (MeV)");
  window->SetEventSource(std::move(source));
  window->resize(800, 600);
  window->show();
  testing_support::Render(*window);
  window->SetSliceEvents(sliceEvents);
  window->RunControl().PressRunButton();
  testing_support::Render(*window);
  return window;
}

TEST(McGraphTest, SwappingTheAxesMovesTheCountedCellsWithTheirLabels) {
  // Every event at (2, 6) on 0..10 x 0..8: after the swap its counts sit at
  // (6, 2), and the run goes on counting there.
  auto window = MakeSwapWindow(std::make_unique<OnePoint>(McPair{2, 6}), 1000);
  // Where the counts lie: their total and the plot values of the counted cells' centres.
  const auto counted = [&window](double& x, double& y) {
    const McCellMatrix& m = window->Matrix();
    int total = 0;
    for (int i = 0; i < m.CellCount(); ++i)
      if (m.Count(i) > 0) {
        total += m.Count(i);
        x = window->ColumnX(i % m.Columns());
        y = window->RowY(i / m.Columns());
      }
    return total;
  };
  constexpr double kCell = 0.1;  // a cell is a few hundredths of the axes wide
  double x = 0, y = 0;
  window->RunSlice();
  ASSERT_EQ(counted(x, y), 1000);
  EXPECT_NEAR(x, 2, kCell);
  EXPECT_NEAR(y, 6, kCell);
  const double tried = window->Counters().tried;

  window->Command(kCmSwapAxes);
  EXPECT_EQ(window->Plot(0).XTitle(), "Energy loss (MeV)");
  EXPECT_EQ(counted(x, y), 1000);
  EXPECT_NEAR(x, 6, kCell);
  EXPECT_NEAR(y, 2, kCell);
  EXPECT_EQ(window->Counters().tried, tried);
  window->RunSlice();  // the run counts on where the swapped plot shows the pair
  EXPECT_GE(window->Matrix().Count(window->LocateCell(6, 2)), 1000);
  EXPECT_EQ(counted(x, y), 2000);
  testing_support::SaveRenderings(*window, "mc_swapped");

  window->Command(kCmSwapAxes);
  EXPECT_EQ(counted(x, y), 2000);
  EXPECT_NEAR(x, 2, kCell);
  EXPECT_NEAR(y, 6, kCell);
}

// Events spread over the plot (seeded): a bell around (4, 5) on 0..10 x 0..8.
class SpreadPoints : public McEventSource {
 public:
  McEvent Next() override {
    McEvent e;
    e.code = 1;
    e.first = {x_(random_), y_(random_)};
    return e;
  }

 private:
  std::mt19937 random_{7};
  std::normal_distribution<double> x_{4, 1.5}, y_{5, 1.2};
};

TEST(McGraphTest, OneSwapTransposesTheCountsAndTwoGiveThemBackCellForCell) {
  auto window = MakeSwapWindow(std::make_unique<SpreadPoints>(), 20000);
  window->RunSlice();
  const McCellMatrix& m = window->Matrix();
  const int columns = m.Columns(), rows = m.Rows();
  ASSERT_NE(columns, rows);
  const std::vector<std::uint16_t> original(m.Counts().begin(), m.Counts().end());
  const int top = m.TopCount();
  const int peak = static_cast<int>(std::max_element(original.begin(), original.end()) - original.begin());
  const double peakX = window->ColumnX(peak % columns), peakY = window->RowY(peak / columns);
  ASSERT_GE(*std::max_element(original.begin(), original.end()), 5);

  window->Command(kCmSwapAxes);
  ASSERT_EQ(m.Columns(), rows);
  ASSERT_EQ(m.Rows(), columns);
  for (int i = 0; i < columns * rows; ++i)
    ASSERT_EQ(m.Count((i % columns) * rows + i / columns), original[i]) << "cell " << i;
  EXPECT_EQ(m.TopCount(), top);
  // The transposed cells lie where the swapped axes show their values (within a cell).
  const int moved = (peak % columns) * rows + peak / columns;
  EXPECT_NEAR(window->ColumnX(moved % rows), peakY, 8.0 / rows);
  EXPECT_NEAR(window->RowY(moved / rows), peakX, 10.0 / columns);
  testing_support::SaveRenderings(*window, "mc_swapped_once");

  window->Command(kCmSwapAxes);
  EXPECT_EQ(std::vector<std::uint16_t>(m.Counts().begin(), m.Counts().end()), original);
  EXPECT_EQ(m.TopCount(), top);
  testing_support::SaveRenderings(*window, "mc_swapped_twice");
}

// Where a paint of the window puts the three boxes of the plot's right
// margin on the screen (device pixels, y down).
class MarginDC : public ui::RecordingDC {
 public:
  int contourBottom = 0;  // the contour box hangs from the frame top
  int statisticsTop = 0;
  int statisticsBottom = 0;
  int legendTop = 1 << 20;  // the legend grows from the frame bottom

  void Rectangle(const ui::Rect& r) override {
    if (r.right == 11060) {  // the statistics box widens to the left for wide lines
      const ui::Rect d = LPtoDP(r).Normalized();
      if (CurrentBrush().colour == ui::Rgb(255, 255, 255)) contourBottom = d.bottom;
      if (CurrentBrush().colour == ui::Rgb(192, 192, 192)) statisticsTop = d.top, statisticsBottom = d.bottom;
    }
    ui::RecordingDC::Rectangle(r);
  }
  void FillRect(const ui::Rect& r, ui::Colour c) override {
    if (r.left == 10200 && r.right == 10900) legendTop = std::min(legendTop, LPtoDP(r).Normalized().top);
    ui::RecordingDC::FillRect(r, c);
  }
};

TEST(McGraphTest, LegendStatisticsAndContourBoxShareTheRightMargin) {
  const ui::Size sizes[] = {{800, 600}, {420, 320}};
  for (const int mode : {kPlotSpots, kPlotMcTransmission, kPlotTrajectoryCounts}) {
    for (const ui::Size size : sizes) {
      SCOPED_TRACE(::testing::Message() << mode << " " << size.cx << "x" << size.cy);
      auto window = MakeRunWindow(mode, std::make_unique<SpotEvents>());
      window->resize(size.cx, size.cy);
      auto contour = std::make_unique<Contour>();
      for (auto [x, y] : {std::pair{2.5, 1.5}, {5.5, 1.5}, {5.5, 4.5}, {2.5, 4.5}}) contour->AddPoint(x, y, true);
      contour->Close();
      window->Plot(0).SetContour(std::move(contour));
      window->SetSliceEvents(20000);
      window->RunControl().PressRunButton();
      testing_support::Render(*window);
      window->RunSlice();
      MarginDC m;
      window->Paint(m, true, {0, 0, window->width(), window->height()});
      ASSERT_GT(m.statisticsBottom, m.statisticsTop);
      EXPECT_LE(m.contourBottom, m.statisticsTop);
      EXPECT_LT(m.statisticsBottom, m.legendTop);
      testing_support::SaveRenderings(*window, QString("monte_carlo_margin_%1_%2").arg(mode).arg(size.cx));
    }
  }
}

TEST(McGraphTest, AModeTwentyRunStartsOnlyFromTheButton) {
  auto window = MakeRunWindow(kPlotSpots, std::make_unique<SpotEvents>());
  window->EvLButtonDown(0, {300, 300});
  EXPECT_EQ(window->RunControl().State(), kMcNotStarted);
  window->RunButton()->click();
  EXPECT_EQ(window->RunControl().State(), kMcRunning);
}

}  // namespace
}  // namespace zefa
