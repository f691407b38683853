#pragma once
// Contour: a polygon of at most 99 points drawn on a two-dimensional plot or
// read from a ".contour" file, the point-in-polygon test and the statistics of
// the plot's content inside it. A point holds device coordinates of a mouse
// click until the plot converts it to plot values (in data units).

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zefa {

struct ContourPoint {
  double x = 0;
  double y = 0;
  bool inDataUnits = false;
};

// One cell of a plot's content at its centre.
struct ContourCell {
  double x = 0;
  double y = 0;
  double value = 0;
};

struct ContourStatistics {
  double area = 0;  // the rate-density plots only
  double sum = 0;
  double maximum = 0, maximumX = 0, maximumY = 0;
  double meanX = 0, meanY = 0;
  double sigmaX = 0, sigmaY = 0;
  double covariance = 0;
};

class Contour {
 public:
  static constexpr int kMaxPoints = 99;
  // Point counts of a failed file construction.
  static constexpr int kNoPath = -1;
  static constexpr int kNotOpened = -2;

  Contour() = default;
  // Points, closed flag and name; statistics cleared.
  Contour(const Contour& other);
  Contour& operator=(const Contour&) = delete;
  // Reads a contour file; comment lines ("!...") go to comments (without the
  // "!", lines ended by CR LF, the final line end blanked) when it is given.
  // Closed when more than one point was read.
  explicit Contour(const char* path, std::string* comments = nullptr);

  // Replaces the file as a whole: -1 without a path, -2 when it cannot be
  // written (an existing file then stays as it was), 1 on success.
  int WriteFile(const char* path, const char* comment = nullptr);
  // Ignored once kMaxPoints are stored; clears the statistics.
  void AddPoint(double x, double y, bool inDataUnits);
  void SetPoint(int index, double x, double y, bool inDataUnits);
  int GetPointCount() const;
  double GetX(int i) const;
  double GetY(int i) const;
  bool IsInDataUnits(int i) const;
  // Even-odd test; points on an edge or a vertex are inside.
  bool Contains(double x, double y) const;

  bool Closed() const { return closed_; }
  void Close() { closed_ = true; }
  bool HasFile() const { return hasFile_; }
  const std::string& Name() const { return name_; }

  const ContourStatistics& Statistics() const { return statistics_; }
  void ClearStatistics() { statistics_ = {}; }
  // Sum, maximum, mean, sigmas and covariance of the non-zero cells whose
  // centre lies inside; cleared first. areaScale > 0 also sets the area to
  // sum / areaScale.
  void ComputeStatistics(std::span<const ContourCell> cells, double areaScale = 0);

 private:
  std::vector<ContourPoint> points_;
  int failure_ = 0;  // kNoPath or kNotOpened after a failed read
  bool closed_ = false;
  bool hasFile_ = false;
  std::string name_;
  ContourStatistics statistics_;
};

// Appends a click point (device coordinates) to the plot's contour, if any.
void AddContourClickPoint(Contour* contour, double x, double y);

}  // namespace zefa
