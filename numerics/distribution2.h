#pragma once
// distribution2: a distribution whose points carry their own x values (point
// i is (x[i], value[i])); the points may be unevenly spaced, falling or out of
// order. The base range follows the array: xmin = x[0], xmax = x[N],
// step = (xmax - xmin) / N (UpdateRange). A point whose x or value is -777
// is absent for the operations that say so.
//
// Interpolation orders: 2 linear, 3 parabolic, 4 natural cubic spline; the
// log flag interpolates logarithms (taken back with SoftExp), the clamp flag
// turns negative results into 0.
//
// Implementation: distribution2.cpp (record, order and range),
// distribution2_interpolation.cpp (interpolation, spline, Gaussian folding),
// distribution2_resampling.cpp (filling, regridding, sums, densifying,
// change of variable, smearing) and distribution2_statistics.cpp.

#include <vector>

#include "numerics/distribution.h"

namespace zefa {

// The linear interpolation order of the distribution2 operations.
inline constexpr int kOrderLinear = 2;

class distribution2 : public distribution {
 public:
  // The base grid (N < 0 takes the default count; equal ends are widened),
  // with x[i] on it.
  distribution2(double xmin, double xmax, int n, const char* unit = nullptr,
                const char* name = nullptr);
  // A copy of a plain distribution: x from its uniform grid.
  explicit distribution2(const distribution& source);
  distribution2(const distribution2& other);
  distribution2& operator=(const distribution2& other) { return AssignData(other); }

  // Takes a plain distribution's grid, texts, values and statistics; x is its
  // uniform grid.
  distribution2& Assign(const distribution& source) override;
  // The same with the x values of another point list.
  distribution2& AssignData(const distribution2& source);

  // --- Points ------------------------------------------------------------------------
  double GetXAt(int i) const { return x_[i]; }
  const double* GetAxisValues() const { return x_.data(); }
  // Value i += v (not clamped).
  void AddToBin(int i, double v);
  // x[i] = x without a range update (callers call UpdateRange when done).
  void SetX(int i, double x);
  // The point at (x, value), the value clamped at 0.
  void SetPoint(int i, double x, double value);
  // The same with the value as given.
  void PutPoint(int i, double x, double value);
  void SetXValues(const double* xs);
  void CopyX(const distribution2& other);
  void SetXFromGrid(const distribution& grid);
  // Copies x out, then puts x on the uniform grid of the current range.
  void ExtractX(double* out);
  void SwapXAndValues();

  // --- Order and range -------------------------------------------------------------
  void UpdateRange();
  // Reverses both arrays when x[0] > x[N] (a mixed array is not sorted).
  void MakeRising() override;
  // Rising order: 0 when the array was ordered (rising or falling), 1 when it
  // had to be sorted. index, when given, receives N entries.
  int SortByX(int* index = nullptr);
  // Multiplies every x by f; a degenerate result collapses to a unit spike.
  void ScaleX(double f, bool resort) override;
  void SetRange(double x1, double x2) override;
  double LowX() const override;
  double HighX() const override;
  int Direction() const override;
  int LowIndex() const override;
  int HighIndex() const override;
  double MinValidX() const;
  double MaxValidX() const;
  int MinValidIndex() const;
  int MaxValidIndex() const;
  // Smallest (largest) x among the points whose weight (by default the value)
  // is not 0; x[0] (x[N]) when none.
  double LowestXWithValue(const double* weights = nullptr) const;
  double HighestXWithValue(const double* weights = nullptr) const;
  // +1 when the second half of the x array weighs more, else -1.
  int XTrend() const;
  void DebugDump(const char* label) const;

  // --- Interpolation, spline and folding -------------------------------------------
  double Interpolate(double x, int order, bool logFlag, bool clampFlag = false);
  // Outside the points: the line through the nearer end and the middle point.
  double InterpolateOrEdge(double x, int order, bool logFlag, bool clampFlag);
  double InterpolateThreePoint(double x, int order, bool logFlag, bool clampFlag);
  double InterpolateBlend(double x, int order, bool logFlag, bool clampFlag);
  // Linear between points m and m + 1.
  double InterpolateLinearAt(double x, int m, bool logFlag, bool clampFlag);
  // Sorts the points, then solves the natural spline on the x array.
  void PrepareSpline() override;
  double SplineValue(double x, int order, bool flatFlag) override;
  // Gaussian smoothing in x distance; sigma in average point spacings.
  void FoldGaussian(int i1, int i2, double sigma) override;

  // --- Filling, regridding and sums ---------------------------------------------------
  int AddInterpolated(distribution2& source, int order, bool logFlag, bool clampFlag,
                      bool edgeFlag);
  void SetValuesFrom(distribution2& source, int order, bool logFlag, bool clampFlag,
                     bool edgeFlag);
  void RegridLike(const distribution2& target, int order, bool logFlag, bool clampFlag,
                  bool edgeFlag);
  void RegridLikeUniform(const distribution& target, int order, bool logFlag, bool clampFlag,
                         bool edgeFlag);
  void Resample(double x1, double x2, int order, bool logFlag, bool clampFlag, bool edgeFlag);
  // Sum of the members (resampled onto one grid over all non-empty members, a
  // growing grid when asked); with weights each member's integral becomes its weight.
  void SumWeighted(int count, distribution2* const* members, int order, bool logFlag,
                   bool growing, const double* weights);
  // Measured spectra: drops absent points, fills gaps wider than two average
  // spacings, merges points with equal x.
  void Densify();
  // Re-expresses the density over the new variable u (one value per point):
  // g(u) = f(x(u)) |dx/du|. Returns 0 when there is nothing to transform, the
  // fraction at u >= 0 in mode 0 when some u is negative, else 1.
  double TransformVariable(double* u, int mode, const double* target, bool lookup);
  // Folds the points into a plain distribution, as Gaussians of the given
  // width when it is wider than the step; its integral becomes the sum of
  // the values. False for a target without intervals.
  bool SmearInto(distribution& target, double width);

  // --- Statistics and integrals --------------------------------------------------------
  // Area of the interval between points i and i + 1; meanX, when given,
  // receives its centroid.
  double IntervalArea(int i, double* meanX = nullptr);
  double Integral();
  double Area() { return Integral(); }
  double IntegralBetween(double x1, double x2, bool logFlag = false);
  double IntegralResampled(bool logFlag);
  double CellIntegral(int i, bool logFlag);
  double IntervalWidth(int i) const;
  void Normalize(double total, bool intervalFlag, bool logFlag);
  double Mean();
  double Sigma();
  // Area-weighted mean and width over the intervals; returns the width.
  double ComputeMeanAndSigma();
  // Point-weighted mean and width; returns the width.
  double ComputePointMeanAndSigma();
  double MeanValue();
  double XOfMax() { return x_[IndexOfMax()]; }
  double PeakX() { return XOfMax(); }
  double XOfMin() { return x_[IndexOfMin()]; }
  double PeakCentroid(int k);
  double SigmaFromFWHM(double* record);
  double FWHM(double* record);
  double LeftSigma(int mode, double* centre);
  double RightSigma(int mode, double* centre);
  double Median();

 protected:
  void KeepPoints(int lo, int hi) override;

 private:
  // The extent and direction of the x values, which every interval search
  // needs: found when first asked after the x values changed.
  struct XOrder {
    int lowIndex;
    int highIndex;
    double low;
    double high;
    int direction;
  };
  const XOrder& CurrentXOrder() const;
  // Every write to x_ calls this, so that the next search finds the order anew.
  void XChanged() { xOrderValid_ = false; }
  // Interval holding x: false when x lies outside the points or they are
  // mixed; exact receives the index of a point at x (-1 when none).
  bool FindInterval(double x, int& m, int& exact) const;
  double SideSigma(int side, int mode, double* centre);
  // The point list on a new abscissa array with the given values.
  void ReplacePoints(std::vector<double> x, std::vector<double> values);

  std::vector<double> x_;
  mutable XOrder xOrder_{};
  mutable bool xOrderValid_ = false;
};

}  // namespace zefa
