/*
 * Supplies the fixed colour and grey lists and pairs their entries with the levels of a plot's z
 * scale. DecadesPerLevel gives a step for a log scale, ShiftMin moves the scale's lower end, and
 * ComputeColourScale then fills the tables that ValueLevel searches. The tables do not follow the
 * z scale by themselves, so they must be computed again after it changes.
 */
#include "plot/colour_scale.h"

#include <algorithm>
#include <cmath>

namespace zefa {

namespace {

// Red goes into the lowest byte: Rgb(255, 167, 0) is 0x00A7FF.
constexpr ColourWord Rgb(int r, int g, int b) { return static_cast<ColourWord>(r | (g << 8) | (b << 16)); }

}  // namespace

const std::array<ColourWord, kColourLevels>& ColourList() {
  static const std::array<ColourWord, kColourLevels> list = {
      Rgb(79, 63, 143),   Rgb(0, 0, 255),     Rgb(176, 216, 224), Rgb(0, 207, 208),  Rgb(127, 255, 208),
      Rgb(143, 191, 143), Rgb(32, 136, 32),   Rgb(159, 207, 48),  Rgb(175, 255, 47), Rgb(255, 255, 0),
      Rgb(255, 215, 0),   Rgb(255, 167, 0),   Rgb(255, 143, 0),   Rgb(255, 96, 64),  Rgb(255, 0, 111),
      Rgb(255, 0, 191),   Rgb(255, 31, 255)};
  return list;
}

const std::array<ColourWord, kColourLevels>& GreyList() {
  static const std::array<ColourWord, kColourLevels> list = [] {
    constexpr int kGreys[kColourLevels] = {240, 235, 220, 205, 190, 181, 172, 163, 154,
                                           145, 136, 128, 119, 100, 80,  48,  0};
    std::array<ColourWord, kColourLevels> greys{};
    for (int i = 0; i < kColourLevels; ++i) greys[i] = Rgb(kGreys[i], kGreys[i], kGreys[i]);
    return greys;
  }();
  return list;
}

void ZScale::ShiftMin(int direction) {
  // A direction of 0 lowers the minimum, just as a negative one does.
  const int sign = direction > 0 ? 1 : -1;
  if (log) {
    logMin *= std::pow(10.0, sign * decadesPerLevel);
  } else {
    linearMin += sign * linearStep;
  }
}

double DecadesPerLevel(double vmin, double vmax) {
  // There are 16 steps between 17 levels: values from 1 to 1e8 give 8 / 16 = 0.5 decades per
  // level.
  return std::max(0.1, (std::log10(vmax) - std::log10(vmin)) / (kColourLevels - 1));
}

void ComputeColourScale(const ZScale& z, ColourScale& scale) {
  for (int i = 0; i < kColourLevels; ++i) {
    double scaleLevel = 0;
    double value = 0;
    if (z.log) {
      // logMin must be above 0 here; its default of 0 would put all levels at minus infinity.
      scaleLevel = std::log10(z.logMin) + i * (z.decadesPerLevel + 0.000001);
      value = std::pow(10.0, scaleLevel);
    } else {
      value = z.linearMin + i * z.linearStep;
      scaleLevel = value;
    }
    scale.valueColours[i] = {value, ColourList()[i]};
    scale.valueGreys[i] = {value, GreyList()[i]};
    scale.scaleColours[i] = {scaleLevel, ColourList()[i]};
    scale.scaleGreys[i] = {scaleLevel, GreyList()[i]};
  }
}

std::optional<int> ValueLevel(const ColourScale& scale, double value, bool strict) {
  // Searching from the top makes the first match the highest level, provided the levels ascend.
  // With levels 1, 10, 100 and up, the value 10 gives level 1, or level 0 when strict.
  for (int i = kColourLevels - 1; i >= 0; --i) {
    const double level = scale.valueColours[i].level;
    if (strict ? value > level : value >= level) return i;
  }
  return std::nullopt;
}

}  // namespace zefa
