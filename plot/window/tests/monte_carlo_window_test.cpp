#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <cmath>
#include <memory>
#include <random>

#include "foundation/escape_poll.h"
#include "platform/ui/recording_dc.h"
#include "plot/contour.h"
#include "plot/spectrum_2d.h"
#include "testing/scripted_user.h"
#include "plot/window/plot_window_dialogs.h"
#include "plot/tests/scripted_event_source.h"
#include "plot/window/monte_carlo_window.h"
#include "plot/window/plot_tool_box.h"
#include "testing/gui_harness.h"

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

std::unique_ptr<TMcGraph> MakeRunWindow(int mode, std::unique_ptr<McEventSource> source) {
  auto window = std::make_unique<TMcGraph>(nullptr, mode, 0);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->SetTitle(mode == kPlotMcFission ? "Fission fragments" : "dE-TOF");
  window->StopProgress();
  window->CreatePlots(1, false);
  TMyPlot& plot = window->Plot(0);
  plot.SetMode(mode);
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 10, 0, 8, false, true, false);
  plot.SetAxisTitles("Time of flight (ns)", "Energy loss (MeV)");
  window->SetEventSource(std::move(source));
  window->resize(800, 600);
  window->show();
  testing_support::Render(*window);  // a paint places the plot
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
  testing_support::SaveRenderings(*window, "/tmp/zefa-renders", "monte_carlo_run");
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
  testing_support::SaveRenderings(*projection, "/tmp/zefa-renders", "monte_carlo_projection");
  // The counted cells as a spectrum file; the ".txt" line gives the flag 1.
  {
    testing_support::ScriptedUser user;
    user.Dialogs().QueueFileName(testing::TempDir() + "counted.txt");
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
  window->resize(700, 500);       // a resize during the run starts the cells afresh
  testing_support::Render(*window);
  EXPECT_EQ(window->Counters().tried, 0);
  EXPECT_TRUE(window->EvKeyDown(Qt::Key_Escape));
  EXPECT_EQ(window->RunControl().State(), kMcPaused);
  EXPECT_FALSE(gAbortCalculation);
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

TEST(McGraphTest, AModeTwentyRunStartsOnlyFromTheButton) {
  auto window = MakeRunWindow(kPlotSpots, std::make_unique<SpotEvents>());
  window->EvLButtonDown(0, {300, 300});
  EXPECT_EQ(window->RunControl().State(), kMcNotStarted);
  window->RunButton()->click();
  EXPECT_EQ(window->RunControl().State(), kMcRunning);
}

}  // namespace
}  // namespace zefa
