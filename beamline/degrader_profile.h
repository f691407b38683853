#pragma once
// CurvedProfileBase: the profile of a curved degrader: over one uniform grid of
// x (mm) the surface height H (mm), the reduced tangent of the surface and the
// thickness along the beam (micron), which is proportional to
// 1 / cos(atan(tangent)); plus a seven-line text header. CurvedProfile (type 0)
// and CustomShape (type 1) are its two uses in the wedge degrader. The profile
// file (and the same text inside the experiment file) is:
//   7 header lines "; %s" (line 0 holds "Version ", line 4 starts with "N",
//   line 5 holds N, left extent, width, height maximum, thickness),
//   ";========================== curved degrader ===============================",
//   "; N\tX(mm)\tThick(um)\tH(mm)\tTan(reduced)",
//   N + 1 lines "%d\t%.4f\t%.4f\t%.4f\t%.5g" (index, x, thickness, height, tangent),
// with 16 <= N <= 1024, each index once.

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "beamline/attached_file.h"
#include "numerics/distribution.h"

namespace zefa {

enum ProfileType : int { kCurvedProfileType = 0, kCustomShapeType = 1 };

// A plate of thickness e0 (micron) bent into a profile; height (mm) of the
// end opposite its thin end.
struct BentPlate {
  double e0 = 0;
  double height = 0;
};

class CurvedProfileBase {
 public:
  static constexpr int kHeaderLines = 7;
  static constexpr int kMinPoints = 16;
  static constexpr int kMaxPoints = 1024;

  explicit CurvedProfileBase(int type) : type_(type) {}
  CurvedProfileBase(const CurvedProfileBase& other) { Assign(other); }
  CurvedProfileBase& operator=(const CurvedProfileBase& other) {
    Assign(other);
    return *this;
  }
  virtual ~CurvedProfileBase() = default;

  // Deletes the tables and the header lines.
  void Free();
  void Assign(const CurvedProfileBase& other);
  // The three tables on [-left, width - left] with N intervals (0: the default
  // point count); left at least 0.005 mm, width at least 0.01 mm.
  void CreateTables(int n, double leftExtent, double width, bool freeFirst = true);
  // Moves the tables to the new range; false without tables.
  bool SetExtent(double leftExtent, double width);
  // The stored copy; none for an index above 6 or no text.
  const std::string* SetHeaderLine(int index, const char* text);
  const std::string* HeaderLine(int index) const;
  // Thicknesses from the tangents, scaled so that x = 0 has the thickness t
  // (micron); the extents, maximum height and slope angle follow.
  void ScaleToThickness(double thickness);
  // Bends a plate of the thinner end's thickness e0 so that along the beam it is
  // as thick as the thickness table: tangent_i = tan(arccos(e0 / E_i)), heights
  // by the trapezoid rule from the thin end (height 0 there). Nothing happens and
  // nullopt is returned when e0 is not positive or a point is thinner than e0.
  std::optional<BentPlate> BendPlate();
  // Tangents tan(arccos(e0 / E_i)) (a point not thicker than e0 lies flat) and
  // heights by the trapezoid rule from the thinner end, where the height is 0;
  // returns the height of the other end.
  double Bend(double e0);
  // 1, or -1 with a message when the file cannot be written. With an open
  // file the text is written there and the file stays open.
  int Save(const std::string& path, std::FILE* open = nullptr) const;
  // 1 or a negative code (see the file format; -500 - index for an index
  // given twice); a failed load keeps the
  // profile as it was. With an open file it is read from its position on and
  // stays open; a profile read from its own file follows it (FollowFile).
  int Load(const std::string& path, std::FILE* open = nullptr);
  // While the profile holds what it last read from its own file, its name
  // still leads there (`path` gives where it leads now) and the file may have
  // changed: reads it again, quietly, scaled to `micron` as a reader scales
  // it; a file that gives no profile leaves none, as for a reader that finds
  // it so. An edit of the profile since ends the follow. True when the
  // profile changed.
  bool FollowFile(const std::function<std::string()>& path, double micron);
  // Adds the profile's own file when it is in force and gave no profile.
  void NameUnreadableFile(const std::function<std::string()>& path, bool inForce,
                          std::vector<std::string>& names);

  bool HasTables() const { return tangent_ != nullptr; }
  distribution* Heights() const { return height_.get(); }
  distribution* Thicknesses() const { return thickness_.get(); }
  distribution* Tangents() const { return tangent_.get(); }
  // Thickness (micron) at x: four-point interpolation inside, the edge outside.
  double ThicknessAt(double x) const;
  double Thickness() const { return thicknessValue_; }
  double LeftExtent() const { return leftExtent_; }
  double Width() const { return width_; }
  double HeightMaximum() const { return heightMaximum_; }
  double SlopeAngle() const { return slopeAngle_; }
  int Type() const { return type_; }

 private:
  // The profile in the file's text form.
  std::string Text() const;
  // Parses the lines from `next` (which gives each line, nullopt at the end).
  template <class NextLine>
  int Parse(NextLine next);
  // Load from the file at path without a message; the file is followed after a read.
  int LoadFile(const std::string& path);
  // The digest of what a read gives and a thickness change keeps: the header,
  // the grid, the heights and the tangents.
  std::string ReadContentsDigest() const;

  std::unique_ptr<std::array<std::optional<std::string>, kHeaderLines>> header_;
  std::unique_ptr<distribution> height_;
  std::unique_ptr<distribution> thickness_;
  std::unique_ptr<distribution> tangent_;
  double thicknessValue_ = 0;
  double leftExtent_ = 0;
  double width_ = 0;
  double heightMaximum_ = 0;
  double slopeAngle_ = 0;
  int type_ = kCurvedProfileType;
  AttachedFile source_;  // the file the profile was read from
};

class CurvedProfile : public CurvedProfileBase {
 public:
  CurvedProfile() : CurvedProfileBase(kCurvedProfileType) {}
};

class CustomShape : public CurvedProfileBase {
 public:
  CustomShape() : CurvedProfileBase(kCustomShapeType) {}

  // The shape of the thicknesses t_i (mm along the beam) on its grid: E_i =
  // 1000 t_i micron (a negative thickness is cut to 0), bent from the thinnest
  // point (at least 0.001 micron). Returns true when a thickness was cut.
  bool SetThicknessProfile(const distribution& millimetres);
  // The same for the polynomial sum_k c_k x^k (mm) of the given order.
  bool SetPolynomialProfile(int order, std::span<const double> coefficients);
};

// The slit that probes the fragments crossing the custom shape at one grid
// point: the grid step / 8 below 32 intervals, / 4 below 64, / 2 from 64 on.
double ProbeSlitWidth(int intervals, double step);

// The local slope of thicknesses t_i (mm) on their grid: difference (t_(i+1) -
// t_(i-1)) / 2 (one-sided at the ends) and slope angle atan(difference / step)
// in mrad; both are made on t's grid.
void ThicknessSlopes(const distribution& millimetres, distribution& difference, distribution& slopeAngle);

}  // namespace zefa
