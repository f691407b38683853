/*
 * Turns mouse steps into a rubber-band rectangle. TDrag's dragging_ flag guards the order: a move
 * or stop without a start is ignored, as is a second start. TRubber keeps the anchor and the
 * current corner and shows them through a child widget laid over the window, so the window's own
 * drawing is not touched.
 */
#include "plot/window/rubber_window.h"

#include <QPainter>
#include <QPen>

namespace zefa {

namespace {

// A dotted light blue outline, width 2, over whatever the window shows.
class RubberBand : public QWidget {
 public:
  explicit RubberBand(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(QColor(0, 0, 255), 2, Qt::DotLine));
    // Inset by one pixel so that the pen of width 2 is not cut off at the widget's edge.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
};

}  // namespace

TDrag::TDrag(QWidget* parent) : ui::Window(parent) {}

void TDrag::DragStart(unsigned flags, ui::Point point) {
  if (dragging_) return;
  dragging_ = true;
  BeginRubber(flags, point);
}

void TDrag::DragMove(unsigned flags, ui::Point point) {
  if (dragging_) MoveRubber(flags, point);
}

void TDrag::DragStop(unsigned flags, ui::Point point) {
  if (!dragging_) return;
  // Cleared before EndRubber, so the subclass already sees Dragging() as false and may start a new
  // drag.
  dragging_ = false;
  EndRubber(flags, point);
}

TRubber::TRubber(QWidget* parent) : TDrag(parent), band_(new RubberBand(this)) {}

bool TRubber::BandShown() const { return band_->isVisible(); }

void TRubber::BeginRubber(unsigned, ui::Point point) {
  anchor_ = corner_ = point;
  band_->hide();
}

void TRubber::MoveRubber(unsigned, ui::Point point) {
  corner_ = point;
  PlaceBand();
}

void TRubber::EndRubber(unsigned flags, ui::Point) {
  band_->hide();
  // The rectangle runs to the corner of the last move; the release point is not used. A press
  // without a move gives both corners at the anchor.
  RubberBandDone(ui::Rect{anchor_.x, anchor_.y, corner_.x, corner_.y}.Normalized(), flags);
}

void TRubber::RubberBandDone(ui::Rect, unsigned) {}

void TRubber::PlaceBand() {
  if (corner_ == anchor_) {
    band_->hide();
    return;
  }
  const ui::Rect r = ui::Rect{anchor_.x, anchor_.y, corner_.x, corner_.y}.Normalized();
  band_->setGeometry(r.left, r.top, r.Width() + 1, r.Height() + 1);
  band_->show();
  band_->raise();
}

}  // namespace zefa
