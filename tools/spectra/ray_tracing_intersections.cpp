/*
 * Reads the crossing points of a ray-tracing file into one list per location, then bins one
 * coordinate against another on a square grid. ReadFile has to come first; Fill asks MinMax for
 * both ranges, lays out the cells and pairs the points of the two locations by position. The plot
 * holds a reference to the location list, so the list must outlive it, and after another ReadFile
 * the grid is out of date until Fill runs again.
 */
#include "tools/spectra/ray_tracing_intersections.h"

#include <algorithm>
#include <cstdio>

#include "foundation/number_text.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

// A line is read in pieces of this many characters, each taken as a line.
constexpr int kMoterLinePiece = 1023;
constexpr double kMoterLeastWidth = 0.01;
constexpr double kMoterLeastStep = 1e-10;

// The step of n - 1 intervals over [min, max], the width at least 0.01.
double MoterGridStep(double min, double max, int n) {
  // n must be at least 2, because n - 1 is the divisor. A range of -5 to 5 with n = 51 gives 10 /
  // 50 = 0.2.
  const double step = std::max(max - min, kMoterLeastWidth) / (n - 1);
  return step > kMoterLeastStep ? step : kMoterLeastStep;
}

}  // namespace

int Array_MOTER_location::ReadFile(const std::string& path) {
  RegularFileStream file = OpenRegularFileStream(path, kRaysFileLimit);
  if (!file) return kMoterCannotOpen;
  locations_.clear();
  int lines = 0;
  char buffer[kMoterLinePiece + 1];
  while (std::fgets(buffer, sizeof buffer, file.get()) != nullptr) {
    ++lines;
    int unused = 0, number = 0;
    const char* p = ReadIntToken(unused, buffer);
    if (p != nullptr) p = ReadIntToken(number, p);
    if (p == nullptr) return kMoterNoIntegers;
    MOTER_location* location = FindLocation(number);
    if (location == nullptr) {
      locations_.push_back(std::make_unique<MOTER_location>());
      location = locations_.back().get();
      location->number = number;
    }
    MOTER_point point;
    bool complete = true;
    for (int k = 0; k < kMoterCoordinates && complete; ++k) {
      p = ReadDoubleToken(point.value[k], p);
      // A null result ends the point as incomplete, except after the sixth value, where nothing
      // more is read from p.
      complete = p != nullptr || k == kMoterCoordinates - 1;
    }
    // The newest point goes to index 0, so Fill pairs the points of two locations from the end of
    // the file backwards.
    location->points.push_front(point);
    if (!complete) return kMoterMissingReal;
  }
  return lines;
}

MOTER_location* Array_MOTER_location::FindLocation(int number) const {
  for (const auto& location : locations_)
    if (location->number == number) return location.get();
  return nullptr;
}

int Array_MOTER_location::FirstLocationCount() const {
  return locations_.empty() ? 0 : static_cast<int>(locations_.front()->points.size());
}

bool Array_MOTER_location::MinMax(int location, int coordinate, double& min, double& max) const {
  if (location < 0 || location >= Count() || locations_[location]->points.empty()) return false;
  // The check above ensures at least one point, so these starting values give way to real ones.
  min = 1e50;
  max = -1e50;
  for (const MOTER_point& point : locations_[location]->points) {
    min = std::min(min, point.value[coordinate]);
    max = std::max(max, point.value[coordinate]);
  }
  return true;
}

MOTER_struct_plot::MOTER_struct_plot(int n, int xLocation, int yLocation, int xCoordinate, int yCoordinate,
                                     const Array_MOTER_location& locations)
    : n(n),
      centreX(n * n),
      centreY(n * n),
      halfX(n * n),
      halfY(n * n),
      count(n * n),
      xLocation(xLocation),
      yLocation(yLocation),
      xCoordinate(xCoordinate),
      yCoordinate(yCoordinate),
      locations_(locations) {}

int MOTER_struct_plot::Fill() {
  // MinMax leaves its outputs alone when it fails, but a return of -2 comes after xMin and xMax
  // have been replaced.
  if (!locations_.MinMax(xLocation, xCoordinate, xMin, xMax)) return -1;
  if (!locations_.MinMax(yLocation, yCoordinate, yMin, yMax)) return -2;
  xStep = MoterGridStep(xMin, xMax, n);
  yStep = MoterGridStep(yMin, yMax, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int cell = i * n + j;
      // Centres run from xMin to xMax inclusive, so the outer cells reach half a step beyond the
      // data.
      centreX[cell] = xMin + i * xStep;
      centreY[cell] = yMin + j * yStep;
      halfX[cell] = xStep / 2;
      halfY[cell] = yStep / 2;
      count[cell] = 0;
    }
  const auto& xs = locations_.At(xLocation).points;
  const auto& ys = locations_.At(yLocation).points;
  const std::size_t pairs = std::min(xs.size(), ys.size());
  for (std::size_t k = 0; k < pairs; ++k) {
    // Adding half a step picks the nearest centre. With xMin = -5 and step 0.2, the value -4.85
    // gives 0.25 / 0.2 = 1.25, cell 1, and the maximum 5 gives 50.5, the last cell of 51.
    const int i = static_cast<int>((xs[k].value[xCoordinate] - xMin + xStep / 2) / xStep);
    const int j = static_cast<int>((ys[k].value[yCoordinate] - yMin + yStep / 2) / yStep);
    if (i >= 0 && i < n && j >= 0 && j < n) count[i * n + j] += 1;
  }
  return 1;
}

}  // namespace zefa
