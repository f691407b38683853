#pragma once
// The data file of the error-of-mean calculator: points (X, Y) with errors,
// Y the weight of X; the weighted mean and width of X with their errors; the
// results file.

#include <array>
#include <string>
#include <vector>

#include "foundation/weighted_mean.h"

namespace zefa {

// Column formats: X, Y, dY or X, dX, Y, dY.
enum MeanDataFormat : int { kMeanColumnsXYdY = 0, kMeanColumnsXdXYdY = 1 };
inline constexpr int kMeanDataPointLimit = 499;

using MeanResults = std::array<double, kMeanResultCount>;

struct MeanDataFile {
  bool opened = false;
  // A line with a number outside kMeanDataRange (foundation/quantity_ranges.h),
  // or an error or weight below 0: its file, line and field; no points then.
  std::string fault;
  std::vector<MeanPoint> points;  // at most kMeanDataPointLimit
  int columns = 0;                // the most numbers met on one line
  // The file could be read and holds a point of at least two columns.
  bool Usable() const { return opened && !points.empty() && columns >= 2; }
};

// Lines starting with '!' are comments; up to four numbers per line, stopping
// at the first missing one (a word); lines with fewer than two are skipped.
MeanDataFile ReadMeanDataFile(const std::string& path, int format);

// The statistics and their Monte Carlo errors of the points (all -777 when
// the weights do not sum above 0; one that is not finite is -777 too).
MeanResults ComputeErrorOfMean(std::vector<MeanPoint>& points);

// The results file's text; absent results are written "---".
std::string ErrorOfMeanReport(const std::string& dataPath, int rows, int columns, const MeanResults& results);

}  // namespace zefa

namespace zefa {

// The column format chosen in the calculator; it stays until the program ends.
inline int gMeanDataFormat = kMeanColumnsXYdY;

}  // namespace zefa
