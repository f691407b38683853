#pragma once
// DifCcross: the differential cross section of one nucleus, read from its own
// text file in the user cross-section folder (gCrossSectionFolder).
//
// File: lines beginning with '!' or ';' are comments (the first, without its
// first character, is kept); every other line holds the polar angle in
// degrees and dCS/dOmega in mb/sr (0 when the line ends after the angle). A
// point is taken when 0 <= angle <= 180 and the value is >= 0. The points
// are sorted by angle and extended to 0 and 180 degrees with the values at
// the nearest end. A table holds at most kMaxAngularPoints points: further
// points are ignored and the user is told so.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zefa {

inline constexpr int kMaxAngularPoints = 2000;

// Tells the user that the points of the table beyond kMaxAngularPoints were ignored.
void ReportIgnoredAngularPoints(const std::string& table, int points);

class distribution;
class distribution2;

class DifCcross {
 public:
  DifCcross();
  DifCcross(const DifCcross& other);
  DifCcross& operator=(const DifCcross& other);
  ~DifCcross();

  // Frees both tables and both texts; the total becomes 0, the interval stays.
  void Clear();
  // Copies dCS/dOmega (not dCS/dTheta), the texts, the total and the interval.
  void Assign(const DifCcross& other);

  // The text up to its first newline.
  void SetFileName(const std::string& text);
  void SetComment(const std::string& text);
  bool HasFileName() const { return !fileName_.empty(); }
  bool HasComment() const { return !comment_.empty(); }
  const std::string& GetFileName() const { return fileName_; }
  const std::string& GetComment() const { return comment_; }
  // The file name in the cross-section folder (absolute, never outside it),
  // or relative to that folder; also kept as the last built path.
  const std::string& GetFilePath(bool absolute);

  // Reads a differential file. Counts of comment lines, points taken and
  // lines go to the outputs. -1 without a path, -2 when the file cannot be
  // read, 0 when it holds no point (nothing changes), else the number of points.
  int ReadFile(const std::string& path, int* commentLines = nullptr, int* points = nullptr,
               int* lines = nullptr);

  // dCS/dOmega (mb/sr) from at least two (angle in degrees, value) points,
  // put in angle order; then dCS/dTheta and the total.
  void SetAngularTable(std::vector<std::pair<double, double>> points);

  // dCS/dTheta = 2 pi sin(theta) dCS/dOmega on 0..180 degrees (1800 intervals)
  // and its integral, the angle-integrated cross section (mb), which is returned.
  double ComputeThetaDistribution();
  // dCS/dTheta (computed when missing); null while the total is not above 0.
  distribution* GetThetaDistribution();
  // dCS/dOmega against the angle in degrees; null before a file was read.
  distribution2* GetOmegaDistribution() { return dOmega_.get(); }

  double GetTotal() const { return totalCrossSection_; }
  double GetExLow() const { return exLow_; }
  double GetExHigh() const { return exHigh_; }
  void SetExcitationInterval(double low, double high) {
    exLow_ = low;
    exHigh_ = high;
  }

 private:
  std::unique_ptr<distribution2> dOmega_;
  double totalCrossSection_ = 0;
  double exLow_ = 0;
  double exHigh_ = 0;
  std::string pathText_;
  std::unique_ptr<distribution> dTheta_;
  std::string fileName_;
  std::string comment_;
};

// A file name in the user cross-section folder: made absolute in it (when
// `confined`, a relative name stays inside it and a path from '/' stands, see
// KeptNamePath), or made relative to it.
std::string CrossSectionFolderPath(const std::string& name, bool absolute, bool confined);

}  // namespace zefa
