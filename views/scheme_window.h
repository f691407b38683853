#pragma once
// TScheme: the child window of the main window that shows the separator
// drawing (scheme_drawing.h) on a grey or black panel. It refits the drawing
// when resized or told to (26210), highlights the block under the mouse,
// opens a block's dialog on a left click and its acceptances on a right click.

#include <QImage>

#include "platform/ui/window.h"
#include "views/scheme_drawing.h"

namespace zefa {

class TScheme : public ui::Window {
  Q_OBJECT

 public:
  explicit TScheme(QWidget* parent);

  SchemeDrawing& Drawing() { return drawing_; }
  const QImage& Background() const { return background_; }

  // Fits the drawing to the client area and repaints.
  void Refit();

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  void EvSize(ui::Size client) override;
  void EvMouseMove(unsigned flags, ui::Point point) override;
  void EvLButtonDown(unsigned flags, ui::Point point) override;
  void EvRButtonDown(unsigned flags, ui::Point point) override;

 private:
  // The calculations are cleared (26208) and the drawing refitted.
  void AfterBlockDialog();
  void InvalidateBlock(const BLOCK* block);

  SchemeDrawing drawing_;
  QImage background_;
};

}  // namespace zefa
