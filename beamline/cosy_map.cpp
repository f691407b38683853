#include "beamline/cosy_map.h"

#include <sstream>
#include <utility>

#include "beamline/optical_block.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr int kCodeWindow = 10;
constexpr int kPowerDigits = 6;
constexpr int kMapOutputs = 5;  // x, a, y, b, l
constexpr int kHighestOrder = 5;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The five coefficients before the code; a missing one reads 0 and clears `complete`.
std::array<double, kMapOutputs> ReadCoefficients(const std::string& numbers, bool& complete) {
  std::array<double, kMapOutputs> values{};
  const char* position = numbers.c_str();
  complete = true;
  for (double& value : values) {
    if (position == nullptr || !ReadNumberToken(position, value)) {
      value = 0;
      complete = false;
      position = nullptr;
    }
  }
  return values;
}

}  // namespace

std::string CosyMapFault(const std::string& text, const std::string& path) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    CosyIndices indices;
    std::size_t codeStart = 0;
    const int order = ParseCosyExponent(line, indices, &codeStart);
    if (order < 1 || order > kHighestOrder) continue;
    const std::string numbers = line.substr(0, codeStart);
    const char* position = numbers.c_str();
    for (int s = 0; s < kMapOutputs && position != nullptr; ++s) {
      double value = 0;
      if (!ReadNumberToken(position, value)) {
        if (!IsNonFiniteNumberToken(position)) break;  // a missing number: the reading's status tells
      } else if (kMapCoefficientRange.Contains(value)) {
        continue;
      }
      return Format("%s, line %d: a map coefficient is not a finite number %s.", path.c_str(), number,
                    kMapCoefficientRange.Describe().c_str());
    }
  }
  return {};
}

int ParseCosyExponent(const std::string& line, CosyIndices& indices, std::size_t* codeStart) {
  indices.fill(0);
  std::size_t end = line.size();
  while (end > 0 && (IsBlank(line[end - 1]) || line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
  std::size_t start = end;
  for (int examined = 0;; ++examined) {
    if (start == 0) return -1;
    if (examined == kCodeWindow) return -4;
    const char c = line[start - 1];
    if (IsBlank(c)) break;
    if (c < '0' || c > '5') return -2;
    --start;
  }
  const std::size_t digits = end - start;
  if (digits < kPowerDigits) return -3;
  for (std::size_t k = kPowerDigits; k < digits; ++k)
    if (line[start + k] != '0') return -5;
  if (codeStart != nullptr) *codeStart = start;
  int order = 0;
  for (int coordinate = 0; coordinate < kPowerDigits; ++coordinate)
    for (int power = line[start + coordinate] - '0'; power > 0; --power, ++order)
      if (order < kCosyIndexRoom) indices[order] = coordinate;
  return order;
}

int ReadCosyMap(const std::string& text, BLOCK_Optic& block, MATRIX& target, int side, CosyCounters& counters) {
  target.SetIdentity();
  target.SetUnitFlag(kUnitCm);
  SecondOrderMap& second = side == 0 ? block.OwnSecondOrder() : block.CumulativeSecondOrder();
  for (OPTICAL_MATRIX& t : second) {
    t.Zero();
    t.SetUnitFlag(kUnitCm);
  }
  block.HighOrderTerms().Clear();
  block.SetSecondOrder(false);
  block.SetThirdOrder(false);

  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    CosyIndices indices;
    std::size_t codeStart = 0;
    const int order = ParseCosyExponent(line, indices, &codeStart);
    if (order < 1 || order > kHighestOrder) continue;
    ++counters.lines;
    bool complete = true;
    const auto values = ReadCoefficients(line.substr(0, codeStart), complete);
    if (!complete) counters.status = -3;
    for (int s = 0; s < kMapOutputs; ++s) {
      const double v = values[s];
      if (order == 1) {
        target(s, indices[0]) = v;
      } else if (order == 2) {
        second[s](indices[1], indices[0]) = v;
        if (v != 0) ++counters.second;
      } else if (v != 0) {
        std::array<int, 6> factors{};
        std::copy(indices.begin(), indices.begin() + order, factors.begin());
        HighOrderElement term;
        term.Set(order, s, kUnitCm, factors, v);
        block.HighOrderTerms().Add(term);
        ++counters.higher;
      }
    }
  }
  return counters.status;
}

int ReloadLinkedMap(BLOCK_Optic& block, std::string* fault) {
  std::string path = block.MatrixFileName();
  MakeAbsolutePath(path, JoinPath(gWorkDir, "files"));
  const auto text = ReadFileText(path, kMapFileLimit);
  if (!text) return -1;
  if (std::string refused = CosyMapFault(*text, path); !refused.empty()) {
    if (fault) *fault = std::move(refused);
    return kCosyCoefficientRefused;
  }
  CosyCounters counters;
  ReadCosyMap(*text, block, block.OwnMatrix(), 0, counters);
  if (counters.lines == 0) return -2;
  if (counters.status == -3) return -3;
  block.SetSecondOrder(counters.second > 0);
  block.SetThirdOrder(counters.second > 0 && counters.higher > 0);
  return counters.lines;
}

}  // namespace zefa
