/*
 * Draws the chart of nuclides as a grid scrolled by whole cells and turns clicks and commands into
 * a selected nucleus. Column = N and row = 130 - Z are used in both directions by ScrollToCentre,
 * CmScroll, NucleusAt and Paint, so these must change together. The selection is the shared
 * gSelectedNucleus; while it is null, centring does nothing. The constructor measures the cell
 * size first, UpdateLayout derives the visible counts from it, and centring depends on those
 * counts.
 */
#include "views/iso_table.h"

#include <algorithm>
#include <array>

#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "platform/ui/markup_text.h"
#include "platform/system/user_channel.h"
#include "platform/ui/fonts.h"
#include "platform/ui/measuring_dc.h"
#include "platform/ui/pick_loop.h"
#include "platform/ui/scroller.h"
#include "reactions/secondary_range_question.h"
#include "settings/global_objects.h"
#include "views/chart_cell.h"
#include "platform/ui/chart_commands.h"
#include "views/nucleus_report_opener.h"
#include "views/registry_by_nucleus.h"

namespace zefa {

namespace {

constexpr ui::Colour kChartBackground = ui::Rgb(128, 128, 128);
constexpr ui::Colour kCellBorder = ui::Rgb(1, 200, 1);
constexpr ui::Colour kIsomerLevelsColour = ui::Rgb(0, 255, 0);
constexpr ui::Colour kDiscoveryPen = ui::Rgb(150, 200, 150);
constexpr ui::Colour kDiscoveryExisting = ui::Rgb(180, 0, 180);
constexpr ui::Colour kDiscoveryNotExisting = ui::Rgb(150, 150, 150);
constexpr ui::Colour kUserCrossSectionColour = ui::Rgb(187, 129, 87);
constexpr ui::Colour kUserCrossSectionOtherColour = ui::Rgb(20, 109, 200);
constexpr ui::Colour kOtherChargeStatesColour = ui::Rgb(255, 255, 0);
constexpr ui::Colour kOtherMechanismColour = ui::Rgb(180, 180, 180);
constexpr const char* kPickPrompt = "Click left button of mouse to Choose a nucleus, right button to Cancel";

// Page moves of the commands 212..219, in pages of columns and rows (a row up is towards higher Z).
struct PageMove {
  int dx;
  int dy;
};
constexpr int kFirstPageMove = 212;
constexpr std::array<PageMove, 8> kPageMoves = {
    {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};

// The rectangle filled and outlined as a solid 1-pixel pen outlines it (right
// and bottom exclusive), drawn as two fills: the chart draws thousands of them.
void Mark(ui::DC& dc, const ui::Rect& r, ui::Colour pen, ui::Colour fill) {
  // The pen colour fills the whole rectangle and the inner fill leaves a 1-pixel frame of it: a 5
  // by 5 mark keeps a 3 by 3 centre. With equal colours the second fill would change nothing.
  dc.FillRect(r, pen);
  if (fill != pen) dc.FillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, fill);
}

}  // namespace

TIsoTable::TIsoTable(QWidget* parent) : Window(parent) {
  setWindowTitle("IsoTable");
  ui::MeasuringDC measure;
  measure.SelectFont(ui::SharedFontSpec(ui::SharedFont::kTitle));
  const ui::TextMetrics metrics = measure.GetTextMetrics();
  labelHeight_ = metrics.height;
  labelCharWidth_ = metrics.aveCharWidth;
  // Room for eight average characters by three text lines, each widened by 1.3. A font of width 7
  // and height 16 gives cells of 73 by 63 pixels; the added 1 keeps the later divisions away from
  // zero.
  cellWidth_ = static_cast<int>(metrics.aveCharWidth * 1.3 * 8 + 1);
  cellHeight_ = static_cast<int>(metrics.height * 1.3 * 3 + 1);

  SetBkgndColour(kChartBackground);
  ui::Scroller& scroller = AttachScroller(cellWidth_, cellHeight_, kChartColumns, kChartRows);
  scroller.SetTrackMode(true);
  scroller.SetAutoOrg(true);
  SetScrollBars(true, true);
  OnCommand(kCmChartRefresh, [this] { CmRefresh(); });
  OnCommandRange(kCmChartScrollFirst, kCmChartScrollLast, [this](int id) { CmScroll(id); });
  resize(200, 200);
  UpdateLayout();
  CmRefresh();
}

void TIsoTable::UpdateLayout() {
  const ui::Rect client = ClientRect();
  // The extra 1 counts the partly visible cell: a client 200 pixels wide with 73-pixel cells shows
  // 200 / 73 + 1 = 3 columns, so the horizontal range ends at 197.
  visibleColumns_ = client.Width() / cellWidth_ + 1;
  visibleRows_ = client.Height() / cellHeight_ + 1;
  // The last page ends with the last column and row.
  ui::Scroller& scroller = *GetScroller();
  scroller.SetPageSize(visibleColumns_, visibleRows_);
  scroller.SetRange(std::max(0, kChartColumns - visibleColumns_), std::max(0, kChartRows - visibleRows_));
  // Each layout, and so each resize, replaces the selection by the setting nucleus when there is
  // one.
  if (gSettingNucleus != nullptr) CenterOn(*gSettingNucleus);
}

void TIsoTable::EvSize(ui::Size) { UpdateLayout(); }

void TIsoTable::CmRefresh() {
  CenterOnSelected();
  Invalidate(true);
}

void TIsoTable::CmScroll(int id) {
  ui::Scroller& scroller = *GetScroller();
  const int C = visibleColumns_;
  const int R = visibleRows_;
  if (id < kFirstPageMove) {
    // Centring keeps the selection: the view centre the page moves select lies
    // one column left of a centred nucleus.
    CenterOnSelected();
    return;
  }
  const PageMove move = kPageMoves[id - kFirstPageMove];
  scroller.ScrollTo(scroller.XPos() + move.dx * C, scroller.YPos() + move.dy * R);
  if (gSelectedNucleus == nullptr) return;
  // The positions are read after the scroll, so the selection follows where the view ended. With
  // YPos 60 and 10 rows Z is 130 - 60 - 5 = 65; with XPos 80 and 12 columns N is 80 + 6 - 1 = 85.
  const int Z = kChartRows - scroller.YPos() - R / 2;
  const int N = scroller.XPos() + C / 2 - 1;
  gSelectedNucleus->SetZNQ(std::max(Z, 1), N, 0);
  // A very tall view can have its middle below the row of Z = 1: YPos 0 with 262 rows gives 130 -
  // 131 = -1. Z is then raised to 1 and the chart moves to that nucleus.
  if (Z < 1) CenterOnSelected();
}

void TIsoTable::CenterOn(const Celement& nucleus) {
  if (gSelectedNucleus == nullptr) return;
  gSelectedNucleus->SetNucleus(nucleus);
  CenterOnSelected();
}

void TIsoTable::CenterOnSelected() {
  if (gSelectedNucleus != nullptr) ScrollToCentre(gSelectedNucleus->GetZ(), gSelectedNucleus->GetN());
}

void TIsoTable::ScrollToCentre(int Z, int N) {
  // Near the chart's edges the target can be negative, as N = 0 with 12 visible columns gives -6;
  // it goes to the scroller unchanged.
  GetScroller()->ScrollTo(N - visibleColumns_ / 2, kChartRows - Z - visibleRows_ / 2);
}

int TIsoTable::NucleusAt(ui::Point point, Creglage& nucleus) const {
  const ui::Scroller& scroller = *GetScroller();
  // The point is in client pixels, so the scroll position is added in cells. With 63-pixel rows,
  // YPos 60 and y = 130, the cell is 2 rows down and Z is 68. The nucleus is filled in whatever
  // state is returned, so callers that need a known nuclide must test the result.
  const int Z = kChartRows - scroller.YPos() - point.y / cellHeight_;
  const int N = point.x / cellWidth_ + scroller.XPos();
  nucleus.SetMaterialFlag(true);
  nucleus.SetZNQ(Z, N, 0);
  return GetNuclideState(nucleus);
}

int TIsoTable::ChooseNucleus() {
  User().SetStatusText(kPickPrompt);
  show();
  CmRefresh();
  const int result = ui::RunPickLoop(*this, navigationMap_, [this](ui::Point point) {
    Creglage nucleus;
    // A click on a cell whose nuclide state is 0 or less is refused and leaves the selection
    // alone.
    if (NucleusAt(point, nucleus) <= 0) return false;
    CenterOn(nucleus);
    return true;
  });
  // The pick may have ended because a window was destroyed, so no member is used from here on.
  User().SetStatusText("");
  return result;
}

void TIsoTable::ShowCalcCount() {
  if (showCalcCount_) showCalcCount_();
}

void TIsoTable::EvLButtonDblClk(unsigned, ui::Point point) {
  Creglage nucleus;
  NucleusAt(point, nucleus);
  OpenNucleusReport(*this, nucleus, 1);
}

void TIsoTable::EvRButtonDown(unsigned, ui::Point point) {
  Creglage nucleus;
  NucleusAt(point, nucleus);
  if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(nucleus);
  gRangeMode = 1;
  gRangeLastZ = nucleus.GetZ();
  // Set before the command is sent, because a cancelled calculation clears it and the test below
  // then suppresses the report. The calculation is requested only when the registry has no result
  // for this nucleus.
  gChartReportPending = true;
  if (FindResult(nucleus, kMatchNucleus, 0) < 0) {
    ui::Send(dynamic_cast<ui::CommandTarget*>(parentWidget()), kCmChartCalculateNucleus);
  }
  const int Z = nucleus.GetZ();
  const int N = nucleus.GetN();
  if (gChartReportPending && Z >= 1 && Z <= kChartRows && N >= 0 && N <= kChartColumns) {
    OpenNucleusReport(*this, nucleus, 0);
    Invalidate(true);
  }
}

void TIsoTable::Paint(ui::DC& dc, bool, const ui::Rect& rect) {
  const int firstRow = std::max(0, rect.top / cellHeight_);
  const int lastRow = std::min(kChartRows - 1, rect.bottom / cellHeight_ + 1);
  const int firstColumn = std::max(0, rect.left / cellWidth_);
  const int lastColumn = std::min(kChartColumns, rect.right / cellWidth_ + 1);
  // Rows run against Z, so the last row gives the lowest Z: rows 20 to 30 cover Z 100 to 110. The
  // registry is grouped once for the exposed cells instead of being searched again for each one.
  const RegistryByNucleus registry({kChartRows - lastRow, kChartRows - firstRow, firstColumn, lastColumn});
  for (int row = firstRow; row <= lastRow; ++row) {
    const int Z = kChartRows - row;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      DrawCell(dc, column * cellWidth_, row * cellHeight_, DescribeChartCell(Z, column, registry.Of(Z, column)));
    }
  }
  ShowCalcCount();
}

void TIsoTable::DrawCell(ui::DC& dc, int x, int y, const ChartCell& cell) const {
  const int w = cellWidth_;
  const int h = cellHeight_;
  const int bottom = y + h;
  // Shared by both paths because a cell that is not shown can still carry a discovery mark; in a
  // shown cell it must be drawn after the background, which would cover it.
  const auto drawDiscovery = [&] {
    if (cell.discovery == DiscoveryMark::kNone) return;
    const ui::Colour fill = cell.discovery == DiscoveryMark::kExisting ? kDiscoveryExisting : kDiscoveryNotExisting;
    Mark(dc, {x + 3, y + 3, x + 8, y + 8}, kDiscoveryPen, fill);
  };
  if (!cell.shown) {
    drawDiscovery();
    return;
  }
  // Neighbouring cells share their border lines.
  Mark(dc, {x, y, x + w + 1, y + h + 1}, kCellBorder, cell.background);
  const ui::Colour savedText = dc.SetTextColour(cell.textColour);
  const ui::Colour savedBk = dc.SetBkColour(cell.textBackground);
  const ui::BackgroundMode savedMode = dc.SetBkMode(ui::BackgroundMode::kOpaque);

  const ui::Colour rolePen = RoleColour(cell.role);
  if (cell.role != ChartRole::kNone) Mark(dc, {x + 1, y + 1, x + w, y + labelHeight_ + 3}, rolePen, rolePen);
  DrawNuclideLabel(dc, x + w / 2 - 2 * labelCharWidth_, y + 3, cell.label);

  if (cell.isomerLevels) Mark(dc, {x + w - 6, bottom - 6, x + w, bottom}, rolePen, kIsomerLevelsColour);
  // The list marks climb the right edge above the 6-pixel corner square, which keeps its place
  // even when not drawn. Clear bits take no slot: with bottom at 100 and bits 0 and 2 set, the
  // marks span 89 to 94 and 84 to 89, so the colour, not the height, identifies the list.
  int stackBottom = bottom - 6;
  for (std::size_t i = 0; i < kIsomerListBits.size(); ++i) {
    if ((cell.isomerListMask & kIsomerListBits[i]) == 0) continue;
    Mark(dc, {x + w - 5, stackBottom - 5, x + w, stackBottom}, rolePen, kIsomerListColours[i]);
    stackBottom -= 5;
  }
  drawDiscovery();
  if (cell.userCrossSection) Mark(dc, {x + w - 12, bottom - 6, x + w - 6, bottom}, rolePen, kUserCrossSectionColour);
  if (cell.userCrossSectionOther) {
    Mark(dc, {x + w - 18, bottom - 6, x + w - 12, bottom}, rolePen, kUserCrossSectionOtherColour);
  }
  if (cell.otherChargeStates) Mark(dc, {x + 1, bottom - 6, x + 7, bottom}, rolePen, kOtherChargeStatesColour);
  if (cell.otherMechanism) Mark(dc, {x + 7, bottom - 6, x + 13, bottom}, rolePen, kOtherMechanismColour);

  if (cell.valuesShown) {
    dc.SetBkColour(cell.background);
    const ui::FontSpec savedFont = dc.SelectFont(ui::SharedFontSpec(ui::SharedFont::kMedium));
    const int H9 = dc.GetTextMetrics().height;
    // Leaves two text lines above the 6-pixel strip of marks: a 63-pixel cell with 14-pixel text
    // starts the values at y + 29 and puts the result count at y + 19.
    const int y0 = static_cast<int>(y + h - 6 - 2 * H9);
    if (cell.resultCount > 1) {
      const std::string count = std::to_string(cell.resultCount);
      dc.SetTextColour(kResultCountColour);
      dc.TextOut({x + w - 2 - dc.GetTextExtent(count).cx, y0 + 4 - H9}, count);
    }
    dc.SetTextColour(cell.valueColour);
    int lineY = y0;
    for (const std::string& value : cell.values) {
      if (!value.empty()) dc.TextOut({x + (w - dc.GetTextExtent(value).cx) / 2, lineY}, value);
      // An empty value still uses up its line, so the next one keeps its position.
      lineY += H9 + 1;
    }
    dc.SelectFont(savedFont);
  }
  // The same DC draws the following cells, so its colours and mode are put back as they were
  // found.
  dc.SetTextColour(savedText);
  dc.SetBkColour(savedBk);
  dc.SetBkMode(savedMode);
}

}  // namespace zefa
