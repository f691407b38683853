#pragma once
// A straight line y = a x + b fitted to points by weighted least squares and
// evaluated with its error.

#include <vector>

namespace zefa {

class Extrapolation {
 public:
  // Weights 1 / error^2; without errors, or when one error is 0 or -777, all 1.
  Extrapolation(int n, const double x[], const double y[], const double errors[]);

  // 1 on success, -1 when the spread of x or of y is below 1e-40.
  int Fit();
  // a x + b with its error in error; -777 (error untouched) before a successful fit.
  double Evaluate(double x, double& error) const;

  double Slope() const { return slope_; }
  double Intercept() const { return intercept_; }
  double ChiSquare() const { return chiSquare_; }
  double FitError() const { return fitError_; }
  double Correlation() const { return correlation_; }

 private:
  std::vector<double> x_, y_, w_;
  int count_;
  bool fitted_ = false;
  double weightSum_ = 0;
  double scale_ = 1;
  double slope_ = 0, slopeError_ = 0;
  double intercept_ = 0, interceptError_ = 0;
  double chiSquare_ = 0;
  double slopeInterceptCorrelation_ = 0;
  double correlation_ = 0;
  double meanX_ = 0, meanY_ = 0, meanXY_ = 0, meanXX_ = 0, meanYY_ = 0;
  double varX_ = 0, covXY_ = 0, varY_ = 0;
  double fitError_ = 0;
};

}  // namespace zefa
