#pragma once
// How a FontSpec becomes a QFont on a device: the face mapped to an installed
// metric-compatible one, the logical height and width scaled to device pixels.

#include <QFont>
#include <QString>
#include <string_view>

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

// The drawing code's text (UTF-8) as Qt holds it.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zefa::ui
