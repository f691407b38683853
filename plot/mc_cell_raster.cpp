/*
 * Keeps a pixel buffer in which each matrix cell is a filled square; PaintCell looks up the class
 * colour at the time of painting, so a colour change shows only in cells painted afterwards.
 */
#include "plot/mc_cell_raster.h"

#include <algorithm>

namespace zefa {

void McCellRaster::Reset(int columns, int rows, int side) {
  columns_ = std::max(columns, 0);
  rows_ = std::max(rows, 0);
  side_ = std::max(side, 1);
  pixels_.assign(static_cast<std::size_t>(Width()) * Height(), 0);
}

void McCellRaster::Clear() { std::fill(pixels_.begin(), pixels_.end(), 0u); }

void McCellRaster::PaintCell(int index, int k) {
  if (index < 0 || index >= columns_ * rows_) return;
  const std::uint32_t colour = colours_[std::clamp(k, 0, kColourLevels - 1)];
  const int column = index % columns_;
  // With 3 rows, the cells of matrix row 0 go to image row 2, the bottom one.
  const int row = rows_ - 1 - index / columns_;
  const int width = Width();
  for (int y = row * side_; y < (row + 1) * side_; ++y)
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width + column * side_, side_, colour);
}

}  // namespace zefa
