/*
 * Turns point sizes into logical character heights with MulDiv and looks up the shared fonts in a
 * constant table. A row gives its size either in points, scaled by the device's resolution, or as
 * a fixed height. The lookup without a resolution takes that of the primary screen.
 */
#include "platform/ui/fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace zefa::ui {
namespace {

constexpr int kNormal = 400;
constexpr int kBold = 700;

struct SharedFontRow {
  SharedFont font;
  const char* face;
  int points;  // 0: a fixed logical height
  int height;  // the logical height when points is 0
  int weight;
};

constexpr SharedFontRow kSharedFonts[] = {
    {SharedFont::kTitle, "Arial", 10, 0, kBold},
    {SharedFont::kTitle2, "Arial", 10, 0, kBold},
    {SharedFont::kMedium, "Arial", 9, 0, kNormal},
    {SharedFont::kSmall, "Arial", 8, 0, kNormal},
    {SharedFont::kSmallBold, "Arial", 8, 0, kBold},
    {SharedFont::kSmallBold2, "Arial", 8, 0, kBold},
    {SharedFont::kFixed, "Couier", 8, 0, kNormal},
    {SharedFont::kTiny, "Arial", 0, 10, kNormal},
    {SharedFont::kTinyBold, "Arial", 0, 10, kBold},
    {SharedFont::kTimesTinyBold, "Times", 0, 10, kBold},
    {SharedFont::kStatus, "MS Sans Serif", 9, 0, kNormal},
};

}  // namespace

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product of two ints fits in 64 bits, so only the final result needs a range check.
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t half = std::abs(static_cast<std::int64_t>(denominator)) / 2;
  // Half away from zero: move the product away from zero by half the denominator first.
  const bool negative = (product < 0) != (denominator < 0);
  // For 5 * 1 / 2 this is (5 + 1) / 2 = 3, and for -5 the sign put back below gives -3.
  const std::int64_t magnitude = (std::abs(product) + half) / std::abs(static_cast<std::int64_t>(denominator));
  const std::int64_t result = negative ? -magnitude : magnitude;
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(result);
}

int ScreenDpiY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? 96 : static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

// An inch has 72 points: 10 points at 96 dpi give -13.
int PointsToHeight(int points, int dpiY) { return -MulDiv(points, dpiY, 72); }

// At 96 dpi this is -13, where PointsToHeight(8, 96) is -11.
int TextListFontHeight(int dpiY) { return -MulDiv(8, dpiY, 60); }

FontSpec SharedFontSpec(SharedFont font, int dpiY) {
  for (const SharedFontRow& row : kSharedFonts) {
    if (row.font != font) continue;
    FontSpec spec;
    spec.face = row.face;
    // A fixed row keeps its positive height, while a point row comes out negative: kMedium at 96
    // dpi is -12.
    spec.height = row.points == 0 ? row.height : PointsToHeight(row.points, dpiY);
    spec.weight = row.weight;
    return spec;
  }
  // Reached only by a value without a row, which gets a default FontSpec.
  return {};
}

FontSpec SharedFontSpec(SharedFont font) { return SharedFontSpec(font, ScreenDpiY()); }

}  // namespace zefa::ui
