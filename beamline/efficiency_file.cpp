/*
 * Reads a table of efficiency against rate from a text file and looks efficiencies up in it. Load
 * marks the file, has Read parse it, and hands the mark, the outcome and a digest of the table to
 * source_, which tells FollowFile when another read is due. The table is replaced only as a whole:
 * a refused file leaves none, and EfficiencyAt then answers 1.
 */
#include "beamline/efficiency_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

#include "foundation/line_fault.h"
#include "foundation/number_text.h"
#include "foundation/text_digest.h"
#include "numerics/distribution2.h"
#include "platform/system/file_system.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

// Negative results in order from kEfficiencyOpenError.
const char* const kLoadMessages[] = {
    "File  open error!\nCheck path",
    "wrong 1-st string (first arguments)",
    "wrong 1-st string (last arguments)",
    "wrong \"number of rows\" value",
    "n_row parameter > actual row number",
    "wrong data",
};

// A scale flag: 0 linear, 1 log10.
bool IsEfficiencyScaleFlag(double flag) { return flag == 0 || flag == 1; }

}  // namespace

// The results run from -1 down, so -3 gives index 2, the "last arguments" text; 0 and 1 give a
// negative index and so the empty text.
std::string EfficiencyLoadMessage(int result) {
  const int index = -result - 1;
  return index >= 0 && index < static_cast<int>(std::size(kLoadMessages)) ? kLoadMessages[index] : "";
}

void EfficiencyFile::SetFileName(const std::string& name) {
  name_ = name.substr(0, name.find('\n'));
  curve_.clear();
}

void EfficiencyFile::Clear() {
  name_.clear();
  curve_.clear();
}

int EfficiencyFile::Load(const std::string& path) {
  FileMark mark = MarkOfFile(path);  // before the read: a write while it is read is followed
  const int result = Read(path);
  source_.Read(std::move(mark), result == kEfficiencyLoaded, ReadContentsDigest());
  return result;
}

bool EfficiencyFile::FollowFile(const std::function<std::string()>& path) {
  const auto held = [this] { return ReadContentsDigest(); };
  if (!source_.Due(path, held)) return false;
  // Taken before Load replaces the rows, so that a file saved again with the same numbers does not
  // count as a change.
  const std::string before = held();
  Load(path());
  return held() != before;
}

void EfficiencyFile::NameUnreadableFile(const std::function<std::string()>& path, bool inForce,
                                        std::vector<std::string>& names) {
  source_.NameUnreadable(path, [this] { return ReadContentsDigest(); }, inForce, names);
}

// The flags belong in the digest because the same numbers mean other efficiencies once a column is
// log10. The rows go in as the raw bytes of their doubles, without rounding.
std::string EfficiencyFile::ReadContentsDigest() const {
  std::string contents = std::to_string(curve_.size()) + (logRate_ ? " log" : " linear") +
                         (logEfficiency_ ? " log\n" : " linear\n");
  contents.append(reinterpret_cast<const char*>(curve_.data()), curve_.size() * sizeof(EfficiencyPoint));
  TextDigest digest;
  digest.Add(contents);
  return digest.Hex();
}

int EfficiencyFile::Read(const std::string& path) {
  curve_.clear();
  fault_.clear();
  const std::optional<std::string> text = ReadFileText(path, kEfficiencyFileLimit);
  if (!text) return kEfficiencyOpenError;
  std::istringstream file(*text);

  std::string line;
  std::getline(file, line);
  const char* position = line.c_str();
  double rows = 0, logRate = 0, logEfficiency = 0;
  if (!ReadNumberToken(position, rows)) return kEfficiencyNoRowCount;
  if (!ReadNumberToken(position, logRate)) return kEfficiencyNoScaleFlag;
  ReadNumberToken(position, logEfficiency);
  for (const auto& [flag, field] :
       {std::pair{logRate, "rate scale flag"}, std::pair{logEfficiency, "efficiency scale flag"}}) {
    if (IsEfficiencyScaleFlag(flag)) continue;
    fault_ = LineFaultText(path, 1, field);
    return kEfficiencyNoScaleFlag;
  }
  // The negated comparison also refuses a NaN count, and the upper bound keeps the cast to int in
  // range. A count of 2.7 is cut to 2.
  if (!(rows >= 2) || rows > 1e6) return kEfficiencyTooFewRows;
  rows_ = static_cast<int>(rows);
  logRate_ = logRate == 1;
  logEfficiency_ = logEfficiency == 1;

  // Rows gather in a local vector, so a fault halfway leaves curve_ empty, as cleared at the top.
  std::vector<EfficiencyPoint> curve;
  for (int row = 0; row < rows_; ++row) {
    if (!std::getline(file, line)) return kEfficiencyMissingRows;
    EfficiencyPoint point;
    position = line.c_str();
    // The efficiency is read only after a good rate, since both tokens come from the same moving
    // position; the fault can then name the first bad field.
    const bool rateRead = ReadNumberToken(position, point.rate) && std::isfinite(point.rate) &&
                          (logRate_ || point.rate >= 0);
    // In 0..1 as a value, at most 0 as its log10.
    const bool efficiencyRead = rateRead && ReadNumberToken(position, point.efficiency) &&
                                (logEfficiency_ ? std::isfinite(point.efficiency) && point.efficiency <= 0
                                                : point.efficiency >= 0 && point.efficiency <= 1);
    if (!efficiencyRead) {
      fault_ = LineFaultText(path, row + 2, rateRead ? "efficiency" : "rate");
      return kEfficiencyBadData;
    }
    curve.push_back(point);
  }
  curve_ = std::move(curve);
  return kEfficiencyLoaded;
}

double EfficiencyFile::EfficiencyAt(double rate) const {
  // Also catches a NaN rate, and keeps zero and negative arguments from log10 below.
  if (!(rate > 0) || curve_.empty()) return 1.0;
  const double x = logRate_ ? std::log10(rate) : rate;
  const auto byRate = [](const EfficiencyPoint& a, const EfficiencyPoint& b) { return a.rate < b.rate; };
  // The file may list its rates in any order, so the ends are searched for and the points sorted
  // before interpolation.
  const auto [lowest, highest] = std::minmax_element(curve_.begin(), curve_.end(), byRate);
  double value;
  if (x <= lowest->rate) {
    value = lowest->efficiency;
  } else if (x >= highest->rate) {
    value = highest->efficiency;
  } else {
    constexpr int kParabolic = 3;
    distribution2 table(lowest->rate, highest->rate, static_cast<int>(curve_.size()) - 1);
    for (std::size_t i = 0; i < curve_.size(); ++i)
      table.PutPoint(static_cast<int>(i), curve_[i].rate, curve_[i].efficiency);
    table.SortByX();
    value = table.Interpolate(x, kParabolic, false);
  }
  // With both flags set, a rate of 1000 is looked up at x = 3, and a value of -1 there comes back
  // as 0.1.
  return logEfficiency_ ? std::pow(10.0, value) : value;
}

}  // namespace zefa
