/*
 * Builds block markers, either from explicit limits or from an element of the trajectory code, and
 * puts their limits in order on construction.
 */
#include "plot/block_plot_position.h"

#include <array>
#include <cmath>
#include <utility>

namespace zefa {

namespace {

// Marker kind of each element type of the external trajectory code.
constexpr std::array<int, 19> kElementMarkerKinds = {4, 5, 11, 6, 6, 6, 6, 8, 7, 7, 1, 10, 2, 3, 6, 12, 12, 12, 0};

}  // namespace

// A null label becomes an empty string, because std::string cannot be built from a null pointer.
BlockPlotPosition::BlockPlotPosition(int kind, const char* label, double x1, double x2, double y1, double y2)
    : x1(x1), x2(x2), y1(y1), y2(y2), kind(kind), label(label ? label : "") {
  // Without this-> the swap would act on the parameters, which hide the members of the same name
  // and have already been copied.
  if (this->x1 > this->x2) std::swap(this->x1, this->x2);
  if (this->y1 > this->y2) std::swap(this->y1, this->y2);
}

BlockPlotPosition BlockPlotPosition::FromElement(int elementType, const char* name, double start, double end,
                                                 int apertureType, double xHalfAperture, double yHalfAperture) {
  // The range check guards the table index; a type outside 0..18 gets kind 0.
  const int kind = elementType >= 0 && elementType < static_cast<int>(kElementMarkerKinds.size())
                       ? kElementMarkerKinds[elementType]
                       : 0;
  double half = 10000;
  if (apertureType == 1 && xHalfAperture > 0) half = std::fabs(xHalfAperture);
  if (apertureType == 2 && yHalfAperture > 0) half = std::fabs(yHalfAperture);
  return BlockPlotPosition(kind, name, start, end, -half, half);
}

bool BlockPlotPosition::IsThin() const { return kind == 5 || kind == 6 || kind == 11 || kind == 12; }

}  // namespace zefa
