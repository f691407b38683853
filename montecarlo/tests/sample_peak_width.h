#pragma once
// The full width at half maximum of the peak of many drawn values: a histogram with bins of
// an eighth of the interquartile range smoothed by a Gaussian of 1.5 bins, its top from a
// parabola through the highest point and its neighbours, the half-height crossings
// interpolated linearly, and the smoothing's width taken off in quadrature. For 16000 values
// of a Gaussian or a Moyal shape it is within about 2 % (one standard deviation).

#include <algorithm>
#include <cmath>
#include <vector>

namespace zefa::testing {

inline double SampleFullWidthAtHalfMaximum(std::vector<double> values) {
  constexpr double kSmoothing = 1.5;  // bins
  constexpr int kReach = 7;           // bins
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double bin = (values[3 * n / 4] - values[n / 4]) / 8;
  const double low = values.front() - (kReach + 1) * bin;
  const int size = static_cast<int>((values.back() - low) / bin) + kReach + 2;
  std::vector<double> counts(size, 0.0), smooth(size, 0.0);
  for (double v : values) counts[static_cast<int>((v - low) / bin)] += 1;
  for (int i = 0; i < size; ++i)
    for (int k = std::max(i - kReach, 0); k <= std::min(i + kReach, size - 1); ++k)
      smooth[i] += counts[k] * std::exp(-0.5 * (k - i) * (k - i) / (kSmoothing * kSmoothing));
  const int top = static_cast<int>(std::max_element(smooth.begin(), smooth.end()) - smooth.begin());
  const double a = smooth[top - 1], b = smooth[top], c = smooth[top + 1];
  const double half = (b + (c - a) * (c - a) / (8 * (2 * b - a - c))) / 2;
  auto crossing = [&](int step) {
    int i = top;
    while (smooth[i + step] >= half) i += step;
    return i + step * (smooth[i] - half) / (smooth[i] - smooth[i + step]);
  };
  const double smoothed = (crossing(1) - crossing(-1)) * bin;
  const double kernel = 2 * std::sqrt(2 * std::log(2.0)) * kSmoothing * bin;
  return std::sqrt(smoothed * smoothed - kernel * kernel);
}

}  // namespace zefa::testing
