#pragma once
// TColorControl: a swatch of one colour with the word "change" on it; a left
// press reports notification 1777 to whoever listens (the dialog that holds it).

#include "platform/ui/colour.h"
#include "platform/ui/window.h"

namespace zefa::ui {

inline constexpr int kColourControlClicked = 1777;

class TColorControl : public Window {
  Q_OBJECT

 public:
  explicit TColorControl(QWidget* parent = nullptr, Colour colour = Rgb(0, 0, 0));

  Colour GetColour() const { return colour_; }
  void SetColour(Colour colour);

  void Paint(DC& dc, bool erase, const Rect& rect) override;

 signals:
  void Notified(int notification);

 protected:
  void EvLButtonDown(unsigned flags, Point point) override;

 private:
  Colour colour_;
};

}  // namespace zefa::ui
