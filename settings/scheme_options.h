#pragma once
// Options of the separator drawing: size, margin, background and the colour of
// each kind of element ("Scheme" of the options file).

#include <array>
#include <string_view>

#include "settings/chart_display_settings.h"

namespace zefa {

inline constexpr int kSchemeColourCount = 22;

struct SchemeColourKey {
  std::string_view key;
  ColourWord colour;
};
inline constexpr std::array<SchemeColourKey, kSchemeColourCount> kSchemeColours = {{
    {"target", 16777088}, {"stripper", 16744576}, {"dipole", 489483},    {"elec_dipole", 16711808},
    {"quadro", 9672561},  {"wedge", 65535},       {"wien", 8421440},     {"material", 8388863},
    {"drift", 7310965},   {"slits", 16777215},    {"rotate", 65280},     {"selected", 16776960},
    {"shift", 16711935},  {"GNS", 12632256},      {"D6", 5886560},       {"FC", 255},
    {"Kicker", 32896},    {"Buncher", 32896},     {"Solenoid", 5884596}, {"Delay", 15949704},
    {"Fit", 33023},       {"disable", 4473924},
}};

struct SchemeOptions {
  int show = 1;        // "Work": the drawing is shown
  int width = 8;       // "Width", chart cells, at least 1
  int height = 2;      // "Height", chart cells, at least 1
  int margin = 24;     // "Margin", pixels
  int background = 1;  // "bckgrnd"
  std::array<ColourWord, kSchemeColourCount> colours = [] {
    std::array<ColourWord, kSchemeColourCount> c{};
    for (int i = 0; i < kSchemeColourCount; ++i) c[i] = kSchemeColours[i].colour;
    return c;
  }();
  double angle = 0;    // drawing angle, degrees ("Scheme Angle" of the documents)
};

inline SchemeOptions gSchemeOptions;

}  // namespace zefa
