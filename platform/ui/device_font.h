#pragma once
// How a FontSpec becomes a QFont on a device: the face mapped to an installed
// metric-compatible one, the logical height and width scaled to device pixels.

#include <QFont>
#include <QImage>
#include <QStaticText>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/dc.h"

namespace zefa::ui {

// The installed face that draws a face the drawing code names: Arial, Times and
// Courier (and the names they go by) become their metric-compatible Liberation
// faces; any other face is asked for as it stands.
QString InstalledFace(std::string_view face);

// The font drawn for spec when one logical unit is scaleX x scaleY device pixels
// (signs ignored). A negative height is the character height (the em), a
// positive one the cell height (ascent + descent), 0 the face's default size.
QFont MakeDeviceFont(const FontSpec& spec, double scaleX, double scaleY);

// A font as one device draws it, with its metrics and the widths and layouts of
// the texts drawn in it so far: views draw the same short texts page after page.
class DeviceFace {
 public:
  DeviceFace(const FontSpec& spec, double scaleX, double scaleY);
  ~DeviceFace();
  DeviceFace(const DeviceFace&) = delete;
  DeviceFace& operator=(const DeviceFace&) = delete;
  // Whether this face draws spec at these scales (signs ignored).
  bool Draws(const FontSpec& spec, double scaleX, double scaleY) const;

  const QFont& Font() const { return font_; }
  // Device pixels.
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int Leading() const { return leading_; }
  int AverageCharWidth() const { return averageCharWidth_; }
  int MaxCharWidth() const { return maxCharWidth_; }
  // The advance of the text, in device pixels.
  int Width(std::string_view text);
  // The text laid out for drawing.
  const QStaticText& Shaped(std::string_view text);
  // The text drawn in colour on its background, Width x (Ascent + Descent) device
  // pixels at the pixel ratio; blitting it is quicker than drawing its glyphs.
  // The images of all faces together stay within a memory budget.
  const QImage& Rendered(std::string_view text, Colour colour, Colour background, double pixelRatio);
  void ForgetRendered();

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  template <typename T>
  using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

  FontSpec spec_;
  double scaleX_;
  double scaleY_;
  QFont font_;
  int ascent_;
  int descent_;
  int leading_;
  int averageCharWidth_;
  int maxCharWidth_;
  TextMap<int> widths_;
  TextMap<QStaticText> shaped_;
  TextMap<QImage> rendered_;
};

// The face every drawing context shares for spec at these scales (signs ignored);
// the faces made last are kept.
std::shared_ptr<DeviceFace> SharedDeviceFace(const FontSpec& spec, double scaleX, double scaleY);

// The drawing code's text (UTF-8) as Qt holds it.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zefa::ui
