#pragma once
// A push button with a picture (glyph) per state beside its text, which may
// run over several lines ("Table of\n Nuclides"). A Designer layout uses it as
// a promoted QPushButton (header "platform/ui/glyph_button.h") and may give
// the glyphs as the properties normalGlyph, focusGlyph, pressedGlyph and
// disabledGlyph. A state without a glyph of its own shows the normal glyph
// (greyed by the style when disabled).

#include <QPixmap>
#include <QPushButton>
#include <array>

namespace zefa::ui {

class GlyphButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(QPixmap normalGlyph READ NormalGlyph WRITE SetNormalGlyph)
  Q_PROPERTY(QPixmap focusGlyph READ FocusGlyph WRITE SetFocusGlyph)
  Q_PROPERTY(QPixmap pressedGlyph READ PressedGlyph WRITE SetPressedGlyph)
  Q_PROPERTY(QPixmap disabledGlyph READ DisabledGlyph WRITE SetDisabledGlyph)

 public:
  enum class State { kNormal, kFocus, kPressed, kDisabled };

  explicit GlyphButton(QWidget* parent = nullptr);
  GlyphButton(const QString& text, QWidget* parent = nullptr);

  void SetGlyph(State state, const QPixmap& glyph);
  const QPixmap& Glyph(State state) const { return glyphs_[static_cast<std::size_t>(state)]; }
  // The button's state now: disabled, else pressed, else focus, else normal.
  State CurrentState() const;
  // The glyph drawn in the current state.
  const QPixmap& CurrentGlyph() const;

  const QPixmap& NormalGlyph() const { return Glyph(State::kNormal); }
  const QPixmap& FocusGlyph() const { return Glyph(State::kFocus); }
  const QPixmap& PressedGlyph() const { return Glyph(State::kPressed); }
  const QPixmap& DisabledGlyph() const { return Glyph(State::kDisabled); }
  void SetNormalGlyph(const QPixmap& glyph) { SetGlyph(State::kNormal, glyph); }
  void SetFocusGlyph(const QPixmap& glyph) { SetGlyph(State::kFocus, glyph); }
  void SetPressedGlyph(const QPixmap& glyph) { SetGlyph(State::kPressed, glyph); }
  void SetDisabledGlyph(const QPixmap& glyph) { SetGlyph(State::kDisabled, glyph); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<QPixmap, 4> glyphs_;
};

}  // namespace zefa::ui
