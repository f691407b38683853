/*
 * Accumulates weights per cell and maps their means to colour classes. Relevel fits the levels to
 * the current means without painting; RepaintChanged then paints just the cells whose class
 * differs from the one remembered in classes_.
 */
#include "plot/mc_density_matrix.h"

#include <algorithm>
#include <cmath>

namespace zefa {

void McDensityMatrix::Reset(int columns, int rows, bool logScale) {
  columns_ = std::max(columns, 0);
  rows_ = std::max(rows, 0);
  sums_.assign(static_cast<std::size_t>(columns_) * rows_, 0.0);
  classes_.assign(sums_.size(), -1);
  passed_ = 0;
  zTop_ = 1.0;
  zBottom_ = 1e-5;
  z_.log = logScale;
  ComputeLevels();
}

void McDensityMatrix::Relevel() {
  double top = 0, bottom = 1e50;
  for (int i = 0; i < CellCount(); ++i) {
    const double v = Value(i);
    if (v <= 0) continue;
    top = std::max(top, v);
    bottom = std::min(bottom, v);
  }
  zBottom_ = std::max(bottom * 0.9999, 1e-10);
  // Keeping the top above the bottom gives both scales a step greater than zero, even when a
  // single cell is positive.
  zTop_ = std::max(top * 0.9999, zBottom_ * 1.0002);
  ComputeLevels();
}

void McDensityMatrix::ComputeLevels() {
  const int steps = kColourLevels - 1;
  z_.logMin = zBottom_;
  // The starting range 1e-5 to 1 spans 5 decades, so 16 steps make 0.3125 decades per level.
  z_.decadesPerLevel = std::log10(zTop_ / zBottom_) / steps;
  z_.linearMin = std::min(std::max(zBottom_ * 0.9999, 1e-10), zTop_ * 0.0001);
  z_.linearStep = (zTop_ - zBottom_) / steps;
  ComputeColourScale(z_, levels_);
}

int McDensityMatrix::Class(double value, bool strict) const { return ValueLevel(levels_, value, strict).value_or(-1); }

void McDensityMatrix::RepaintChanged(const Painter& paint) {
  for (int i = 0; i < CellCount(); ++i) {
    const double v = Value(i);
    if (v <= 0) continue;
    const int k = Class(v, false);
    if (k == classes_[i]) continue;
    // The class is remembered even when it is -1, which is not painted. Means can fall as the
    // passed count grows, so a class may go down as well as up.
    classes_[i] = static_cast<std::int16_t>(k);
    if (k >= 0) paint(i, k);
  }
}

void McDensityMatrix::RepaintAll(const Painter& paint) {
  // Forgets earlier classes, so cells without a positive value hold -1 afterwards.
  std::fill(classes_.begin(), classes_.end(), -1);
  for (int i = 0; i < CellCount(); ++i) {
    const double v = Value(i);
    if (v <= 0) continue;
    const int k = Class(v, true);
    classes_[i] = static_cast<std::int16_t>(k);
    if (k >= 0) paint(i, k);
  }
}

}  // namespace zefa
