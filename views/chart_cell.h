#pragma once
// What one cell of the chart of nuclides shows: whether it is drawn, its
// colours, its role band, its label, its marks and its result values. Plain
// data computed from the chart tables, the options, the role nuclei and the
// registry; the chart paints it and the tests read it.

#include <array>
#include <string>

#include "platform/ui/colour.h"
#include "views/registry_by_nucleus.h"

namespace zefa {

// The band behind the label of a nucleus with a role; a later role wins.
enum class ChartRole : int {
  kNone = 0,
  kProjectile = 1,
  kSettingFragment = 2,
  kFusionCompound = 3,
};

// The pen of the small marks (kNone) or the band's colour, by role.
ui::Colour RoleColour(ChartRole role);

// Colours of the bits 1, 2 and 4 of an isomer list entry's mark mask, in stacking order.
inline constexpr std::array<unsigned, 3> kIsomerListBits = {1, 2, 4};
inline constexpr std::array<ui::Colour, 3> kIsomerListColours = {ui::Rgb(251, 214, 149), ui::Rgb(160, 200, 254),
                                                                 ui::Rgb(23, 107, 23)};

enum class DiscoveryMark { kNone, kExisting, kNotExisting };

struct ChartCell {
  int state = 0;       // nuclide state, 0..18
  bool shown = false;  // false: only the discovery mark is drawn
  ChartRole role = ChartRole::kNone;
  std::string label;   // mass number and symbol, "132Sn"
  ui::Colour background = 0;
  ui::Colour textColour = 0;        // label: the state's symbol colour, black on a role band
  ui::Colour textBackground = 0;    // the state's background or the role colour
  // Marks
  bool isomerLevels = false;        // the isomer database has levels of the nucleus
  unsigned isomerListMask = 0;      // bits 1, 2, 4 of its isomer list entry (only with "ShowIsomers")
  DiscoveryMark discovery = DiscoveryMark::kNone;
  bool userCrossSection = false;        // a user cross section under the main mechanism
  bool userCrossSectionOther = false;   // one under another mechanism
  bool otherChargeStates = false;       // an entry with other charge states (charge-state mode)
  bool otherMechanism = false;          // an entry of another mechanism
  // Results
  int resultCount = 0;                  // registry entries of the nucleus
  bool valuesShown = false;             // an entry supplies the values
  bool fromLargestRate = false;         // it is the largest-rate entry of another setting or mechanism
  std::array<std::string, 2> values;    // texts of the columns "display1" and "display2"; empty when out of range
  ui::Colour valueColour = 0;
};

// The cell of nucleus (Z, N), charge states by default, with the nucleus's registry entries.
ChartCell DescribeChartCell(int Z, int N, const NucleusEntries& entries);

// The text of an entry's result column as a chart cell shows it: the column's
// format, a percentage column x 100 (as "%.2e" above 100) with "%" appended,
// tidied; the text column shows the mechanism's short name. Empty for a column
// outside the table.
std::string ChartValueText(const Ccalc& entry, int column);

// Colour of the result count and of values taken from the largest-rate entry.
inline constexpr ui::Colour kResultCountColour = ui::Rgb(137, 31, 3);
inline constexpr ui::Colour kLargestRateValueColour = ui::Rgb(128, 128, 255);

}  // namespace zefa
