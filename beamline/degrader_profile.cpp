/*
 * Keeps the shape of a curved degrader as tables of height, thickness and slope tangent over the
 * same x points, derives them from one another, and writes and reads them as text. Bend goes from
 * thickness to tangent and height, ScaleToThickness from tangent back to thickness. Load and
 * LoadFile run Parse on a separate object and assign it only on success, so a failed read leaves
 * the held profile alone. FollowFile reloads when source_ reports the file as due and compares
 * digests to tell whether the contents changed.
 */
#include "beamline/degrader_profile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "foundation/numeric_helpers.h"
#include "foundation/text_digest.h"
#include "platform/system/file_system.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "settings/point_count.h"

namespace zefa {

namespace {

inline constexpr std::size_t kLineLength = 199;
inline constexpr const char* kRuleLine = ";========================== curved degrader ===============================";
inline constexpr const char* kColumnsLine = "; N\tX(mm)\tThick(um)\tH(mm)\tTan(reduced)";

// Copies the table itself, so two profiles never share one; a missing table stays missing.
std::unique_ptr<distribution> CopyOf(const std::unique_ptr<distribution>& d) {
  return d ? std::make_unique<distribution>(*d) : nullptr;
}

// Cuts the line to the readable length and drops its line end.
std::string Trimmed(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.size() > kLineLength) line.resize(kLineLength);
  return line;
}

}  // namespace

void CurvedProfileBase::Free() {
  height_.reset();
  thickness_.reset();
  tangent_.reset();
  header_.reset();
}

void CurvedProfileBase::Assign(const CurvedProfileBase& other) {
  // Without this test, Free would destroy the tables about to be copied.
  if (this == &other) return;
  Free();
  height_ = CopyOf(other.height_);
  thickness_ = CopyOf(other.thickness_);
  tangent_ = CopyOf(other.tangent_);
  type_ = other.type_;
  if (other.header_) header_ = std::make_unique<std::array<std::optional<std::string>, kHeaderLines>>(*other.header_);
  thicknessValue_ = other.thicknessValue_;
  leftExtent_ = other.leftExtent_;
  width_ = other.width_;
  heightMaximum_ = other.heightMaximum_;
  slopeAngle_ = other.slopeAngle_;
  source_ = other.source_;
}

void CurvedProfileBase::CreateTables(int n, double leftExtent, double width, bool freeFirst) {
  // Free also drops the header lines, so Parse, which has just stored them, passes false; the
  // tables are replaced either way.
  if (freeFirst) Free();
  if (n == 0) n = gDefaultBinCount;
  // The lower limits keep the range from collapsing: an extent and width of 0 give tables from
  // -0.005 to 0.005 mm.
  leftExtent_ = std::max(leftExtent, 0.005);
  width_ = std::max(width, 0.01);
  const double lo = -leftExtent_, hi = width_ - leftExtent_;
  height_ = std::make_unique<distribution>(lo, hi, n, "mm", "height");
  thickness_ = std::make_unique<distribution>(lo, hi, n, "micron", "thick");
  tangent_ = std::make_unique<distribution>(lo, hi, n, "abstract", "tangens");
}

bool CurvedProfileBase::SetExtent(double leftExtent, double width) {
  if (!HasTables()) return false;
  leftExtent_ = std::max(leftExtent, 0.005);
  width_ = std::max(width, 0.01);
  for (distribution* d : {height_.get(), thickness_.get(), tangent_.get()})
    d->SetRange(-leftExtent_, width_ - leftExtent_);
  return true;
}

const std::string* CurvedProfileBase::SetHeaderLine(int index, const char* text) {
  if (index < 0 || index >= kHeaderLines || !text) return nullptr;
  if (!header_) header_ = std::make_unique<std::array<std::optional<std::string>, kHeaderLines>>();
  std::string line(text);
  if (line.size() > 1 && line.back() == '\n') line.pop_back();
  (*header_)[index] = line;
  // The pointer refers into header_, so it dangles once Free or Assign releases the header.
  return &*(*header_)[index];
}

const std::string* CurvedProfileBase::HeaderLine(int index) const {
  if (!header_ || index < 0 || index >= kHeaderLines || !(*header_)[index]) return nullptr;
  return &*(*header_)[index];
}

std::optional<BentPlate> CurvedProfileBase::BendPlate() {
  if (!HasTables()) return std::nullopt;
  const int n = thickness_->GetN();
  // Bending a plate of even thickness can only lengthen the path through it, so the plate's own
  // thickness must be the smallest in the table. The thinner end is taken for it, and a profile
  // that is thinner anywhere between is refused.
  const double e0 = std::min(thickness_->GetValue(0), thickness_->GetValue(n));
  if (e0 <= 0) return std::nullopt;
  for (int i = 0; i <= n; ++i)
    if (thickness_->GetValue(i) < e0) return std::nullopt;
  return BentPlate{e0, Bend(e0)};
}

double CurvedProfileBase::Bend(double e0) {
  const int n = thickness_->GetN();
  for (int i = 0; i <= n; ++i) {
    // The ratio to the plate thickness is 1 / cos of the slope; limiting it to 1 keeps acos
    // defined. A thickness of 200 on a plate of 100 gives a ratio of 2, a slope of 60 degrees and
    // a tangent of 1.732.
    const double v = std::max(thickness_->GetValue(i) / e0, 1.0);
    tangent_->PutValue(i, std::tan(std::acos(1 / v)));
  }
  const double dx = thickness_->GetStep();
  // The height is 0 at the thinner end and is summed towards the other by the trapezoid rule. dx
  // stays positive in both directions and the tangents are not negative, so the height never falls
  // on the way. Tangents 0 and 1 over a step of 0.5 add 0.25.
  const bool fromLeft = thickness_->GetValue(n) >= thickness_->GetValue(0);
  const int first = fromLeft ? 0 : n, step = fromLeft ? 1 : -1;
  height_->PutValue(first, 0);
  for (int k = 1, i = first + step; k <= n; ++k, i += step)
    height_->PutValue(i, height_->GetValue(i - step) + dx * (tangent_->GetValue(i) + tangent_->GetValue(i - step)) / 2);
  return height_->GetValue(fromLeft ? n : 0);
}

bool CustomShape::SetThicknessProfile(const distribution& millimetres) {
  if (!HasTables()) return false;
  distribution& e = *Thicknesses();
  bool cut = false;
  double thinnest = 1e10;
  for (int i = 0; i <= e.GetN(); ++i) {
    // Values are matched by index and not by x, so the argument must have the same points as the
    // thickness table.
    const double micron = millimetres.GetValue(i) * 1000;
    cut = cut || micron < 0;
    e.PutValue(i, std::max(micron, 0.0));
    // The floor of 0.001 micron keeps Bend from dividing by zero where the profile is zero or was
    // cut from a negative value.
    thinnest = std::max(std::min(thinnest, micron), 0.001);
  }
  Bend(thinnest);
  return cut;
}

bool CustomShape::SetPolynomialProfile(int order, std::span<const double> coefficients) {
  if (!HasTables()) return false;
  // The copy supplies the x points; its values are all overwritten by the polynomial, which
  // therefore has to give millimetres.
  distribution millimetres(*Thicknesses());
  for (int i = 0; i <= millimetres.GetN(); ++i)
    millimetres.PutValue(i, Polynomial(order, millimetres.GetX(i), coefficients));
  return SetThicknessProfile(millimetres);
}

double ProbeSlitWidth(int intervals, double step) {
  // The coarser the grid, the finer the slit relative to its step: a step of 0.8 gives 0.1 with 31
  // intervals and 0.4 with 64.
  const int fraction = intervals < 32 ? 8 : intervals < 64 ? 4 : 2;
  return step / fraction;
}

void ThicknessSlopes(const distribution& millimetres, distribution& difference, distribution& slopeAngle) {
  // The copies take over the grid. Both outputs must be objects other than the input, because the
  // loop still reads a point's neighbours after earlier results have been written.
  difference = millimetres;
  slopeAngle = millimetres;
  const int n = millimetres.GetN();
  const auto t = [&](int i) { return millimetres.GetValue(i); };
  for (int i = 0; i <= n; ++i) {
    // The inner difference spans two steps and is halved to match the one-step differences at the
    // ends: 1, 2, 4 gives 1, 1.5, 2.
    const double d = i == 0 ? t(1) - t(0) : i == n ? t(n) - t(n - 1) : (t(i + 1) - t(i - 1)) / 2;
    difference.PutValue(i, d);
    slopeAngle.PutValue(i, std::atan(d / millimetres.GetStep()) * 1000);
  }
}

double CurvedProfileBase::ThicknessAt(double x) const {
  return thickness_ ? thickness_->InterpolateOrEdge(x, 3, false, false) : 0;
}

void CurvedProfileBase::ScaleToThickness(double thickness) {
  thickness = std::fabs(thickness);
  slopeAngle_ = 0;
  thicknessValue_ = thickness;
  heightMaximum_ = 0;
  // Without tables only the requested thickness is kept, with slope and height at 0.
  if (!tangent_) return;
  heightMaximum_ = height_->MaxValue();
  const int n = tangent_->GetN();
  for (int i = 0; i <= n; ++i) {
    const double c = std::cos(std::atan(tangent_->GetValue(i)));
    // First a relative thickness, 1 where the plate lies flat; 1e10 stands in where the cosine is
    // too small to divide by.
    thickness_->PutValue(i, std::fabs(c) > 1e-10 ? 1 / c : 1e10);
  }
  // Scales the table so that the thickness at x = 0 is the requested one. With relative values of
  // 1 at x = 0 and 1.414 further out, a request of 100 gives 100 and 141.4.
  const double atZero = std::max(thickness_->Interpolate(0, 3, false), 1e-7);
  for (int i = 0; i <= n; ++i) thickness_->SetValue(i, thickness_->GetValue(i) * thickness / atZero);
  // For this type the stored thickness is the smallest in the scaled table and not the one at x =
  // 0.
  if (type_ == kCurvedProfileType) {
    double smallest = thickness_->GetValue(0);
    for (int i = 1; i <= n; ++i) smallest = std::min(smallest, thickness_->GetValue(i));
    thicknessValue_ = smallest;
  }
  leftExtent_ = -thickness_->GetXmin();
  width_ = std::max(thickness_->GetXmax() - thickness_->GetXmin(), 0.01);
  // The grid point nearest to x = 0, held inside the table for a range that does not contain 0.
  const int i = std::clamp(static_cast<int>(std::lround(-thickness_->GetXmin() / thickness_->GetStep())), 0, n);
  const int lo = std::max(i - 1, 0), hi = std::min(i + 1, n);
  // Thickness is in microns and x in mm, hence the 0.001; the angle comes out in mrad. A rise of
  // 10 microns over 2 mm gives about 5 mrad.
  slopeAngle_ = std::atan(0.001 * (thickness_->GetValue(hi) - thickness_->GetValue(lo)) /
                          std::max(thickness_->GetX(hi) - thickness_->GetX(lo), 0.01)) *
                1000;
}

std::string CurvedProfileBase::Text() const {
  std::string text;
  for (int i = 0; i < kHeaderLines; ++i)
    if (const std::string* line = HeaderLine(i)) text += "; " + *line + "\n";
  // Both lines begin with a semicolon, so Parse passes over them when it looks for data rows.
  text += std::string(kRuleLine) + "\n" + kColumnsLine + "\n";
  if (!HasTables()) return text;
  char buffer[160];
  for (int i = 0; i <= tangent_->GetN(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%d\t%.4f\t%.4f\t%.4f\t%.5g\n", i, tangent_->GetX(i),
                  thickness_->GetValue(i), height_->GetValue(i), tangent_->GetValue(i));
    text += buffer;
  }
  return text;
}

int CurvedProfileBase::Save(const std::string& path, std::FILE* open) const {
  const std::string text = Text();
  // An open file is written at its current position and left open for the caller; path is not used
  // then.
  if (open) return std::fwrite(text.data(), 1, text.size(), open) == text.size() ? 1 : -1;
  if (WriteFileAtomically(path, text)) return 1;
  User().MessageBox("SAVE FILE: Can't open \nCURVED DEGRADER\nfile for \"wedge\" block!", path, mb::kIconError);
  return -1;
}

template <class NextLine>
int CurvedProfileBase::Parse(NextLine next) {
  const std::optional<std::string> first = next();
  if (!first) return -3;
  if (first->empty() || (*first)[0] != ';' || first->find("Version ") == std::string::npos) return -2;
  std::optional<std::string> line = first;
  for (int i = 0; i < kHeaderLines; ++i) {
    if (i > 0 && !(line = next())) return -4;
    // A short line is kept as an empty one, so that the header keeps its seven lines when written.
    SetHeaderLine(i, line->size() > 2 ? line->c_str() + 2 : "");
  }
  const std::string* caption = HeaderLine(4);
  if (!caption) return -5;
  if ((*caption)[0] != 'N') return -6;
  const std::string* counts = HeaderLine(5);
  if (!counts) return -7;
  int n = 0;
  const char* position = ReadIntToken(n, counts->c_str());
  // Checked before n sizes the tables and the list of seen rows.
  if (n < kMinPoints || n > kMaxPoints) return -8;
  // A number missing from the line stays 0; CreateTables then raises a missing extent or width to
  // its lower limit.
  std::array<double, 4> numbers{};  // left extent, width, height maximum, thickness
  for (double& value : numbers)
    if (position) position = ReadDoubleToken(value, position);
  CreateTables(n, numbers[0], numbers[1], false);
  heightMaximum_ = numbers[2];
  thicknessValue_ = numbers[3];

  std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
  int stored = 0, lastIndex = 0;
  // n intervals have n + 1 points. Rows may come in any order, but since repeated and out-of-range
  // indices are refused, reaching the count means that every point was filled once.
  while (stored < n + 1) {
    const std::optional<std::string> data = next();
    // The result tells the last row index read: a text that ends after row 7 gives -17.
    if (!data) return -lastIndex - 10;
    if (!data->empty() && (*data)[0] == ';') continue;
    int k = kAbsent;
    const char* p = ReadIntToken(k, data->c_str());
    if (k == kAbsent) continue;
    lastIndex = k;
    if (k < 0 || k > n) return -100;
    if (seen[static_cast<std::size_t>(k)]) return -k - 500;
    seen[static_cast<std::size_t>(k)] = true;
    double x = kAbsentValue, thick = kAbsentValue, height = kAbsentValue, tangent = 0;
    if (p) p = ReadDoubleToken(x, p);
    // x has to be present but is not stored, because the grid comes from the extents in the
    // header. The row index is part of the code: a missing x in row 12 gives -212.
    if (x == kAbsentValue) return -k - 200;
    if (p) p = ReadDoubleToken(thick, p);
    if (thick == kAbsentValue) return -k - 300;
    if (p) p = ReadDoubleToken(height, p);
    if (height == kAbsentValue) return -k - 400;
    // The tangent may be missing and then counts as 0.
    if (p) ReadDoubleToken(tangent, p);
    thickness_->SetValue(k, thick);
    height_->SetValue(k, height);
    tangent_->PutValue(k, tangent);
    ++stored;
  }
  return 1;
}

int CurvedProfileBase::Load(const std::string& path, std::FILE* open) {
  int result;
  if (open) {
    CurvedProfileBase loaded(type_);
    result = loaded.Parse([open]() -> std::optional<std::string> {
      std::string line;
      char buffer[256];
      // Joins the pieces of a line longer than the buffer, so that its tail is not taken for
      // another row. Parse asks for no line after the last row, which leaves the file positioned
      // there for the caller.
      while (std::fgets(buffer, sizeof buffer, open)) {
        line += buffer;
        if (line.back() == '\n') break;
      }
      if (line.empty()) return std::nullopt;
      return Trimmed(line);
    });
    if (result == 1) Assign(loaded);
  } else {
    result = LoadFile(path);
  }
  if (result == -1) User().MessageBox("Can't open\nCURVED DEGRADER\nfile for \"wedge\" block!", path, mb::kIconError);
  if (result == -2) User().MessageBox("It is not curved\nprofile file!", path, mb::kIconError);
  return result;
}

int CurvedProfileBase::LoadFile(const std::string& path) {
  FileMark mark = MarkOfFile(path);  // before the read: a write while it is read is followed
  const std::optional<std::string> text = ReadFileText(path);
  if (!text) return -1;
  std::size_t position = 0;
  CurvedProfileBase loaded(type_);
  const int result = loaded.Parse([&]() -> std::optional<std::string> {
    if (position >= text->size()) return std::nullopt;
    std::size_t end = text->find('\n', position);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(position, end - position);
    position = end + 1;
    return Trimmed(line);
  });
  if (result != 1) return result;
  Assign(loaded);
  // Has to follow Assign, which overwrites source_ with that of the temporary object; the digest
  // then also describes the contents just taken over.
  source_.Read(std::move(mark), true, ReadContentsDigest());
  return result;
}

bool CurvedProfileBase::FollowFile(const std::function<std::string()>& path, double micron) {
  const auto held = [this] { return ReadContentsDigest(); };
  if (!source_.Due(path, held)) return false;
  const std::string before = held(), file = path();
  FileMark mark = MarkOfFile(file);
  if (LoadFile(file) == 1) {
    // The loaded thickness table is rebuilt from the tangents for the requested thickness.
    ScaleToThickness(micron);
  } else {
    // LoadFile keeps the old profile on failure, so it is dropped here; the mark is recorded with
    // false for a failed read.
    Free();
    source_.Read(std::move(mark), false, held());
  }
  return held() != before;
}

void CurvedProfileBase::NameUnreadableFile(const std::function<std::string()>& path, bool inForce,
                                           std::vector<std::string>& names) {
  source_.NameUnreadable(path, [this] { return ReadContentsDigest(); }, inForce, names);
}

std::string CurvedProfileBase::ReadContentsDigest() const {
  std::string contents;
  for (int i = 0; i < kHeaderLines; ++i) {
    const std::string* line = HeaderLine(i);
    // The plus and minus signs keep an empty header line apart from one that was never set.
    contents += line ? "+" + *line + "\n" : "-\n";
  }
  if (HasTables()) {
    const auto add = [&contents](double value) {
      contents.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    add(tangent_->GetXmin());
    add(tangent_->GetXmax());
    add(tangent_->GetN());
    // The thickness table is left out because ScaleToThickness rewrites it, so rescaling alone
    // does not make FollowFile report a change.
    for (const distribution* table : {height_.get(), tangent_.get()})
      for (int i = 0; i <= table->GetN(); ++i) add(table->GetValue(i));
  }
  TextDigest digest;
  digest.Add(contents);
  return digest.Hex();
}

}  // namespace zefa
