// The search along one line of the peak search.
#include <algorithm>
#include <cmath>

#include "tools/spectra/bi_search_state.h"

namespace zefa {

// The buffers serve rows and chains alike. A chain has at most one member per row, so the larger
// side of the window is enough points for both.
void BiSearchState::AllocateLines(int points) {
  const auto size = static_cast<std::size_t>(std::max(points, s.stepave) + 1);
  profile.assign(size, 0.0f);
  coordinates.assign(size, 0.0f);
  smoothed.assign(size, 0.0f);
  slope.assign(size, 0.0);
  localMean.assign(size, 0.0);
}

// The line is mirrored at its ends: the part of a point's kernel that would
// fall beyond an end folds back onto the points inside, so that every point
// keeps its whole content and a flat line stays flat up to its ends.
void BiSearchState::BiSmoothLine() {
  double bin = phase == 0 ? binX : binY;
  if (!(bin > 0)) bin = 1;
  // sigave counts in bins, so the kernel's width follows the bin size of the axis being searched.
  const double a = 1 / (2 * bin * bin * s.sigave * s.sigave);
  std::vector<double> kernel(static_cast<std::size_t>(s.stepave) + 1);
  for (int d = 0; d <= s.stepave && d < n; ++d) {
    // One kernel serves every point, measured from the first coordinate, which presumes evenly
    // spaced points.
    const double dx = static_cast<double>(coordinates[0]) - coordinates[static_cast<std::size_t>(d)];
    kernel[static_cast<std::size_t>(d)] = std::exp(-dx * dx * a);
  }
  // The mirror image of position j (which may lie beyond an end) inside 0..n-1.
  const auto inside = [this](int j) {
    while (j < 0 || j > n - 1) j = j < 0 ? -1 - j : 2 * n - 1 - j;
    // With n = 5, position -2 lands on 1 and position 6 on 3; the end point itself is repeated.
    return j;
  };
  std::fill_n(smoothed.begin(), n, 0.0f);
  for (int i = 0; i < n; ++i) {
    // Entries of the kernel from n on are not filled, so the reach stops at n - 1.
    const int reach = std::min(s.stepave, n - 1);
    double norm = 0;
    for (int d = -reach; d <= reach; ++d) norm += kernel[static_cast<std::size_t>(std::abs(d))];
    if (norm == 0) norm = 1;
    for (int d = -reach; d <= reach; ++d)
      smoothed[static_cast<std::size_t>(inside(i + d))] +=
          static_cast<float>(lineData[i] * kernel[static_cast<std::size_t>(std::abs(d))] / norm);
  }
}

// The slope is the first moment of the content around the window's mean coordinate, divided by the
// sum of its absolute terms, which keeps it within -1..1. Values 1, 2, 3 at coordinates 1, 2, 3
// give (-1 + 0 + 3) / 4 = 0.5; positive means rising to the right.
void BiSearchState::BiLineSlope() {
  const double h = s.coefsi * (phase == 0 ? s.xsigma : s.ysigma);
  const auto c = [this](int k) { return static_cast<double>(coordinates[static_cast<std::size_t>(k)]); };
  const auto v = [this](int k) { return static_cast<double>(smoothed[static_cast<std::size_t>(k)]); };
  for (int i = 0; i < n; ++i) {
    int lo = i, hi = i;
    while (lo > 0 && c(lo) > c(i) - h) --lo;
    while (hi < n - 1 && c(hi) < c(i) + h) ++hi;
    if (lo == hi) continue;
    double m = 0, mean = 0;
    for (int k = lo; k <= hi; ++k) {
      m += c(k);
      mean += v(k);
    }
    const int count = hi - lo + 1;
    m /= count;
    double moment = 0, absolute = 0;
    for (int k = lo; k <= hi; ++k) {
      moment += (c(k) - m) * v(k);
      absolute += std::fabs((c(k) - m) * v(k));
    }
    localMean[static_cast<std::size_t>(i)] = mean / count;
    slope[static_cast<std::size_t>(i)] = moment / (absolute == 0 ? 1 : absolute);
  }
}

// A zero counts only at the left point of a pair, so a single zero between two points is not
// reported twice.
bool BiSearchState::Crossing(int a, int b) const {
  const double sa = slope[static_cast<std::size_t>(a)], sb = slope[static_cast<std::size_t>(b)];
  return sa == 0 || sa * sb < 0;
}

// Mode 1 stops where the slope falls through zero, at a maximum. Mode 3 also stops below the level
// piklev of the height in moments, so BiMoments must have run over the peak: with min 10, max 110
// and piklev 0.1, it stops under 20.
bool BiSearchState::ScanStops(int a, int b, int mode, double value) const {
  const bool crossing = Crossing(a, b);
  switch (mode) {
    case 1:
      return crossing && slope[static_cast<std::size_t>(a)] > slope[static_cast<std::size_t>(b)];
    case 3:
      return crossing || value - moments.min < s.piklev * (moments.max - moments.min);
    default:
      return crossing;
  }
}

// Returns the point on the starting side of the crossing, or the line's end when there is none;
// BiScanRight mirrors this.
int BiSearchState::BiScanLeft(int start, int mode) const {
  for (int i = std::clamp(start, 0, n - 1); i > 0; --i)
    if (ScanStops(i - 1, i, mode, smoothed[static_cast<std::size_t>(i - 1)])) return i;
  return 0;
}

int BiSearchState::BiScanRight(int start, int mode) const {
  for (int i = std::clamp(start, 0, n - 1); i < n - 1; ++i)
    if (ScanStops(i, i + 1, mode, smoothed[static_cast<std::size_t>(i + 1)])) return i;
  return n - 1;
}

void BiSearchState::BiMoments(int a, int b, bool subtract) {
  BiLineMoments& m = moments;
  m.min = 1e50;
  m.max = -1e50;
  m.imax = a;
  for (int k = a; k <= b; ++k) {
    const double v = smoothed[static_cast<std::size_t>(k)];
    m.min = std::min(m.min, v);
    if (v > m.max) {
      m.max = v;
      m.imax = k;
    }
  }
  // The background is taken out of smoothed itself, so later scans of the row see the lowered
  // values. m.min keeps the background, while m.max becomes the height above it.
  if (subtract && s.SubstractBackground && phase == 0) {
    m.max -= m.min;
    for (int k = a; k <= b; ++k) smoothed[static_cast<std::size_t>(k)] -= static_cast<float>(m.min);
  }
  double sum = 0, weighted = 0;
  for (int k = a; k <= b; ++k) {
    sum += smoothed[static_cast<std::size_t>(k)];
    weighted += static_cast<double>(smoothed[static_cast<std::size_t>(k)]) * coordinates[static_cast<std::size_t>(k)];
  }
  // Keeps the division below away from zero, and 0.01 still falls under the 0.1 that callers
  // require of a peak.
  if (sum <= 0.09) sum = 0.01;
  m.sum = sum;
  m.centroid = weighted / sum;
  m.xAtMax = coordinates[static_cast<std::size_t>(m.imax)];
}

double BiSearchState::BiPeakWidth(int a, int b, bool subtract) {
  BiMoments(a, b, subtract);
  double v = 0;
  for (int k = a; k <= b; ++k) {
    const double d = coordinates[static_cast<std::size_t>(k)] - moments.centroid;
    v += d * d * smoothed[static_cast<std::size_t>(k)];
  }
  // Content at a single point has no spread, so xsigma stands in; the absolute value keeps the
  // root defined when contents are negative.
  return v == 0 ? s.xsigma : std::sqrt(std::fabs(v / moments.sum));
}

// Starts at the highest point and works outwards. BiAddLinePeak widens left and right over the
// range it has covered, and each scan begins one point beyond, so both loops advance and end.
void BiSearchState::BiSearchLine() {
  BiMoments(0, n - 1, false);
  if (moments.sum < 0.1) return;
  int left = moments.imax, right = moments.imax;
  BiAddLinePeak(moments.imax, left, right);
  while (left > 0) {
    left = BiScanLeft(left - 1, 1);
    BiAddLinePeak(left, left, right);
  }
  while (right < n - 1) {
    right = BiScanRight(right + 1, 1);
    BiAddLinePeak(right, left, right);
  }
}

void BiSearchState::BiAddLinePeak(int p, int& left, int& right) {
  if (p <= 0 || p >= n - 1) return;
  int b = p, e = p;
  const double slopeAtP = slope[static_cast<std::size_t>(p)];
  // Puts b and e on the two sides of the maximum, so that the outward scans do not stop at the
  // maximum's own crossing. A negative slope at p = 10 with the crossing between 7 and 8 gives e =
  // 8 and b = 7.
  if (slopeAtP < 0) {
    e = BiScanLeft(p, 2);
    b = std::max(e - 1, 0);
  } else if (slopeAtP > 0) {
    b = BiScanRight(p, 2);
    e = std::min(b + 1, n - 1);
  }
  BiLinePeak peak;
  peak.left = BiScanLeft(b, 4);
  peak.right = BiScanRight(e, 4);
  BiMoments(peak.left, peak.right, false);
  // These scans read the minimum and maximum of the wide range just computed, so they come before
  // BiPeakWidth replaces the moments. The stored centroid, area and height thus belong to the
  // narrower l..r, while left and right keep the wide range.
  const int l = BiScanLeft(b, 3), r = BiScanRight(e, 3);
  peak.sigma = BiPeakWidth(l, r, true);
  peak.line = currentRow;
  peak.xAtMax = moments.xAtMax;
  peak.max = moments.max;
  peak.centroid = moments.centroid;
  peak.min = moments.min;
  peak.area = moments.sum;
  // Done before the peak can be refused, so that a refused one is still stepped over.
  left = std::min(left, peak.left);
  right = std::max(right, peak.right);
  const int index = static_cast<int>(rowPeaks.size());
  if (peak.area < 0.1 || index >= (phase == 0 ? kRowPhasePeaks : kMaxRowPeaks)) return;
  rowPeaks.push_back(peak);
}

}  // namespace zefa
