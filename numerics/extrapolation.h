#pragma once
// Extrapolation: a weighted least-squares straight line y = a x + b through n
// points, evaluated with its error at any x.

#include <vector>

namespace zefa {

class Extrapolation {
 public:
  // Weights 1 / error^2 when every error is usable (not 0, not -777), else all 1.
  Extrapolation(int n, const double x[], const double y[], const double errors[] = nullptr);

  // 1 on success, -1 when the points do not define a line (all x or all y equal).
  int Fit();
  // a x + b with its error; -777 before a successful fit (error then untouched).
  double Evaluate(double x, double& error) const;

  double Slope() const { return slope_; }
  double SlopeError() const { return slopeError_; }
  double Intercept() const { return intercept_; }
  double InterceptError() const { return interceptError_; }
  double ChiSquare() const { return chiSquare_; }
  double SlopeInterceptCorrelation() const { return slopeInterceptCorrelation_; }
  double Correlation() const { return correlation_; }
  double FitError() const { return fitError_; }
  bool IsFitted() const { return fitted_; }

 private:
  std::vector<double> x_, y_, w_;
  int count_ = 0;
  bool fitted_ = false;
  double weightSum_ = 0;
  double scale_ = 1;
  double slope_ = 0, slopeError_ = 0;
  double intercept_ = 0, interceptError_ = 0;
  double chiSquare_ = 0;
  double slopeInterceptCorrelation_ = 0;
  double correlation_ = 0;
  double meanX_ = 0, meanXX_ = 0;
  double varX_ = 0;
  double fitError_ = 0;
};

}  // namespace zefa
