#pragma once
// The rubber-band bases of the plot window. TDrag turns the left button into a
// drag in three steps (begin, move, end) that a subclass implements; TRubber
// shows a dotted light blue rectangle from the press point to the current
// point and hands the finished, normalized rectangle to RubberBandDone.

#include <QWidget>

#include "platform/ui/geometry.h"
#include "platform/ui/window.h"

namespace zefa {

class TDrag : public ui::Window {
  Q_OBJECT

 public:
  explicit TDrag(QWidget* parent = nullptr);

  bool Dragging() const { return dragging_; }
  // Starts a drag unless one runs.
  void DragStart(unsigned flags, ui::Point point);
  // Only while dragging.
  void DragMove(unsigned flags, ui::Point point);
  void DragStop(unsigned flags, ui::Point point);

  // The button-up ends the drag, wherever it happens (the widget has the mouse).
  void EvLButtonUp(unsigned flags, ui::Point point) override { DragStop(flags, point); }

 protected:
  virtual void BeginRubber(unsigned flags, ui::Point point) = 0;
  virtual void MoveRubber(unsigned flags, ui::Point point) = 0;
  virtual void EndRubber(unsigned flags, ui::Point point) = 0;

 private:
  bool dragging_ = false;
};

class TRubber : public TDrag {
  Q_OBJECT

 public:
  explicit TRubber(QWidget* parent = nullptr);

  ui::Point Anchor() const { return anchor_; }
  ui::Point Corner() const { return corner_; }
  // The band shows while a drag has moved away from its anchor.
  bool BandShown() const;

 protected:
  void BeginRubber(unsigned flags, ui::Point point) override;
  void MoveRubber(unsigned flags, ui::Point point) override;
  void EndRubber(unsigned flags, ui::Point point) override;
  // The band's normalized rectangle (left <= right, top <= bottom) when the button is released.
  virtual void RubberBandDone(ui::Rect rect, unsigned flags);

 private:
  void PlaceBand();

  ui::Point anchor_{};
  ui::Point corner_{};
  QWidget* band_;  // the outline over the window, transparent to the mouse
};

}  // namespace zefa
