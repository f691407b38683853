/*
 * Turns the text of a transfer map into matrices and high-order terms and puts them into an
 * optical block. ReadCosyMap walks the lines; ParseCosyExponent finds the code at the end of each
 * and returns the order, which decides whether the line is used and where its five coefficients
 * go. ReloadLinkedMap hands the result to PutCosyMap only if the map has no fault, and then sets
 * the order flags that PutCosyMap has cleared.
 */
#include "beamline/cosy_map.h"

#include <sstream>
#include <utility>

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

// The coefficient as the document keeps it: in mm and mrad.
double InMillimetres(int order, int output, const CosyIndices& indices, double value) {
  HighOrderElement term;
  std::array<int, 6> factors{};
  // Only the first order entries of indices count; callers pass orders up to 5, which fit the six
  // slots.
  std::copy(indices.begin(), indices.begin() + order, factors.begin());
  term.Set(order, output, kUnitCm, factors, value);
  term.SetLengthUnit(kUnitMm);
  return term.coefficient;
}

// Starts from a fresh map, so nothing read before the fault reaches the caller.
CosyMap Refused(CosyResult result, std::string fault) {
  CosyMap map;
  map.result = result;
  map.fault = std::move(fault);
  return map;
}

// The five coefficients before the code, each checked; a fault refuses the map.
std::string ReadCoefficients(const std::string& numbers, int order, const CosyIndices& indices,
                             std::array<double, kMapOutputs>& values, CosyResult& result) {
  const char* position = numbers.c_str();
  for (int s = 0; s < kMapOutputs; ++s) {
    // A number within range moves on to the next output. A number out of range, or a token such as
    // an infinity, drops through to the refusal at the end of the loop body; an ended line or
    // other text counts as a missing number.
    if (position != nullptr && ReadNumberToken(position, values[s])) {
      if (kMatrixElementRange.Contains(InMillimetres(order, s, indices, values[s]))) continue;
    } else if (position == nullptr || !IsNonFiniteNumberToken(position)) {
      result = kCosyNumberMissing;
      return "a used line lacks one of its five numbers.";
    }
    result = kCosyCoefficientRefused;
    return Format("a map coefficient is not a finite number %s in mm and mrad.",
                  kMatrixElementRange.Describe().c_str());
  }
  return {};
}

}  // namespace

int ParseCosyExponent(const std::string& line, CosyIndices& indices, std::size_t* codeStart) {
  indices.fill(0);
  std::size_t end = line.size();
  while (end > 0 && (IsBlank(line[end - 1]) || line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
  std::size_t start = end;
  for (int examined = 0;; ++examined) {
    if (start == 0) return -1;
    // The blank before the code must be among the last ten characters, so a code has at most nine
    // digits. The test for the start of the line comes first, so a short line gives -1 and not -4.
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
  // Writes each coordinate as often as its power says: 200001 gives the indices 0, 0, 5 and order
  // 3. order goes on counting when the list is full.
  for (int coordinate = 0; coordinate < kPowerDigits; ++coordinate)
    for (int power = line[start + coordinate] - '0'; power > 0; --power, ++order)
      if (order < kCosyIndexRoom) indices[order] = coordinate;
  return order;
}

CosyMap ReadCosyMap(const std::string& text, const std::string& path) {
  CosyMap map;
  map.first.SetUnitFlag(kUnitCm);
  for (OPTICAL_MATRIX& t : map.second) {
    t.Zero();
    t.SetUnitFlag(kUnitCm);
  }
  std::array<bool, kPhaseSpaceSize> columns{};
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    CosyIndices indices;
    std::size_t codeStart = 0;
    const int order = ParseCosyExponent(line, indices, &codeStart);
    // Skips lines without a valid code, whose result is negative, and the code 000000, whose order
    // is 0.
    if (order < 1 || order > kHighestOrder) continue;
    ++map.lines;
    std::array<double, kMapOutputs> values{};
    CosyResult result = kCosyRead;
    // The code is cut off first; otherwise a line with four numbers would have its code read as
    // the fifth.
    if (std::string fault = ReadCoefficients(line.substr(0, codeStart), order, indices, values, result);
        !fault.empty())
      return Refused(result, Format("%s, line %d: %s", path.c_str(), number, fault.c_str()));
    for (int s = 0; s < kMapOutputs; ++s) {
      const double v = values[s];
      if (order == 1) {
        map.first(s, indices[0]) = v;
        columns[indices[0]] = true;
      } else if (order == 2) {
        // The indices ascend, so the row is never below the column: code 110000 fills row 1,
        // column 0.
        map.second[s](indices[1], indices[0]) = v;
        if (v != 0) ++map.nonZeroSecond;
      } else if (v != 0) {
        std::array<int, 6> factors{};
        std::copy(indices.begin(), indices.begin() + order, factors.begin());
        // Counted before the term is added, so the list never grows beyond the limit; a map with
        // exactly that many terms passes.
        if (++map.nonZeroHigher > kMostHighOrderTerms)
          return Refused(kCosyTooManyTerms, Format("%s, line %d: more than %d high-order terms, the most a document holds.",
                                                   path.c_str(), number, kMostHighOrderTerms));
        HighOrderElement term;
        term.Set(order, s, kUnitCm, factors, v);
        map.higher.Add(term);
      }
    }
  }
  if (map.lines == 0) return Refused(kCosyNoLines, path + ": no line of a map.");
  // A column of x, a, y, b or l without a line would be all zero: a singular map.
  // The delta column is left out when the map has nothing in it.
  for (int c = kX; c <= kL; ++c)
    if (!columns[c])
      return Refused(kCosyFirstOrderMissing,
                     Format("%s: the first-order line of %c is missing.", path.c_str(), "xaybl"[c]));
  return map;
}

void PutCosyMap(const CosyMap& map, BLOCK_Optic& block, MATRIX& target, int side) {
  target = map.first;
  (side == 0 ? block.OwnSecondOrder() : block.CumulativeSecondOrder()) = map.second;
  block.HighOrderTerms() = map.higher;
  // The flags are cleared whatever the map holds, so a caller that wants the higher orders used
  // must set them afterwards.
  block.SetSecondOrder(false);
  block.SetThirdOrder(false);
}

int ReloadLinkedMap(BLOCK_Optic& block, std::string* fault) {
  std::string path = block.MatrixFileName();
  MakeAbsolutePath(path, JoinPath(gWorkDir, "files"));
  const auto text = ReadFileText(path, kMapFileLimit);
  if (!text) return kCosyNoFile;
  const CosyMap map = ReadCosyMap(*text, path);
  if (map.result != kCosyRead) {
    if (fault) *fault = map.fault;
    return map.result;
  }
  PutCosyMap(map, block, block.OwnMatrix(), 0);
  block.SetSecondOrder(map.nonZeroSecond > 0);
  // Third order is switched on only together with second. A map with high-order terms but no
  // non-zero second-order coefficient leaves both flags off, though its terms are stored.
  block.SetThirdOrder(map.nonZeroSecond > 0 && map.nonZeroHigher > 0);
  // At least 1 here, since a map without used lines was refused, so a positive result cannot be
  // confused with the negative fault codes.
  return map.lines;
}

}  // namespace zefa
