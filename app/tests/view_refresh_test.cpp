// The main window's refresh protocol: menu texts that follow the mechanism,
// clearing the calculations, resets, and the ids the views receive.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/command_actions.h"
#include "platform/ui/command_ids.h"
#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "app/view_pane.h"
#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/scheme_options.h"
#include "views/iso_table.h"
#include "views/navigation_map.h"
#include "views/optional_views.h"
#include "views/scheme_window.h"

namespace zefa {
namespace {

using testing::ProgramTest;
using testing::ScriptedApp;

// The texts expected on three menu items for one value of MainMechanism. A double ampersand is how
// Qt writes a literal one in an action's text, since a single one marks the shortcut key.
struct MechanismTexts {
  int mechanism;
  const char* options;
  const char* excitation;
  const char* velocity;
};

// Builds the main window but does not run the program's full start, as the menu bar is all these
// tests need. The items are looked up by command id, so their place in the menus does not matter.
class MenuRenamingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    app_ = std::make_unique<ScriptedApp>(ProgramDir());
    ASSERT_EQ(app_->BuildMainWindow(), 0);
  }
  QAction* Item(int id) { return FindCommand(*App().Frame()->menuBar(), id); }
  void MarkItems() {
    // Overwrites the texts with a mark. An item that still reads "x" after a refresh was not
    // renamed by it, which comparing the proper texts alone could not show.
    for (int id : {kCmPrefragmentOptions, kCmPrefragmentExcitation, kCmVelocityAfterReaction}) Item(id)->setText("x");
  }
  void ExpectTexts(const MechanismTexts& texts) {
    EXPECT_EQ(Item(kCmPrefragmentOptions)->text(), texts.options) << texts.mechanism;
    EXPECT_EQ(Item(kCmPrefragmentExcitation)->text(), texts.excitation) << texts.mechanism;
    EXPECT_EQ(Item(kCmVelocityAfterReaction)->text(), texts.velocity) << texts.mechanism;
  }
};

// Each case has another mechanism than the one before, so the first refresh must rename. The texts
// do not all change together: 2 and 5 share the velocity text, while 5 shares the other two with
// 0.
TEST_F(MenuRenamingTest, ItemsAreRenamedWhenTheMechanismChangesAndOnlyThen) {
  const MechanismTexts cases[] = {
      {0, "Prefragment Search and Evaporation options", "Excitation energy of prefragment",
       "Velocity after reaction"},
      {2, "Evaporation options", "Excitation energy (for abrasion process only)", "Fission TKE && Emitted nucleons"},
      {5, "Prefragment Search and Evaporation options", "Excitation energy of prefragment",
       "Fission TKE && Emitted nucleons"},
      {1, "Evaporation options", "Excitation energy (for abrasion process only)", "Velocity after reaction"},
  };
  for (const MechanismTexts& texts : cases) {
    gOptions->MainMechanism = texts.mechanism;
    MarkItems();
    Window().RefreshSetupAndMenus();
    ExpectTexts(texts);
    // Marked again with the mechanism unchanged, so the second refresh has no reason to rename and
    // the marks must survive.
    MarkItems();
    Window().RefreshSetupAndMenus();
    EXPECT_EQ(Item(kCmPrefragmentOptions)->text(), "x") << texts.mechanism;
    EXPECT_EQ(Item(kCmVelocityAfterReaction)->text(), "x") << texts.mechanism;
  }
}

// Runs the started program and watches the command ids that reach the setup panel and the chart.
// The panel keeps its own log; the chart records only after RecordChart.
class ViewRefreshTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    // Delivers what the start has posted and then empties the channel, so that late start commands
    // and messages are not counted as the test's own.
    QCoreApplication::sendPostedEvents();
    Channel().Clear();
  }
  TFrame& Frame() { return *App().Frame(); }
  // From now on the chart records the ids instead of acting on them.
  void RecordChart() {
    // Installs a handler for each of these ids that only notes it, so the chart no longer
    // refreshes or scrolls on them. Tests that need the chart to act must not call this first.
    for (int id : {kCmChartRefresh, 211, 212, 213, 214, 215, 216, 217, 218, 219})
      Window().IsoTable()->OnCommand(id, [this, id] { chartIds_.push_back(id); });
  }
  const std::vector<int>& ChartIds() { return chartIds_; }
  // The log also holds what the panel received before the test acted. Tests that look for new ids
  // therefore remember its size first and examine the part behind it.
  const std::vector<int>& SetupIds() { return Window().SetupPanel()->ReceivedCommands(); }
  static bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

  std::vector<int> chartIds_;
};

TEST_F(ViewRefreshTest, ScrollCommandsReachTheChartTenLower) {
  RecordChart();
  for (int id : {221, 225, 229}) Frame().EvCommand(id);
  EXPECT_EQ(ChartIds(), std::vector<int>({211, 215, 219}));
}

TEST_F(ViewRefreshTest, SetupPanelKeepsItsWidthAndTheChartTakesTheRest) {
  for (const QSize size : {QSize(1000, 700), QSize(1600, 900)}) {
    Window().resize(size);
    const int m = gViewMarginX;
    const int t = gViewMarginY;
    EXPECT_EQ(Window().SetupPanel()->geometry(), QRect(m, t, gSetupPanelWidth, size.height() - 2 * t));
    // Three horizontal margins are taken off the width: left of the panel, between panel and
    // chart, and right of the chart. With a width of 1000 the chart gets 1000 - 3 * m -
    // gSetupPanelWidth.
    EXPECT_EQ(Window().IsoTable()->geometry(),
              QRect(2 * m + gSetupPanelWidth, t, size.width() - 3 * m - gSetupPanelWidth, size.height() - 2 * t));
  }
}

TEST_F(ViewRefreshTest, NavigationMapLiesOverTheChartsTopLeftAndToggles) {
  TNavigation* map = Window().NavigationMap();
  ASSERT_NE(map, nullptr);
  const TIsoTable& chart = *Window().IsoTable();
  EXPECT_EQ(map->geometry(), QRect(chart.x() + 1, chart.y() + 1, 4 * chart.CellWidth(), 2 * chart.CellHeight() + 1));
  Frame().EvCommand(kCmToggleNavigation);
  EXPECT_EQ(Window().NavigationMap(), nullptr);
  Frame().EvCommand(kCmToggleNavigation);
  ASSERT_NE(Window().NavigationMap(), nullptr);
  EXPECT_EQ(Window().NavigationMap()->width(), 4 * chart.CellWidth());
  // With the option off, the first toggle still removes the map that is shown, but the second must
  // not create a new one.
  gOptions->Navigation = 0;
  Frame().EvCommand(kCmToggleNavigation);
  EXPECT_EQ(Window().NavigationMap(), nullptr);
  Frame().EvCommand(kCmToggleNavigation);
  EXPECT_EQ(Window().NavigationMap(), nullptr);
}

TEST_F(ViewRefreshTest, TooManyMatterBlocksAreTrimmedReportedAndAFullResetFollowsTheCommand) {
  // No block matches a null pointer, so MatterIndexOf(nullptr) serves as the count of matter
  // blocks in use. Material blocks are given a thickness until it reaches five, one more than the
  // command leaves.
  for (BLOCK* b = gStripperBlock->Next(); b && MatterIndexOf(nullptr) < 5; b = b->Next())
    if (b->GetKind() == kMaterialBlock) {
      static_cast<BLOCK_M*>(b)->SetThicknessValue(100);
      static_cast<BLOCK_M*>(b)->SetProductionTarget(true);
    }
  ASSERT_EQ(MatterIndexOf(nullptr), 5);
  const std::size_t setupBefore = SetupIds().size();
  RecordChart();

  Frame().EvCommand(18875);
  EXPECT_EQ(MatterIndexOf(nullptr), 4);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text,
            "Number of secondary targets\n\rexceeds the maximum (3)!\n\rZEFA++ has corrected that");
  EXPECT_EQ(Channel().Messages()[0].caption, "\"ZEFA++\" -  Attention!");
  // The line is trimmed and reported within the command, but the full reset is only posted. It
  // must be absent from the panel's log here and appear once the posted events have been delivered
  // below.
  EXPECT_FALSE(Holds({SetupIds().begin() + setupBefore, SetupIds().end()}, kCmResetAndRefreshAll));
  EXPECT_TRUE(Holds(ChartIds(), kCmChartRefresh));

  QCoreApplication::sendPostedEvents();
  const std::vector<int> after(SetupIds().begin() + setupBefore, SetupIds().end());
  EXPECT_TRUE(Holds(after, kCmResetAndRefreshAll));
  EXPECT_EQ(after.back(), kCmSetupSecondStage);
  EXPECT_EQ(Channel().Messages().size(), 1u);  // the trimmed line is not reported again
}

// A request to clear keeps results of the settings in force; clearing on
// purpose empties the registry and marks the document.
TEST_F(ViewRefreshTest, ClearingEmptiesTheRegistryAndMarksTheDocument) {
  // gLastResultIndex is the index of the last result, not a count: 0 means one result and -1 an
  // empty registry.
  RegisterResult(Ccalc(14, 14));
  ASSERT_EQ(gLastResultIndex, 0);
  Frame().EvCommand(kCmClearCalculations);
  EXPECT_EQ(gLastResultIndex, 0);
  // Cleared here so that the mark found below can only come from dropping the calculations.
  gDocumentModified = 0;
  RecordChart();
  Frame().EvCommand(kCmDropCalculations);
  EXPECT_EQ(gLastResultIndex, -1);
  EXPECT_EQ(gDocumentModified, 1);
  EXPECT_EQ(ChartIds().back(), kCmChartRefresh);
}

// The toolbar's and the menu's Clear all asks once when there are results:
// No keeps them, Yes clears them; with none it clears without a question.
TEST_F(ViewRefreshTest, ClearAllAsksOnceWhenThereAreResults) {
  struct Case {
    // An answer of -1 means that none is queued, as no question is expected. The last field is the
    // index left over: with two results, No leaves 1 and Yes leaves -1.
    int results, answer, questions, left;
  } cases[] = {{2, kIdNo, 1, 1}, {2, kIdYes, 1, -1}, {0, -1, 0, -1}};
  for (const Case& c : cases) {
    ClearResults();
    for (int i = 0; i < c.results; ++i) RegisterResult(Ccalc(14, 14 + i));
    Channel().Clear();
    if (c.answer >= 0) Channel().QueueAnswer(c.answer);
    Frame().EvCommand(kCmClearAllRateCalculations);
    // Has to be an ASSERT, because the first message is read below and must exist.
    ASSERT_EQ(static_cast<int>(Channel().Messages().size()), c.questions) << c.answer;
    EXPECT_EQ(gLastResultIndex, c.left) << c.answer;
    if (c.questions == 0) continue;
    EXPECT_EQ(Channel().Messages()[0].text, "Clear all previous calculations (2 results)?");
    EXPECT_EQ(Channel().Messages()[0].caption, "Clear all rate calculations");
  }
}

TEST_F(ViewRefreshTest, ResetRefreshesTheViewsAndSetsTheCheckBoxFromTheOption) {
  // Setting the option directly does not touch the check box, so its state below shows that the
  // reset carried it over.
  gOptions->ChargeStateMode = 1;
  RecordChart();
  Frame().EvCommand(kCmResetCalculation);
  EXPECT_TRUE(App().IsStatusCheckBoxChecked());
  EXPECT_EQ(SetupIds().back(), kCmSetupLayout);
  EXPECT_EQ(ChartIds().back(), kCmChartRefresh);
  EXPECT_EQ(gSettingNucleus->GetChargeStateCount(), gOptions->ChargeStateStageCount());
}

TEST_F(ViewRefreshTest, AFullRefreshRedrawsTheSeparatorDrawing) {
  // The drawing may be switched off in the options, so showing it is forced just for the toggle
  // that creates it, and the former value returns at once.
  const int shown = std::exchange(gSchemeOptions.show, 1);
  if (FindOptionalViews(Window())->Scheme() == nullptr) Frame().EvCommand(kCmToggleScheme);
  gSchemeOptions.show = shown;
  TScheme* scheme = FindOptionalViews(Window())->Scheme();
  ASSERT_NE(scheme, nullptr);
  int redraws = 0;
  scheme->OnCommand(kCmRefreshScheme, [&redraws] { ++redraws; });
  Frame().EvCommand(kCmResetAndRefreshAll);
  EXPECT_EQ(redraws, 1);
}

// A drawing wider than the chart ends where the chart's cells end, beside its
// scroll bar, however often it is laid out (a new background makes it anew).
TEST_F(ViewRefreshTest, AWideSeparatorDrawingCoversTheChartUpToItsScrollBar) {
  Frame().show();
  Window().resize(1000, 700);
  const int shown = std::exchange(gSchemeOptions.show, 1);
  const int width = std::exchange(gSchemeOptions.width, 40);
  if (FindOptionalViews(Window())->Scheme() == nullptr) Frame().EvCommand(kCmToggleScheme);
  const TIsoTable& chart = *Window().IsoTable();
  // If the bar were hidden, the client area would not be narrower than the chart, and the
  // comparison below would not show that the drawing stops beside it.
  ASSERT_TRUE(chart.ScrollBar(Qt::Vertical)->isVisible());
  const int chartRight = chart.x() + chart.ClientRect().right;
  for (int layout = 0; layout < 3; ++layout) {
    TScheme* scheme = FindOptionalViews(Window())->Scheme();
    ASSERT_NE(scheme, nullptr);
    // QRect::right() is left + width - 1, so one is added to get the edge itself.
    EXPECT_EQ(scheme->geometry().right() + 1, chartRight) << layout;
    // The first toggle removes the drawing and the second makes a new one, so the pointer is
    // fetched again in each round.
    Frame().EvCommand(kCmToggleScheme);
    Frame().EvCommand(kCmToggleScheme);
  }
  gSchemeOptions.width = width;
  gSchemeOptions.show = shown;
}

TEST_F(ViewRefreshTest, AfterTheRateDialogsTheSetupPanelIsRebuiltInTwoStages) {
  const std::size_t before = SetupIds().size();
  Frame().EvCommand(kCmAfterRateDialog);
  // Compares the whole new part of the log, so an extra, missing or reordered id fails as well.
  const std::vector<int> after(SetupIds().begin() + before, SetupIds().end());
  EXPECT_EQ(after, std::vector<int>({kCmSetupLayout, kCmResetAndRefreshAll, kCmSetupSecondStage}));
}

TEST_F(ViewRefreshTest, WaitOfNoTimeHandlesPendingCommandsAndReturns) {
  bool ran = false;
  Window().OnCommand(kCmRefreshIsoTable, [&] { ran = true; });
  // Posting only queues the command, so the flag stays false until events are handled. A wait of
  // zero must still handle what is pending before it returns.
  ui::Post(&Window(), kCmRefreshIsoTable);
  Window().Wait(0);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace zefa
