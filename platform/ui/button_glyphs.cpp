/*
 * Puts image resources on a dialog's glyph buttons, requesting each at twice its logical size so
 * that it stays sharp on high-DPI screens.
 */
#include "platform/ui/button_glyphs.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/glyph_button.h"
#include "platform/ui/resource_images.h"

namespace zefa::ui {

QPixmap SharpPixmap(int image, int width, int height) {
  QPixmap pixmap = ResourcePixmap(image, QSize(2 * width, 2 * height));
  pixmap.setDevicePixelRatio(2);
  return pixmap;
}

void SetButtonGlyphs(Dialog& dialog, std::initializer_list<ButtonGlyph> glyphs) {
  for (const ButtonGlyph& glyph : glyphs) {
    auto* button = qobject_cast<GlyphButton*>(FindControlById(dialog, glyph.control));
    // The cast also gives null for a control of another class, which is skipped.
    if (button == nullptr) continue;
    button->SetGlyph(GlyphButton::State::kNormal,
                     SharpPixmap(glyph.image, glyph.width, glyph.height > 0 ? glyph.height : glyph.width));
  }
}

}  // namespace zefa::ui
