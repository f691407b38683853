#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/line_copy.h"
#include "beamline/matter_blocks.h"
#include "beamline/fragment_trace.h"
#include "engine/tests/registry_fixture.h"
#include "beamline/transport_services.h"
#include "engine/engine_transport_services.h"
#include "engine/isomer_gamma_spectrum.h"
#include "engine/result_registry.h"
#include "foundation/background_work.h"
#include "foundation/scoped_value.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "plot/mc_event_source.h"
#include "plot/window/identification_window.h"
#include "plot/window/tests/text_box_dc.h"
#include "settings/plot_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"

namespace zefa {
namespace {

using testing_fixtures::Fragment;
using testing_fixtures::Store;

// Traces that place nucleus Z at (TOF 100 + Z + 50 x period, dE Z), a little
// earlier the faster it is, and record each period.
class ScriptedTraces : public InterimTransportServices {
 public:
  void TraceFragment(FragmentTrace& t) override {
    periods.push_back(t.rfPeriod);
    const double Z = t.nucleus->GetZ();
    const double faster = t.inEnergy > 0 ? 0.01 * t.inEnergy : 0;
    t.refEnergy = t.inEnergy;
    t.tof = 100 + Z + 50 * t.rfPeriod - faster, t.tofSigma = 0.5;
    t.dE = Z, t.dESigma = 0.2;
  }
  std::vector<int> periods;
};

class IdentificationWindowTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    gPlotOptions = &options_;
    ui::gMainWindowTarget = &main_;
    channel_ = InstallUserChannel(std::make_unique<RecordingUserChannel>());
  }
  void TearDown() override {
    InstallUserChannel(std::move(channel_));
    ui::gMainWindowTarget = nullptr;
    gPlotOptions = nullptr;
    RegistryLineTest::TearDown();
  }
  RecordingUserChannel& Channel() { return static_cast<RecordingUserChannel&>(User()); }
  void NoCodes() {
    options_.dEDetector = options_.dE2Detector = options_.tkeDetector = "";
    options_.xDetector = options_.x2Detector = options_.yDetector = options_.tofStart = options_.tofStop = "";
  }
  // Start detector, 10 m drift, stop and dE detector of the given thickness
  // (micrometres), Faraday cup; the plot options name them. Returns the stop.
  BLOCK_Compound* TofLine(double stopMicrons) {
    BLOCK* start = Add(kMaterialBlock);
    AddDrift(10);
    auto* stop = static_cast<BLOCK_Compound*>(Add(kMaterialBlock));
    Add(kFaradayCupBlock);
    stop->Material().SetThickness(stopMicrons, kMicron);
    options_.tofStart = start->ShortCode();
    options_.tofStop = options_.dEDetector = stop->ShortCode();
    return stop;
  }
  // A dE-TOF plot of `nuclei` nuclei from Z 40 on the TOF line with the RF as
  // start and three periods, set up with scripted traces (traces_), which stay
  // installed until RestoreTraces.
  std::unique_ptr<TGraph2> RfPlot(int nuclei) {
    TofLine(300);
    options_.acquisitionStart = 1;
    options_.rfDivider = 3;
    // Each nucleus is made in the target and passes every block.
    gTargetBlock->Material() = Compound(6, 1.0, kMgPerCm2);
    LayOut();
    for (int z = 40; z < 40 + nuclei; ++z) {
      Ccalc nucleus = Fragment(z, z + 10, kProjectileFragmentation, 1e3);
      nucleus.SetResult(kSlotTargetCrossSection, 10);
      for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled())
        if (b->ResultColumns() > 0) nucleus.SetResult(b->FirstResultColumn(), 1);
      Store(nucleus);
    }
    auto traces = std::make_unique<ScriptedTraces>();
    traces_ = traces.get();
    previousServices_ = InstallTransportServices(std::move(traces));
    auto window = std::make_unique<TGraph2>(nullptr, 0, nuclei);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(800, 600);
    window->show();
    window->SetupWindow();
    return window;
  }
  void RestoreTraces() { InstallTransportServices(std::move(previousServices_)); }
  // Sets the window up and lets the posted requests run; true when it closed.
  bool SetUpAndSettle(TGraph2& window) {
    QPointer<TGraph2> alive(&window);
    window.SetupWindow();
    QApplication::processEvents();
    return !alive || !window.isVisible();
  }

  PlotOptions options_;
  ScriptedTraces* traces_ = nullptr;
  std::unique_ptr<TransportServices> previousServices_;
  testing_support::RecordingMainWindow main_;
  std::unique_ptr<UserChannel> channel_;
};

TEST_F(IdentificationWindowTest, WithoutCupOrCodesEveryKindAsksForTheTofSettings) {
  NoCodes();
  Store(Fragment(50, 82));
  for (int kind = 0; kind < kIdPlotKindCount; ++kind) {
    auto* window = new TGraph2(nullptr, kind, 1);
    window->show();
    EXPECT_TRUE(SetUpAndSettle(*window)) << kind;
  }
  ASSERT_EQ(Channel().Messages().size(), 16u);
  EXPECT_EQ(Channel().Messages()[3].text, "See \"Plot Options\" dialog\n ==> TOF settings");
  EXPECT_EQ(Channel().Messages()[3].caption, kAttentionCaption);
  EXPECT_EQ(std::count(main_.commands.begin(), main_.commands.end(), kCmPlotOptions), 16);
}

TEST_F(IdentificationWindowTest, WithACupATofPlotHasNoPath) {
  NoCodes();
  Add(kFaradayCupBlock);
  Store(Fragment(50, 82));
  auto* window = new TGraph2(nullptr, 0, 1);
  window->show();
  EXPECT_TRUE(SetUpAndSettle(*window));
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text,
            "See \"Plot Options\" dialog\n ==> The Path is equal to 0\n\r (for TOF)! Check for Faraday Cup");
}

TEST_F(IdentificationWindowTest, RfStartDrawsEveryNucleusOncePerPeriod) {
  const auto plot = RfPlot(5);
  TGraph2& window = *plot;
  const std::vector<int> periods = traces_->periods;
  RestoreTraces();
  EXPECT_FALSE(window.CloseRequested());
  EXPECT_TRUE(Channel().Messages().empty());
  EXPECT_EQ(window.PointCount(), 15);
  EXPECT_EQ(periods, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
  EXPECT_EQ(window.Plot(0).Peaks().size(), 15u);
  EXPECT_EQ(window.Title(), "dE-TOF");
  EXPECT_EQ(window.Plot(0).XTitle(), "Time of flight (ns)");
  testing_support::SaveRenderings(window, "identification_dE_TOF");
}

TEST_F(IdentificationWindowTest, ARunWithRfFoldingSamplesEveryNucleusInEveryBunch) {
  const auto plot = RfPlot(4);
  TGraph2& window = *plot;
  QApplication::processEvents();
  traces_->periods.clear();
  // A click beside the button does not start an identification run.
  window.EvLButtonDown(0, {5, 5});
  EXPECT_EQ(window.RunControl().State(), kMcNotStarted);
  window.RunControl().PressRunButton();
  EXPECT_EQ(window.MonteCarloState(), kMcRunning);
  const std::vector<int> periods = traces_->periods;
  RestoreTraces();
  ASSERT_NE(window.Sampler(), nullptr);
  EXPECT_EQ(window.Sampler()->CellCount(), 12);
  // Three traces per cell, the cells bunch by bunch.
  ASSERT_EQ(periods.size(), 36u);
  EXPECT_EQ(std::count(periods.begin(), periods.end(), 2), 12);
  EXPECT_EQ(periods.front(), 0);
  EXPECT_EQ(periods.back(), 2);
  // The axis holds every bunch; a time-of-flight axis never starts below 0.
  const ValueRange x = window.Plot(0).HomeX();
  EXPECT_GE(x.low, 0);
  EXPECT_LT(x.low, 141);
  EXPECT_GT(x.high, 240);
  testing_support::Render(window);  // sizes the cells
  window.RunSlice();
  EXPECT_GT(window.Counters().TriedTotal(), 0);
  EXPECT_GT(window.Counters().PassedTotal(), 0);
  window.repaint();
  // The statistics box shows the beam that the passed events stand for.
  const auto& lines = window.Plot(0).RunStatistics();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4].text.rfind("Beam: ", 0), 0u);
  EXPECT_GT(std::stod(lines[4].text.substr(6)), 0);
  testing_support::SaveRenderings(window, "identification_run");
}

// A double click on a nucleus of the plot, before and during its Monte Carlo
// run, asks the main window for the isomeric gamma spectrum of that nucleus.
TEST_F(IdentificationWindowTest, ADoubleClickOnANucleusAsksForItsGammaSpectrumAlsoInARun) {
  const auto plot = RfPlot(4);
  TGraph2& window = *plot;
  QApplication::processEvents();
  gLastIsomerIndex = 0;  // the results hold an isomer
  window.EvActivate(true);
  TMyPlot& p = window.Plot(0);
  const auto doubleClickOn = [&](int k) {
    const PlotPeak& peak = p.Peaks()[k];
    main_.commands.clear();
    gGammaSpectrumNucleus.reset();
    testing_support::Render(window);
    const PlotRect logical = p.Inner(), device = p.InnerDevice();
    const ui::Point point{
        device.left + (p.DataToX(peak.xMean) - logical.left) * (device.right - device.left) / (logical.right - logical.left),
        device.top + (p.DataToY(peak.yMean) - logical.top) * (device.bottom - device.top) / (logical.bottom - logical.top)};
    window.EvMouseMove(0, point);
    window.repaint();
    window.EvLButtonDblClk(0, point);
    EXPECT_EQ(p.SelectedPeak(), k);
    EXPECT_EQ(main_.commands, std::vector<int>{kCmIsomericGammaPlot});
    ASSERT_TRUE(gGammaSpectrumNucleus.has_value());
    EXPECT_TRUE(gGammaSpectrumNucleus->IsSameNucleus(*peak.nucleus));
  };
  doubleClickOn(1);
  window.RunControl().PressRunButton();
  RestoreTraces();
  testing_support::Render(window);
  window.RunSlice();
  doubleClickOn(2);
  gLastIsomerIndex = -1;
  gGammaSpectrumNucleus.reset();
}

// Once its run counts cells, the plot draws its nuclei's labels over them.
TEST_F(IdentificationWindowTest, ARunningPlotLabelsItsNucleiOverTheCells) {
  const auto plot = RfPlot(4);
  TGraph2& window = *plot;
  QApplication::processEvents();
  window.RunControl().PressRunButton();
  RestoreTraces();
  testing_support::Render(window);
  window.RunSlice();
  // The labels found whole in the white text of a paint.
  const auto labelsDrawn = [&] {
    testing_support::TextBoxDC dc;
    window.Paint(dc, true, {0, 0, window.width(), window.height()});
    std::string white;
    for (const auto& t : dc.Texts())
      if (t.colour == ui::Rgb(255, 255, 255)) white += t.text;
    int found = 0;
    for (const PlotPeak& peak : window.Plot(0).Peaks()) {
      std::string shown;
      for (const char c : peak.label)
        if (c != '$' && c != '~') shown += c;
      if (white.find(shown) != std::string::npos) ++found;
    }
    return found;
  };
  EXPECT_GE(labelsDrawn(), 4);
  window.Plot(0).ToggleIdentification();
  EXPECT_EQ(labelsDrawn(), 0);
}

// The line edited between the set-up and the start of the run. Made anew the same, as reading
// the document again does: the run takes its blocks at their places and samples what a plot
// set up on the new line samples. Without the block the plot measures with: the run does not
// start, the plot says why and closes.
TEST_F(IdentificationWindowTest, ARunStartedAfterALineEditTakesItsBlocksAtTheirPlaces) {
  MarkLineRead("line.zpp");
  const auto plot = RfPlot(3);
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  BLOCK_Compound* stop = TofLine(300);
  MarkLineRead("line.zpp");
  LayOut();
  plot->RunControl().PressRunButton();
  TGraph2 fresh(nullptr, 0, 3);
  fresh.setAttribute(Qt::WA_DeleteOnClose, false);
  fresh.SetupWindow();
  fresh.RunControl().PressRunButton();
  ASSERT_NE(plot->Sampler(), nullptr);
  ASSERT_NE(fresh.Sampler(), nullptr);
  EXPECT_EQ(plot->Sampler()->CellCount(), 9);
  EXPECT_EQ(plot->Sampler()->CellCount(), fresh.Sampler()->CellCount());
  EXPECT_EQ(plot->Plot(0).HomeX().low, fresh.Plot(0).HomeX().low);
  EXPECT_EQ(plot->Plot(0).HomeX().high, fresh.Plot(0).HomeX().high);
  EXPECT_EQ(plot->Plot(0).HomeY().low, fresh.Plot(0).HomeY().low);
  EXPECT_EQ(plot->Plot(0).HomeY().high, fresh.Plot(0).HomeY().high);

  TGraph2 lost(nullptr, 0, 3);
  lost.setAttribute(Qt::WA_DeleteOnClose, false);
  lost.SetupWindow();
  delete stop;
  lost.RunControl().PressRunButton();
  RestoreTraces();
  EXPECT_EQ(lost.Sampler(), nullptr);
  EXPECT_TRUE(lost.CloseRequested());
  ASSERT_FALSE(Channel().Messages().empty());
  EXPECT_EQ(Channel().Messages().back().text, BlockLeftTheLineText("Material 2"));
}

// A dE-TOF window open; a material block deleted in a command (Spectrometer Design), another
// taking the label of the deleted one. The header names the detector blocks as they are now;
// when the dE detector itself was deleted the header says so and names no other block, and
// Start names it and closes the window.
TEST_F(IdentificationWindowTest, TheHeaderFollowsItsDetectorBlocksAndStartNamesOneGone) {
  for (const bool detectorDeleted : {false, true}) {
    SCOPED_TRACE(detectorDeleted ? "the dE detector deleted" : "a block before it deleted");
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    BLOCK* before = Add(kMaterialBlock);
    const auto plot = RfPlot(3);
    BLOCK* dE = detectorDeleted ? FindBlockOfKind(kMaterialBlock, 3) : before;
    Add(kMaterialBlock);  // behind the cup: takes the label of a material block deleted
    const std::string material = static_cast<BLOCK_Compound*>(FindBlockOfKind(kMaterialBlock, 3))->Material().GetText(3);
    ASSERT_NE(std::string(plot->GetNote(2)).find("dE: Material 3 - " + material), std::string::npos) << plot->GetNote(2);
    {
      const BackgroundWorkHold command;
      delete dE;
    }
    QApplication::processEvents();
    const std::string header = plot->GetNote(2);
    const std::size_t messages = Channel().Messages().size();
    plot->RunControl().PressRunButton();
    if (detectorDeleted) {
      EXPECT_EQ(header, "The detector block Material 3 left the beam line");
      EXPECT_EQ(plot->Sampler(), nullptr);
      EXPECT_TRUE(plot->CloseRequested());
      ASSERT_EQ(Channel().Messages().size(), messages + 1);
      EXPECT_EQ(Channel().Messages().back().text, BlockLeftTheLineText("Material 3"));
    } else {
      EXPECT_NE(header.find("dE: Material 2 - " + material), std::string::npos) << header;
      EXPECT_NE(plot->Sampler(), nullptr);
      EXPECT_EQ(Channel().Messages().size(), messages);
    }
    RestoreTraces();
  }
}

// Start, Stop, the dE detector deleted in a command: Continue names the block
// and the run stays paused.
TEST_F(IdentificationWindowTest, ContinueNamesADetectorGone) {
  const auto plot = RfPlot(3);
  McRunControl& run = plot->RunControl();
  run.PressRunButton();
  ASSERT_NE(plot->Sampler(), nullptr);
  run.PressRunButton();
  ASSERT_EQ(run.State(), kMcPaused);
  BLOCK* dE = FindBlockOfKind(kMaterialBlock, 2);
  ASSERT_NE(dE, nullptr);
  const std::string label = dE->GetLabel();
  {
    const BackgroundWorkHold command;
    delete dE;
  }
  QApplication::processEvents();
  const std::size_t messages = Channel().Messages().size();
  run.PressRunButton();
  EXPECT_EQ(run.State(), kMcPaused);
  ASSERT_EQ(Channel().Messages().size(), messages + 1);
  EXPECT_EQ(Channel().Messages().back().text, BlockLeftTheLineText(label));
  RestoreTraces();
}

// The results cleared after the window opened: Start says that no calculated
// nucleus is left to sample and closes the window.
TEST_F(IdentificationWindowTest, StartWithoutCalculatedNucleiSaysSo) {
  const auto cleared = RfPlot(3);
  ClearResults();
  cleared->RunControl().PressRunButton();
  EXPECT_EQ(cleared->Sampler(), nullptr);
  EXPECT_TRUE(cleared->CloseRequested());
  ASSERT_FALSE(Channel().Messages().empty());
  EXPECT_EQ(Channel().Messages().back().text.rfind("No calculated nucleus of this plot is left to sample.", 0), 0u);
  RestoreTraces();
}

TEST_F(IdentificationWindowTest, ADetectorWithoutThicknessGetsOneAndTheWindowCloses) {
  BLOCK_Compound* stop = TofLine(0);
  Store(Fragment(40, 50, kProjectileFragmentation, 1e3));
  auto previous = InstallTransportServices(std::make_unique<ScriptedTraces>());
  auto* window = new TGraph2(nullptr, 0, 1);
  window->show();
  QPointer<TGraph2> alive(window);
  window->SetupWindow();
  EXPECT_EQ(window->Plot(0).Peaks().size(), 1u);  // the plot is built all the same
  QApplication::processEvents();
  EXPECT_TRUE(!alive || !window->isVisible());
  InstallTransportServices(std::move(previous));
  EXPECT_GT(stop->MaterialThickness(), 0);
  ASSERT_FALSE(Channel().Messages().empty());
  EXPECT_EQ(Channel().Messages()[0].text, "One of dE-detectors thickness\n\r has been changed !");
  EXPECT_EQ(std::count(main_.commands.begin(), main_.commands.end(), kCmResetAfterThickness), 1);
}

}  // namespace
}  // namespace zefa
