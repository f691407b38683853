#pragma once
// The comparison of model cross sections C with measured or user values F:
// the chi-square sum of (C - F)^2 / F and the mean of |log10 C - log10 F|
// over the pairs added (both values positive).

#include <cmath>

namespace zefa {

struct ChiSquareSums {
  int count = 0;
  double chi2 = 0;
  double lod = 0;  // sum of the log deviations

  void Add(double model, double data) {
    ++count;
    chi2 += (model - data) * (model - data) / data;
    lod += std::abs(std::log10(model) - std::log10(data));
  }
  double MeanLod() const { return count > 0 ? lod / count : 0.0; }
};

}  // namespace zefa
