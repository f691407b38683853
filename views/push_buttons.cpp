/*
 * Provides buttons that send a command id to their parent window, one of them with its own layout
 * and painting of glyph and text. For each paint, LayoutFace picks the glyph of the current state,
 * wraps the text in the width left beside it, has LayoutTextGlyph place both, and selects the
 * colours. The painting then uses that result unchanged. FittingHeight shares the glyph choice and
 * the wrapping, so its answer follows the button's current width, text and state.
 */
#include "views/push_buttons.h"

#include <QEnterEvent>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "platform/ui/command_target.h"
#include "platform/ui/resource_images.h"

namespace zefa {
namespace {

// Places the button and has a click send its id to the parent window.
void SetUpChildButton(QPushButton& button, int id, int x, int y, int width, int height, bool isDefault) {
  button.setProperty("id", id);
  button.setGeometry(x, y, width, height);
  button.setAutoDefault(isDefault);
  button.setDefault(isDefault);
  // The parent is looked up at the click, so a button moved to another parent sends there. The
  // cast gives null when the parent is no command target.
  QObject::connect(&button, &QPushButton::clicked, &button, [&button, id] {
    ui::Send(dynamic_cast<ui::CommandTarget*>(button.parentWidget()), id);
  });
}

// An unknown type gives no state, and SetGlyph then ignores the glyph.
std::optional<ui::GlyphButton::State> StateOfType(int type) {
  switch (type) {
    case kGlyphUp: return ui::GlyphButton::State::kNormal;
    case kGlyphDisabled: return ui::GlyphButton::State::kDisabled;
    case kGlyphDown: return ui::GlyphButton::State::kPressed;
    case kGlyphFocus: return ui::GlyphButton::State::kFocus;
    default: return std::nullopt;
  }
}

// Centred in [0, extent) when shorter, else stretched to extent.
void FitAlone(int& low, int& high, int extent) {
  const int length = high - low;
  if (length < extent) {
    low = (extent - length) / 2;
    high = low + length;
  } else {
    high = extent;
  }
}

void MoveTo(ui::Rect& r, int x, int y) { r = {x, y, x + r.Width(), y + r.Height()}; }

// The text with a break allowed where a lower-case letter meets a capital, so
// that a word wider than the room parts there ("Faraday" "Cup 1"), not inside a syllable.
QString WithCapitalBreaks(const QString& text) {
  // This character has no width, so it allows a break without showing. A run of capitals gets
  // none, because a lower-case letter must come before the capital.
  constexpr QChar kZeroWidthSpace(0x200B);
  QString breakable;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (i > 0 && text[i - 1].isLower() && text[i].isUpper()) breakable += kZeroWidthSpace;
    breakable += text[i];
  }
  return breakable;
}

// Gives the size in layout units: a pixmap of 64 pixels with a device ratio of 2 counts as 32.
QSize GlyphSize(const QPixmap* glyph) { return glyph ? glyph->deviceIndependentSize().toSize() : QSize(); }

}  // namespace

TMyButton::TMyButton(QWidget* parent, int id, const QString& text, int x, int y, int width, int height,
                     bool isDefault)
    : QPushButton(text, parent) {
  SetUpChildButton(*this, id, x, y, width, height, isDefault);
}

// Both rectangles come in for their sizes only; their positions are overwritten. The work is done
// relative to the face's corner, and the last two moves add the face's own position. With both
// filled and a style other than the two tested here, they stay at that corner.
void LayoutTextGlyph(const ui::Rect& face, ui::Rect& text, ui::Rect& glyph, int style) {
  MoveTo(text, 0, 0);
  MoveTo(glyph, 0, 0);
  const int width = face.Width();
  const int height = face.Height();
  // True when exactly one of the two is empty, so the other has the face to itself.
  if (text.IsEmpty() != glyph.IsEmpty()) {
    ui::Rect& alone = text.IsEmpty() ? glyph : text;
    FitAlone(alone.left, alone.right, width);
    FitAlone(alone.top, alone.bottom, height);
  } else if (!text.IsEmpty() && (style == kLayoutEvenGaps || style == kLayoutGlyphLeft)) {
    const int rest = width - glyph.Width() - text.Width();
    int glyphX = 0;
    int textX = 0;
    // Too little room: the overflow is split over both sides. With a face of 100, a glyph of 20
    // and a text of 100, rest is -20, so the glyph starts at -10 and the text runs from 10 to 110.
    if (rest < 0) {
      glyphX = rest / 2;
      textX = rest / 2 + glyph.Width();
    } else if (style == kLayoutEvenGaps) {
      glyphX = rest / 3;
      textX = 2 * rest / 3 + glyph.Width();
    } else {
      // The glyph keeps x 0 and the text is centred in what remains: in the same example it starts
      // at 15 + 20 = 35.
      textX = rest / 2 + glyph.Width();
    }
    // A part as tall as the face or taller starts at the top instead of at a negative offset.
    MoveTo(glyph, glyphX, glyph.Height() < height ? (height - glyph.Height()) / 2 : 0);
    MoveTo(text, textX, text.Height() < height ? (height - text.Height()) / 2 : 0);
  }
  MoveTo(text, text.left + face.left, text.top + face.top);
  MoveTo(glyph, glyph.left + face.left, glyph.top + face.top);
}

// The disabled colour is initialised from faceColour_, so faceColour_ must stay declared first in
// the class. Until a setter changes one, both states share the palette's button colour.
TMyGlyphButton::TMyGlyphButton(QWidget* parent, int id, const QString& text, int x, int y, int width,
                               int height, bool isDefault)
    : ui::GlyphButton(text, parent),
      faceColour_(ui::FromQColor(palette().color(QPalette::Button))),
      disabledFaceColour_(faceColour_) {
  SetUpChildButton(*this, id, x, y, width, height, isDefault);
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
}

void TMyGlyphButton::SetGlyph(int resourceId, int type) {
  // Drawn at twice its size, so that it stays sharp on a screen of 200 %.
  const QSize size = ui::ResourceImage(resourceId).size();
  QPixmap glyph = ui::ResourcePixmap(resourceId, size * 2);
  // The ratio brings the layout size back to the natural one: a 32 x 32 image is held as 64 x 64
  // pixels but still takes 32 x 32.
  glyph.setDevicePixelRatio(2);
  SetGlyph(glyph, type);
}

void TMyGlyphButton::SetGlyph(const QPixmap& glyph, int type) {
  if (const auto state = StateOfType(type)) ui::GlyphButton::SetGlyph(*state, glyph);
}

void TMyGlyphButton::SetFaceColor(ui::Colour colour) {
  // An unchanged colour returns early and so causes no repaint; the other setters do the same.
  if (colour == faceColour_) return;
  faceColour_ = colour;
  update();
}

void TMyGlyphButton::SetDisabledFaceColor(ui::Colour colour) {
  if (colour == disabledFaceColour_) return;
  disabledFaceColour_ = colour;
  update();
}

void TMyGlyphButton::SetLayoutStyle(int style) {
  if (style == layoutStyle_) return;
  layoutStyle_ = style;
  update();
}

// Pressed comes before disabled and disabled before highlighted; a state without its own glyph
// falls through to the next test and at last to the normal one. Without a normal glyph nothing is
// shown, even if others are set. The result points at the stored pixmap, and LayoutFace relies on
// this when it compares addresses.
const QPixmap* TMyGlyphButton::StateGlyph() const {
  const QPixmap& up = Glyph(State::kNormal);
  if (up.isNull()) return nullptr;
  auto own = [this](State state) { return Glyph(state).isNull() ? nullptr : &Glyph(state); };
  if (isDown() && own(State::kPressed)) return own(State::kPressed);
  if (!isEnabled() && own(State::kDisabled)) return own(State::kDisabled);
  if (IsHighlighted() && own(State::kFocus)) return own(State::kFocus);
  return &up;
}

// Wrapped at words and capitals; inside a part only where one is wider than the room.
TMyGlyphButton::WrappedText TMyGlyphButton::WrapText(int glyphWidth) const {
  if (text().isEmpty()) return {};
  // The great height leaves only the width as a limit, and the maximum keeps it from going
  // negative when the glyph is wider than the button.
  const QRect bounds(0, 0, std::max(0, width() - glyphWidth), 32767);
  const QString breakable = WithCapitalBreaks(text());
  const QRect wrapped = fontMetrics().boundingRect(bounds, Qt::TextWordWrap, breakable);
  // Word wrapping cannot part a long word, so a result wider than the bounds shows that one did
  // not fit, and a second measurement allows breaks anywhere. The flags are returned with the
  // rectangle because the drawing must break the text in the same way.
  if (wrapped.width() <= bounds.width()) return {ui::FromQRect(wrapped), Qt::TextWordWrap};
  constexpr int kAnywhere = Qt::TextWordWrap | Qt::TextWrapAnywhere;
  return {ui::FromQRect(fontMetrics().boundingRect(bounds, kAnywhere, breakable)), kAnywhere};
}

int TMyGlyphButton::FittingHeight() const {
  const QSize glyph = GlyphSize(StateGlyph());
  // The taller part decides, plus 2 pixels: a glyph of 32 beside a text of 40 gives 42. The width
  // must be set beforehand, since it governs the wrapping.
  return std::max(glyph.height(), WrapText(glyph.width()).rect.Height()) + 2;
}

TMyGlyphButton::Face TMyGlyphButton::LayoutFace() const {
  Face face;
  face.faceColour = isEnabled() ? faceColour_ : disabledFaceColour_;
  face.glyph = StateGlyph();
  const QSize glyphSize = GlyphSize(face.glyph);
  face.glyphRect = {0, 0, glyphSize.width(), glyphSize.height()};
  const WrappedText text = WrapText(glyphSize.width());
  face.textRect = text.rect;
  face.textFlags = text.flags;
  LayoutTextGlyph(ui::FromQRect(rect()), face.textRect, face.glyphRect, layoutStyle_);
  if (isDown()) {
    // Pressing shifts the text by one pixel right and down. A glyph borrowed from another state
    // moves along, while one set for the pressed state stays in place.
    MoveTo(face.textRect, face.textRect.left + 1, face.textRect.top + 1);
    if (face.glyph != nullptr && face.glyph != &Glyph(State::kPressed))
      MoveTo(face.glyphRect, face.glyphRect.left + 1, face.glyphRect.top + 1);
  }
  const QPalette& colours = palette();
  if (!isEnabled()) {
    QColor grey = colours.color(QPalette::Disabled, QPalette::ButtonText);
    // The disabled text must differ from both the face and the enabled text; if the palette's grey
    // equals either, the dark colour replaces it.
    if (grey == ui::ToQColor(face.faceColour) || grey == colours.color(QPalette::Active, QPalette::ButtonText))
      grey = colours.color(QPalette::Dark);
    face.textColour = ui::FromQColor(grey);
  } else if (IsHighlighted()) {
    face.textColour = ui::Rgb(0, 0, 255);
  } else {
    face.textColour = ui::FromQColor(colours.color(QPalette::ButtonText));
  }
  face.focusFrame = IsHighlighted();
  return face;
}

void TMyGlyphButton::paintEvent(QPaintEvent*) {
  const Face face = LayoutFace();
  QPainter painter(this);
  painter.fillRect(rect(), ui::ToQColor(face.faceColour));
  if (face.glyph != nullptr) painter.drawPixmap(ui::ToQRect(face.glyphRect), *face.glyph);
  if (!face.textRect.IsEmpty()) {
    painter.setPen(ui::ToQColor(face.textColour));
    // The text needs the same added breaks as in WrapText, or its lines would not match the
    // measured rectangle.
    painter.drawText(ui::ToQRect(face.textRect), face.textFlags, WithCapitalBreaks(text()));
  }
  if (face.focusFrame) {
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel outline covers one column and one row more than the rectangle's size. On a
    // button 100 wide the adjusted width is 97, so the frame runs from column 1 to 98 and leaves a
    // pixel free on each side.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void TMyGlyphButton::enterEvent(QEnterEvent* event) {
  // The flag is set before the repaint request, and the base class still gets the event for its
  // own hover handling.
  hovered_ = true;
  update();
  ui::GlyphButton::enterEvent(event);
}

void TMyGlyphButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  ui::GlyphButton::leaveEvent(event);
}

}  // namespace zefa
