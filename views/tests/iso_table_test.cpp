#include "views/iso_table.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/result_registry.h"
#include "platform/system/user_channel.h"
#include "platform/ui/recording_dc.h"
#include "settings/chart_display_settings.h"
#include "settings/isomer_list.h"
#include "platform/ui/fonts.h"
#include "platform/ui/pick_loop.h"
#include "platform/ui/scroller.h"
#include "testing/gui_harness.h"
#include "views/chart_cell.h"
#include "platform/ui/chart_commands.h"
#include "views/nucleus_report_opener.h"
#include "views/tests/chart_fixture.h"

namespace zefa {
namespace {

using testing_fixtures::ChartTest;
using testing_fixtures::Fragment;
using testing_fixtures::Store;

struct ReportRequest {
  int Z, N, mode;
  friend bool operator==(const ReportRequest&, const ReportRequest&) = default;
};

// The main window as the chart sees it: a parent that answers 7778.
class MainWindowStandIn : public ui::Window {
 public:
  // Clearing gChartReportPending during the command is how a cancelled calculation keeps the chart
  // from opening the report once the command returns.
  MainWindowStandIn() {
    OnCommand(kCmChartCalculateNucleus, [this] {
      ++calculations;
      if (cancelCalculation) gChartReportPending = false;
    });
  }
  int calculations = 0;
  bool cancelCalculation = false;
};

class IsoTableTest : public ChartTest {
 protected:
  // The range filled here decides which cells hold a nucleus: the tests rely on Z 48, N 78 being
  // present and on Z 50, N 40 being empty.
  IsoTableTest() {
    FillStates(40, 60, 50, 100);
    previousOpener_ = InstallNucleusReportOpener([this](QWidget&, const Creglage& nucleus, int mode) {
      reports_.push_back({nucleus.GetZ(), nucleus.GetN(), mode});
    });
    frame_.resize(900, 700);
    chart_->setGeometry(0, 0, 900, 700);
    frame_.show();
    QCoreApplication::processEvents();
  }
  // The installed opener captures this fixture, so the previous one has to be back before the
  // fixture goes away. The pending flag is global too and is cleared for the next test.
  ~IsoTableTest() override {
    InstallNucleusReportOpener(std::move(previousOpener_));
    gChartReportPending = false;
  }

  ui::Scroller& Scroller() { return *chart_->GetScroller(); }
  // The client point inside the cell of (Z, N) as the chart is scrolled now.
  QPoint CellPoint(int Z, int N) {
    // Columns count N from the left and rows count Z downwards from 130. Unscrolled, Z 50 and N 82
    // give column 82 and row 80. The 3 pixels added below keep the point off the cell border. The
    // result depends on the scroll position, so it has to be worked out after any scrolling.
    const int column = N - Scroller().XPos();
    const int row = kChartRows - Z - Scroller().YPos();
    return {column * chart_->CellWidth() + 3, row * chart_->CellHeight() + 3};
  }

  // Declared before chart_, whose initialiser takes its address.
  MainWindowStandIn frame_;
  TIsoTable* chart_ = new TIsoTable(&frame_);
  std::vector<ReportRequest> reports_;
  NucleusReportOpener previousOpener_;
};

TEST_F(IsoTableTest, CellSizeComesFromTheBoldTenPointFont) {
  EXPECT_GT(chart_->CellWidth(), 40);
  EXPECT_GT(chart_->CellHeight(), 40);
  // The added one covers a column that is partly in view: a width of 900 with 50-pixel cells would
  // give 18 + 1 = 19.
  EXPECT_EQ(chart_->VisibleColumns(), chart_->ClientRect().Width() / chart_->CellWidth() + 1);
  EXPECT_EQ(chart_->VisibleRows(), chart_->ClientRect().Height() / chart_->CellHeight() + 1);
}

TEST_F(IsoTableTest, RowRColumnCHoldsZ130MinusRAndNC) {
  struct Case {
    int xPos, yPos, column, row;
  };
  const Case cases[] = {{0, 0, 0, 0}, {0, 0, 3, 2}, {60, 75, 0, 0}, {60, 75, 4, 5}, {10, 120, 2, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xPos << "," << c.yPos << " cell " << c.column << "," << c.row);
    // The scroller may stop at the end of its range, so the expectations read the position back
    // from it and do not use the requested one.
    Scroller().ScrollTo(c.xPos, c.yPos);
    Creglage nucleus;
    chart_->NucleusAt({c.column * chart_->CellWidth() + 5, c.row * chart_->CellHeight() + 5}, nucleus);
    // With yPos 75 and row 5, Z is 130 - 75 - 5 = 50, and with xPos 60 and column 4, N is 64. Z is
    // held at 1 or more, because the rows at the bottom would otherwise run down to zero.
    EXPECT_EQ(nucleus.GetZ(), std::max(1, 130 - Scroller().YPos() - c.row));
    EXPECT_EQ(nucleus.GetN(), Scroller().XPos() + c.column);
    // The charge equals Z, so the chart hands out a fully stripped ion.
    EXPECT_EQ(nucleus.GetQ(), nucleus.GetZ());
  }
}

TEST_F(IsoTableTest, CentringScrollsToNMinusHalfTheColumnsAndRow130MinusZMinusHalfTheRows) {
  const int C = chart_->VisibleColumns();
  const int R = chart_->VisibleRows();
  const int nuclei[][2] = {{50, 82}, {60, 100}, {40, 60}};
  for (const auto& [Z, N] : nuclei) {
    selected_.SetZNQ(Z, N, 0);
    ASSERT_TRUE(ui::Send(chart_, kCmChartRefresh));
    EXPECT_EQ(Scroller().XPos(), N - C / 2);
    EXPECT_EQ(Scroller().YPos(), 130 - Z - R / 2);
  }
  // Near the edges the scroller stops at its range.
  selected_.SetZNQ(1, 0, 0);
  // Both targets fall outside the range here. With 15 rows the wanted row is 130 - 1 - 7 = 122
  // while the range ends at 115, and the wanted column is negative.
  ui::Send(chart_, kCmChartRefresh);
  EXPECT_EQ(Scroller().XPos(), 0);
  EXPECT_EQ(Scroller().YPos(), Scroller().YRange());
  EXPECT_EQ(Scroller().YRange() + R, kChartRows);
}

TEST_F(IsoTableTest, PageScrollsMoveByPagesAndSelectTheViewCentre) {
  const int C = chart_->VisibleColumns();
  const int R = chart_->VisibleRows();
  struct Case {
    int id, fromX, fromY, toX, toY;
  };
  // 212 to 215 move one page left, right, up and down, and 216 to 219 are the diagonals. The last
  // two cases start less than a page from the edge and stop at 0.
  const Case cases[] = {
      {212, 50, 40, 50 - C, 40},     {213, 50, 40, 50 + C, 40},     {214, 50, 40, 50, 40 - R},
      {215, 50, 40, 50, 40 + R},     {216, 50, 40, 50 - C, 40 - R}, {217, 50, 40, 50 - C, 40 + R},
      {218, 50, 40, 50 + C, 40 - R}, {219, 50, 40, 50 + C, 40 + R}, {214, 50, 2, 50, 0},
      {212, 3, 40, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.id << " from " << c.fromX << "," << c.fromY);
    Scroller().ScrollTo(c.fromX, c.fromY);
    ASSERT_TRUE(ui::Send(chart_, c.id));
    EXPECT_EQ(Scroller().XPos(), c.toX);
    EXPECT_EQ(Scroller().YPos(), c.toY);
    EXPECT_EQ(selected_.GetZ(), std::max(1, 130 - c.toY - R / 2));
    // The selected column lies one to the left of C / 2, while the row has no such offset. With 19
    // columns, moving left from 50 gives toX 31 and N = 31 + 9 - 1 = 39.
    EXPECT_EQ(selected_.GetN(), c.toX + C / 2 - 1);
  }
}

// Unlike the page commands, 211 moves the view to the selection and leaves the selection alone; Is
// takes the mass number first, so 45 + 70 gives 115.
TEST_F(IsoTableTest, Command211CentresOnTheSelectionAndKeepsIt) {
  Scroller().ScrollTo(0, 0);
  selected_.SetZNQ(45, 70, 0);
  ui::Send(chart_, 211);
  EXPECT_EQ(Scroller().XPos(), 70 - chart_->VisibleColumns() / 2);
  EXPECT_EQ(Scroller().YPos(), 130 - 45 - chart_->VisibleRows() / 2);
  EXPECT_TRUE(selected_.Is(115, 45));
}

// A resize discards the current selection in favour of the setting fragment, 132Sn with N 82. The
// centring has to use the column and row counts of the new size, so they are read after the
// resize.
TEST_F(IsoTableTest, AResizeSelectsAndCentresTheSettingFragment) {
  selected_.SetZNQ(45, 70, 0);
  Scroller().ScrollTo(0, 0);
  chart_->resize(600, 500);
  QCoreApplication::processEvents();
  EXPECT_TRUE(selected_.Is(132, 50));
  EXPECT_EQ(chart_->VisibleColumns(), chart_->ClientRect().Width() / chart_->CellWidth() + 1);
  EXPECT_EQ(Scroller().XPos(), 82 - chart_->VisibleColumns() / 2);
  EXPECT_EQ(Scroller().YPos(), 130 - 50 - chart_->VisibleRows() / 2);
}

// Runs the pick; the user acts once it runs, and a user who never ends it fails the test.
int Pick(TIsoTable& chart, const std::function<void()>& user) {
  // Queued before ChooseNucleus blocks, so the user's actions run inside the event loop of the
  // pick.
  QTimer::singleShot(0, user);
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [&chart] {
    ADD_FAILURE() << "the pick did not end";
    // A right click cancels the pick, which lets ChooseNucleus return and the remaining tests run
    // after the failure is recorded.
    QTest::mouseClick(&chart, Qt::RightButton);
  });
  stuck.start(60000);  // a hang, never a slow machine
  return chart.ChooseNucleus();
}

TEST_F(IsoTableTest, PickIgnoresEmptyCellsAndSelectsTheNucleusClicked) {
  selected_.SetZNQ(50, 82, 0);
  // CellPoint is called inside the callback so that it uses the scroll position at the moment of
  // the click. The click on the empty cell must leave both the pick running and the selection as
  // it was.
  int result = Pick(*chart_, [&] {
    QTest::mouseClick(chart_, Qt::LeftButton, {}, CellPoint(50, 40));  // no nucleus there
    EXPECT_TRUE(selected_.Is(132, 50));
    QTest::mouseClick(chart_, Qt::LeftButton, {}, CellPoint(48, 78));
  });
  EXPECT_EQ(result, ui::kPicked);
  EXPECT_TRUE(selected_.Is(126, 48));
  // A successful pick also centres the chart on the nucleus chosen, N 78 here.
  EXPECT_EQ(Scroller().XPos(), 78 - chart_->VisibleColumns() / 2);

  // The right button has another meaning during a pick: it cancels, keeps the earlier choice and
  // must start neither a calculation nor a report, as the checks below confirm.
  result = Pick(*chart_, [&] { QTest::mouseClick(chart_, Qt::RightButton, {}, CellPoint(50, 70)); });
  EXPECT_EQ(result, ui::kPickCancelled);
  EXPECT_TRUE(selected_.Is(126, 48));
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(frame_.calculations, 0);
}

TEST_F(IsoTableTest, PickShowsItsPromptAndResetsTheStatusText) {
  // The raw pointer is kept for reading the texts, since ownership passes to the installed
  // channel. It must not be used once the previous channel is back.
  auto* channel = new RecordingUserChannel;
  auto previous = InstallUserChannel(std::unique_ptr<UserChannel>(channel));
  Pick(*chart_, [&] { QTest::mouseClick(chart_, Qt::RightButton); });
  EXPECT_EQ(channel->StatusTexts(),
            (std::vector<std::string>{"Click left button of mouse to Choose a nucleus, right button to Cancel", ""}));
  InstallUserChannel(std::move(previous));
}

TEST_F(IsoTableTest, RightClickCalculatesANucleusWithoutEntriesAndReportsUnlessCancelled) {
  struct Case {
    bool hasEntries;
    bool cancel;
    int calculations;
    bool report;
  };
  // The chart must be scrolled so that this cell is not off the left edge, or the click would miss
  // it.
  ASSERT_GE(CellPoint(47, 80).x(), 0);
  // Without entries a calculation runs first and the report follows unless it was cancelled. With
  // entries nothing is calculated, so the cancel setting has no effect and the report opens in
  // both cases.
  const Case cases[] = {
      {false, false, 1, true}, {false, true, 1, false}, {true, false, 0, true}, {true, true, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "entries " << c.hasEntries << " cancel " << c.cancel);
    ClearResults();
    if (c.hasEntries) Store(Fragment(47, 80));
    frame_.calculations = 0;
    frame_.cancelCalculation = c.cancel;
    reports_.clear();
    QTest::mouseClick(chart_, Qt::RightButton, {}, CellPoint(47, 80));
    // The selection moves to the clicked nucleus even when the calculation is cancelled.
    EXPECT_TRUE(selected_.Is(127, 47));
    EXPECT_EQ(frame_.calculations, c.calculations);
    const std::vector<ReportRequest> expected =
        c.report ? std::vector<ReportRequest>{{47, 80, 0}} : std::vector<ReportRequest>{};
    EXPECT_EQ(reports_, expected);
  }
}

// The mode tells the two ways of opening a report apart: 1 for a double click, 0 for a right
// click. The selection stays on the setting fragment.
TEST_F(IsoTableTest, DoubleClickOpensTheReportInMode1WithoutCalculatingOrSelecting) {
  QTest::mouseDClick(chart_, Qt::LeftButton, {}, CellPoint(49, 84));
  EXPECT_EQ(reports_, (std::vector<ReportRequest>{{49, 84, 1}}));
  EXPECT_EQ(frame_.calculations, 0);
  EXPECT_TRUE(selected_.Is(132, 50));
}

TEST_F(IsoTableTest, PaintEndsWithTheCalcCount) {
  int shown = 0;
  chart_->SetShowCalcCount([&] { ++shown; });
  testing_support::Render(*chart_);
  EXPECT_EQ(shown, 1);
}

TEST_F(IsoTableTest, RendersTidily) {
  AllocateChartTables();
  FillChartBand();
  SetState(52, 88, 15);
  gOptions->ShowUnbound = 1;
  gOptions->Display2 = kSlotTotalTransmission;
  Store(Fragment(50, 82, kProjectileFragmentation, 1.5e4, 0.25));
  // A second mechanism for the same nucleus makes its cell draw the mark of another mechanism.
  Store(Fragment(50, 82, kFusionResidue, 2e2, 0.1));
  Store(Fragment(49, 82, kProjectileFragmentation, 3.2e3, 0.31));
  Store(Fragment(51, 82, kCoulombFission, 8.1e2, 0.05));
  Store(Fragment(50, 80, kProjectileFragmentation, 9.9e5, 0.77));
  chart_->resize(760, 560);
  QCoreApplication::processEvents();
  testing_support::SaveRenderings(*chart_, "iso_table");
  SUCCEED();
}

// One nucleus alone on the chart, drawn through a recording context.
class ChartCellDrawingTest : public testing_fixtures::ChartTest {
 protected:
  // State 3 is also the index of the background colour that the frame is expected to have.
  ChartCellDrawingTest() { SetState(50, 82, 3); }
  ~ChartCellDrawingTest() override {
    // The isomer list is global, so the entry a test adds is removed here.
    gIsomerList[0] = {};
    gIsomerCount = 0;
  }

  // The drawing calls of the cell of 132Sn, the chart scrolled to show it at the top left.
  std::vector<std::string> DrawnCell(int& x, int& y) {
    TIsoTable chart(nullptr);
    chart.GetScroller()->ScrollTo(80, 78);
    // These are chart coordinates, counted from the first column and row and not from the scrolled
    // view: N 82 is column 82, Z 50 is row 80.
    x = 82 * chart.CellWidth();
    y = (130 - 50) * chart.CellHeight();
    w_ = chart.CellWidth();
    h_ = chart.CellHeight();
    chartLabelHeight_ = LabelHeight();
    ui::RecordingDC dc;
    // The update rectangle covers just this cell, which limits the drawing to the nucleus under
    // test.
    chart.Paint(dc, true, {x, y, x + w_, y + h_});
    return dc.Calls();
  }
  static bool Holds(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // A fill of the whole rectangle in the colour.
  static std::string Whole(int left, int top, int right, int bottom, ui::Colour colour) {
    // Eight characters hold the '#', six hex digits and the terminating null; Rgb(1, 200, 1)
    // becomes #01c801.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", ui::Red(colour), ui::Green(colour), ui::Blue(colour));
    return "FillRect " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
           std::to_string(bottom) + " " + hex;
  }
  // The inside of a mark or frame (a rectangle with a 1-pixel border) filled in the colour.
  static std::string Inside(int left, int top, int right, int bottom, ui::Colour colour) {
    return Whole(left + 1, top + 1, right - 1, bottom - 1, colour);
  }

  // Character height of the bold 10-point font.
  static int LabelHeight() {
    // The height is measured in a recording context like the one used for painting, so the
    // expected band height follows the font in use.
    ui::RecordingDC dc;
    dc.SelectFont(ui::SharedFontSpec(ui::SharedFont::kTitle));
    return dc.GetTextMetrics().height;
  }

  int w_ = 0;
  int h_ = 0;
  int chartLabelHeight_ = 0;
};

TEST_F(ChartCellDrawingTest, FrameBandMarksAndCountStandAtTheirPlaces) {
  // The key is Z * 1000 + N, here 50082. The last value is a bit mask: 5 is 101 in binary, so the
  // middle bit is off.
  gIsomerList[0] = {50 * 1000 + 82, 3, 5};  // bits 1 and 4
  gIsomerCount = 1;
  Store(Fragment(50, 82, kProjectileFragmentation, 5e4));
  Store(Fragment(50, 82, kFusionResidue, 5e2));
  Store(Fragment(50, 82, kCoulombFission, 5e1));
  int x = 0;
  int y = 0;
  const std::vector<std::string> calls = DrawnCell(x, y);
  const int right = x + w_;
  const int bottom = y + h_;
  const ui::Colour white = ui::Rgb(255, 255, 255);
  // The frame reaches one pixel past the cell on the right and at the bottom, so neighbouring
  // cells share a border line.
  EXPECT_TRUE(Holds(calls, Inside(x, y, right + 1, bottom + 1, gDecayBackgroundColours[3])));  // the frame
  EXPECT_TRUE(Holds(calls, Whole(x, y, right + 1, bottom + 1, ui::Rgb(1, 200, 1))));  // its border, overpainted inside
  // The setting fragment's band, the isomer list's bits 1 and 4 stacked, the mark of another mechanism;
  // no mark of other charge states outside the charge-state mode.
  EXPECT_TRUE(Holds(calls, Whole(x + 1, y + 1, right, y + chartLabelHeight_ + 3, white)));
  EXPECT_TRUE(Holds(calls, Inside(right - 5, bottom - 11, right, bottom - 6, kIsomerListColours[0])));
  // The mark for bit 4 takes the third colour but the second place, 5 pixels above the first: the
  // missing bit 2 leaves no gap. The next place up must therefore stay empty.
  EXPECT_TRUE(Holds(calls, Inside(right - 5, bottom - 16, right, bottom - 11, kIsomerListColours[2])));
  EXPECT_FALSE(Holds(calls, Inside(right - 5, bottom - 21, right, bottom - 16, kIsomerListColours[2])));
  EXPECT_TRUE(Holds(calls, Inside(x + 7, bottom - 6, x + 13, bottom, ui::Rgb(180, 180, 180))));
  EXPECT_FALSE(Holds(calls, Inside(x + 1, bottom - 6, x + 7, bottom, ui::Rgb(255, 255, 0))));
  // The count is found by its quoted text, so its position and font are left open.
  const auto count = std::find_if(calls.begin(), calls.end(),
                                  [](const std::string& call) { return call.find(" \"3\" ") != std::string::npos; });
  EXPECT_NE(count, calls.end());
}

}  // namespace
}  // namespace zefa
