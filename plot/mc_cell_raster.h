#pragma once
// McCellRaster: the backing image of a Monte Carlo counting plot, 32-bit
// pixels (0xAARRGGBB) over the cell area, row 0 at the top; the cells of the
// matrix count rows from the bottom. The window shows it in its paint.

#include <array>
#include <cstdint>
#include <vector>

#include "plot/colour_scale.h"

namespace zefa {

// A colour per class: the 15 count classes, or the 17 value levels of a rate-density plot.
using CountColours = std::array<std::uint32_t, kColourLevels>;

class McCellRaster {
 public:
  // columns x rows cells of side pixels each, transparent.
  void Reset(int columns, int rows, int side);
  void SetColours(const CountColours& colours) { colours_ = colours; }
  // Fills cell index (row after row from the bottom) with colour class k.
  void PaintCell(int index, int k);
  void Clear();

  int Width() const { return columns_ * side_; }
  int Height() const { return rows_ * side_; }
  const std::uint32_t* Pixels() const { return pixels_.data(); }
  std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * Width() + x]; }

 private:
  int columns_ = 0;
  int rows_ = 0;
  int side_ = 1;
  CountColours colours_{};
  std::vector<std::uint32_t> pixels_;
};

}  // namespace zefa
