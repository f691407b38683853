#pragma once
// McDensityMatrix: the cells of a rate-density plot. Each cell holds the mean
// weight per passed event (the sum of what its events added, divided by the
// passed count); its colour class comes from 17 value levels spread over the
// range of the positive cells, recomputed as the run goes.

#include <cstdint>
#include <functional>
#include <vector>

#include "plot/colour_scale.h"

namespace zefa {

class McDensityMatrix {
 public:
  // Sets the size and zeroes every cell and the passed count; the z range
  // restarts at 1e-5 .. 1 with its levels on a log or linear scale.
  void Reset(int columns, int rows, bool logScale);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CellCount() const { return static_cast<int>(sums_.size()); }
  // The mean weight per passed event (0 before the first).
  double Value(int index) const { return passed_ > 0 ? sums_[index] / passed_ : 0; }
  // Adds to a cell in the event being counted (the sum over all passed events).
  void Add(int index, double amount) { sums_[index] += amount; }
  // The event being counted passed.
  void CountPassed() { ++passed_; }
  double Passed() const { return passed_; }

  // The z range from the positive cells (bottom x 0.9999, at least 1e-10; top
  // x 0.9999, at least bottom x 1.0002) and the 17 levels from it.
  void Relevel();
  double ZTop() const { return zTop_; }
  double ZBottom() const { return zBottom_; }
  const ZScale& Scale() const { return z_; }
  const ColourScale& Levels() const { return levels_; }
  // The highest level i (0..16) at or below the value (strictly below when
  // strict); -1 when there is none.
  int Class(double value, bool strict) const;

  using Painter = std::function<void(int index, int k)>;
  // Paints every positive cell whose class changed to one of 0..16.
  void RepaintChanged(const Painter& paint);
  // Paints every positive cell with its strict class (a resumed run's repaint).
  void RepaintAll(const Painter& paint);

 private:
  void ComputeLevels();

  int columns_ = 0;
  int rows_ = 0;
  std::vector<double> sums_;
  std::vector<std::int16_t> classes_;
  double passed_ = 0;
  double zTop_ = 1.0;
  double zBottom_ = 1e-5;
  ZScale z_;
  ColourScale levels_;
};

}  // namespace zefa
