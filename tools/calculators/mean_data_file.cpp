#include "tools/calculators/mean_data_file.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

constexpr int kMaxNumbersPerLine = 4;

// The numbers at the start of the line, up to the first missing one.
int ReadLineNumbers(const std::string& line, std::array<double, kMaxNumbersPerLine>& numbers) {
  const char* position = line.c_str();
  int count = 0;
  while (count < kMaxNumbersPerLine && position != nullptr && SkipSeparators(position) != nullptr) {
    double value = kAbsentValue;
    position = ReadDoubleToken(value, position);
    if (value == kAbsentValue) break;
    numbers[count++] = value;
  }
  return count;
}

MeanPoint PlacedPoint(const std::array<double, kMaxNumbersPerLine>& n, int count, int format) {
  MeanPoint point;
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
  while (std::getline(lines, line)) {
    if (!line.empty() && line.front() == '!') continue;
    std::array<double, kMaxNumbersPerLine> numbers{};
    const int count = ReadLineNumbers(line, numbers);
    file.columns = std::max(file.columns, count);
    if (count < 2 || static_cast<int>(file.points.size()) >= kMeanDataPointLimit) continue;
    file.points.push_back(PlacedPoint(numbers, count, format));
  }
  return file;
}

MeanResults ComputeErrorOfMean(std::vector<MeanPoint>& points) {
  MeanResults results;
  results.fill(kAbsentValue);
  std::vector<MeanPoint*> pointers;
  for (MeanPoint& point : points) pointers.push_back(&point);
  const int n = static_cast<int>(pointers.size());
  WeightedMeanStatistics(pointers.data(), n, results.data());
  WeightedMeanMonteCarlo(pointers.data(), n, results.data());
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
    const double value = r[line.result];
    text += std::string(line.label) + "\t" + (value == kAbsentValue ? std::string("---") : Format("%.4e", value)) + "\n";
  }
  return text;
}

}  // namespace zefa
