/*
 * Builds the legend text of a density plot and the factors that turn cell sums into densities per
 * axis unit.
 */
#include "plot/mc_density_legend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/text_format.h"

namespace zefa {

ClassLegendMode29::ClassLegendMode29(std::string valueName, std::string valueUnit, std::string xName,
                                     std::string xUnit, std::string yName, std::string yUnit) {
  value.name = std::move(valueName), value.unit = std::move(valueUnit);
  x.name = std::move(xName), x.unit = std::move(xUnit);
  y.name = std::move(yName), y.unit = std::move(yUnit);
}

std::string ClassLegendMode29::Text() const {
  // With kind kPerX, value Y in mb and x E in MeV, the text is "d( Y [mb] ) / d( E [MeV] ) ",
  // trailing space included.
  std::string text = Format("%s( %s [%s] ) ", kind == kPerXY ? "dd" : "d", value.name.c_str(), value.unit.c_str());
  if (kind == kPerX || kind == kPerXY) text += Format("/ d( %s [%s] ) ", x.name.c_str(), x.unit.c_str());
  if (kind == kPerY || kind == kPerXY) text += Format("/ d( %s [%s] ) ", y.name.c_str(), y.unit.c_str());
  return text;
}

void ClassLegendMode29::SetCellScales(double dx, double dy, bool lineAlongX) {
  // For dx 0.5 and dy 0.25 the scales are 2 and 4. With the line along x, x.scale then returns to
  // 1 but x.secondScale stays 2, so AreaScale still gives 8.
  x.scale = x.secondScale = 1 / std::max(std::fabs(dx), 1e-20);
  y.scale = y.secondScale = 1 / std::max(std::fabs(dy), 1e-20);
  (lineAlongX ? x : y).scale = 1.0;
}

bool IsBetween(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

}  // namespace zefa
