#pragma once
// Colours as the settings files and the drawing code hold them: one word of
// red + 256 x green + 65536 x blue.

#include <QColor>
#include <cstdint>

namespace zefa::ui {

using Colour = std::uint32_t;

constexpr Colour Rgb(int red, int green, int blue) {
  return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int Red(Colour c) { return c & 0xFF; }
constexpr int Green(Colour c) { return (c >> 8) & 0xFF; }
constexpr int Blue(Colour c) { return (c >> 16) & 0xFF; }

inline QColor ToQColor(Colour c) { return QColor(Red(c), Green(c), Blue(c)); }
inline Colour FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

}  // namespace zefa::ui
