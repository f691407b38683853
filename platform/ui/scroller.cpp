/*
 * Turns scroll-bar requests into positions, and positions into pixel moves of the window. HScroll
 * and VScroll let Target work out an unclamped position on their own axis, then ScrollTo clamps
 * it, moves or repaints the window and refreshes the bars. The setters for range, page and line
 * refresh the bars too, while SetUnits changes only the two factors.
 */
#include "platform/ui/scroller.h"

#include <algorithm>

#include "platform/ui/window.h"

namespace zefa::ui {

Scroller::Scroller(Window& window, int xUnit, int yUnit, int xRange, int yRange)
    : window_(window), xUnit_(xUnit), yUnit_(yUnit), xRange_(std::max(0, xRange)), yRange_(std::max(0, yRange)) {}

void Scroller::SetUnits(int xUnit, int yUnit) {
  xUnit_ = xUnit;
  yUnit_ = yUnit;
}

void Scroller::SetRange(int xRange, int yRange) {
  xRange_ = std::max(0, xRange);
  yRange_ = std::max(0, yRange);
  // Scrolling to the current position clamps it to the new range: at 80 with the range cut to 50
  // it becomes 50 and the view moves. An unchanged position still refreshes the bars.
  ScrollTo(xPos_, yPos_);
}

void Scroller::SetPageSize(int xPage, int yPage) {
  xPage_ = xPage;
  yPage_ = yPage;
  UpdateScrollBars();
}

void Scroller::SetPageSizeFromClient() {
  const Rect client = window_.ClientRect();
  // Integer division counts whole positions only: 105 pixels at a unit of 10 make a page of 10.
  SetPageSize(xUnit_ > 0 ? client.Width() / xUnit_ : 0, yUnit_ > 0 ? client.Height() / yUnit_ : 0);
}

void Scroller::SetLineSize(int xLine, int yLine) {
  xLine_ = xLine;
  yLine_ = yLine;
  UpdateScrollBars();
}

void Scroller::ScrollTo(int x, int y) {
  const int newX = std::clamp(x, 0, xRange_);
  const int newY = std::clamp(y, 0, yRange_);
  if (newX != xPos_ || newY != yPos_) {
    // The offset is old minus new, so it must be taken before the position is overwritten: from 2
    // to 5 at a unit of 10 it is -30.
    const int dx = (xPos_ - newX) * xUnit_;
    const int dy = (yPos_ - newY) * yUnit_;
    xPos_ = newX;
    yPos_ = newY;
    if (autoOrg_) {
      window_.ScrollWindow(dx, dy);
    } else {
      window_.Invalidate();
    }
  }
  UpdateScrollBars();
}

void Scroller::ScrollBy(int dx, int dy) { ScrollTo(xPos_ + dx, yPos_ + dy); }

void Scroller::HScroll(ScrollCode code, int thumbPosition) {
  if (code == ScrollCode::kThumbTrack && !trackMode_) return;  // the thumb moves alone
  ScrollTo(Target(code, thumbPosition, xPos_, xLine_, xPage_, xRange_), yPos_);
}

void Scroller::VScroll(ScrollCode code, int thumbPosition) {
  if (code == ScrollCode::kThumbTrack && !trackMode_) return;
  ScrollTo(xPos_, Target(code, thumbPosition, yPos_, yLine_, yPage_, yRange_));
}

int Scroller::Target(ScrollCode code, int thumbPosition, int pos, int line, int page, int range) {
  switch (code) {
    case ScrollCode::kLineUp: return pos - line;
    case ScrollCode::kLineDown: return pos + line;
    case ScrollCode::kPageUp: return pos - page;
    case ScrollCode::kPageDown: return pos + page;
    case ScrollCode::kThumbPosition:
    case ScrollCode::kThumbTrack: return thumbPosition;
    case ScrollCode::kTop: return 0;
    case ScrollCode::kBottom: return range;
  }
  return pos;
}

Point Scroller::Origin() const {
  if (!autoOrg_) return {};
  return {xPos_ * xUnit_, yPos_ * yUnit_};
}

void Scroller::UpdateScrollBars() {
  window_.SetScrollBar(Qt::Horizontal, xRange_, xPage_, xLine_, xPos_);
  window_.SetScrollBar(Qt::Vertical, yRange_, yPage_, yLine_, yPos_);
}

}  // namespace zefa::ui
