/*
 * Turns Qt's events into calls of the overridable Paint and Ev handlers, and keeps the client area
 * in step with the window's own scroll bars. Bar actions and wheel turns meet in Scroll(), which
 * picks EvHScroll or EvVScroll; their defaults move the scroller, whose origin paintEvent() then
 * applies to the drawing. Changes of size or of bar visibility run through LayoutClient(), which
 * places the bars first, then updates the scroller's pages, then reports EvSize. Erase requests
 * gather in nextPaint_ until a paint consumes them.
 */
#include "platform/ui/window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <cstdlib>

#include "platform/ui/painter_dc.h"
#include "platform/ui/scroller.h"

namespace zefa::ui {
namespace {

unsigned MouseFlags(const QMouseEvent& event) {
  const Qt::MouseButtons buttons = event.buttons();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  unsigned flags = 0;
  if (buttons & Qt::LeftButton) flags |= kMkLButton;
  if (buttons & Qt::RightButton) flags |= kMkRButton;
  if (buttons & Qt::MiddleButton) flags |= kMkMButton;
  if (modifiers & Qt::ShiftModifier) flags |= kMkShift;
  if (modifiers & Qt::ControlModifier) flags |= kMkControl;
  return flags;
}

Point ClientPoint(const QMouseEvent& event) { return FromQPoint(event.position().toPoint()); }

// Leaves code unset when it returns false, so callers read it only after true. kThumbPosition has
// no slider action here; it comes from the bar's sliderReleased signal.
bool ToScrollCode(int sliderAction, ScrollCode& code) {
  switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::kLineUp; return true;
    case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::kLineDown; return true;
    case QAbstractSlider::SliderPageStepSub: code = ScrollCode::kPageUp; return true;
    case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::kPageDown; return true;
    case QAbstractSlider::SliderToMinimum: code = ScrollCode::kTop; return true;
    case QAbstractSlider::SliderToMaximum: code = ScrollCode::kBottom; return true;
    case QAbstractSlider::SliderMove: code = ScrollCode::kThumbTrack; return true;
    default: return false;
  }
}

}  // namespace

Window::Window(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the window erases, or keeps, the picture itself
}

// Defined here, where Scroller is a complete type, because the unique_ptr member needs that to
// delete it. The scroll bars go with the window as its Qt children.
Window::~Window() = default;

Rect Window::ClientRect() const {
  // The extent comes from the style, not from the bars' geometry, since LayoutClient() derives
  // that geometry from this result. isHidden() also answers correctly before the window itself is
  // shown. With a width of 400, an extent of 16 and a vertical bar showing, the right edge is 384.
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const bool vertical = verticalBar_ != nullptr && !verticalBar_->isHidden();
  const bool horizontal = horizontalBar_ != nullptr && !horizontalBar_->isHidden();
  return {0, 0, std::max(0, width() - (vertical ? extent : 0)), std::max(0, height() - (horizontal ? extent : 0))};
}

void Window::SetBkgndColour(Colour colour) {
  background_ = colour;
  Invalidate();
}

void Window::Invalidate(bool erase) { InvalidateRect(ClientRect(), erase); }

void Window::InvalidateRect(const Rect& rect, bool erase) {
  // An erasing request overrides an earlier keeping one, never the reverse, because Qt may merge
  // several updates into one paint.
  if (erase) {
    nextPaint_ = NextPaint::kErase;
  } else if (nextPaint_ == NextPaint::kUnasked) {
    nextPaint_ = NextPaint::kKeep;
  }
  update(ToQRect(rect));
}

void Window::SetScrollBars(bool horizontal, bool vertical) {
  auto set = [this](QScrollBar*& bar, bool on, Qt::Orientation orientation) {
    if (on && bar == nullptr) bar = MakeScrollBar(orientation);
    if (!on && bar != nullptr) {
      delete bar;
      bar = nullptr;
    }
  };
  set(horizontalBar_, horizontal, Qt::Horizontal);
  set(verticalBar_, vertical, Qt::Vertical);
  LayoutClient();
}

QScrollBar* Window::MakeScrollBar(Qt::Orientation orientation) {
  auto* bar = new QScrollBar(orientation, this);
  bar->setRange(0, 0);
  bar->hide();
  connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
    ScrollCode code;
    if (ToScrollCode(action, code)) Scroll(bar->orientation(), code, bar->sliderPosition());
  });
  connect(bar, &QAbstractSlider::sliderReleased, this,
          [this, bar] { Scroll(bar->orientation(), ScrollCode::kThumbPosition, bar->sliderPosition()); });
  return bar;
}

void Window::SetScrollBar(Qt::Orientation orientation, int range, int page, int line, int position) {
  QScrollBar* bar = ScrollBar(orientation);
  if (bar == nullptr) return;
  bar->setRange(0, std::max(0, range));
  bar->setPageStep(page);
  bar->setSingleStep(line);
  // The range has to be set first, as setValue() clamps to it. It emits no actionTriggered, so
  // setting a position from the scroller does not come back as another scroll request.
  bar->setValue(position);
  const bool show = range > 0;
  // True only when the bar's visibility is out of step with its range; only then does the client
  // size change and need a new layout.
  if (bar->isHidden() == show) {
    bar->setVisible(show);
    LayoutClient();
  }
}

QScrollBar* Window::ScrollBar(Qt::Orientation orientation) const {
  return orientation == Qt::Horizontal ? horizontalBar_ : verticalBar_;
}

void Window::ScrollWindow(int dx, int dy) {
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Top-level children such as dialogs keep their place on the screen.
    if (child == horizontalBar_ || child == verticalBar_ || child->isWindow()) continue;
    child->move(child->pos() + QPoint(dx, dy));
  }
  Invalidate();
}

Scroller& Window::AttachScroller(int xUnit, int yUnit, int xRange, int yRange) {
  scroller_ = std::make_unique<Scroller>(*this, xUnit, yUnit, xRange, yRange);
  // Needed at once: LayoutClient() refreshes the pages only when the client size changes. The
  // returned reference lasts until the next AttachScroller() or the window's end.
  scroller_->SetPageSizeFromClient();
  return *scroller_;
}

void Window::SetTimer(int id, int ms) { timers_[id].start(ms, this); }

// Erasing the entry also stops the timer, as QBasicTimer's destructor does so.
void Window::KillTimer(int id) { timers_.erase(id); }

void Window::Paint(DC&, bool, const Rect&) {}
void Window::EvSize(Size) {}
void Window::EvLButtonDown(unsigned, Point) {}
void Window::EvLButtonUp(unsigned, Point) {}
void Window::EvLButtonDblClk(unsigned, Point) {}
void Window::EvRButtonDown(unsigned, Point) {}
void Window::EvRButtonUp(unsigned, Point) {}
void Window::EvMouseMove(unsigned, Point) {}
bool Window::EvKeyDown(int) { return false; }
void Window::EvTimer(int) {}

void Window::EvHScroll(ScrollCode code, int thumbPosition) {
  if (scroller_) scroller_->HScroll(code, thumbPosition);
}

void Window::EvVScroll(ScrollCode code, int thumbPosition) {
  if (scroller_) scroller_->VScroll(code, thumbPosition);
}

void Window::Scroll(Qt::Orientation orientation, ScrollCode code, int thumbPosition) {
  if (orientation == Qt::Horizontal) {
    EvHScroll(code, thumbPosition);
  } else {
    EvVScroll(code, thumbPosition);
  }
}

void Window::LayoutClient() {
  // A call made from within a running layout, for example by SetScrollBar() in EvSize, only asks
  // the outer loop for another round instead of recursing.
  if (inLayout_) {
    layoutAgain_ = true;
    return;
  }
  inLayout_ = true;
  // EvSize may show or hide a bar, which changes the client size again; a few
  // rounds settle every layout whose ranges do not flip with the bars.
  for (int round = 0; round < 4; ++round) {
    layoutAgain_ = false;
    const Rect client = ClientRect();
    if (verticalBar_ != nullptr) verticalBar_->setGeometry(client.right, 0, width() - client.right, client.bottom);
    if (horizontalBar_ != nullptr) {
      horizontalBar_->setGeometry(0, client.bottom, client.right, height() - client.bottom);
    }
    const Size size{client.Width(), client.Height()};
    // clientSize_ starts at -1 by -1, so the first layout reports a size even when the client area
    // is empty. It is stored before the handlers run, so a further round calls them only if the
    // size changed again.
    if (size != clientSize_) {
      clientSize_ = size;
      if (scroller_) scroller_->SetPageSizeFromClient();
      EvSize(size);
    }
    if (!layoutAgain_) break;
  }
  inLayout_ = false;
}

void Window::paintEvent(QPaintEvent* event) {
  // A paint nobody asked for through Invalidate(), such as one after the window is uncovered,
  // erases too. The mark is reset before Paint() so that requests made while painting count for
  // the next paint.
  const bool erase = nextPaint_ != NextPaint::kKeep;
  nextPaint_ = NextPaint::kUnasked;
  const QRect client = ToQRect(ClientRect());
  const QRect area = event->rect() & client;
  QPainter painter(this);
  painter.setClipRect(client);
  if (erase) painter.fillRect(area, background_ ? ToQColor(*background_) : palette().color(QPalette::Window));
  const Point origin = scroller_ ? scroller_->Origin() : Point{};
  // Clip and background are set in window coordinates, hence before the shift. With an origin of
  // (0, 40), a dirty area starting at y = 0 reaches Paint() as one starting at y = 40.
  painter.translate(-origin.x, -origin.y);
  PainterDC dc(painter);
  Paint(dc, erase, FromQRect(area.translated(origin.x, origin.y)));
}

void Window::resizeEvent(QResizeEvent*) {
  // The kept picture would fit the old size, so a pending kKeep is overridden.
  nextPaint_ = NextPaint::kErase;
  LayoutClient();
}

void Window::mousePressEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton: EvLButtonDown(MouseFlags(*event), ClientPoint(*event)); break;
    case Qt::RightButton: EvRButtonDown(MouseFlags(*event), ClientPoint(*event)); break;
    default: QWidget::mousePressEvent(event); break;
  }
}

void Window::mouseReleaseEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton: EvLButtonUp(MouseFlags(*event), ClientPoint(*event)); break;
    case Qt::RightButton: EvRButtonUp(MouseFlags(*event), ClientPoint(*event)); break;
    default: QWidget::mouseReleaseEvent(event); break;
  }
}

void Window::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a left double click arrives as EvLButtonDblClk instead of EvLButtonDown;
  // for other buttons it counts as an ordinary press.
  if (event->button() == Qt::LeftButton) {
    EvLButtonDblClk(MouseFlags(*event), ClientPoint(*event));
  } else {
    mousePressEvent(event);
  }
}

void Window::mouseMoveEvent(QMouseEvent* event) { EvMouseMove(MouseFlags(*event), ClientPoint(*event)); }

void Window::keyPressEvent(QKeyEvent* event) {
  if (!EvKeyDown(event->key())) QWidget::keyPressEvent(event);
}

void Window::wheelEvent(QWheelEvent* event) {
  if (horizontalBar_ == nullptr && verticalBar_ == nullptr) {
    event->ignore();
    return;
  }
  constexpr int kNotch = 120;  // one step of a wheel, in eighths of a degree
  const QPoint turn = wheelRest_ + event->angleDelta();
  // Fine-grained wheels send less than a notch at a time. Three turns of 50 add up to 50, 100 and
  // 150; the third yields one notch and leaves 30. Division and remainder both round toward zero,
  // so -150 gives -1 and leaves -30.
  wheelRest_ = QPoint(turn.x() % kNotch, turn.y() % kNotch);
  if (horizontalBar_ != nullptr && turn.x() / kNotch != 0) EvWheel(Qt::Horizontal, turn.x() / kNotch);
  if (verticalBar_ != nullptr && turn.y() / kNotch != 0) EvWheel(Qt::Vertical, turn.y() / kNotch);
}

void Window::EvWheel(Qt::Orientation orientation, int notches) {
  // Two notches with a system setting of 3 lines make 6 separate line steps, each passing through
  // the overridable scroll handlers.
  const int lines = std::abs(notches) * QApplication::wheelScrollLines();
  const ScrollCode code = notches > 0 ? ScrollCode::kLineUp : ScrollCode::kLineDown;
  for (int i = 0; i < lines; ++i) Scroll(orientation, code, 0);
}

void Window::timerEvent(QTimerEvent* event) {
  for (const auto& [id, timer] : timers_) {
    if (timer.timerId() == event->timerId()) {
      EvTimer(id);
      // Leaves the loop at once, since EvTimer() may call KillTimer() and erase the entry the
      // iteration stands on.
      return;
    }
  }
  QWidget::timerEvent(event);
}

}  // namespace zefa::ui
