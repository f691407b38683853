#pragma once
// What the plot painters share: the plot's fonts, the printing flag, named
// colours and the saving of the drawing context's state.

#include <string_view>

#include "platform/ui/dc.h"
#include "plot/my_plot.h"

namespace zefa {

// Font i of the plot at the height of its last paint: 0 bold titles, 1 axis
// labels, 2 peak labels, the colour legend, the window sum and the data-cursor
// box of two-dimensional plots, 3 curve names, the fit box, the contour box
// and the data-cursor box of the other plots.
ui::FontSpec PlotFont(const TMyPlot& plot, int i);

// True while a window printout paints the plot.
bool PlotPrinting();

// The width of a text with markup in the font, drawn nowhere.
int MarkupTextWidth(ui::DC& dc, std::string_view text, const ui::FontSpec& font);
// The font, made smaller in a few steps while the text in it is wider than width.
ui::FontSpec FontFittingWidth(ui::DC& dc, std::string_view text, ui::FontSpec font, int width);

// Saves the DC's pen, brush, font, text colour, background mode and text
// alignment, and restores them when it ends.
class SavedDcState {
 public:
  explicit SavedDcState(ui::DC& dc);
  ~SavedDcState();
  SavedDcState(const SavedDcState&) = delete;
  SavedDcState& operator=(const SavedDcState&) = delete;

 private:
  ui::DC& dc_;
  ui::Pen pen_;
  ui::Brush brush_;
  ui::FontSpec font_;
  ui::Colour textColour_;
  ui::Colour bkColour_;
  ui::BackgroundMode bkMode_;
  ui::TextAlign align_;
};

// Named colours of the painters.
inline constexpr ui::Colour kLightRed = ui::Rgb(255, 0, 0);
inline constexpr ui::Colour kLightGreen = ui::Rgb(0, 255, 0);
inline constexpr ui::Colour kLightBlue = ui::Rgb(0, 0, 255);
inline constexpr ui::Colour kLightMagenta = ui::Rgb(255, 0, 255);
inline constexpr ui::Colour kLightGrey = ui::Rgb(192, 192, 192);
inline constexpr ui::Colour kLightYellow = ui::Rgb(255, 255, 0);
inline constexpr ui::Colour kBlack = ui::Rgb(0, 0, 0);
inline constexpr ui::Colour kWhite = ui::Rgb(255, 255, 255);

}  // namespace zefa
