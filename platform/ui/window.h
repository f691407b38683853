#pragma once
// A window of the program, child or top-level: a widget that is also a command
// target, with the handlers window code overrides (paint, size, mouse, keys,
// timers, scrolling), timers by id, and its own scroll bars driven by a scroller.

#include <QBasicTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>

#include "platform/ui/colour.h"
#include "platform/ui/command_target.h"
#include "platform/ui/geometry.h"

class QScrollBar;

namespace zefa::ui {

class DC;
class Scroller;

// Flags of the mouse handlers: the buttons held after the event and the modifier keys.
enum MouseFlag : unsigned {
  kMkLButton = 0x01,
  kMkRButton = 0x02,
  kMkShift = 0x04,
  kMkControl = 0x08,
  kMkMButton = 0x10,
};

// What a scroll bar asks for. A thumb position comes with kThumbTrack (while
// dragging) and kThumbPosition (where the thumb was let go).
enum class ScrollCode { kLineUp, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack, kTop, kBottom };

class Window : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  explicit Window(QWidget* parent = nullptr);
  ~Window() override;

  // The client area: the window less its scroll bars, (0, 0) at the top left.
  Rect ClientRect() const;

  // The colour an erasing paint fills the client area with; the palette's window colour until set.
  void SetBkgndColour(Colour colour);
  // Asks for a paint of the client area, or of a client rectangle. Erase: the
  // background is painted first; any erasing request erases the whole next paint.
  void Invalidate(bool erase = true);
  void InvalidateRect(const Rect& rect, bool erase = true);

  // Switches the window's scroll bars on or off. A bar that is on shows while its range is above 0.
  void SetScrollBars(bool horizontal, bool vertical);
  // Positions 0..range on the bar, with page and line steps; nothing for a bar that is off.
  void SetScrollBar(Qt::Orientation orientation, int range, int page, int line, int position);
  // The bar of that orientation; null while it is off.
  QScrollBar* ScrollBar(Qt::Orientation orientation) const;
  // Moves the child windows (not the scroll bars) by (dx, dy) pixels and repaints the client area.
  void ScrollWindow(int dx, int dy);

  // Gives the window a scroller (units in pixels per position, ranges as largest positions),
  // replacing any earlier one; the window owns it.
  Scroller& AttachScroller(int xUnit, int yUnit, int xRange, int yRange);
  Scroller* GetScroller() const { return scroller_.get(); }

  // EvTimer(id) every ms milliseconds until KillTimer(id); setting a running id restarts it.
  void SetTimer(int id, int ms);
  void KillTimer(int id);

  // The handlers, public so that a window may hand another one a size or a click.

  // Draws rect, the part of the client area to paint. With a scroller that offsets
  // the drawing, rect and the drawing are in scrolled coordinates. erase: the
  // background has been painted; otherwise the earlier picture is still there.
  virtual void Paint(DC& dc, bool erase, const Rect& rect);
  // The client area's new size; the scroller's pages have already followed it.
  virtual void EvSize(Size client);
  virtual void EvLButtonDown(unsigned flags, Point point);
  virtual void EvLButtonUp(unsigned flags, Point point);
  virtual void EvLButtonDblClk(unsigned flags, Point point);
  virtual void EvRButtonDown(unsigned flags, Point point);
  virtual void EvRButtonUp(unsigned flags, Point point);
  // Also without a button held (hover).
  virtual void EvMouseMove(unsigned flags, Point point);
  // key is a Qt::Key; false passes the key on to the parent.
  virtual bool EvKeyDown(int key);
  virtual void EvTimer(int id);
  // From the window's scroll bars and the wheel; the default moves the scroller.
  virtual void EvHScroll(ScrollCode code, int thumbPosition);
  virtual void EvVScroll(ScrollCode code, int thumbPosition);
  // Whole notches of the wheel along a bar that is on, > 0 away from the user; the
  // default asks for the system's wheel lines of line steps.
  virtual void EvWheel(Qt::Orientation orientation, int notches);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  QScrollBar* MakeScrollBar(Qt::Orientation orientation);
  void Scroll(Qt::Orientation orientation, ScrollCode code, int thumbPosition);
  // Places the scroll bars and reports a changed client size (EvSize) until it settles.
  void LayoutClient();

  // What the next paint does with the background: kKeep only when every request since the last one kept it.
  enum class NextPaint { kUnasked, kKeep, kErase };

  std::optional<Colour> background_;
  NextPaint nextPaint_ = NextPaint::kUnasked;
  QScrollBar* horizontalBar_ = nullptr;
  QScrollBar* verticalBar_ = nullptr;
  std::unique_ptr<Scroller> scroller_;
  std::map<int, QBasicTimer> timers_;
  Size clientSize_{-1, -1};
  bool inLayout_ = false;
  bool layoutAgain_ = false;
  QPoint wheelRest_;  // wheel turn not yet worth a line step
};

}  // namespace zefa::ui
