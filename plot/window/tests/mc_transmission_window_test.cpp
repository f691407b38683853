// A double click in a Monte Carlo transmission plot of several isotopes asks
// the main window for the isomeric gamma spectrum of the isotope whose events
// lie under the cursor, also where they all fall on one row of cells and after
// the axes were swapped; nothing off the isotopes or while the results hold no isomer.

#include "plot/window/mc_transmission_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/isomer_gamma_spectrum.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "plot/window/plot_window_commands.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

// An isotope whose every event passes with a pair spread normally around a centre.
class SpreadIsotope : public McIsotopeRun {
 public:
  SpreadIsotope(int Z, int N, McPair centre, McPair sigma, unsigned seed)
      : fragment_(Z, N), centre_(centre), sigma_(sigma), random_(seed) {}
  bool UnitWeight() const override { return true; }
  const Ccalc& Fragment() const override { return fragment_; }
  int TargetResultIndex() const override { return 0; }
  void RefreshTransmission() override {}
  int PrepareIsotope() override { return 0; }
  McEvent TransportEvent() override {
    McEvent e;
    e.code = 0;
    e.first = {centre_.x + sigma_.x * gauss_(random_), centre_.y + sigma_.y * gauss_(random_)};
    return e;
  }
  void SetRayFileGeneration(bool) override {}

 private:
  Ccalc fragment_;
  McPair centre_, sigma_;
  std::mt19937 random_;
  std::normal_distribution<double> gauss_;
};

class McTransmissionWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto records = std::make_unique<McRecordSet>();
    ASSERT_EQ(records->AllocateMCRecords(3), 1);
    // 43S and 44S on 0..10 x 0..8, well apart; 45S all on one y, as a charge axis would give.
    records->AddMCRecord(std::make_unique<SpreadIsotope>(16, 27, McPair{3, 2}, McPair{0.3, 0.2}, 5), 1);
    records->AddMCRecord(std::make_unique<SpreadIsotope>(16, 28, McPair{7, 6}, McPair{0.4, 0.3}, 6), 1);
    records->AddMCRecord(std::make_unique<SpreadIsotope>(16, 29, McPair{7, 2}, McPair{0.3, 0}, 7), 1);
    ASSERT_EQ(records->InitializeMCRecords(), 3);
    window_ = std::make_unique<TMcTransGraph>(nullptr);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->StopProgress();
    window_->CreatePlots(1, false);
    TMyPlot& plot = window_->Plot(0);
    plot.SetMode(kPlotMcTransmission);
    plot.SetLayout(0, 1000, 900, 0, 2, 0, 10, 0, 8, false, true, false);
    plot.SetAxisTitles("Time of flight (ns)", "Energy loss (MeV)");
    window_->SetRecords(std::move(records));
    window_->resize(800, 600);
    window_->show();
    testing_support::Render(*window_);
    window_->SetSliceEvents(4000);
    window_->RunControl().PressRunButton();
    testing_support::Render(*window_);
    window_->RunSlice();
    ui::gMainWindowTarget = &main_;
    gLastIsomerIndex = 0;  // the results hold an isomer
  }
  void TearDown() override {
    ui::gMainWindowTarget = nullptr;
    gLastIsomerIndex = -1;
    gGammaSpectrumNucleus.reset();
  }
  // Double clicks at the plot values (x, y); the nucleus whose spectrum was
  // asked for (none when no command came).
  std::optional<Celement> DoubleClickAt(double x, double y) {
    main_.commands.clear();
    gGammaSpectrumNucleus.reset();
    TMyPlot& p = window_->Plot(0);
    const PlotRect logical = p.Inner(), device = p.InnerDevice();
    const ui::Point point{
        device.left + (p.DataToX(x) - logical.left) * (device.right - device.left) / (logical.right - logical.left),
        device.top + (p.DataToY(y) - logical.top) * (device.bottom - device.top) / (logical.bottom - logical.top)};
    window_->EvLButtonDblClk(0, point);
    if (main_.commands.empty()) return std::nullopt;
    EXPECT_EQ(main_.commands, std::vector<int>{kCmIsomericGammaPlot});
    return gGammaSpectrumNucleus;
  }
  static bool Is(const std::optional<Celement>& nucleus, int Z, int N) {
    return nucleus && nucleus->IsSameNucleus(Celement(Z, N));
  }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow main_;
  std::unique_ptr<TMcTransGraph> window_;
};

TEST_F(McTransmissionWindowTest, ADoubleClickOnAnIsotopesEventsAsksForItsGammaSpectrum) {
  ASSERT_GT(window_->Records()->Passed(0), 1000);
  EXPECT_TRUE(Is(DoubleClickAt(3, 2), 16, 27));
  EXPECT_TRUE(Is(DoubleClickAt(3.2, 2.1), 16, 27));  // off the centre, within one sigma
  EXPECT_TRUE(Is(DoubleClickAt(7, 6), 16, 28));
  // A cell is about 0.04 high: 45S answers on the row of cells its events fill.
  EXPECT_TRUE(Is(DoubleClickAt(7.1, 2.02), 16, 29));
  EXPECT_FALSE(DoubleClickAt(7.1, 2.3).has_value());
  EXPECT_FALSE(DoubleClickAt(9, 1).has_value());  // where no isotope lies
  EXPECT_FALSE(DoubleClickAt(5, 4).has_value());  // between the two
  testing_support::SaveRenderings(*window_, "/tmp/zefa-renders/w11c", "mc_transmission_two_isotopes");

  // Swapped axes: 44S lies at (6, 7), and nothing at (7, 6).
  ASSERT_TRUE(window_->Command(kCmSwapAxes));
  testing_support::Render(*window_);
  EXPECT_TRUE(Is(DoubleClickAt(6, 7), 16, 28));
  EXPECT_TRUE(Is(DoubleClickAt(2, 3), 16, 27));
  EXPECT_FALSE(DoubleClickAt(7, 6).has_value());

  gLastIsomerIndex = -1;  // no isomer among the results: no spectrum
  EXPECT_FALSE(DoubleClickAt(6, 7).has_value());
}

}  // namespace
}  // namespace zefa
