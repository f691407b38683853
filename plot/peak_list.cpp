/*
 * Reads a peak list and hands it to a plot. The text is loaded whole, cut into lines and checked
 * for control characters before ParsePeakLine sees a line. That function gives either a peak or
 * the index of the offending field, and ReadPeakFile turns the index into a message. One bad line
 * among those parsed discards the whole list, so LoadPeakList touches the plot only after a
 * complete read. PeakUnderCursor searches peaks independently of the reading.
 */
#include "plot/peak_list.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <variant>

#include "foundation/constants.h"
#include "foundation/line_fault.h"
#include "foundation/number_text.h"
#include "foundation/text_lines.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"
#include "plot/my_plot.h"

namespace zefa {

namespace {

// In column order: the position is the field index that ParsePeakLine reports, so this table, its
// checks and its numbers must change together.
constexpr const char* kPeakFields[] = {"label", "area", "amplitude", "x mean", "y mean",
                                       "x sigma", "y sigma", "member count", "name", "good flag"};
constexpr std::size_t kPeakFieldCount = std::size(kPeakFields);

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Blank text has to leave here, since substr throws when its start is npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The comma-separated fields of a line.
std::vector<std::string_view> PeakFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    // For the last field comma is npos and the oversized length is cut at the end of the line.
    // Empty fields are kept: "a,,b" gives three, an empty line one.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// An area not below 0, or -777 for a peak without a rate.
bool IsPeakArea(double area) { return IsNonNegativeFinite(area) || area == kAbsentValue; }

// The peak of a line; the index of the first field that breaks its check when it is none.
std::variant<PlotPeak, std::size_t> ParsePeakLine(std::string_view line) {
  const std::vector<std::string_view> fields = PeakFields(line);
  // A short line blames its first missing field, 7 fields giving index 7 (member count). A long
  // one is held at index 9, so that the caller's lookup in kPeakFields stays in range.
  if (fields.size() != kPeakFieldCount) return std::min(fields.size(), kPeakFieldCount - 1);
  const ValueCheck checks[kPeakFieldCount] = {nullptr, IsPeakArea, IsFiniteValue, IsFiniteValue,
                                              IsFiniteValue, IsNonNegativeFinite, IsNonNegativeFinite, IsCount,
                                              nullptr, IsCount};
  double numbers[kPeakFieldCount] = {};
  for (std::size_t i = 0; i < kPeakFieldCount; ++i) {
    if (checks[i] == nullptr) continue;
    const std::optional<double> number = ReadNumberField(fields[i]);
    if (!number || !checks[i](*number)) return i;
    numbers[i] = *number;
  }
  // The count check also serves the member count and does not stop at 1, so a flag of 2 is refused
  // here.
  if (numbers[9] > 1) return std::size_t{9};
  PlotPeak peak;
  std::string_view label = fields[0];
  // For a label of spaces only the search gives npos; the minimum with the size then removes the
  // whole label instead of running past its end. Trailing spaces stay, unlike in the name.
  label.remove_prefix(std::min(label.find_first_not_of(' '), label.size()));
  peak.label = std::string(label);
  peak.shown = numbers[1];
  peak.amplitude = numbers[2];
  peak.xMean = numbers[3];
  peak.yMean = numbers[4];
  peak.xSigma = numbers[5];
  peak.ySigma = numbers[6];
  peak.members = static_cast<int>(numbers[7]);
  peak.name = std::string(Trimmed(fields[8]));
  peak.good = numbers[9] == 1;
  return peak;
}

}  // namespace

bool IsPeakFileText(std::string_view text) { return text.find(',') == std::string_view::npos && IsTextLine(text); }

std::vector<PlotPeak> ReadPeakFile(const std::string& path, int count, std::string* fault) {
  std::string why;
  const std::optional<std::string> text = ReadFileText(path, kPeakListFileLimit, &why);
  if (!text) {
    if (fault) *fault = path + ": " + why;
    return {};
  }
  std::vector<std::string_view> lines = TextLines(*text);
  // All lines are checked, so a control character refuses the file even when it lies beyond the
  // first count peaks.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsTextLine(lines[i])) continue;
    if (fault) *fault = path + ", line " + std::to_string(i + 1) + ": not a text line (control character).";
    return {};
  }
  while (!lines.empty() && Trimmed(lines.back()).empty()) lines.pop_back();
  std::vector<PlotPeak> peaks;
  // Starts at 1 to pass over the heading. Lines after the count-th peak are not parsed, and a
  // count of 0 gives an empty list without a fault.
  for (std::size_t i = 1; i < lines.size() && static_cast<int>(peaks.size()) < count; ++i) {
    std::variant<PlotPeak, std::size_t> peak = ParsePeakLine(lines[i]);
    if (const std::size_t* field = std::get_if<std::size_t>(&peak)) {
      if (fault) *fault = LineFaultText(path, static_cast<int>(i) + 1, kPeakFields[*field]);
      return {};
    }
    peaks.push_back(std::move(std::get<PlotPeak>(peak)));
  }
  return peaks;
}

void LoadPeakList(TMyPlot& plot, int count, const std::string& path) {
  std::string fault;
  std::vector<PlotPeak> peaks = ReadPeakFile(path, count, &fault);
  // The fault text decides, not the size of the list: a file with a heading alone is valid and
  // replaces the plot's peaks with none.
  if (!fault.empty()) {
    User().MessageBox(fault, "Peak list", mb::kOk | mb::kIconError);
    return;
  }
  plot.SetPeaks(std::move(peaks), kPlotPeaks);
  plot.SetPeakFile(path);
  if (!plot.Colours()) plot.ToggleColours();
}

int PeakUnderCursor(std::span<const PlotPeak> peaks, double x, double y, int rings, double zMin) {
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const PlotPeak& p = peaks[i];
    if (!p.good || p.shown < zMin) continue;
    // The edges belong to the rectangle: with mean 10, sigma 1 and 2 rings, x = 12 still hits.
    // Where rectangles overlap, list order wins, not the nearest centre.
    if (std::fabs(x - p.xMean) <= rings * p.xSigma && std::fabs(y - p.yMean) <= rings * p.ySigma)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace zefa
