/*
 * Builds the printable table of what the last transmission calculation left in the blocks.
 * DebugInformationLines walks from gStripperBlock through NextEnabled and has Row format a line
 * for each block, between a fixed heading and a closing rule. The heading, the empty row, Row's
 * format and kRuleLength share one set of column widths, so a change to one must be made in all.
 */
#include "app/debug_printout.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/text_format.h"

namespace zefa {
namespace {

constexpr char kEmptyColumns[] =
    "|              |         |         |       |       |       |       |       |       |       |       |          |"
    "          |          |          |          |          |";
constexpr int kRuleLength = 166;
constexpr std::size_t kLabelStart = 2;
constexpr std::size_t kValuesStart = 15;

std::string Row(BLOCK& b) {
  std::string row = kEmptyColumns;
  const std::string& label = b.GetLabel();
  if (row.size() < kLabelStart + label.size()) row.resize(kLabelStart + label.size(), ' ');
  row.replace(kLabelStart, label.size(), label);
  // A label starts at column 2 and the row is cut to 15 before the values follow, so 13 characters
  // show and a longer label loses its tail.
  row.resize(kValuesStart);
  const auto& c = b.TargetCorrelations();  // X0, X1, Y0, Y1, P0, P1, dX/dP, dY/dP
  const SpreadPair& momentum = b.MomentumSpread();
  const SpreadPair& x = b.X().spread;
  const SpreadPair& y = b.Y().spread;
  // The table puts momentum before position, so c[4] and c[5] come ahead of c[0] to c[3].
  return row + Format("|%8.2f |%8.2f |%6.2f |%6.2f |%6.0f |%6.0f |%6.1f |%6.1f |%6.2f |%6.2f |%9.2e |%9.2e |%9.2f |%9.2f "
                      "|%9.2f |%9.2f |",
                      momentum.lower, momentum.upper, b.X().beamSize, b.Y().beamSize, c[4], c[5], c[0], c[1], c[2],
                      c[3], c[6], c[7], x.lower, x.upper, y.lower, y.upper);
}

}  // namespace

std::vector<std::string> DebugInformationLines() {
  const std::string rule(kRuleLength, '-');
  std::vector<std::string> lines = {
      " Debug distribution characteristics",
      "  (the data are shown after blocks)",
      " ",
      rule,
      kEmptyColumns,
      "|  Block name  |sPd(MeVc)|sPu(MeVc)| sX(mm)| sY(mm)| P-min | P-max | x-min | x-max | y-min | y-max |   dX/dP  "
      "|   dY/dP  |-deltaX(P)|+deltaX(P)|-deltaY(P)|+deltaY(P)|",
      kEmptyColumns,
      rule};
  for (BLOCK* b = gStripperBlock; b != nullptr; b = b->NextEnabled()) {
    lines.push_back(kEmptyColumns);
    lines.push_back(Row(*b));
  }
  lines.push_back(kEmptyColumns);
  lines.push_back(rule);
  return lines;
}

}  // namespace zefa
