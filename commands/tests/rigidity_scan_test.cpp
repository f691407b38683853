// The rigidity scan on the program's default experiment: its request dialog
// with the chart pick behind the Table of Nuclides button, the scan of the
// first dipole behind the stripper (the rate peaks where the separator was
// tuned, also after the experiment was saved and opened again; everything is
// put back afterwards, Escape or not), its range rules, Escape, the
// background rectangle and the refusal of the beam.

#include "commands/rigidity_scan.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>
#include <cmath>
#include <memory>
#include <optional>

#include "app/calculation_commands.h"
#include "app/tests/program_fixture.h"
#include "commands/tests/experiment_settings_text.h"
#include "beamline/beam_line.h"
#include "documents/experiment_reader.h"
#include "documents/line_document_ranges.h"
#include "editors/fission/range_dialogs.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "foundation/projectile.h"
#include "platform/ui/qt_user_channel.h"
#include "plot/window/graph_window.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/registry_entries.h"

namespace zefa {
namespace {

using testing::ExperimentSettingsText;
using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

class RigidityScanTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(gSettingNucleus->GetZNCode(), 16026);
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    tuned_ = FirstFieldElementValue();
    ASSERT_GT(tuned_, 0);
    gBrhoScanSettings = BrhoScanSettings{};
    gBrhoScanSettings.area[4] = 0;
  }
  void TearDown() override {
    gOptimumTargetPointCount = 32;
    gBrhoScanSettings = BrhoScanSettings{};
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(w)) delete w;
    ProgramTest::TearDown();
  }
  RigidityScan Scan(double low, double high, int intervals) {
    gBrhoScanSettings.brhoMin = low;
    gBrhoScanSettings.brhoMax = high;
    const Creglage fragment(*gSettingNucleus);
    return ScanRigidity(gBrhoScanSettings, fragment, intervals, Window(), Window().Calculations(), [](int) {});
  }
  // The setting fragment's rate with the separator as tuned.
  double TunedRate() {
    ClearResults();
    gSelectedNucleus->Assign(*gSettingNucleus);
    Window().CalculateNucleusRate(0, false);
    const int entry = FindResult(*gSettingNucleus, kMatchSetting, gOptions->MainMechanism);
    const double rate = entry >= 0 ? gResults[entry]->GetResult(kSlotIonProductionRate) : 0;
    ClearResults();
    return rate;
  }

  // Results of the setting fragment and of 40P in the registry.
  void CalculateResults() {
    for (const auto& [Z, N] : {std::pair{16, 26}, {15, 25}}) {
      gSelectedNucleus->SetZNQ(Z, N, -1);
      Window().CalculateNucleusRate(0, false);
    }
    ASSERT_GE(gLastResultIndex, 1);
  }

  double tuned_ = 0;
};

TEST_F(RigidityScanTest, TheRatePeaksAtTheTunedRigidityAndTheSeparatorIsPutBack) {
  const double rate = TunedRate();
  ASSERT_GT(rate, 0);
  const double threshold = gOptions->DisplayThreshold;
  // Eight intervals with the tuned rigidity on the middle point.
  const RigidityScan scan = Scan(0.92 * tuned_, 1.08 * tuned_, 8);
  EXPECT_NEAR(scan.setting.GetX(4), tuned_, 1e-9);
  EXPECT_NEAR(scan.setting.GetValue(4), rate, 1e-9 * rate);
  EXPECT_GE(scan.all.GetValue(4), scan.setting.GetValue(4));
  EXPECT_LT(scan.setting.GetValue(0), 0.5 * rate);
  EXPECT_LT(scan.setting.GetValue(8), 0.5 * rate);
  EXPECT_NEAR(scan.optimum, tuned_, scan.setting.GetStep());
  EXPECT_GT(scan.events, 0.5 * rate);
  EXPECT_FALSE(scan.aborted);
  EXPECT_EQ(FirstFieldElementValue(), tuned_);
  EXPECT_EQ(gOptions->DisplayThreshold, threshold);
  EXPECT_EQ(gSettingNucleus->GetZNCode(), 16026);
  EXPECT_EQ(gAbortCalculation, 0);
}

TEST_F(RigidityScanTest, AfterTheDocumentIsOpenedAgainTheRatePeaksAtTheTunedRigidity) {
  const std::string path = Home().Write("tuned.zpp", FormatExperimentText("tuned.zpp", false));
  ASSERT_GE(ReadExperimentFile(path, false).code, 0);
  const int intervals = 32;
  const RigidityScan scan = Scan(1.0, 5.0, intervals);
  int peak = 0;
  for (int i = 0; i <= intervals; ++i)
    if (scan.setting.GetValue(i) > scan.setting.GetValue(peak)) peak = i;
  const double highest = scan.setting.GetValue(peak);
  ASSERT_GT(highest, 0);
  EXPECT_NEAR(scan.setting.GetX(peak), tuned_, 0.02 * tuned_);
  EXPECT_NEAR(scan.optimum, tuned_, 0.02 * tuned_);
  EXPECT_LT(scan.setting.GetValue(0), 0.1 * highest);
  EXPECT_LT(scan.setting.GetValue(intervals), 0.1 * highest);
}

TEST_F(RigidityScanTest, EveryWayOutLeavesTheSeparatorAndTheResultsAsTheyWere) {
  const double rate = TunedRate();
  CalculateResults();
  const std::string before = ExperimentSettingsText();
  const std::vector<std::string> results = testing_support::RegistryEntries();
  // The setting fragment without Escape, with Escape at the third of nine
  // points and before the first; another fragment (40P) to the end.
  struct Case {
    int escapeAt, Z, N;
  } cases[] = {{-1, 16, 26}, {25, 16, 26}, {0, 16, 26}, {-1, 15, 25}};
  for (const Case& c : cases) {
    Creglage fragment(*gSettingNucleus);
    fragment.SetZNQ(c.Z, c.N, -1);
    gBrhoScanSettings.brhoMin = 0.9 * tuned_;
    gBrhoScanSettings.brhoMax = 1.1 * tuned_;
    const RigidityScan scan =
        ScanRigidity(gBrhoScanSettings, fragment, 8, Window(), Window().Calculations(), [this, &c](int percent) {
          if (percent == c.escapeAt) Channel().QueueEscapes(1);
        });
    EXPECT_EQ(scan.aborted, c.escapeAt >= 0) << c.escapeAt << " " << c.Z;
    EXPECT_EQ(testing_support::RegistryEntries(), results) << c.escapeAt << " " << c.Z;
    EXPECT_EQ(ExperimentSettingsText(), before) << c.escapeAt << " " << c.Z;
  }
  EXPECT_EQ(TunedRate(), rate);
}

// Answers Escape at one poll, counted from the start.
class EscapeAtPoll : public RecordingUserChannel {
 public:
  bool EscapePressed() override { return ++polls == escapeAt; }
  int polls = 0;
  int escapeAt = -1;
};

// Scans of the setting fragment over five points, its own nucleus the
// background rectangle, with an Escape at one poll: the full scan and the
// polls of its third point, its own first one (before its calculation) included.
class EscapeScanTest : public RigidityScanTest {
 protected:
  void SetUp() override {
    RigidityScanTest::SetUp();
    gBrhoScanSettings.area = {16, 26, 16, 26, 1, 0};
    gPreviousAreaUpper.Set(16, 26, -1);
    gPreviousAreaLower.Set(16, 26, -1);
    auto owned = std::make_unique<EscapeAtPoll>();
    channel_ = owned.get();
    previous_ = InstallUserChannel(std::move(owned));
    fragment_.Assign(*gSettingNucleus);
    gBrhoScanSettings.brhoMin = 0.9 * tuned_;
    gBrhoScanSettings.brhoMax = 1.1 * tuned_;
    full_ = ScanRigidity(gBrhoScanSettings, fragment_, 4, Window(), Window().Calculations(), [this](int percent) {
      if (percent == 50) first_ = channel_->polls + 1;
      if (percent == 75) last_ = channel_->polls;
    });
    ASSERT_GT(last_, first_ + 1) << "no poll inside a point's calculation";
    ASSERT_GT(full_->setting.GetValue(2), 0);
    ASSERT_GT(full_->background.GetValue(2), 0);
  }
  void TearDown() override {
    InstallUserChannel(std::move(previous_));
    RigidityScanTest::TearDown();
  }
  RigidityScan EscapeAt(int poll, int answer) {
    channel_->polls = 0;
    channel_->escapeAt = poll;
    channel_->Clear();
    channel_->QueueAnswer(answer);
    return ScanRigidity(gBrhoScanSettings, fragment_, 4, Window(), Window().Calculations(), [](int) {});
  }

  Creglage fragment_;
  EscapeAtPoll* channel_ = nullptr;
  std::unique_ptr<UserChannel> previous_;
  std::optional<RigidityScan> full_;
  int first_ = 0, last_ = 0;
};

// Escape inside the calculation of the third of five points, with the
// background rectangle (the user confirms the cancel question): what that
// point had not finished and the rest stay empty, the first two are the full scan's.
TEST_F(EscapeScanTest, APointInterruptedByEscapeIsNoResult) {
  const RigidityScan& full = *full_;
  // Escape at the first, a middle and the last poll inside the point's calculation.
  for (const int escapeAt : {first_ + 1, (first_ + last_ + 1) / 2, last_}) {
    const RigidityScan scan = EscapeAt(escapeAt, kIdYes);
    EXPECT_TRUE(scan.aborted);
    // The fragment's own rate at the point is whole when the escape came in the rectangle's run.
    const double own = scan.setting.GetValue(2);
    EXPECT_TRUE(own == 0 || own == full.setting.GetValue(2)) << own << " " << escapeAt - first_;
    for (int i = 0; i <= 4; ++i) {
      if (i != 2) {
        EXPECT_EQ(scan.setting.GetValue(i), i < 2 ? full.setting.GetValue(i) : 0) << i << " " << escapeAt - first_;
      }
      EXPECT_EQ(scan.background.GetValue(i), i < 2 ? full.background.GetValue(i) : 0) << i << " " << escapeAt - first_;
    }
    EXPECT_EQ(scan.optimum, -777);
  }
}

// An Escape at any poll of a point, the scan's own before its calculation or
// one inside the calculation of the fragment or of the rectangle, leads to
// the one cancel question. Yes stops the scan with the points before whole
// and the rest in no curve; No goes on, and the point is calculated again, whole.
TEST_F(EscapeScanTest, EveryEscapeAsksTheSameQuestionAndACutPointIsNoResult) {
  const RigidityScan& full = *full_;
  struct Case {
    int escapeAt;
    int answer;
  } cases[] = {{first_, kIdYes}, {first_ + 1, kIdNo}, {(first_ + last_ + 1) / 2, kIdYes}, {last_, kIdNo}};
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.escapeAt - first_) + (c.answer == kIdYes ? " yes" : " no");
    const RigidityScan scan = EscapeAt(c.escapeAt, c.answer);
    ASSERT_EQ(channel_->Messages().size(), 1u) << label;
    EXPECT_EQ(channel_->Messages()[0].text, "Do you really want to cancel calculations?") << label;
    EXPECT_EQ(scan.aborted, c.answer == kIdYes) << label;
    EXPECT_EQ(scan.lastWhole, c.answer == kIdYes ? 1 : 4) << label;
    for (int i = 0; i <= 4; ++i) {
      const bool whole = i <= scan.lastWhole;
      EXPECT_EQ(scan.setting.GetValue(i), whole ? full.setting.GetValue(i) : 0) << i << " " << label;
      EXPECT_EQ(scan.background.GetValue(i), whole ? full.background.GetValue(i) : 0) << i << " " << label;
    }
  }
  EXPECT_EQ(gAbortCalculation, 0);
}

// Escape sent to the scan's own plot window, which has the focus, through the
// program's real Escape poll: the cancel question, and on Yes the scan stops,
// its curves end at the last point calculated whole, the window stays and the
// program goes on.
TEST_F(RigidityScanTest, EscapeToTheScanWindowStopsTheScanAndKeepsTheWindow) {
  gOptimumTargetPointCount = 16;
  auto previous = InstallUserChannel(std::make_unique<ui::QtUserChannel>());
  QPointer<TGraph> scanWindow;
  bool closeRefused = false;
  int escapes = 0;
  std::vector<QString> questions;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
      questions.push_back(box->text());
      box->button(QMessageBox::Yes)->click();
    }
  });
  answerer.start(0);
  QTimer escaper;
  QObject::connect(&escaper, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* graph = qobject_cast<TGraph*>(w);
      if (graph == nullptr || !graph->Busy() || graph->ProgressValue() < 20 || escapes > 0) continue;
      scanWindow = graph;
      graph->activateWindow();
      graph->setFocus();
      QCloseEvent close;  // as the window system sends it
      QSpontaneKeyEvent::setSpontaneous(&close);
      QApplication::instance()->notify(graph, &close);
      closeRefused = !close.isAccepted();
      QTest::keyClick(graph, Qt::Key_Escape);
      ++escapes;
    }
  });
  escaper.start(0);
  WhenModalShows<ui::TCNscanDlg>([this](ui::TCNscanDlg& dialog) {
    TypeInto(dialog, ui::kRangeMinCell, QString::number(0.9 * tuned_, 'f', 3));
    TypeInto(dialog, ui::kRangeMaxCell, QString::number(1.1 * tuned_, 'f', 3));
    ClickControl(dialog, kIdOk);
  });
  EXPECT_TRUE(Window().Command(kCmBrhoScanning));
  escaper.stop();
  answerer.stop();
  QApplication::processEvents();
  InstallUserChannel(std::move(previous));
  ASSERT_EQ(escapes, 1);
  EXPECT_EQ(questions, std::vector<QString>{"Do you really want to cancel calculations?"});
  EXPECT_TRUE(closeRefused);
  ASSERT_FALSE(scanWindow.isNull());
  ASSERT_EQ(scanWindow->PlotCount(), 1);
  for (const PlotCurve& curve : scanWindow->Plot(0).Curves()) {
    EXPECT_LT(curve.curve->GetN(), 16);  // the points after the stop are in no curve
    EXPECT_GE(curve.curve->GetXmin(), 0.9 * tuned_ - 1e-3);
  }
  testing_support::SaveRenderings(*scanWindow, "rigidity_scan_stopped");
  EXPECT_TRUE(scanWindow->isVisible());
  EXPECT_FALSE(scanWindow->Busy());
  EXPECT_STREQ(scanWindow->GetNote(2), "Optimum brho: not found");
  EXPECT_EQ(gAbortCalculation, 0);
  EXPECT_EQ(FirstFieldElementValue(), tuned_);
  // A user's close of the window while nothing runs closes it.
  QCloseEvent close;
  QApplication::sendEvent(scanWindow.data(), &close);
  EXPECT_TRUE(close.isAccepted());
}

// A point whose rigidity the line refuses is skipped, not calculated on the line of the point
// before; the scan tells once, with the first refused value and the count, and leaves the line
// as it found it. First across the end of the rigidity's range, then with a check that refuses
// the points above the tuned rigidity, where the fragment would have a rate.
TEST_F(RigidityScanTest, PointsWhoseTuningIsRefusedAreSkippedAndToldOnce) {
  const std::string before = ExperimentSettingsText();
  Channel().Clear();
  RigidityScan scan = Scan(999993, 1000001, 4);  // the last point past 1e6 Tm
  ASSERT_EQ(Channel().Messages().size(), 1u);
  const std::string text = Channel().Messages()[0].text;
  EXPECT_EQ(text.find("The tuning for " + gSettingNucleus->GetText(1) + " is refused at 1 of 5 points: "), 0u) << text;
  EXPECT_NE(text.find(" would get \"Brho\" 1.000001e+06 Tm (from -1e+06 to 1e+06 Tm).\nThese points are skipped"),
            std::string::npos)
      << text;
  EXPECT_EQ(ExperimentSettingsText(), before);

  const double rate = TunedRate();
  const double above = 1.0025 * tuned_;
  UseTunedLineCheck([above]() -> std::optional<std::string> {
    if (FirstFieldElementValue() <= above) return std::nullopt;
    return "Dipole 1 would get \"Brho\" past its range";
  });
  Channel().Clear();
  scan = Scan(0.99 * tuned_, 1.01 * tuned_, 4);
  UseTunedLineCheck(LineValueOutsideDocumentRange);
  EXPECT_NEAR(scan.setting.GetValue(2), rate, 1e-9 * rate);
  EXPECT_GT(scan.setting.GetValue(1), 0);
  for (int i : {3, 4}) EXPECT_EQ(scan.setting.GetValue(i), 0) << i;
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_NE(Channel().Messages()[0].text.find("refused at 2 of 5 points: Dipole 1 would get \"Brho\" past its range."),
            std::string::npos)
      << Channel().Messages()[0].text;
  EXPECT_EQ(ExperimentSettingsText(), before);
}

TEST_F(RigidityScanTest, TheRangeIsPutInOrderAndKeptSo) {
  struct Case {
    double low, high, first, last;
  } cases[] = {{3.0, 3.0, 3.0, 4.0}, {4.5, 2.5, 2.5, 4.5}, {2.0, 2.5, 2.0, 2.5}};
  for (const Case& c : cases) {
    const RigidityScan scan = Scan(c.low, c.high, 4);
    EXPECT_EQ(scan.setting.GetXmin(), c.first) << c.low << " " << c.high;
    EXPECT_EQ(scan.setting.GetXmax(), c.last);
    EXPECT_EQ(gBrhoScanSettings.brhoMin, c.first);
    EXPECT_EQ(gBrhoScanSettings.brhoMax, c.last);
  }
}

TEST_F(RigidityScanTest, FewerThanFourIntervalsMeanThirtyTwo) {
  for (auto [count, used] : {std::pair{2, 32}, {3, 32}, {4, 4}, {50, 50}}) {
    gOptimumTargetPointCount = count;
    EXPECT_EQ(ScanIntervalCount(), used) << count;
  }
}

TEST_F(RigidityScanTest, EscapeLeavesTheRestAtZeroAndFindsNoOptimum) {
  Channel().QueueEscapes(1);
  const RigidityScan scan = Scan(0.96 * tuned_, 1.04 * tuned_, 4);
  EXPECT_TRUE(scan.aborted);
  EXPECT_EQ(scan.optimum, -777);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(scan.setting.GetValue(i), 0) << i;
  EXPECT_EQ(gAbortCalculation, 0);
  EXPECT_EQ(FirstFieldElementValue(), tuned_);
}

TEST_F(RigidityScanTest, TheBackgroundSumsTheRectangleAndNamesThePrimaryBeamOutsideIt) {
  gBrhoScanSettings.area = {15, 25, 16, 26, 1, 1};
  gPreviousAreaUpper.Set(16, 26, -1);
  gPreviousAreaLower.Set(15, 25, -1);
  ASSERT_GT(gProjectile->GetZ(), 16);
  const RigidityScan scan = Scan(0.98 * tuned_, 1.02 * tuned_, 4);
  EXPECT_EQ(scan.legends[2], "Rectangle Z=15-16, N=25-26 + PrimaryBeam");
  EXPECT_GE(scan.background.GetValue(2), scan.setting.GetValue(2));
  EXPECT_GT(scan.background.GetValue(2), 0);

  gBrhoScanSettings.area = {1, 0, gProjectile->GetZ(), gProjectile->GetN(), 1, 1};
  EXPECT_EQ(Scan(tuned_, tuned_, 4).legends[2].find("PrimaryBeam"), std::string::npos);
}

TEST_F(RigidityScanTest, TheRequestReopensAfterAChartPickAndStoresItsRange) {
  // The pick chooses 40P and answers the dialog that opens after it.
  int picks = 0;
  const ChartPick pick = [&picks] {
    ++picks;
    gSelectedNucleus->SetZNQ(15, 25, -1);
    WhenModalShows<ui::TCNscanDlg>([](ui::TCNscanDlg& again) {
      EXPECT_EQ(again.Text(ui::kProtonEdit), "15");
      TypeInto(again, ui::kRangeMinCell, "2.5");
      TypeInto(again, ui::kRangeMaxCell, "3.5");
      ClickControl(again, kIdOk);
    });
    return true;
  };
  gSelectedNucleus->Assign(*gSettingNucleus);
  WhenModalShows<ui::TCNscanDlg>([](ui::TCNscanDlg& dialog) { ClickControl(dialog, ui::kTableCloseButton); });
  EXPECT_TRUE(RunBrhoScanDialog(nullptr, gBrhoScanSettings, pick));
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(gSelectedNucleus->GetZNCode(), 15025);
  EXPECT_EQ(gBrhoScanSettings.brhoMin, 2.5);
  EXPECT_EQ(gBrhoScanSettings.brhoMax, 3.5);
  // The corners of a first run: (1, 0) and the beam.
  EXPECT_EQ(gBrhoScanSettings.area[0], 1);
  EXPECT_EQ(gBrhoScanSettings.area[2], gProjectile->GetZ());

  WhenModalShows<ui::TCNscanDlg>([](ui::TCNscanDlg& dialog) { ClickControl(dialog, kIdCancel); });
  EXPECT_FALSE(RunBrhoScanDialog(nullptr, gBrhoScanSettings, [] { return false; }));
  EXPECT_EQ(picks, 1);
}

TEST_F(RigidityScanTest, TheMenuCommandPlotsTheScanKeepsTheResultsAndRefusesTheBeam) {
  gOptimumTargetPointCount = 4;
  CalculateResults();
  const std::vector<std::string> results = testing_support::RegistryEntries();
  for (const int escapes : {0, 1}) {
    WhenModalShows<ui::TCNscanDlg>([this, escapes](ui::TCNscanDlg& dialog) {
      TypeInto(dialog, ui::kRangeMinCell, QString::number(0.98 * tuned_, 'f', 3));
      TypeInto(dialog, ui::kRangeMaxCell, QString::number(1.02 * tuned_, 'f', 3));
      Channel().QueueEscapes(escapes);
      ClickControl(dialog, kIdOk);
    });
    EXPECT_TRUE(Window().Command(kCmBrhoScanning));
    EXPECT_EQ(testing_support::RegistryEntries(), results) << escapes;
    EXPECT_EQ(FirstFieldElementValue(), tuned_);
  }
  TGraph* graph = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<TGraph*>(w)) graph = g;
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->windowTitle().toStdString(), "Brho Scanning Plot");
  testing_support::SaveRenderings(*graph, "rigidity_scan");

  Channel().Clear();
  WhenModalShows<ui::TCNscanDlg>([](ui::TCNscanDlg& dialog) {
    TypeInto(dialog, ui::kProtonEdit, QString::number(gProjectile->GetZ()));
    TypeInto(dialog, ui::kMassEdit, QString::number(gProjectile->GetZ() + gProjectile->GetN()));
    ClickControl(dialog, kIdOk);
  });
  EXPECT_EQ(CmBrhoScanning(nullptr, Window(), Window().Calculations(), [] { return false; }), nullptr);
  ASSERT_FALSE(Channel().Messages().empty());
  EXPECT_EQ(Channel().Messages().back().text, "You have chosen the beam for optimal target calculation!");
  EXPECT_EQ(Channel().Messages().back().caption, "Error!");
}

// The background's area runs centre the chart on the nuclei they calculate;
// after the scan the chart is where the user had it, with the user's selection.
TEST_F(RigidityScanTest, TheChartStaysWhereTheUserHadIt) {
  gOptimumTargetPointCount = 4;
  gBrhoScanSettings.area = {15, 25, 16, 26, 1, 0};
  QApplication::processEvents();
  gSelectedNucleus->SetZNQ(50, 82, -1);  // the user looks at 132Sn
  Window().RefreshIsoTable();
  const ChartPosition before = Window().ChartScrollPosition();
  const std::string selected = gSelectedNucleus->GetText(0);
  WhenModalShows<ui::TCNscanDlg>([this](ui::TCNscanDlg& dialog) {
    TypeInto(dialog, ui::kRangeMinCell, QString::number(0.98 * tuned_, 'f', 3));
    TypeInto(dialog, ui::kRangeMaxCell, QString::number(1.02 * tuned_, 'f', 3));
    ClickControl(dialog, kIdOk);
  });
  EXPECT_TRUE(Window().Command(kCmBrhoScanning));
  QApplication::processEvents();
  ASSERT_EQ(gBrhoScanSettings.area[4], 1);
  const ChartPosition after = Window().ChartScrollPosition();
  EXPECT_EQ(after.column, before.column);
  EXPECT_EQ(after.row, before.row);
  EXPECT_EQ(gSelectedNucleus->GetText(0), selected);
}

// The scan is a series of range questions: its first one is asked in mode 2,
// and every way out puts back mode 1.
TEST_F(RigidityScanTest, TheScanAsksItsRangeAsTheFirstOfASeriesAndEndsInModeOne) {
  const int savedSecondary = gUseSecondaryReactions;
  gUseSecondaryReactions = 1;
  gOptimumTargetPointCount = 4;
  struct Case {
    int button;
    int escapes;
  } cases[] = {{kIdCancel, 0}, {ui::kRangeCalculate, 1}};
  for (const Case& c : cases) {
    int modeAsked = -1;
    WhenModalShows<ui::TCNscanDlg>([&modeAsked, c, this](ui::TCNscanDlg& dialog) {
      WhenModalShows<ui::TLastZ_SR_Dlg>([&modeAsked, c, this](ui::TLastZ_SR_Dlg& range) {
        modeAsked = gAbrasionAblationRangeMode;
        Channel().QueueEscapes(c.escapes);
        ClickControl(range, c.button);
      });
      ClickControl(dialog, kIdOk);
    });
    CmBrhoScanning(nullptr, Window(), Window().Calculations(), [] { return false; });
    EXPECT_EQ(modeAsked, 2) << c.button;
    EXPECT_EQ(gAbrasionAblationRangeMode, 1) << c.button;
    EXPECT_EQ(gAbortCalculation, 0) << c.button;
  }
  gUseSecondaryReactions = savedSecondary;
}

}  // namespace
}  // namespace zefa
