#pragma once
// The three text lines of a block panel (block_panel.h): a name, a value and
// a unit, or up to three value rows, by block kind. Building them also
// settles a drift's show mode (what the drift can show) and answers which
// glyph the drift's button takes.

#include <string>
#include <vector>

namespace zefa {

class BLOCK;

struct BlockPanelTexts {
  std::string first = " ";
  std::string value = " ";
  std::string unit = " ";
};

// The lines of the block; a drift's show mode is adjusted to what it can show.
BlockPanelTexts MakeBlockPanelTexts(BLOCK& block);

// A value row of the panels of the Wien filter, the electrostatic and
// compensating dipoles, the gas-filled separator, the RF separator and the
// buncher: label, tidied value and unit. The gas row's label (the material)
// is painted in grey instead of the row colour.
struct BlockPanelRow {
  std::string label;
  std::string value;
  std::string unit;
  bool greyLabel = false;
};

// The rows of the block; none for the kinds that show three lines.
std::vector<BlockPanelRow> MakeBlockPanelRows(BLOCK& block);

// The Wien filter's figures with the digits the setup panel, the filter's
// dialog and the results report all show: the fields E (kV/m) and B (G) to
// five significant digits, the dispersion (mm/%) to four.
inline constexpr const char* kWienFieldFormat = "%.5g";
std::string WienFieldText(double value);
std::string WienDispersionText(double mmPerPercent);

// The picture index of a block's button: the kind, or for drifts 18 a magnetic
// multipole, 19 an electrostatic quadrupole and 20 slits (length 0).
int BlockGlyphIndex(const BLOCK& block);

// The drift's first line: its type's name, or the first four characters of
// "m-drift", "QUADrupole", "SEXTupole", "MULTipole" by multipole content.
std::string DriftTitle(int driftType, int multipoleContent);

}  // namespace zefa
