#pragma once
// The buttons the program's own windows make in code (not in dialog layouts),
// placed by pixel and sending their id as a command to the parent window when
// clicked: TMyButton, a plain push button, and TMyGlyphButton, a glyph button
// that paints its own face: a face colour, a glyph per state beside the text
// in one of two layouts, blue text and a focus frame while focused or under
// the mouse, and the text and up glyph pushed one pixel while pressed. The
// id is also the buttons' property "id".

#include <QPixmap>
#include <QPushButton>

#include "platform/ui/colour.h"
#include "platform/ui/geometry.h"
#include "platform/ui/glyph_button.h"

namespace zefa {

class TMyButton : public QPushButton {
  Q_OBJECT

 public:
  // A child button at (x, y) of width x height pixels; isDefault: the parent's default button.
  TMyButton(QWidget* parent, int id, const QString& text, int x, int y, int width, int height,
            bool isDefault = false);
};

// The glyph types of TMyGlyphButton::SetGlyph.
enum GlyphType : int { kGlyphUp = 0, kGlyphDisabled = 3, kGlyphDown = 4, kGlyphFocus = 5 };

// Layout styles: space, glyph, space, text, space in equal gaps; or the glyph
// at the left and the text centred in the rest. Any other value: no layout.
inline constexpr int kLayoutEvenGaps = 1;
inline constexpr int kLayoutGlyphLeft = 2;

// Places the text and glyph rectangles (sizes given, in any place) in the face:
// both go to its top-left; one alone is centred in each direction in which it
// is smaller than the face, else stretched to the face's edge; both are laid
// out by the style and centred vertically when lower than the face.
void LayoutTextGlyph(const ui::Rect& face, ui::Rect& text, ui::Rect& glyph, int style);

class TMyGlyphButton : public ui::GlyphButton {
  Q_OBJECT

 public:
  TMyGlyphButton(QWidget* parent, int id, const QString& text, int x, int y, int width, int height,
                 bool isDefault = false);

  // The glyph of a type from the program's images (resource id), or given; a
  // null picture removes it. Other types are ignored.
  void SetGlyph(int resourceId, int type);
  void SetGlyph(const QPixmap& glyph, int type);
  void SetFaceColor(ui::Colour colour);
  void SetDisabledFaceColor(ui::Colour colour);
  void SetLayoutStyle(int style);

  // Focused or under the mouse: the focus glyph, blue text and the focus frame.
  bool IsHighlighted() const { return hasFocus() || hovered_; }
  // The height that shows the glyph and the text, wrapped in the width beside
  // the glyph (at words, where a capital follows a lower-case letter, inside
  // a word only when a part is wider still), whole, with a pixel above and below.
  int FittingHeight() const;

  // What a paint draws, in client coordinates.
  struct Face {
    ui::Colour faceColour;
    const QPixmap* glyph = nullptr;  // none without an up glyph
    ui::Rect glyphRect;
    ui::Rect textRect;  // empty without text
    int textFlags = 0;  // how the text wraps in it
    ui::Colour textColour;
    bool focusFrame = false;
  };
  Face LayoutFace() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The glyph of the button's state: down when pushed, else disabled, else focus, else up.
  const QPixmap* StateGlyph() const;
  // The text wrapped in the width beside a glyph of that width: its rectangle
  // at (0, 0) and the wrapping flags.
  struct WrappedText {
    ui::Rect rect;
    int flags = 0;
  };
  WrappedText WrapText(int glyphWidth) const;

  ui::Colour faceColour_;
  ui::Colour disabledFaceColour_;
  int layoutStyle_ = kLayoutGlyphLeft;
  bool hovered_ = false;
};

}  // namespace zefa
