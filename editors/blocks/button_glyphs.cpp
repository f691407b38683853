/*
 * Puts images from the resources on a dialog's buttons, skipping controls that are absent or are
 * not glyph buttons.
 */
#include "editors/blocks/button_glyphs.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/glyph_button.h"
#include "platform/ui/resource_images.h"

namespace zefa::ui {

void SetButtonGlyphs(Dialog& dialog, std::initializer_list<ButtonGlyph> glyphs) {
  for (const ButtonGlyph& glyph : glyphs) {
    auto* button = qobject_cast<GlyphButton*>(FindControlById(dialog, glyph.control));
    if (button == nullptr) continue;
    // Drawn at twice the size with a pixel ratio of 2: a size of 16 loads 32 pixels.
    QPixmap pixmap = ResourcePixmap(glyph.image, QSize(2 * glyph.size, 2 * glyph.size));
    pixmap.setDevicePixelRatio(2);
    button->SetGlyph(GlyphButton::State::kNormal, pixmap);
  }
}

}  // namespace zefa::ui
