/*
 * Makes one child panel per listed block, stacks the panels by their own heights and scrolls them
 * in steps of kBlockListScrollUnit pixels. Build creates the panels, Layout derives the scroll
 * range from their heights and PlacePanels moves them to the current position; scrolling needs
 * only the last. The line generation noted by Build tells whether the panels still match the line.
 */
#include "views/block_list_panel.h"

#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "views/block_panel.h"
#include "views/scheme_drawing.h"

namespace zefa {

namespace {

constexpr int kListedPanelWidth = 250;
constexpr int kListedPanelHeight = 39;

}  // namespace

TShowSetup2::TShowSetup2(QWidget* parent) : ui::Window(parent) {
  setMouseTracking(true);
  SetBkgndColour(ui::Rgb(235, 235, 85));
  SetScrollBars(false, true);
  OnCommand(kCmClearPanelHighlights, [this] { ClearHighlights(); });
  OnCommand(kCmRefreshSetupPanel, [this] { Refresh(); });
  OnCommand(kCmResetAndRefreshAll, [this] { Rebuild(); });
  OnCommand(kCmSetupLayout, [this] { Layout(); });
  // Several panels may post this after one edit; the first rebuild brings builtOn_ up to date, so
  // the later ones do nothing.
  OnCommand(kCmBlockPanelLineEdited, [this] {
    if (builtOn_ != gLineGeneration) Rebuild();
  });
  Build();
  setUp_ = true;
}

void TShowSetup2::Build() {
  builtOn_ = gLineGeneration;
  bool afterCup = false;
  const BLOCK* start = gStripperBlock != nullptr ? gStripperBlock->Next() : nullptr;
  for (const BLOCK* b = start; b != nullptr; b = b->Next()) {
    // Taken before the cup test below, so an enabled cup's own panel stays active and only the
    // blocks behind it are inactive.
    const bool inactive = afterCup;
    if (b->IsFaradayCup() && b->IsEnabled()) afterCup = true;
    if (b->IsFit() && !FitShown(*b)) continue;
    auto* panel = new TShowBlock(this, const_cast<BLOCK*>(b), inactive);
    const int i = static_cast<int>(panels_.size());
    // Provisional places; Layout below stacks the panels by their real heights.
    panel->setGeometry(0, 2 + 40 * i, kListedPanelWidth, kListedPanelHeight);
    panel->show();
    panels_.push_back(panel);
  }
  Layout();
}

void TShowSetup2::Rebuild() {
  for (TShowBlock* panel : panels_) delete panel;
  panels_.clear();
  Build();
}

void TShowSetup2::Refresh() {
  if (builtOn_ != gLineGeneration) {
    ui::Post(this, kCmResetAndRefreshAll);
    return;
  }
  for (TShowBlock* panel : panels_) {
    // A disabled block counts as not linked, so it leads to a rebuild too.
    if (!panel->IsBlockLinked()) {
      // Rebuilding at once would delete the panels this loop is walking, so the rebuild is posted
      // and the loop left.
      ui::Post(this, kCmResetAndRefreshAll);
      return;
    }
    panel->Refresh();
  }
}

void TShowSetup2::ClearHighlights() {
  for (TShowBlock* panel : panels_) panel->ClearButtonHighlight();
}

void TShowSetup2::EvSize(ui::Size) { Layout(); }

void TShowSetup2::Layout() {
  total_ = 0;
  for (TShowBlock* panel : panels_) total_ += panel->PanelHeight();
  const int client = height();
  spare_ = client - total_;
  position_ = 0;
  if (total_ > client) {
    page_ = std::max(1, client / kBlockListScrollUnit);
    const int excess = (total_ - client + kBlockListScrollUnit - 1) / kBlockListScrollUnit;
    // The range is rounded up to whole pages: a client of 200 and a total of 275 give page 20,
    // excess 8 and range 20.
    range_ = (excess + page_ - 1) / page_ * page_;
  } else {
    page_ = 0;
    range_ = 0;
  }
  SetScrollBar(Qt::Vertical, range_, page_, 1, 0);
  PlacePanels();
  Invalidate(true);
  // The layout made by the constructor is not reported, as setUp_ is still false then.
  if (setUp_ && parentWidget() != nullptr)
    ui::Post(dynamic_cast<ui::CommandTarget*>(parentWidget()), kCmGrowBlockList);
}

void TShowSetup2::PlacePanels() {
  const int bar = range_ > 0 ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
  int y = -position_ * kBlockListScrollUnit;
  for (TShowBlock* panel : panels_) {
    panel->setGeometry(0, y, width() - bar, panel->PanelHeight());
    panel->update();
    y += panel->PanelHeight();
  }
}

void TShowSetup2::EvMouseMove(unsigned, ui::Point point) {
  if (ClientRect().Contains(point)) ClearHighlights();
}

void TShowSetup2::EvVScroll(ui::ScrollCode code, int thumbPosition) {
  int position = position_;
  switch (code) {
    case ui::ScrollCode::kLineUp: --position; break;
    case ui::ScrollCode::kLineDown: ++position; break;
    case ui::ScrollCode::kPageUp: position -= page_; break;
    case ui::ScrollCode::kPageDown: position += page_; break;
    case ui::ScrollCode::kThumbPosition:
    case ui::ScrollCode::kThumbTrack: position = thumbPosition; break;
    case ui::ScrollCode::kTop: position = 0; break;
    case ui::ScrollCode::kBottom: position = range_; break;
  }
  position = std::clamp(position, 0, range_);
  if (position == position_) return;
  position_ = position;
  if (QScrollBar* bar = ScrollBar(Qt::Vertical)) bar->setValue(position_);
  PlacePanels();
}

}  // namespace zefa
