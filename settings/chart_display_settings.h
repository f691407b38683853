#pragma once
// Display settings of the chart of nuclides kept in the program settings file:
// the identification settings of chart plots and the colours of the decay modes.

#include <array>
#include <cstdint>

namespace zefa {

// A colour as the settings files store it: red + 256 x green + 65536 x blue.
using ColourWord = std::uint32_t;

// How one text group of a chart cell is drawn.
struct PlotLabelStyle {
  int width = 0;   // width change, -3..+6
  int height = 0;  // height change, -3..+6
  int italic = 0;
  int bold = 0;
  int underline = 0;
  int show = 1;    // 0 always, 1 when it fits the cell, 2 never
  int colour = 0;  // text effect 0..5
  int vshift = 0;  // vertical offset, -3..+6
};

// The identification settings of a chart plot; every new plot copies gChartIdentSettings.
struct PlotIdentSettings {
  PlotLabelStyle labels;
  PlotLabelStyle values;
  int showUnit = 1;       // show the dimension text
  int halfLifeStyle = 1;  // 0 all in seconds, 1 in ms, s, days, years
  int secondStyle = 0;    // 0 "sec", 1 "s"
  ColourWord borderColour = 0;
  int cellBorders = 0;
  int grids = 1;
  int projectileLines = 1;
};

inline PlotIdentSettings gChartIdentSettings;

// The decay modes (nuclide states 0..18) with their settings-file keys and colours.
inline constexpr int kDecayModeCount = 19;
struct DecayModeColours {
  const char* key;
  ColourWord font;
  ColourWord background;
  ColourWord label;
};
inline constexpr std::array<DecayModeColours, kDecayModeCount> kDecayModeColours = {{
    {"Doesntexist", 8302127, 6579300, 65535},   {"Stable", 0, 12632256, 5996873},
    {"Betap", 2482415, 255, 2739665},           {"Betam", 16777215, 14680144, 65535},
    {"Betap_Betam", 0, 16776960, 16512},        {"Alpha", 0, 65535, 8404992},
    {"Alpha_Betap", 706760, 13981098, 65535},   {"Alpha_Betam", 16777215, 11380054, 65535},
    {"Proton", 16777215, 16711935, 65535},      {"Proton_Betap", 16777215, 11141290, 65535},
    {"Proton_Alpha", 16777215, 5929120, 65535}, {"Spontaneous_fission", 16716820, 65280, 65535},
    {"SF_Betap", 16716820, 3328150, 65535},     {"SF_Betam", 8302127, 8302127, 65535},
    {"SF_Alpha", 16716820, 32778, 65535},       {"Unbound", 5723991, 4737096, 6118749},
    {"Unknown", 6579300, 8421504, 5880758},     {"Betam_n", 6615280, 15075910, 65535},
    {"Betap_p", 11860730, 2302970, 2739665},
}};

using DecayColourTable = std::array<ColourWord, kDecayModeCount>;
// The defaults of one column of kDecayModeColours.
constexpr DecayColourTable DefaultDecayColours(ColourWord DecayModeColours::*column) {
  DecayColourTable table{};
  for (int i = 0; i < kDecayModeCount; ++i) table[i] = kDecayModeColours[i].*column;
  return table;
}

// Symbol text, cell background and result-value colours of each decay mode.
inline DecayColourTable gDecayFontColours = DefaultDecayColours(&DecayModeColours::font);
inline DecayColourTable gDecayBackgroundColours = DefaultDecayColours(&DecayModeColours::background);
inline DecayColourTable gDecayLabelColours = DefaultDecayColours(&DecayModeColours::label);

// Background colour of the nuclide chart in chart plots.
inline ColourWord gChartBackgroundColour = 15658734;

}  // namespace zefa
