#pragma once
// The glyphs of a dialog's glyph buttons, by control id and image resource id.

#include <QPixmap>
#include <initializer_list>

namespace zefa::ui {

class Dialog;

struct ButtonGlyph {
  int control;
  int image;
  int width = 18;  // logical pixels; drawn at twice the size for sharp high-DPI output
  int height = 0;  // 0: square
};

// The image at twice the logical size with a device pixel ratio of 2.
QPixmap SharpPixmap(int image, int width, int height);

// Glyph buttons of the dialog get their normal glyph; other controls are left alone.
void SetButtonGlyphs(Dialog& dialog, std::initializer_list<ButtonGlyph> glyphs);

}  // namespace zefa::ui
