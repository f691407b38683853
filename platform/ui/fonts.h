#pragma once
// The fonts the windows share, and the rules by which the drawing code sizes
// its fonts: a size in points becomes a logical character height with the
// device's vertical resolution, as the window system's MulDiv computes it.
// The faces are named as the drawing code names them; MakeDeviceFont maps
// the ones missing here to metric-compatible installed faces.

#include "platform/ui/dc.h"

namespace zefa::ui {

// number * numerator / denominator rounded half away from zero, computed
// without overflow; -1 when the denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

// The screen's vertical resolution in dots per inch (96 without a screen).
int ScreenDpiY();

// The character height (negative) of a font of `points` points on a device of dpiY.
int PointsToHeight(int points, int dpiY);

// The character height of the text-list windows' fonts: -MulDiv(8, dpiY, 60)
// (an 8-point size read at 60 per inch, so larger than 8 points).
int TextListFontHeight(int dpiY);

// The fonts the main frame makes once for the whole run. The path table's
// font entries: 2 the nuclide symbol font (kTitle), 3 the small label font
// (kSmallBold), 4 kTitle2, 5 kSmall, 7 kMedium, 8 kFixed.
enum class SharedFont {
  kTitle,          // Arial 10 pt bold
  kTitle2,         // Arial 10 pt bold
  kMedium,         // Arial 9 pt
  kSmall,          // Arial 8 pt
  kSmallBold,      // Arial 8 pt bold
  kSmallBold2,     // Arial 8 pt bold
  kFixed,          // 8 pt fixed pitch, asked for as "Couier"
  kTiny,           // Arial, logical height 10 at any resolution
  kTinyBold,       // Arial, logical height 10, bold
  kTimesTinyBold,  // Times, logical height 10, bold
  kStatus,         // MS Sans Serif 9 pt
};

// The shared font sized for a device of dpiY, by default the screen.
FontSpec SharedFontSpec(SharedFont font, int dpiY);
FontSpec SharedFontSpec(SharedFont font);

}  // namespace zefa::ui
