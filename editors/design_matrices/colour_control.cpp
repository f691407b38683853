/*
 * Paints a swatch in one colour with a centred caption, stores and repaints a new colour on
 * request, and turns a left press into a signal.
 */
#include "editors/design_matrices/colour_control.h"

#include "platform/ui/dc.h"

namespace zefa::ui {

namespace {

constexpr const char* kCaption = "change";
constexpr Colour kWhite = Rgb(255, 255, 255);

}  // namespace

TColorControl::TColorControl(QWidget* parent, Colour colour) : Window(parent), colour_(colour) {}

void TColorControl::SetColour(Colour colour) {
  colour_ = colour;
  update();
}

void TColorControl::Paint(DC& dc, bool, const Rect&) {
  const Rect client = ClientRect();
  dc.FillRect(client, colour_);
  const Colour oldText = dc.SetTextColour(kWhite);
  // White stays only where the DC's own text colour equals the swatch, for instance black on
  // black, where the caption would vanish. The mask compares just the low 24 bits.
  if ((oldText & 0xFFFFFF) != (colour_ & 0xFFFFFF)) dc.SetTextColour(oldText);
  const Colour oldBackground = dc.SetBkColour(colour_);
  const Size extent = dc.GetTextExtent(kCaption);
  dc.TextOut({(client.left + client.right - extent.cx) / 2, (client.top + client.bottom - extent.cy) / 2}, kCaption);
  dc.SetTextColour(oldText);
  dc.SetBkColour(oldBackground);
}

void TColorControl::EvLButtonDown(unsigned, Point) { emit Notified(kColourControlClicked); }

}  // namespace zefa::ui
