/*
 * Derives a format kind and output names from the path of a spectrum file, and fits a search
 * window into axis limits. Both output names rest on one split of the path, in which a dot inside
 * a directory name does not count as an extension.
 */
#include "tools/spectra/bi_file_names.h"

#include <fnmatch.h>

#include <algorithm>

#include "foundation/paths.h"
#include "tools/spectra/spectrum_file.h"

namespace zefa {

namespace {

// Where the last path element starts, and its last '.' (npos when it has none).
struct BiNameParts {
  std::size_t nameStart, dot;
};

BiNameParts BiSplitName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  return {nameStart, dot == std::string_view::npos || dot < nameStart ? std::string_view::npos : dot};
}

}  // namespace

int SpectrumKindOfFile(std::string_view path, int dimension) {
  const std::string name = ExtractFileName(path, true);
  const std::string_view filter = dimension == 1 ? kSpectrumFilter1D : kSpectrumFilter2D;
  std::size_t start = 0;
  // The list alternates labels and patterns, and the kind counts the pairs. In "A|*.x|B|*.y" the
  // name q.Y fails on the first pattern, then start moves to 6 and the second pattern gives kind
  // 1.
  for (int kind = 0; start < filter.size(); ++kind) {
    const std::size_t bar = filter.find('|', start);
    if (bar == std::string_view::npos) break;
    const std::size_t end = std::min(filter.find('|', bar + 1), filter.size());
    const std::string pattern(filter.substr(bar + 1, end - bar - 1));
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return kind;
    start = end + 1;
  }
  return -1;
}

// For 2D input, kind 0 turns run.asc into runb.asc, while kind 3 turns R19.dat into R29.2D.
std::string BiOutputFileName(const std::string& input, int dimension, int kind) {
  const BiNameParts parts = BiSplitName(input);
  if (parts.dot == std::string::npos || (dimension == 1 && kind == 3)) return input;
  std::string stem = input.substr(0, parts.dot);
  const bool berun = (dimension == 1 && kind == 4) || (dimension == 2 && kind == 3);
  if (!berun) return stem + "b." + input.substr(parts.dot + 1);
  const std::size_t r = stem.rfind('R');
  // An 'R' in a directory name must not count, and an 'R' that ends the stem has no character to
  // advance.
  if (r != std::string::npos && r >= parts.nameStart && r + 1 < stem.size()) {
    char& run = stem[r + 1];
    run = run == '9' ? '0' : static_cast<char>(run + 1);
  }
  return stem + (dimension == 1 ? ".1D" : ".2D");
}

std::string BiResultFileName(const std::string& input) {
  const BiNameParts parts = BiSplitName(input);
  return parts.dot == std::string::npos ? input + ".bir" : input.substr(0, parts.dot + 1) + "bir";
}

void FitBiWindow(double& low, double& high, double axisLow, double axisHigh) {
  low = std::max(low, axisLow);
  high = std::min(high, axisHigh);
  // A window of 50..60 on an axis of 0..40 becomes 50..40 after the limits, and low then goes back
  // to 0.
  if (low > high) low = axisLow;
  if (high < low) high = axisHigh;
}

}  // namespace zefa
