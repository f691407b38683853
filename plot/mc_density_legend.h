#pragma once
// The legend of a rate-density plot: the plotted value and the two axis
// quantities, each with a name, a unit and two scales (the scale the cells are
// multiplied by, and the one the contour area is divided by); and the test of
// a value between two bounds.

#include <string>

namespace zefa {

struct SubclassLegendMode29 {
  double scale = 1.0;
  double secondScale = 1.0;
  std::string name;
  std::string unit;
};

class ClassLegendMode29 {
 public:
  // Per unit of x (0), of y (1) or of both (2).
  enum Kind : int { kPerX = 0, kPerY = 1, kPerXY = 2 };

  ClassLegendMode29(std::string valueName, std::string valueUnit, std::string xName, std::string xUnit,
                    std::string yName, std::string yUnit);

  // "dd( value [unit] ) / d( x [unit] ) / d( y [unit] ) " by kind.
  std::string Text() const;
  // Cells dx wide and dy high (plot units): both scales of x become 1/dx, of y
  // 1/dy (each span at least 1e-20); then the first scale of the quantity along
  // the line is 1.
  void SetCellScales(double dx, double dy, bool lineAlongX);
  // The first scale of the quantity across the line (what a projection along
  // the line divides by).
  double AcrossScale(bool lineAlongX) const { return lineAlongX ? y.scale : x.scale; }
  // The cell area in plot units: 1 / (second x scale x second y scale).
  double AreaScale() const { return x.secondScale * y.secondScale; }

  SubclassLegendMode29 value;
  SubclassLegendMode29 x;
  SubclassLegendMode29 y;
  int kind = kPerXY;
};

// min(a, b) <= v <= max(a, b).
bool IsBetween(double v, double a, double b);

}  // namespace zefa
