#pragma once
// ExtremaTracker: the smallest and largest value of a figure of merit over the
// points of a scan, with the coordinates and grid index where each occurred.
// Ties keep the earlier point.

namespace zefa {

struct ExtremaTracker {
  double minimum = 1e50;
  double minimumX = 0;
  double minimumY = 0;
  int minimumIndex = -1;
  double maximum = -1e50;
  double maximumX = 0;
  double maximumY = 0;
  int maximumIndex = -1;
  double range = 0;          // maximum - minimum
  double relativeRange = 0;  // range / minimum, the minimum taken as at least 1e-5

  void Reset() { *this = ExtremaTracker(); }
  void Update(double value, double x, double y, int index);
};

}  // namespace zefa
