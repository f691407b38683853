/*
 * Keeps a polygon that is built from clicks or a text file, writes it back, and evaluates plot
 * cells inside it. The file constructor stores a failure code instead of throwing, and
 * GetPointCount passes that code on to the index checks of the accessors. ComputeStatistics
 * selects cells with Contains and works in two passes, because the spreads need the mean. Contains
 * uses the coordinates as stored, so polygon and cells must be in the same units before statistics
 * are taken.
 */
#include "plot/contour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "platform/system/file_text.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

std::string StemOf(const char* path) { return std::filesystem::path(path).stem().string(); }

// The point lies on the segment from a to b (ends included).
bool OnSegment(const ContourPoint& a, const ContourPoint& b, double x, double y) {
  // The box test confines the point to the segment's extent; the cross product below would accept
  // the whole infinite line.
  if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x) || y < std::min(a.y, b.y) || y > std::max(a.y, b.y))
    return false;
  const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  const double scale = (std::fabs(b.x - a.x) + std::fabs(b.y - a.y)) * (std::fabs(x - a.x) + std::fabs(y - a.y));
  // The tolerance grows with the lengths involved, so it works at any axis scale. The comparison
  // includes equality because both sides are 0 when the point coincides with a.
  return std::fabs(cross) <= 1e-12 * scale;
}

// Appends a comment line without its "!", its line end replaced by CR LF.
void AppendComment(std::string& comments, const char* line) {
  std::string text(line + 1);
  std::size_t end = text.find('\r');
  if (end == std::string::npos) end = text.find('\n');
  if (end != std::string::npos) text.erase(end);
  comments += text + "\r\n";
}

}  // namespace

// The failure code is not copied, so a copy of a contour whose read failed reports 0 points
// instead of a negative count.
Contour::Contour(const Contour& other)
    : points_(other.points_), closed_(other.closed_), hasFile_(!other.name_.empty()), name_(other.name_) {}

Contour::Contour(const char* path, std::string* comments) {
  if (!path) {
    failure_ = kNoPath;
    return;
  }
  const RegularFileStream file = OpenRegularFileStream(path, kContourFileLimit);
  if (!file) {
    failure_ = kNotOpened;
    return;
  }
  char line[1000];
  while (std::fgets(line, sizeof line, file.get())) {
    if (line[0] == '!') {
      if (comments) AppendComment(*comments, line);
      continue;
    }
    // Both start as kAbsentValue, and a line that leaves either one at that value adds no point.
    double x = kAbsentValue, y = kAbsentValue;
    if (const char* next = ReadDoubleToken(x, line)) ReadDoubleToken(y, next);
    if (x != kAbsentValue && y != kAbsentValue) AddPoint(x, y, true);
  }
  if (comments) {
    // Blanks the last CR LF in place, so the text keeps its length. The size check prevents the
    // unsigned subtraction from wrapping on a text shorter than two characters.
    for (std::size_t i = comments->size() >= 2 ? comments->size() - 2 : 0; i < comments->size(); ++i)
      if ((*comments)[i] == '\r' || (*comments)[i] == '\n') (*comments)[i] = ' ';
  }
  name_ = StemOf(path);
  closed_ = points_.size() > 1;
  hasFile_ = true;
}

int Contour::WriteFile(const char* path, const char* comment) {
  if (!path) return -1;
  std::string text;
  if (comment) {
    bool lineStart = true;
    for (const char* c = comment; *c; ++c) {
      // Marks the start of a comment line so that it reads back as one: "a\nb" is written as
      // "!a\n!b". CR and LF get no mark, which keeps CR LF pairs together and blank lines blank.
      if (lineStart && *c != '!' && *c != '\r' && *c != '\n') text += '!';
      text += *c;
      lineStart = *c == '\r' || *c == '\n';
    }
    text += '\n';
  }
  char point[64];
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // Five significant digits are kept, so 123456.7 is written as 1.2346e+05 and reads back as
    // 123460.
    std::snprintf(point, sizeof point, i ? "\n%-10.5g %-10.5g" : "%-10.5g %-10.5g", points_[i].x, points_[i].y);
    text += point;
  }
  // Name and file flag change after a successful write, so a failure leaves the contour as it was.
  if (!WriteFileAtomically(path, text)) return -2;
  name_ = StemOf(path);
  hasFile_ = true;
  return 1;
}

void Contour::AddPoint(double x, double y, bool inDataUnits) {
  if (GetPointCount() >= kMaxPoints) return;
  points_.push_back({x, y, inDataUnits});
  ClearStatistics();
}

void Contour::SetPoint(int index, double x, double y, bool inDataUnits) {
  if (index >= 0 && index < GetPointCount()) points_[index] = {x, y, inDataUnits};
}

// A failed read yields a negative count, which makes every index fail the range checks; GetX and
// GetY then return 0.
int Contour::GetPointCount() const { return failure_ ? failure_ : static_cast<int>(points_.size()); }

double Contour::GetX(int i) const { return i >= 0 && i < GetPointCount() ? points_[i].x : 0; }

double Contour::GetY(int i) const { return i >= 0 && i < GetPointCount() ? points_[i].y : 0; }

bool Contour::IsInDataUnits(int i) const { return i >= 0 && i < GetPointCount() && points_[i].inDataUnits; }

bool Contour::Contains(double x, double y) const {
  bool inside = false;
  const std::size_t n = points_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ContourPoint& a = points_[i];
    // The modulo joins the last point to the first, so the polygon is tested as closed even when
    // closed_ is false.
    const ContourPoint& b = points_[(i + 1) % n];
    if (OnSegment(a, b, x, y)) return true;
    // The first test ensures a.y and b.y differ, so the division cannot be by zero, and it counts
    // a shared vertex once. In a square from 0 to 4, a ray from (1, 2) towards larger x crosses
    // the side at x = 4 alone: one toggle, inside.
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

void Contour::ComputeStatistics(std::span<const ContourCell> cells, double areaScale) {
  ClearStatistics();
  ContourStatistics& s = statistics_;
  double sx = 0, sy = 0;
  std::vector<ContourCell> inside;
  for (const ContourCell& c : cells) {
    if (c.value == 0 || !Contains(c.x, c.y)) continue;
    inside.push_back(c);
    // The maximum starts at 0, so it stays 0 when all the selected values are negative.
    if (c.value > s.maximum) s.maximum = c.value, s.maximumX = c.x, s.maximumY = c.y;
    s.sum += c.value;
    sx += c.value * c.x;
    sy += c.value * c.y;
  }
  // Without a positive sum there is no weighted mean; sum and maximum are kept and the rest stays
  // 0.
  if (!(s.sum > 0)) return;
  s.meanX = sx / s.sum;
  s.meanY = sy / s.sum;
  double sxx = 0, syy = 0, sxy = 0;
  for (const ContourCell& c : inside) {
    const double dx = c.x - s.meanX, dy = c.y - s.meanY;
    sxx += c.value * dx * dx;
    syy += c.value * dy * dy;
    sxy += c.value * dx * dy;
  }
  // The spreads are weighted by cell value: value 1 at x = 0 and 3 at x = 4 give mean 3 and sigma
  // sqrt(12 / 4), about 1.73.
  s.sigmaX = std::sqrt(sxx / s.sum);
  s.sigmaY = std::sqrt(syy / s.sum);
  s.covariance = sxy / s.sum;
  if (areaScale > 0) s.area = s.sum / areaScale;
}

void AddContourClickPoint(Contour* contour, double x, double y) {
  if (contour) contour->AddPoint(x, y, false);
}

}  // namespace zefa
