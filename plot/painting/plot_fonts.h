#pragma once
// The fonts and state the plot painters share.

#include "platform/ui/dc.h"
#include "plot/my_plot.h"

namespace zefa {

// Font i (0 bold titles, 1 labels, 2 peak labels, 3 curve names and the fit
// box) of the plot at the height of its last paint.
ui::FontSpec PlotFont(const TMyPlot& plot, int i);

// True while a window printout paints the plot.
bool PlotPrinting();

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
