#pragma once
// Folding of weighted points into a histogram: the points of a distribution2
// (x, weight) spread over the bins of a plain distribution.

namespace zefa {

class distribution;
class distribution2;

// The range of a fold: the x range of the weighted points widened by 3 widths
// and a margin of one interval, at least 0.1.
void SetFoldRange(const distribution2& points, distribution& target, double width);
// Each point of weight >= 1e-50 shared linearly between the two bins around it.
void SplitPointsInto(const distribution2& points, distribution& target);
// The range set as above; every point of weight >= 1e-50 adds a Gaussian of
// width sigma, or is split between its two nearest bins when sigma <= 0 or the
// bin step exceeds sigma. The integral becomes the sum of the weights. False
// for a histogram without intervals.
bool FoldIntoHistogram(const distribution2& points, distribution& histogram, double sigma);

}  // namespace zefa
