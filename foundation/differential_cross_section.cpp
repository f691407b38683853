/*
 * Turns a table of angles and dCS/dOmega values into a curve over the polar angle and an
 * angle-integrated cross section. ReadFile filters, sorts and pads the points, SetAngularTable
 * stores them in dOmega_, and ComputeThetaDistribution samples that curve into dTheta_ and the
 * total. Since dTheta_ is derived from dOmega_, a copy leaves it out and GetThetaDistribution
 * rebuilds it on demand. A caller that edits dOmega_ through its pointer must run
 * ComputeThetaDistribution again to bring the other two up to date.
 */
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
#include "foundation/text_lines.h"
#include "numerics/distribution2.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr double kLargestAngle = 180;  // degrees
// Steps of 0.1 degree; the count is even, as Simpson's rule needs.
constexpr int kThetaIntervals = 1800;

bool IsCommentLine(const std::string& line) { return !line.empty() && (line[0] == '!' || line[0] == ';'); }

// A stable sort keeps points at the same angle in their given order, so the second sort in
// SetAngularTable changes nothing for points that ReadFile has already sorted.
void SortByAngle(std::vector<std::pair<double, double>>& points) {
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace

std::string CrossSectionFolderPath(const std::string& name, bool absolute, bool confined) {
  // `confined` matters only together with `absolute`; a relative path is built the same way with
  // or without it.
  if (absolute && confined) return KeptNamePath(name, gCrossSectionFolder);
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

// `other` must be a different object, because Clear empties this one before anything is copied;
// operator= checks for that.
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

// The reference leads to pathText_, so the next call changes the text behind it; copy the string
// to keep it.
const std::string& DifCcross::GetFilePath(bool absolute) {
  pathText_ = CrossSectionFolderPath(fileName_, absolute, true);
  return pathText_;
}

int DifCcross::ReadFile(const std::string& path, int* commentLines, int* points, int* lines) {
  int ignored[3];
  // Outputs the caller left out point to scratch slots, so the loop can count without testing for
  // null.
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
    // Drops the carriage return of a CRLF line end, which would otherwise stay in the kept
    // comment.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsCommentLine(line)) {
      if (++*commentLines == 1) comment = line.substr(1);
      continue;
    }
    double angle = kAbsentValue, value = 0;
    // The inner call runs first: it fills the angle, and its result tells the outer call where to
    // go on reading. A line "45 2.5" gives the point (45, 2.5), while "200 1" fails the range test
    // below.
    ReadDoubleToken(value, ReadDoubleToken(angle, line.c_str()));
    if (angle >= 0 && angle <= kLargestAngle && value >= 0) read.emplace_back(angle, value);
  }
  // The cut comes before sorting, so the order in the file decides which points stay, not the
  // angle. It also comes before padding, so the stored curve can hold two points more than the
  // limit.
  if (read.size() > kMaxAngularPoints) {
    ReportIgnoredAngularPoints(path, static_cast<int>(read.size()));
    read.resize(kMaxAngularPoints);
  }
  *points = static_cast<int>(read.size());
  if (read.empty()) return 0;

  SortByAngle(read);
  // Points (10, 5) and (170, 2) become (0, 5), (10, 5), (170, 2), (180, 2). Even a single point
  // yields at least two this way, the minimum SetAngularTable accepts.
  if (read.front().first > 0) read.insert(read.begin(), {0.0, read.front().second});
  if (read.back().first < kLargestAngle) read.emplace_back(kLargestAngle, read.back().second);
  SetAngularTable(read);
  comment_ = comment;
  fileName_ = std::filesystem::path(NativeSeparators(path)).filename().string();
  // Counts the points taken from the file, without those added at 0 and 180 degrees.
  return *points;
}

void DifCcross::SetAngularTable(std::vector<std::pair<double, double>> points) {
  // The index of the last point, which is also the number of intervals: three points give n = 2.
  // With fewer than two points the earlier table stays in place.
  const int n = static_cast<int>(points.size()) - 1;
  if (n < 1) return;
  SortByAngle(points);
  dOmega_ = std::make_unique<distribution2>(0, kLargestAngle, n, "mb/sr", "dCS/dOmega");
  for (int i = 0; i <= n; ++i) dOmega_->PutPoint(i, points[i].first, points[i].second);
  dOmega_->UpdateRange();
  ComputeThetaDistribution();
}

double DifCcross::ComputeThetaDistribution() {
  totalCrossSection_ = 0;
  if (!dOmega_) return 0;
  if (!dTheta_) dTheta_ = std::make_unique<distribution>(0, kLargestAngle, kThetaIntervals, "mb/sr", "dCS/dTheta");
  // Linear in dCS/dOmega, 0 outside the points. The angles rise, so the
  // interval of each is found by walking on from the previous one: m is the
  // last point (before the final one) at or below theta.
  distribution2& omega = *dOmega_;
  const int last = omega.GetN();
  int m = 0;
  for (int i = 0; i <= kThetaIntervals; ++i) {
    const double theta = dTheta_->GetX(i);
    while (m + 1 < last && omega.GetXAt(m + 1) <= theta) ++m;
    double value = 0;
    // A stored point is returned as it is. This also serves theta equal to the first angle, which
    // the strict comparison in the next branch leaves out.
    if (theta == omega.GetXAt(m)) value = omega.GetValue(m);
    else if (theta > omega.GetXAt(0) && theta <= omega.GetXAt(last)) value = omega.InterpolateLinearAt(theta, m, false, false);
    dTheta_->SetValue(i, kTwoPi * std::sin(theta * kDegToRad) * value);
  }
  // The integral runs over degrees, so the factor converts it to radians. A constant 1 mb/sr
  // integrates to about 720 and gives 4 pi, about 12.57 mb.
  totalCrossSection_ = dTheta_->IntegralSimpson() * kDegToRad;
  return totalCrossSection_;
}

distribution* DifCcross::GetThetaDistribution() {
  if (totalCrossSection_ <= 0) return nullptr;
  if (!dTheta_) ComputeThetaDistribution();
  return dTheta_.get();
}

}  // namespace zefa
