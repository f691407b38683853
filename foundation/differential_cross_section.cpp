#include "foundation/differential_cross_section.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr double kLargestAngle = 180;  // degrees
constexpr int kThetaIntervals = 1800;
constexpr int kLinear = 2;

bool IsCommentLine(const std::string& line) { return !line.empty() && (line[0] == '!' || line[0] == ';'); }

}  // namespace

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string CrossSectionFolderPath(const std::string& name, bool absolute, bool confined) {
  if (absolute && confined) return PathInsideFolder(name, gCrossSectionFolder);
  std::string path = NativeSeparators(name);
  if (absolute) MakeAbsolutePath(path, gCrossSectionFolder);
  else MakeRelativePath(path, gCrossSectionFolder);
  return path;
}

DifCcross::DifCcross() = default;
DifCcross::DifCcross(const DifCcross& other) { Assign(other); }
DifCcross& DifCcross::operator=(const DifCcross& other) {
  if (this != &other) Assign(other);
  return *this;
}
DifCcross::~DifCcross() = default;

void DifCcross::Clear() {
  dOmega_.reset();
  dTheta_.reset();
  fileName_.clear();
  comment_.clear();
  totalCrossSection_ = 0;
}

void DifCcross::Assign(const DifCcross& other) {
  Clear();
  if (other.dOmega_) dOmega_ = std::make_unique<distribution2>(*other.dOmega_);
  fileName_ = other.fileName_;
  comment_ = other.comment_;
  totalCrossSection_ = other.totalCrossSection_;
  exLow_ = other.exLow_;
  exHigh_ = other.exHigh_;
}

void ReportIgnoredAngularPoints(const std::string& table, int points) {
  User().MessageBox(Format("%s holds %d points: only the first %d are read.", table.c_str(), points,
                           kMaxAngularPoints),
                    "Differential cross section", mb::kIconWarning);
}

void DifCcross::SetFileName(const std::string& text) { fileName_ = FirstLine(text); }
void DifCcross::SetComment(const std::string& text) { comment_ = FirstLine(text); }

const std::string& DifCcross::GetFilePath(bool absolute) {
  pathText_ = CrossSectionFolderPath(fileName_, absolute, true);
  return pathText_;
}

int DifCcross::ReadFile(const std::string& path, int* commentLines, int* points, int* lines) {
  int ignored[3];
  if (!commentLines) commentLines = &ignored[0];
  if (!points) points = &ignored[1];
  if (!lines) lines = &ignored[2];
  *commentLines = *points = *lines = 0;
  if (path.empty()) return -1;
  const std::optional<std::string> text = ReadFileText(path);
  if (!text) return -2;

  std::vector<std::pair<double, double>> read;
  std::string comment;
  std::istringstream stream(*text);
  for (std::string line; std::getline(stream, line);) {
    ++*lines;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsCommentLine(line)) {
      if (++*commentLines == 1) comment = line.substr(1);
      continue;
    }
    double angle = kAbsentValue, value = 0;
    ReadDoubleToken(value, ReadDoubleToken(angle, line.c_str()));
    if (angle >= 0 && angle <= kLargestAngle && value >= 0) read.emplace_back(angle, value);
  }
  if (read.size() > kMaxAngularPoints) {
    ReportIgnoredAngularPoints(path, static_cast<int>(read.size()));
    read.resize(kMaxAngularPoints);
  }
  *points = static_cast<int>(read.size());
  if (read.empty()) return 0;

  std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (read.front().first > 0) read.insert(read.begin(), {0.0, read.front().second});
  if (read.back().first < kLargestAngle) read.emplace_back(kLargestAngle, read.back().second);
  SetAngularTable(read);
  comment_ = comment;
  fileName_ = std::filesystem::path(NativeSeparators(path)).filename().string();
  return *points;
}

void DifCcross::SetAngularTable(const std::vector<std::pair<double, double>>& points) {
  const int n = static_cast<int>(points.size()) - 1;
  if (n < 1) return;
  dOmega_ = std::make_unique<distribution2>(0, kLargestAngle, n, "mb/sr", "dCS/dOmega");
  for (int i = 0; i <= n; ++i) dOmega_->PutPoint(i, points[i].first, points[i].second);
  dOmega_->UpdateRange();
  ComputeThetaDistribution();
}

double DifCcross::ComputeThetaDistribution() {
  totalCrossSection_ = 0;
  if (!dOmega_) return 0;
  if (!dTheta_) dTheta_ = std::make_unique<distribution>(0, kLargestAngle, kThetaIntervals, "mb/sr", "dCS/dTheta");
  for (int i = 0; i <= kThetaIntervals; ++i) {
    const double theta = dTheta_->GetX(i);
    dTheta_->SetValue(i, kTwoPi * std::sin(theta * kDegToRad) * dOmega_->Interpolate(theta, kLinear, false));
  }
  totalCrossSection_ = dTheta_->IntegralSimpson() * kDegToRad;
  return totalCrossSection_;
}

distribution* DifCcross::GetThetaDistribution() {
  if (totalCrossSection_ <= 0) return nullptr;
  if (!dTheta_) ComputeThetaDistribution();
  return dTheta_.get();
}

}  // namespace zefa
