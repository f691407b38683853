#include "platform/ui/device_font.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace zefa::ui {
namespace {

constexpr int kDefaultPixelSize = 13;

// Faces the drawing code names -> the installed faces with the same metrics.
constexpr std::array<std::pair<std::string_view, const char*>, 7> kFaceMap = {{
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Times", "Liberation Serif"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
    {"Courier New", "Liberation Mono"},
    {"Couier", "Liberation Mono"},
}};

int RoundedPixels(double pixels) { return std::max(1, static_cast<int>(std::lround(pixels))); }

}  // namespace

QString InstalledFace(std::string_view face) {
  for (const auto& [named, installed] : kFaceMap) {
    if (named == face) return QString::fromLatin1(installed);
  }
  return ToQString(face);
}

QFont MakeDeviceFont(const FontSpec& spec, double scaleX, double scaleY) {
  QFont font(InstalledFace(spec.face));
  font.setWeight(spec.weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp(spec.weight, 100, 900)));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setKerning(false);
  const double height = std::abs(spec.height * scaleY);
  if (spec.height < 0) {
    font.setPixelSize(RoundedPixels(height));
  } else if (spec.height > 0) {
    // The em that gives this cell height, from the face's proportions at a reference size.
    font.setPixelSize(100);
    const QFontMetricsF reference(font);
    font.setPixelSize(RoundedPixels(height * 100.0 / (reference.ascent() + reference.descent())));
  } else {
    font.setPixelSize(kDefaultPixelSize);
  }
  if (spec.width > 0) {
    const double natural = QFontMetricsF(font).averageCharWidth();
    if (natural > 0) {
      font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * spec.width * std::abs(scaleX) / natural)), 1, 4000));
    }
  }
  return font;
}

}  // namespace zefa::ui
