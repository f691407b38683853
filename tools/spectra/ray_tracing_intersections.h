#pragma once
// Intersection files of the outside ray-tracing program (".motsec"): the
// points at which each traced ray crosses numbered locations, and the square
// histogram grid of one coordinate against another from which the
// phase-space plots are drawn.
//
// File lines: an integer (not used), the location number, then X (cm), X'
// (mrad), Y (cm), Y' (mrad), length (cm) and dP/P (%). Every line is a data
// line; the lines of one location need not follow each other.

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zefa {

enum MoterCoordinate : int { kMoterX, kMoterTheta, kMoterY, kMoterPhi, kMoterLength, kMoterMomentum, kMoterCoordinates };

// One crossing of one ray.
struct MOTER_point {
  std::array<double, kMoterCoordinates> value{};
};

// One location: its number and its points, the last point read first.
struct MOTER_location {
  int number = 0;
  std::deque<MOTER_point> points;
};

inline constexpr int kMoterCannotOpen = -1;
inline constexpr int kMoterNoIntegers = -2;
inline constexpr int kMoterMissingReal = -3;

// The locations of one file in the order of their first lines.
class Array_MOTER_location {
 public:
  // Replaces the contents by the file: the number of lines read, or
  // kMoterCannotOpen (contents unchanged), kMoterNoIntegers (a line lacks the
  // two integers) or kMoterMissingReal (a line lacks one of the six reals; its
  // point is kept). What was read before an error stays until the next read.
  int ReadFile(const std::string& path);

  MOTER_location* FindLocation(int number) const;
  int Count() const { return static_cast<int>(locations_.size()); }
  const MOTER_location& At(int index) const { return *locations_[index]; }
  // Points of the first location (the rays traced); 0 without a location.
  int FirstLocationCount() const;
  // The range of a coordinate over the points of the location at index; false
  // when there is no such location or it has no point.
  bool MinMax(int location, int coordinate, double& min, double& max) const;

 private:
  std::vector<std::unique_ptr<MOTER_location>> locations_;
};

// An n x n grid of counts of one coordinate at one location (x) against one
// at another (y); cell (i, j), i along x, is element i * n + j.
class MOTER_struct_plot {
 public:
  MOTER_struct_plot(int n, int xLocation, int yLocation, int xCoordinate, int yCoordinate,
                    const Array_MOTER_location& locations);

  // Fills the grid: 1, or -1 when there is no x range, -2 when there is no y range.
  int Fill();

  int n;
  std::vector<double> centreX, centreY, halfX, halfY, count;
  double xMin = -1, xMax = 1, yMin = -1, yMax = 1;
  double xStep = 0.001, yStep = 0.001;
  int xLocation, yLocation, xCoordinate, yCoordinate;

 private:
  const Array_MOTER_location& locations_;
};

}  // namespace zefa
