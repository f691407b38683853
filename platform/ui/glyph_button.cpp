#include "platform/ui/glyph_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace zefa::ui {

GlyphButton::GlyphButton(QWidget* parent) : QPushButton(parent) {}

GlyphButton::GlyphButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void GlyphButton::SetGlyph(State state, const QPixmap& glyph) {
  glyphs_[static_cast<std::size_t>(state)] = glyph;
  if (state == State::kNormal) {
    // The push button's own icon gives the size hint and layout room for the glyph.
    setIcon(QIcon(glyph));
    setIconSize(glyph.deviceIndependentSize().toSize());
  }
  update();
}

GlyphButton::State GlyphButton::CurrentState() const {
  if (!isEnabled()) return State::kDisabled;
  if (isDown()) return State::kPressed;
  if (hasFocus()) return State::kFocus;
  return State::kNormal;
}

const QPixmap& GlyphButton::CurrentGlyph() const {
  const QPixmap& glyph = Glyph(CurrentState());
  return glyph.isNull() ? NormalGlyph() : glyph;
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QPixmap& glyph = CurrentGlyph();
  if (!glyph.isNull()) {
    QIcon icon(glyph);
    // A disabled glyph of its own is drawn as it is, not greyed.
    if (!Glyph(State::kDisabled).isNull()) icon.addPixmap(Glyph(State::kDisabled), QIcon::Disabled);
    option.icon = icon;
  }
  painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace zefa::ui
