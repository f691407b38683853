/*
 * Reads a text file of weighted points, computes the weighted mean and width with their errors,
 * and writes these as a tab-separated report. ReadMeanDataFile takes each line through
 * ReadLineNumbers, checks the numbers and lets PlacedPoint sort them into a MeanPoint by column
 * format. One bad number ends the reading and empties the points, so statistics are not made from
 * part of a faulty file. ComputeErrorOfMean and ErrorOfMeanReport share kAbsentValue as the mark
 * of a figure that could not be had.
 */
#include "tools/calculators/mean_data_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "foundation/constants.h"
#include "foundation/line_fault.h"
#include "foundation/number_text.h"
#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

constexpr int kMaxNumbersPerLine = 4;

// The numbers at the start of the line, up to the first word; -1 - the index
// of a number that is not finite.
int ReadLineNumbers(const std::string& line, std::array<double, kMaxNumbersPerLine>& numbers) {
  const char* position = line.c_str();
  int count = 0;
  while (count < kMaxNumbersPerLine && position != nullptr && SkipSeparators(position) != nullptr) {
    // A word ends the line normally, but a token such as a NaN is reported by its index: as the
    // third number it returns -1 - 2 = -3, which the caller turns back into 2.
    if (!ReadNumberToken(position, numbers[count])) return IsNonFiniteNumberToken(position) ? -1 - count : count;
    ++count;
  }
  return count;
}

// The column names of a format.
constexpr const char* kMeanColumnNames[2][kMaxNumbersPerLine] = {{"X", "Y", "dY", "number"},
                                                                 {"X", "dX", "Y", "dY"}};

MeanPoint PlacedPoint(const std::array<double, kMaxNumbersPerLine>& n, int count, int format) {
  MeanPoint point;
  // Columns missing from a short line read as 0, so a line "5 2" gives a point with zero errors.
  const auto at = [&](int i) { return i < count ? n[i] : 0.0; };
  point.value = at(0);
  if (format == kMeanColumnsXdXYdY) {
    point.valueError = at(1);
    point.weight = at(2);
    point.weightError = at(3);
  } else {
    point.weight = at(1);
    point.weightError = at(2);
  }
  return point;
}

}  // namespace

MeanDataFile ReadMeanDataFile(const std::string& path, int format) {
  MeanDataFile file;
  const std::optional<std::string> text = ReadFileText(path, kCalibrationFileLimit);
  if (!text) return file;
  file.opened = true;
  std::istringstream lines(*text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.front() == '!') continue;
    std::array<double, kMaxNumbersPerLine> numbers{};
    const int count = ReadLineNumbers(line, numbers);
    // Unknown format values fall to row 0 of the names, matching the else branch of PlacedPoint.
    const int format01 = format == kMeanColumnsXdXYdY ? 1 : 0;
    // The first column may be negative. All numbers read are checked, even a fourth one that the
    // X, Y, dY format does not store.
    int bad = count < 0 ? -1 - count : -1;
    // Numbers within kMeanDataRange; weights and errors not below 0.
    for (int i = 0; bad < 0 && i < count; ++i)
      if (!kMeanDataRange.Contains(numbers[i]) || (i > 0 && numbers[i] < 0)) bad = i;
    if (bad >= 0) {
      file.fault = LineFaultText(path, number, kMeanColumnNames[format01][bad]);
      file.points.clear();
      return file;
    }
    // Counted before the skip below, so lines that give no point, such as those past the point
    // limit, still raise the column count.
    file.columns = std::max(file.columns, count);
    if (count < 2 || static_cast<int>(file.points.size()) >= kMeanDataPointLimit) continue;
    file.points.push_back(PlacedPoint(numbers, count, format));
  }
  return file;
}

MeanResults ComputeErrorOfMean(std::vector<MeanPoint>& points) {
  MeanResults results;
  // Filled first, so that figures the two calls below do not set are reported as absent.
  results.fill(kAbsentValue);
  std::vector<MeanPoint*> pointers;
  for (MeanPoint& point : points) pointers.push_back(&point);
  const int n = static_cast<int>(pointers.size());
  WeightedMeanStatistics(pointers.data(), n, results.data());
  WeightedMeanMonteCarlo(pointers.data(), n, results.data());
  // Weights too small to square give no figure rather than an infinity.
  for (double& result : results)
    if (!std::isfinite(result)) result = kAbsentValue;
  return results;
}

std::string ErrorOfMeanReport(const std::string& dataPath, int rows, int columns, const MeanResults& r) {
  struct Line {
    const char* label;
    int result;
  };
  static constexpr Line kLines[] = {
      {"<X>", kMean},
      {"Sig(X)", kDeviation},
      {"d[<X>]stat", kMeanWeightSpread},
      {"d[<X>]instr", kMeanError},
      {"d[<X>]ins_MC", kMeanTrialSigma},
      {"d[Sig(X)]stat", kDeviationWeightSpread},
      {"d[Sig(X)]instr", kDeviationError},
      {"d[Sig(X)]ins_MC", kDeviationTrialSigma},
      {"<X>_MC", kMeanTrialMean},
      {"Sig_MC", kDeviationTrialMean},
  };
  std::string text = "Original file:\n" + dataPath + "\n" + Format("N_row=%d  N_column=%d\n\n", rows, columns);
  for (const Line& line : kLines) {
    // The exact comparison works because the mark is assigned as it stands, not computed. A value
    // of 12.345 is written 1.2345e+01.
    const double value = r[line.result];
    text += std::string(line.label) + "\t" + (value == kAbsentValue ? std::string("---") : Format("%.4e", value)) + "\n";
  }
  return text;
}

}  // namespace zefa
