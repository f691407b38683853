/*
 * Turns a gate into two display lines. Validation comes first because its result decides whether
 * there is anything to describe; without a condition the second line stays empty.
 */
#include "app/mc_gate_lines.h"

#include <algorithm>
#include <cstdio>

#include "app/monte_carlo_axis.h"
#include "beamline/block.h"
#include "platform/ui/cell_numbers.h"
#include "montecarlo/monte_carlo_gate.h"
#include "montecarlo/parameter_names.h"

namespace zefa {

namespace {

std::string Limit(double v) { return ui::TidyNumber("%.4g", v); }

std::string Label(const BLOCK* b) { return b ? b->GetLabel() : std::string(); }

}  // namespace

McGateLines DescribeGate(o_gate& g) {
  McGateLines lines;
  lines.condition = g.Validate(true);
  if (lines.condition == kGateAbsent) {
    lines.first = "no gate";
    return lines;
  }
  char text[200];
  // Any condition other than kGateAnd that reaches this point is shown as NOT.
  std::snprintf(text, sizeof text, "\"%s\"      [%s, %s]", lines.condition == kGateAnd ? "AND" : "NOT",
                Limit(g.low).c_str(), Limit(g.high).c_str());
  lines.first = text;
  const TransPlot_component& c = g.component;
  // Keeps the index inside the name table: a type of -1 is described as type 0. The placement
  // wording uses the clamped type too, so name and place agree.
  const int type = std::clamp(c.type, 0, kMCParameterCount - 1);
  const bool between = ui::IsBetweenBlocksType(type);
  const char* where = between ? "between" : ui::IsIntoBlockType(type) ? "into" : "after";
  const std::string blocks = between ? Label(c.start) + " and " + Label(c.stop) : Label(c.block);
  lines.second = "< " + std::string(gMCParameterNames[type]) + " >  " + where + "  " + blocks;
  return lines;
}

}  // namespace zefa
