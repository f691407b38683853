#pragma once
// distribution: a tabulated function on a uniform grid of N intervals (N + 1
// points, x_i = xmin + i step, step signed: the grid may fall), with an axis
// unit, a name and cached statistics. Spectra, momentum, energy, angle and
// position distributions, efficiency curves and plot curves are held in it.
//
// Cached statistics: mean (-777 = not computed), sigma (0 = not computed),
// maximum (-1e50 = not known), minimum (+1e50 = not known). Setters that go
// through a point or the whole array reset them; mean and sigma are computed
// again on demand.
//
// Interpolation modes passed with a distribution: 3 four-point Lagrange,
// 4 natural cubic spline (linear when logarithms are asked for), any other
// linear. The log flag interpolates natural logarithms.
//
// The implementation is split by concern: distribution.cpp (record, values,
// grid), distribution_statistics.cpp, distribution_integration.cpp,
// distribution_shapes.cpp (shapes, smoothing, folding),
// distribution_convolution.cpp and distribution_interpolation.cpp
// (interpolation, spline, resampling).

#include <optional>
#include <string>
#include <vector>

namespace zefa {

// Interpolation modes of the distribution operations (any other mode is linear).
inline constexpr int kInterpolateLinear = 1;
inline constexpr int kInterpolateLagrange = 3;
inline constexpr int kInterpolateSpline = 4;

// Half-range, in sigmas, of the Gaussian beam shape (SetShape kind 0).
inline constexpr double kBeamGaussianReach = 5.0;

// Default half-width, in points, of the peak centroid used by the side widths
// (other parts call it gPeakHalfWidthPoints).
extern int gCentroidHalfWidth;

class distribution {
 public:
  // N < 0 takes gDefaultBinCount. Equal ends give step 1e-5 and a grid
  // re-centred on 0: [-N 0.5e-5, N 0.5e-5]. The unit comes first, then the name.
  distribution(double xmin, double xmax, int n, const char* unit = nullptr,
               const char* name = nullptr);
  // Copies grid, texts, values and cached statistics; never the spline.
  distribution(const distribution& other);
  distribution& operator=(const distribution& other) { return Assign(other); }
  virtual ~distribution() = default;

  // Takes other's grid, texts, values and cached statistics (the spline array
  // is dropped when N changes). Virtual so that a point list keeps its x
  // array in step when a base operation gives it a new grid.
  virtual distribution& Assign(const distribution& other);

  // --- Values and texts ------------------------------------------------------
  int GetN() const { return n_; }
  double GetX(int i) const { return xmin_ + i * step_; }
  double GetXmin() const { return xmin_; }
  double GetXmax() const { return xmax_; }
  double GetStep() const { return step_; }
  double GetValue(int i) const { return values_[i]; }
  // Value i = v, clamped at 0.
  void SetValue(int i, double v);
  // Value i = v as given.
  void PutValue(int i, double v);
  // Value i += v, clamped at 0.
  void AddValue(int i, double v);
  // Value i *= f, clamped at 0.
  void MultiplyValue(int i, double f);
  // Value i *= f as given.
  void ScaleValueAt(int i, double f);
  // "unit" / "dim" when there is no text.
  const char* GetUnit() const;
  const char* GetName() const;
  // The stored text, null when there is none.
  const char* UnitText() const;
  const char* NameText() const;
  void SetUnit(const char* text);
  void SetName(const char* text);
  // The N + 1 values from an array.
  void SetValues(const double* values);
  // Value i = x_i.
  void SetValuesToX();
  // Every value *= f; mean and sigma stay as they are, known extrema follow.
  void ScaleValues(double f);
  // Every value += c (when c != 0).
  void AddConstant(double c);
  // Density per angle to density per solid angle and back: values times
  // (divided by) sin|x|, x in degrees or in mrad.
  void MultiplyBySin(bool degrees);
  void DivideBySin(bool degrees);
  // Every value 0; mean = xmin, sigma, maximum and minimum 0.
  void Clear();
  // True when the ends, the step and every value are finite numbers.
  bool IsFinite() const;
  void ResetStatistics();

  // --- Grid --------------------------------------------------------------------
  // Multiplies the grid by f (f = 0 or a degenerate result collapses it to a
  // unit plateau of width 2e-5); makeRising turns a falling result around.
  virtual void ScaleX(double f, bool makeRising);
  // New ends, same N and values; the mean becomes the middle of the range.
  virtual void SetRange(double x1, double x2);
  virtual double LowX() const;
  virtual double HighX() const;
  // +1 rising, -1 falling, 0 equal ends.
  virtual int Direction() const;
  virtual int LowIndex() const;
  virtual int HighIndex() const;
  // Nearest point index, clamped to 0..N (0 for a NaN).
  int IndexOf(double x) const;
  // Neighbouring points around x: 0 on a grid point, 1 between points, -1
  // outside the range, -2 for a degenerate grid, -3 not found.
  int FindBracket(double x, int& i1, int& i2) const;
  void ShiftX(double d);
  virtual void MakeRising();
  // Drops the zero values at both ends.
  void TrimZeroEnds();

  // Appends a line to the debug file "distrib.txt" while gDebugOutput is on;
  // closes the file once it is off.
  void DebugDump(const char* label) const;
  // DebugDump under the label "<block label>"-block <text> <name> <plane>.
  void DebugLabel(const char* name, const char* blockLabel, const char* text, int plane) const;

  // --- Statistics ----------------------------------------------------------------
  // Sets negative values to 0, then computes and caches mean and sigma;
  // returns sigma (0 when there is no weight).
  double ComputeMeanAndSigma();
  double Mean();
  double Sigma();
  double RecomputeMean();
  double RecomputeSigma();
  double StoredMean() const { return mean_; }
  double StoredSigma() const { return sigma_; }
  double StoredMaximum() const { return maximum_; }
  double CachedMax();
  double RecomputeMax();
  // Sum of the values that are not -777.
  double Sum() const;
  // Average value over the range.
  double MeanValue() const;
  double SmoothedValue(int i) const;
  // Index of the largest (smallest) value; the middle of a flat top (bottom).
  int IndexOfMax();
  int IndexOfMin();
  double MaxValue();
  double MinValue();
  double XOfMax();
  double XOfMin();
  double MaxValidValue() const;
  double MinValidValue() const;
  double MinPositiveValue() const;
  // x of the first and last positive value; returns x2 - x1.
  double PositiveExtent(double& x1, double& x2) const;
  // record = mean, sigma, x1, x2 of PositiveExtent; returns the mean.
  double Summary(double record[4]);
  void SignificantRange(double& lo, double& hi);
  // x where the values reach level y, from the left or the right; -777 when
  // y lies outside the values.
  double XAtValue(double y, bool fromRight);
  double PeakCentroid(int k);
  double ValleyCentroid(int k);
  // Width from the half-maximum crossings (FWHM / 2.3548); record, when
  // given, receives x of the left crossing, of the maximum, of the right one.
  double SigmaFromFWHM(double* record);
  double FWHM(double* record);
  // Width of the part left (right) of a centre: mode 0 half maximum, 1 rms
  // about the peak centroid, 2 rms about the median, 3 rms about the given centre.
  double LeftSigma(int mode, double* centre);
  double RightSigma(int mode, double* centre);
  // x that halves the integral; -777 when there is none.
  double Median();
  // centre = mean; left and right the half-maximum crossings, or mean -+
  // sigma when the main mechanism is Coulomb fission or abrasion-fission.
  void PeakBounds(double& left, double& centre, double& right);
  void StatisticsOfPositivePart(double& fraction, double& mean, double& sigma, double& maximum,
                                double& xOfMax);
  double TopMean();
  void HalfCentroids(double& left, double& right);

  // --- Integration and normalization ---------------------------------------------
  // Simpson's rule over all points (an odd N ends with a three-point piece
  // over the last interval).
  double IntegralSimpson() const;
  double IntegralTrapezoid() const;
  // 0 for limits out of order or not numbers, a grid without a finite step, and a
  // result that is not a finite number.
  double IntegralBetween(double a, double b, bool logFlag);
  double IntegralResampled(double a, double b, bool logFlag);
  // Fraction of the integral inside [a, b].
  double FractionBetween(double a, double b, bool logFlag = false, bool withOutside = false);
  double OverlapFraction(const distribution& other, bool logFlag);
  // Divides by the maximum; returns the divisor.
  double NormalizeToMax(bool keepSmall);
  // Scales to the given Simpson integral; returns the factor.
  double NormalizeIntegral(double total);
  double NormalizeSum(double total);

  // --- Shapes, smoothing and folding ----------------------------------------------
  void SetGaussian(double from, double to, double mean, double sigma);
  void SetGaussianRange(double x1, double x2, double centre, double sigma);
  // record = centre, sigma, lower x, upper x.
  void SetGaussianFromRecord(const double record[4], bool positiveOnly);
  void SetAsymmetricGaussianRange(double x1, double x2, double centre, double sigmaLeft,
                                  double sigmaRight);
  void SetAsymmetricGaussian(double from, double to, double centre, double sigmaLeft,
                             double sigmaRight, bool normalize);
  void SetRectangle(double width, double centre);
  void SetRectangleSmoothed(double width, double centre, bool smooth = true);
  void SetLine(double x1, double y1, double x2, double y2);
  void SetRamp(double x1, double x2, bool rising);
  void SetPolynomialBell(double x1, double x2);
  // 1 Gaussian on +-width, 2 smoothed rectangle, 3 polynomial bell, other
  // the Gaussian of sigma width on +-kBeamGaussianReach width (its tails
  // beyond are below 1e-6).
  void SetShape(int kind, double centre, double width);
  void SetSmearedRectangle(double width, double centre, double sigma);
  // The distribution of b - a for a uniform in [a1, a2] and b in [b1, b2].
  void SetDifferenceOfUniforms(double a1, double a2, double b1, double b2);
  // Gaussian smoothing of the positive points i1..i2, sigma in grid points.
  virtual void FoldGaussian(int i1, int i2, double sigma);
  // Spreads each point with its own width (asymmetric with the second array).
  void FoldVariableWidth(const double* sigmas, const double* secondSigmas, bool narrow);
  // k = 0: automatic half-width; m the polynomial order.
  void SmoothSavitzkyGolay(int i1, int i2, bool logFlag, bool clampFlag, int k, int m);
  void SmoothAll(bool logFlag, bool clampFlag);
  void AddGeometricTails();

  // --- Convolution -----------------------------------------------------------------
  // This distribution receives the convolution of the parts (null entries
  // skipped) through Fourier transforms; normMode 0 drops values below 1e-12
  // of the maximum, 2 gives every part geometric tails. A part that is not
  // finite (IsFinite), or a sum too wide for the numbers, leaves every value 0.
  void Convolve(int count, distribution* const* parts, int mode, bool logFlag, int normMode);
  // The same for two parts by direct summation.
  void ConvolvePair(distribution* const pair[2], int mode, bool logFlag, bool keepSmall);

  // --- Interpolation, spline and resampling ---------------------------------------
  // 0 outside the range.
  double Interpolate(double x, int mode, bool logFlag);
  // Outside the range: the line through the nearer end and the middle point.
  double InterpolateOrEdge(double x, int mode, bool logFlag, bool clampFlag);
  double InterpolateDamped(bool dampFlag, double x, int mode, bool logFlag, bool clampFlag);
  // Second derivatives of the natural cubic spline.
  virtual void PrepareSpline();
  // Order 0 value (never negative), 1 to 3 derivatives.
  virtual double SplineValue(double x, int order, bool flatFlag);
  // Adds the source's values at this grid's points.
  virtual void FillFrom(distribution& source, int mode, bool logFlag, bool clampFlag,
                        bool edgeFlag);
  void Rebin(double x1, double x2, int mode, bool logFlag);
  // Takes other's grid, N and texts with this distribution's values.
  void ResampleLike(const distribution& other, int mode, bool logFlag);
  void CropToSignificant(int mode, bool logFlag);
  double CopyPositivePart(distribution& source, bool keepIntegral, int mode, bool logFlag);
  void MultiplyBy(distribution& other, int mode, bool logFlag, bool crop);
  void SetMinimumOf(distribution& a, distribution& b, int mode, bool logFlag);
  void SetMaximumOf(distribution& a, distribution& b, int mode, bool logFlag);
  void CutWindow(double width, double centre, int mode);
  // weightMode 0 normalizes each part's sum to its weight, 1 multiplies by it,
  // 2 normalizes its integral to it.
  void SumWeighted(int count, const distribution* const* parts, int mode, bool logFlag,
                   const double* weights, int weightMode);
  void RemoveNegatives();
  int FillZeroGaps();

 protected:
  void RecomputeStep();
  // The Fourier path of Convolve on this grid (N a power of two).
  void MultiplySpectra(const std::vector<distribution*>& parts, int mode, bool logFlag,
                       int normMode);
  // Keeps points lo..hi only (the grid follows).
  virtual void KeepPoints(int lo, int hi);
  // SetMinimumOf and SetMaximumOf on the intersection (union) of the
  // significant ranges of a and b.
  void CombinePointwise(distribution& a, distribution& b, int mode, bool logFlag, bool minimum);
  // LeftSigma (side -1) and RightSigma (side +1).
  double SideSigma(int side, int mode, double* centre);
  // NormalizeIntegral and NormalizeSum: scales the values from current to total.
  double ScaleToTotal(double total, double current);
  // Multiplies the known cached extrema by f.
  void ScaleCachedExtrema(double f);

  double xmin_;
  double xmax_;
  double step_;
  int n_;
  double mean_;
  double sigma_;
  double maximum_;
  double minimum_;
  std::vector<double> values_;
  std::optional<std::string> unit_;
  std::optional<std::string> name_;
  bool splineValid_ = false;
  std::vector<double> spline_;  // empty until allocated
};

}  // namespace zefa
