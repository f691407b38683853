#pragma once
// The working data of one peak search: the input's records, the search
// window, the line buffers and the two peak tables, with the steps that work
// on them: the search along one line (smoothing, slope, the walk from peak to
// peak) and the chaining of row peaks into two-dimensional peaks.

#include <cstdint>
#include <vector>

#include "tools/spectra/bi_settings.h"
#include "tools/spectra/spectrum_file.h"

namespace zefa {

// One peak found along a line.
struct BiLinePeak {
  double max = 0;       // largest smoothed value of the core (background subtracted when asked)
  double centroid = 0;  // value-weighted mean coordinate of the core
  double sigma = 0;     // root of the value-weighted variance of the core
  double min = 0;
  double area = 0;      // sum of the smoothed values of the core
  double xAtMax = 0;    // coordinate of the core's maximum
  int left = 0;         // first and last point of the extent
  int right = 0;
  int line = 0;         // window row the peak was found in
  int link = -1;        // 2D peak it belongs to; -1 free; raised by 10000 when rejected
};

// One two-dimensional peak: a chain of row peaks on successive rows.
struct BiPeak {
  double profileMax = 0;  // largest member area (amplitude of the model Gaussian)
  double max = 0;         // largest member maximum
  double area = 0;
  double sigx = 0;
  double sigy = 0;
  double xmean = 0;
  double ymean = 0;
  double xAtMax = 0;
  double yAtMax = 0;
  double xFactor = 0;  // 0.5 / sigx^2
  double yFactor = 0;  // 0.5 / sigy^2
  std::vector<int> members;  // row peak indices, one per row, ascending
  int nb = 0;                // members - 1
  bool good = true;
};

// Moments of points a..b of the smoothed line.
struct BiLineMoments {
  double min = 0;
  double max = 0;
  int imax = 0;
  double xAtMax = 0;
  double sum = 0;
  double centroid = 0;
};

class BiSearchState {
 public:
  // Table sizes: the row phase stops adding row peaks at kRowPhasePeaks.
  static constexpr int kMaxRowPeaks = 16384;
  static constexpr int kRowPhasePeaks = 16184;
  static constexpr int kMaxPeaks = 4096;

  explicit BiSearchState(const BiSettings& settings) : s(settings) {}

  // Sizes the line buffers for a line of at most `points` points.
  void AllocateLines(int points);

  // --- The search along one line (n points of lineData at coordinates) ---
  void BiSmoothLine();
  void BiLineSlope();
  void BiSearchLine();
  void BiMoments(int a, int b, bool subtract);
  double BiPeakWidth(int a, int b, bool subtract);
  int BiScanLeft(int start, int mode) const;
  int BiScanRight(int start, int mode) const;
  void BiAddLinePeak(int p, int& left, int& right);

  // --- Two-dimensional peaks ---
  int BiFindSeed() const;
  void BiAddMember(int rowPeak);
  int BiLinkBackward();
  int BiLinkForward();
  void BiSortMembers();
  bool BiFinishChain(int k);
  void BiBuildChains();
  void BiSplitChains();
  void BiPeakParameters();
  bool BiIsGoodPeak(int k);
  bool BiIsGoodLinePeak(int k) const { return rowPeaks[static_cast<std::size_t>(k)].area > s.level; }

  int LastRowPeak() const { return static_cast<int>(rowPeaks.size()) - 1; }
  int LastPeak() const { return static_cast<int>(peaks.size()) - 1; }

  BiSettings s;
  SpectrumAxes axes;
  SpectrumRunHeader header;
  int ixFirst = 0, ixLast = 0, iyFirst = 0, iyLast = 0;
  int nxw = 0, nyw = 0;
  int n = 0;  // points of the line being searched
  int currentRow = 0;
  int previousCount = -1;
  int phase = 0;  // 0 rows, 1 column profiles of 2D peaks
  double binX = 1, binY = 1;

  std::vector<float> rowBuffer;  // nx channel values of the current row
  std::vector<float> xValues;    // x of each channel
  std::vector<float> yValues;    // y of each window row
  const float* lineData = nullptr;
  std::vector<float> profile;  // line data of a column profile
  std::vector<float> coordinates;
  std::vector<float> smoothed;
  std::vector<double> slope;
  std::vector<double> localMean;
  BiLineMoments moments;
  double windowLow = 0, windowHigh = 0;  // centroid window of the chaining step

  std::vector<BiLinePeak> rowPeaks;
  int lastRowPhasePeak = -1;
  std::vector<BiPeak> peaks;
  int lastChain = -1;
  int memberIndex = 0;   // index of the last member of the chain being built
  int chainCurrent = 0;  // row peak the chain continues from

  double totalArea = 0;
  double meanWidth = 0;  // area-weighted mean width of the row peaks
  double meanSigx = 0, meanSigy = 0;

 private:
  // The nearest free row peak within bi_step rows below (step -1) or above (1), added as a member.
  int BiLink(int step);
  // A zero crossing of the slope between points a < b.
  bool Crossing(int a, int b) const;
  bool ScanStops(int a, int b, int mode, double value) const;
};

}  // namespace zefa
