// A double click in a Monte Carlo transmission plot of several isotopes asks
// the main window for the isomeric gamma spectrum of the isotope whose events
// lie under the cursor, also where they all fall on one row of cells and after
// the axes were swapped; nothing off the isotopes or while the results hold no isomer.
// Over the counted cells each isotope with more than five passed pairs is
// labelled at their mean, white over a black halo, while identification marks
// are on and the label fits inside the plotting area.

#include "plot/window/mc_transmission_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "beamline/matter_blocks.h"
#include "engine/isomer_gamma_spectrum.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "engine/tests/default_experiment.h"
#include "foundation/background_work.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "plot/fragment_texts.h"
#include "plot/window/plot_window_commands.h"
#include "plot/window/tests/run_window_fixture.h"
#include "plot/window/tests/text_box_dc.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

// An isotope drawn with weight 1 that needs no preparation and writes no rays.
class TestIsotope : public McIsotopeRun {
 public:
  TestIsotope(int Z, int N) : fragment_(Z, N) {}
  bool UnitWeight() const override { return true; }
  const Ccalc& Fragment() const override { return fragment_; }
  int TargetResultIndex() const override { return 0; }
  void RefreshTransmission() override {}
  int PrepareIsotope() override { return 0; }
  void SetRayFileGeneration(bool) override {}

 private:
  Ccalc fragment_;
};

// An isotope whose every event passes with a pair spread normally around a centre.
class SpreadIsotope : public TestIsotope {
 public:
  SpreadIsotope(int Z, int N, McPair centre, McPair sigma, unsigned seed)
      : TestIsotope(Z, N), centre_(centre), sigma_(sigma), random_(seed) {}
  McEvent TransportEvent() override {
    McEvent e;
    e.code = 0;
    e.first = {centre_.x + sigma_.x * gauss_(random_), centre_.y + sigma_.y * gauss_(random_)};
    return e;
  }

 private:
  McPair centre_, sigma_;
  std::mt19937 random_;
  std::normal_distribution<double> gauss_;
};

// A transmission window over 0..10 x 0..8 whose run has counted one slice of the records' events.
std::unique_ptr<TMcTransGraph> CountedWindow(std::unique_ptr<McRecordSet> records, int sliceEvents) {
  auto window = std::make_unique<TMcTransGraph>(nullptr);
  testing_support::LayOutRunWindow(*window);
  window->SetRecords(std::move(records));
  testing_support::ShowRunWindow(*window);
  window->SetSliceEvents(sliceEvents);
  window->RunControl().PressRunButton();
  testing_support::Render(*window);
  window->RunSlice();
  return window;
}

// The device pixel of the plot's logical point, through the mapping of its last paint.
ui::Point DeviceOfLogical(const TMyPlot& p, int x, int y) {
  const PlotRect logical = p.Inner(), device = p.InnerDevice();
  return {device.left + (x - logical.left) * (device.right - device.left) / (logical.right - logical.left),
          device.top + (y - logical.top) * (device.bottom - device.top) / (logical.bottom - logical.top)};
}

// The device pixel of the plot values (x, y).
ui::Point DeviceOf(const TMyPlot& p, double x, double y) { return DeviceOfLogical(p, p.DataToX(x), p.DataToY(y)); }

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
    window_ = CountedWindow(std::move(records), 4000);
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
    window_->EvLButtonDblClk(0, DeviceOf(window_->Plot(0), x, y));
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
  testing_support::SaveRenderings(*window_, "mc_transmission_two_isotopes");

  // Swapped axes: 44S lies at (6, 7), and nothing at (7, 6).
  ASSERT_TRUE(window_->Command(kCmSwapAxes));
  testing_support::Render(*window_);
  EXPECT_TRUE(Is(DoubleClickAt(6, 7), 16, 28));
  EXPECT_TRUE(Is(DoubleClickAt(2, 3), 16, 27));
  EXPECT_FALSE(DoubleClickAt(7, 6).has_value());

  gLastIsomerIndex = -1;  // no isomer among the results: no spectrum
  EXPECT_FALSE(DoubleClickAt(6, 7).has_value());
}

// An isotope whose events alternate between centre - delta and centre + delta,
// so that an even number of them has the centre as its mean; the events after
// the first `passing` are lost.
class AlternatingIsotope : public TestIsotope {
 public:
  AlternatingIsotope(int Z, int N, McPair centre, McPair delta, int passing)
      : TestIsotope(Z, N), centre_(centre), delta_(delta), passing_(passing) {}
  McEvent TransportEvent() override {
    McEvent e;
    const double sign = events_ % 2 == 0 ? -1 : 1;
    e.code = events_++ < passing_ ? 0 : -1;
    e.first = {centre_.x + sign * delta_.x, centre_.y + sign * delta_.y};
    return e;
  }

 private:
  McPair centre_, delta_;
  int passing_;
  int events_ = 0;
};

constexpr int kEveryEvent = 1 << 30;

class McRunLabelsTest : public ::testing::Test {
 protected:
  // Isotopes in turn over 0..10 x 0..8: 43S and 44S pass every event, 45S five
  // and 46S six; 47S passes every event a hair left of the right edge.
  void SetUp() override {
    auto records = std::make_unique<McRecordSet>();
    ASSERT_EQ(records->AllocateMCRecords(5), 1);
    records->AddMCRecord(std::make_unique<AlternatingIsotope>(16, 27, McPair{3, 2}, McPair{0.3, 0.2}, kEveryEvent), 1);
    records->AddMCRecord(std::make_unique<AlternatingIsotope>(16, 28, McPair{7, 6}, McPair{0.4, 0.3}, kEveryEvent), 1);
    records->AddMCRecord(std::make_unique<AlternatingIsotope>(16, 29, McPair{5, 4}, McPair{0.2, 0.2}, 5), 1);
    records->AddMCRecord(std::make_unique<AlternatingIsotope>(16, 30, McPair{7, 2}, McPair{0.2, 0.1}, 6), 1);
    records->AddMCRecord(std::make_unique<AlternatingIsotope>(16, 31, McPair{9.98, 4}, McPair{0, 0.2}, kEveryEvent), 1);
    ASSERT_EQ(records->InitializeMCRecords(), 5);
    window_ = CountedWindow(std::move(records), 1000);  // 200 events of each isotope: an even count
    ASSERT_EQ(window_->Records()->Passed(2), 5);
    ASSERT_EQ(window_->Records()->Passed(3), 6);
    ASSERT_EQ(window_->Records()->Passed(4), 200);
  }

  ui::Point DeviceOf(double x, double y) const { return zefa::DeviceOf(window_->Plot(0), x, y); }
  // The device y of the top of a label's text at the plot value y: half a label font higher.
  int TextTopOf(double y) const {
    const TMyPlot& p = window_->Plot(0);
    return DeviceOfLogical(p, 0, p.DataToY(y) + p.Geometry().fontHeights[2] / 2).y;
  }
  // The texts a paint of the window draws within 40 pixels of the device point.
  std::vector<testing_support::DrawnBox> TextsNear(const std::vector<testing_support::DrawnBox>& texts,
                                                   ui::Point point) {
    std::vector<testing_support::DrawnBox> near;
    for (const auto& t : texts) {
      const int cx = (t.box.left + t.box.right) / 2, cy = (t.box.top + t.box.bottom) / 2;
      if (std::abs(cx - point.x) < 40 && std::abs(cy - point.y) < 40) near.push_back(t);
    }
    return near;
  }
  std::vector<testing_support::DrawnBox> Paint() {
    testing_support::TextBoxDC dc;
    window_->Paint(dc, true, {0, 0, window_->width(), window_->height()});
    return dc.Texts();
  }
  // The label of sulphur with N neutrons as drawn: its text without markup.
  static std::string Shown(int N) {
    std::string text;
    for (const char c : FragmentSpotLabel(Ccalc(16, N)))
      if (c != '$' && c != '~') text += c;
    return text;
  }
  // Checks that the white text near the point is the label of sulphur with N
  // neutrons, centred at the device x of the plot value x with its top half a
  // font above the value y, drawn after its black halo.
  void ExpectLabelAt(const std::vector<testing_support::DrawnBox>& texts, double x, double y, int N) {
    SCOPED_TRACE(::testing::Message() << "label of S-" << 16 + N << " at " << x << ", " << y);
    const ui::Point point = DeviceOf(x, y);
    std::string white;
    int left = 1 << 20, right = -(1 << 20), blacks = 0, lastBlack = -1, firstWhite = -1;
    const std::vector<testing_support::DrawnBox> near = TextsNear(texts, point);
    for (std::size_t i = 0; i < near.size(); ++i) {
      const auto& t = near[i];
      if (t.colour == ui::Rgb(0, 0, 0)) {
        ++blacks;
        lastBlack = static_cast<int>(i);
        continue;
      }
      ASSERT_EQ(t.colour, ui::Rgb(255, 255, 255)) << t.text;
      if (firstWhite < 0) firstWhite = static_cast<int>(i);
      white += t.text;
      left = std::min(left, t.box.left), right = std::max(right, t.box.right);
      if (t.text == "S") {
        EXPECT_NEAR(t.box.top, TextTopOf(y), 1);
      }
    }
    EXPECT_EQ(white, Shown(N));
    EXPECT_NEAR((left + right) / 2.0, point.x, 1.5);
    // The halo: every character at the eight offsets, before the white text.
    EXPECT_EQ(blacks, 8 * static_cast<int>(Shown(N).size()));
    EXPECT_LT(lastBlack, firstWhite);
  }

  testing_support::ScriptedUser user_;
  std::unique_ptr<TMcTransGraph> window_;
};

TEST_F(McRunLabelsTest, IsotopesWithMoreThanFivePassedPairsAreLabelledAtTheirMean) {
  const auto texts = Paint();
  ExpectLabelAt(texts, 3, 2, 27);
  ExpectLabelAt(texts, 7, 6, 28);
  ExpectLabelAt(texts, 7, 2, 30);  // six pairs
  EXPECT_TRUE(TextsNear(texts, DeviceOf(5, 4)).empty()) << "five pairs are too few";
  // Centred at its mean the label would reach past the right edge: not drawn, halo neither.
  EXPECT_TRUE(TextsNear(texts, DeviceOf(9.98, 4)).empty());
  testing_support::SaveRenderings(*window_, "mc_transmission_labels");

  window_->Plot(0).ToggleIdentification();
  const auto unmarked = Paint();
  for (const auto& [x, y] : {std::pair{3.0, 2.0}, {7.0, 6.0}, {7.0, 2.0}})
    EXPECT_TRUE(TextsNear(unmarked, DeviceOf(x, y)).empty()) << "identification marks off at " << x << ", " << y;
}

TEST_F(McRunLabelsTest, AfterAnAxisSwapTheLabelsSitAtTheSwappedMeans) {
  ASSERT_TRUE(window_->Command(kCmSwapAxes));
  testing_support::Render(*window_);
  const auto texts = Paint();
  ExpectLabelAt(texts, 2, 3, 27);
  ExpectLabelAt(texts, 6, 7, 28);
  ExpectLabelAt(texts, 2, 7, 30);
  EXPECT_TRUE(TextsNear(texts, DeviceOf(3, 2)).empty());
}

// A run on the default experiment whose notes show the target's thickness. What the records
// count changes between two slices (the target thickness in the Target window, under its
// hold), while the run goes or while it is paused: the counts start afresh with the events
// drawn after the change, the notes follow the thickness and the title says why. A hold that
// changes nothing, or a pause continued without a change, keeps the counts.
TEST(McTransmissionWindowSettingsTest, AChangeOfWhatTheRunCountsStartsItsCountsAfresh) {
  testing::DefaultExperiment experiment(1);
  const double thickness = gTargetBlock->GetThickness(kMgPerCm2);
  const auto make = [] {
    auto records = std::make_unique<McRecordSet>();
    records->AllocateMCRecords(2);
    records->AddMCRecord(std::make_unique<SpreadIsotope>(16, 27, McPair{3, 2}, McPair{0.3, 0.2}, 5), 1);
    records->AddMCRecord(std::make_unique<SpreadIsotope>(16, 28, McPair{7, 6}, McPair{0.4, 0.3}, 6), 1);
    EXPECT_EQ(records->InitializeMCRecords(), 2);
    return records;
  };
  struct Case {
    const char* name;
    bool paused;   // the change made while the run is paused, which then goes on
    double factor;  // of the thickness; 1: the hold changes nothing
  };
  for (const Case c : {Case{"running", false, 2}, Case{"paused", true, 3}, Case{"nothing changed", false, 1},
                       Case{"paused, nothing changed", true, 1}}) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TMcTransGraph> window = CountedWindow(make(), 500);
    window->SetTitle("42S : Monte Carlo Transmission Plot");
    window->SetNotes([] {
      return std::array<std::string, 3>{std::to_string(gTargetBlock->GetThickness(kMgPerCm2)), "", ""};
    });
    ASSERT_EQ(window->Counters().TriedTotal(), 500);
    if (c.paused) window->RunControl().PressRunButton();
    {
      const BackgroundWorkHold targetWindow;
      gTargetBlock->SetThickness(c.factor * thickness, kMgPerCm2);
    }
    if (c.paused) window->RunControl().PressRunButton();
    window->RunSlice();
    const bool afresh = c.factor != 1;
    EXPECT_EQ(window->Counters().TriedTotal(), afresh ? 500 : 1000);
    EXPECT_EQ(window->Records()->Tried(0) + window->Records()->Tried(1), afresh ? 500 : 1000);
    int counted = 0;
    for (const std::uint16_t n : window->Matrix().Counts()) counted += n;
    EXPECT_LE(counted, afresh ? 500 : 1000);
    EXPECT_EQ(std::string(window->GetNote(0)), std::to_string(gTargetBlock->GetThickness(kMgPerCm2)));
    EXPECT_EQ(window->Title().find(kMcSettingsChangedText) != std::string::npos, afresh);
    gTargetBlock->SetThickness(thickness, kMgPerCm2);
  }
}

// The Target dialog edits its block in place: while it is open the plot takes no slice; a value
// typed and cancelled leaves the counts and notes as they were, one accepted starts the counts
// afresh once.
TEST(McTransmissionWindowSettingsTest, TheTargetDialogIsJudgedOnceWhenItCloses) {
  testing::DefaultExperiment experiment(1);
  testing_support::ScriptedUser user;
  const double thickness = gTargetBlock->GetThickness(kMgPerCm2);
  for (const int answer : {kIdCancel, kIdOk}) {
    SCOPED_TRACE(answer == kIdOk ? "OK" : "Cancel");
    auto records = std::make_unique<McRecordSet>();
    records->AllocateMCRecords(1);
    records->AddMCRecord(std::make_unique<SpreadIsotope>(16, 27, McPair{3, 2}, McPair{0.3, 0.2}, 5), 1);
    ASSERT_EQ(records->InitializeMCRecords(), 1);
    const std::unique_ptr<TMcTransGraph> window = CountedWindow(std::move(records), 500);
    window->SetNotes([] { return std::array<std::string, 3>{std::to_string(gTargetBlock->GetThickness(kMgPerCm2)), "", ""}; });
    const std::string notes = window->GetNote(0);
    long duringDialog = -1;
    testing_support::WhenModalShows<ui::TTargetDlg>([&](ui::TTargetDlg& dialog) {
      const int edit = ui::kFirstThicknessEdit + (gTargetBlock->Material().GetUnit() & 3);
      testing_support::TypeInto(dialog, edit, "1000");
      testing_support::LeaveField(dialog, edit);
      window->RunSlice();  // the plot's timer while the dialog is open
      duringDialog = window->Counters().TriedTotal();
      testing_support::ClickControl(dialog, answer);
    });
    ui::TTargetDlg(nullptr, *gTargetBlock, ui::kMaterialFull).Execute();
    EXPECT_EQ(duringDialog, 500);
    window->RunSlice();
    window->RunSlice();
    const bool accepted = answer == kIdOk;
    EXPECT_EQ(gTargetBlock->GetThickness(kMgPerCm2) != thickness, accepted);
    EXPECT_EQ(window->Counters().TriedTotal(), accepted ? 1000 : 1500);
    EXPECT_EQ(window->Records()->SetupChanges(), accepted ? 1 : 0);
    EXPECT_EQ(std::string(window->GetNote(0)) == notes, !accepted);
    gTargetBlock->SetThickness(thickness, kMgPerCm2);
  }
}

}  // namespace
}  // namespace zefa
