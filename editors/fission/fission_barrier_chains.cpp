/*
 * Computes fission barriers for chains of nuclei, independently of how they are drawn.
 * ComputeBarrierChains lists the chain values and has ChainPoints walk the other axis for each of
 * them, or walk one chain once per model. While points are made, a comparison also adds to the
 * sums in the result, from which DifferenceSigma later gives the spread.
 */
#include "editors/fission/fission_barrier_chains.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/data_set_labels.h"
#include "deexcitation/fission_barrier.h"
#include "foundation/chart_tables.h"
#include "foundation/nucleus.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr double kNoBarrier = -777;
constexpr int kBarrierSourceFirstTable = 3;
constexpr int kBarrierSourceLastInOutTable = 4;
constexpr std::array<const char*, 3> kInOutMaxWords = {"in", "out", "max"};

double BarrierOrNone(const Celement& nucleus, int model, double factor) {
  const double barrier = FissionBarrierOf(nucleus, 0, factor, model, true);
  // Zero and negative results become -777, so a test for a value above 0 tells a barrier from its
  // absence.
  return barrier > 0 ? barrier : kNoBarrier;
}

// The points of one chain; differences go to the sums.
std::vector<ChainPoint> ChainPoints(const BarrierChainRequest& r, int chain, int model, BarrierChains& sums) {
  ChartAxes axes{r.chainKind, r.xKind, 0, 0};
  FindChartAxisRange(axes, chain, 2, false);
  std::vector<ChainPoint> points;
  // The upper bound is exclusive. A point is stored for each x, and it keeps -777 where the axes
  // name no nucleus.
  for (int x = axes.lowerBound; x < axes.upperBound; ++x) {
    ChainPoint point{chain, x, kNoBarrier};
    const int code = NucleusCodeFromAxes(r.chainKind, r.xKind, chain, x);
    if (code != -777) {
      Celement nucleus;
      nucleus.SetFromZNCode(code);
      point.value = BarrierOrNone(nucleus, model, r.factor);
      if (r.compare) {
        const double second = BarrierOrNone(nucleus, r.model2, r.factor);
        // A difference needs a barrier from both models. With 5.0 and 6.5 MeV the point becomes
        // -1.5 and squareSum grows by 2.25.
        if (point.value > 0 && second > 0) {
          point.value -= second;
          sums.squareSum += point.value * point.value;
          ++sums.differences;
        } else {
          point.value = kNoBarrier;
        }
      }
      // The filter is the state plus one, so filter 1 keeps state 0.
      if (r.decayFilter > 0 && GetNuclideState(nucleus) + 1 != r.decayFilter) point.value = kNoBarrier;
    }
    points.push_back(point);
  }
  return points;
}

}  // namespace

std::string BarrierModelShortName(int model) {
  std::string name = gFissionBarrierModelLabels[std::clamp(model, 0, kFissionBarrierModelCount - 1)];
  const std::size_t open = name.find('"');
  // Drops the quotes and whatever follows the closing one: 0 - "Barfit" becomes 0 - Barfit.
  // Without quotes, open + 1 wraps to 0, this search fails too, and the label stays whole.
  const std::size_t close = name.find('"', open + 1);
  if (close != std::string::npos) name = name.substr(0, open) + name.substr(open + 1, close - open - 1);
  if (model >= kBarrierSourceFirstTable && model <= kBarrierSourceLastInOutTable) {
    const int word = std::clamp(gOptions->FissionBarrierInOutMax, 0, 2);
    name += std::string(" - \"") + kInOutMaxWords[word] + "\"";
  }
  return name;
}

BarrierChains ComputeBarrierChains(const BarrierChainRequest& r, const std::function<void(int)>& progress) {
  BarrierChains result;
  const int count = AxisValueCount(r.chains);
  if (count <= 0) return result;
  // The count is positive here, so front() below has an element.
  std::vector<int> chains(count);
  ListAxisValues(r.chains, chains.data(), 1);
  if (r.model == kAllBarrierModels && !r.compare) {
    for (int model = 0; model < kFissionBarrierModelCount; ++model) {
      if (progress) progress(model * 100 / kFissionBarrierModelCount);
      result.curves.push_back({BarrierModelShortName(model), ChainPoints(r, chains.front(), model, result)});
    }
    return result;
  }
  for (int i = 0; i < count; ++i) {
    if (progress) progress(i * 100 / count);
    result.curves.push_back({std::string(gChartAxisSymbols[r.chainKind]) + "=" + std::to_string(chains[i]),
                             ChainPoints(r, chains[i], r.model, result)});
  }
  return result;
}

double DifferenceSigma(double squareSum, int count) {
  if (count <= 0) return 0;
  // The mean is not subtracted, so this is the spread about zero: differences 3 and 4 give sqrt(25
  // / 1) = 5.
  return std::sqrt(count >= 2 ? squareSum / (count - 1) : squareSum);
}

}  // namespace zefa::ui
