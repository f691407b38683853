#pragma once
// The scroll position of a window, in units of a number of pixels per axis:
// positions run from 0 to the range (the largest position), a page and a line
// are numbers of positions. The window's scroll bars follow the scroller, and
// with auto-origin the window's drawing and child windows are offset by the
// position times the unit. Integer arithmetic throughout.

#include "platform/ui/geometry.h"

namespace zefa::ui {

class Window;
enum class ScrollCode;

class Scroller {
 public:
  Scroller(Window& window, int xUnit, int yUnit, int xRange, int yRange);

  int XUnit() const { return xUnit_; }
  int YUnit() const { return yUnit_; }
  int XRange() const { return xRange_; }
  int YRange() const { return yRange_; }
  int XPos() const { return xPos_; }
  int YPos() const { return yPos_; }
  int XPage() const { return xPage_; }
  int YPage() const { return yPage_; }
  int XLine() const { return xLine_; }
  int YLine() const { return yLine_; }
  bool TrackMode() const { return trackMode_; }
  bool AutoOrg() const { return autoOrg_; }

  void SetUnits(int xUnit, int yUnit);
  // Largest positions (below 0 counts as 0); the position is brought back within them.
  void SetRange(int xRange, int yRange);
  void SetPageSize(int xPage, int yPage);
  // Pages from the client size: client width / x unit, client height / y unit; 0 for a unit of 0.
  void SetPageSizeFromClient();
  void SetLineSize(int xLine, int yLine);
  // On: the view follows the dragged thumb; off: it moves where the thumb is let go.
  void SetTrackMode(bool on) { trackMode_ = on; }
  // On: drawing and child windows are offset by the position (Origin).
  void SetAutoOrg(bool on) { autoOrg_ = on; }

  // Scrolls to the position, each axis held within 0..range.
  void ScrollTo(int x, int y);
  void ScrollBy(int dx, int dy);
  // What the horizontal and the vertical scroll bar asked for.
  void HScroll(ScrollCode code, int thumbPosition);
  void VScroll(ScrollCode code, int thumbPosition);

  // The pixel offset of the drawing: position x unit on each axis; (0, 0) without auto-origin.
  Point Origin() const;

 private:
  // The new position on one axis after a scroll-bar request.
  static int Target(ScrollCode code, int thumbPosition, int pos, int line, int page, int range);
  void UpdateScrollBars();

  Window& window_;
  int xUnit_;
  int yUnit_;
  int xRange_ = 0;
  int yRange_ = 0;
  int xPos_ = 0;
  int yPos_ = 0;
  int xPage_ = 0;
  int yPage_ = 0;
  int xLine_ = 1;
  int yLine_ = 1;
  bool trackMode_ = true;
  bool autoOrg_ = true;
};

}  // namespace zefa::ui
