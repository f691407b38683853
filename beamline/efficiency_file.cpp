#include "beamline/efficiency_file.h"

#include <filesystem>
#include <fstream>

#include "foundation/number_text.h"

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

}  // namespace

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
  curve_.clear();
  std::error_code error;
  std::ifstream file;
  if (std::filesystem::is_regular_file(path, error)) file.open(path);
  if (!file.is_open()) return kEfficiencyOpenError;

  std::string line;
  std::getline(file, line);
  const char* position = line.c_str();
  double rows = 0, logRate = 0, logEfficiency = 0;
  if (!ReadNumberToken(position, rows)) return kEfficiencyNoRowCount;
  if (!ReadNumberToken(position, logRate)) return kEfficiencyNoScaleFlag;
  ReadNumberToken(position, logEfficiency);
  if (!(rows >= 2) || rows > 1e6) return kEfficiencyTooFewRows;
  rows_ = static_cast<int>(rows);
  logRate_ = logRate == 1;
  logEfficiency_ = logEfficiency == 1;

  std::vector<EfficiencyPoint> curve;
  for (int row = 0; row < rows_; ++row) {
    if (!std::getline(file, line)) return kEfficiencyMissingRows;
    EfficiencyPoint point;
    position = line.c_str();
    if (!ReadNumberToken(position, point.rate) || !ReadNumberToken(position, point.efficiency))
      return kEfficiencyBadData;
    curve.push_back(point);
  }
  curve_ = std::move(curve);
  return kEfficiencyLoaded;
}

}  // namespace zefa
