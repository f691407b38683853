// Two-dimensional peaks of the peak search: row peaks of neighbouring rows
// chained, chains with several maxima along y split, the peaks' parameters.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/spectra/bi_search_state.h"

namespace zefa {

// Picks the free row peak (negative link) with the largest area, so chains grow from the strongest
// peaks first; on equal areas the lower index stays. The -1 for no free peak ends BiBuildChains.
int BiSearchState::BiFindSeed() const {
  int seed = -1;
  for (int k = 0; k <= LastRowPeak(); ++k) {
    const BiLinePeak& p = rowPeaks[static_cast<std::size_t>(k)];
    if (p.link < 0 && (seed < 0 || p.area > rowPeaks[static_cast<std::size_t>(seed)].area)) seed = k;
  }
  return seed;
}

// Writes into slot memberIndex of the newest chain, so the caller sets memberIndex first. The
// window is centred anew on each member, which lets a chain follow a centroid that drifts from row
// to row.
void BiSearchState::BiAddMember(int rowPeak) {
  BiPeak& chain = peaks.back();
  // nb is the index of the last member, one less than their number.
  chain.nb = memberIndex;
  chainCurrent = rowPeak;
  // The slot already exists when BiBuildChains adds the seed a second time; overwriting it avoids
  // a duplicate.
  if (static_cast<std::size_t>(memberIndex) < chain.members.size())
    chain.members[static_cast<std::size_t>(memberIndex)] = rowPeak;
  else
    chain.members.push_back(rowPeak);
  BiLinePeak& p = rowPeaks[static_cast<std::size_t>(rowPeak)];
  p.link = LastPeak();
  windowLow = p.centroid - meanWidth;
  windowHigh = p.centroid + meanWidth;
}

namespace {

// The free row peak on the row nearest in centroid to `from`, inside the window;
// indices walk from `from` by `step` while the rows stay on the near side of `row`.
int NearestOnRow(const std::vector<BiLinePeak>& peaks, int from, int step, int row, double low, double high,
                 float start) {
  const double centre = peaks[static_cast<std::size_t>(from)].centroid;
  float best = start;
  int found = -1;
  for (int k = from + step; k >= 0 && k < static_cast<int>(peaks.size()); k += step) {
    const BiLinePeak& p = peaks[static_cast<std::size_t>(k)];
    if (step < 0 ? p.line < row : p.line > row) break;  // row peaks are stored row by row
    if (p.line != row || p.link >= 0 || !(p.centroid > low && p.centroid < high)) continue;
    const auto distance = static_cast<float>(std::fabs(p.centroid - centre));
    if (distance < best) {
      best = distance;
      found = k;
    }
  }
  return found;
}

}  // namespace

int BiSearchState::BiLinkBackward() { return BiLink(-1); }

int BiSearchState::BiLinkForward() { return BiLink(1); }

// Takes the first row within bi_step of the chain's end that has a match, so up to bi_step - 1
// rows in between may lack one. With bi_step 2 and the end at row 10, a backward step tries row 9,
// then row 8.
int BiSearchState::BiLink(int step) {
  // The best distance starts at 1e30 backwards, at infinity forwards.
  const float start = step < 0 ? 1e30f : std::numeric_limits<float>::infinity();
  for (int d = 1; d <= s.bi_step; ++d) {
    const int row = rowPeaks[static_cast<std::size_t>(chainCurrent)].line + step * d;
    const int found = NearestOnRow(rowPeaks, chainCurrent, step, row, windowLow, windowHigh, start);
    if (found < 0) continue;
    ++memberIndex;
    BiAddMember(found);
    return found;
  }
  return -1;
}

void BiSearchState::BiSortMembers() {
  std::vector<int>& members = peaks.back().members;
  std::sort(members.begin(), members.begin() + memberIndex + 1);
}

// k has to be the newest chain, because a refusal removes the last entry. A minbipeak of 2 asks
// for nb of at least 2, thus three members.
bool BiSearchState::BiFinishChain(int k) {
  BiPeak& peak = peaks[static_cast<std::size_t>(k)];
  if (peak.nb >= s.minbipeak && k < kMaxPeaks - 1) return true;
  // The link stays non-negative, so the members of a refused chain are no longer free; otherwise
  // BiBuildChains would pick the same seed again without end.
  for (int member : peak.members) rowPeaks[static_cast<std::size_t>(member)].link += 10000;
  peaks.pop_back();
  return false;
}

void BiSearchState::BiBuildChains() {
  for (int seed = BiFindSeed(); seed >= 0; seed = BiFindSeed()) {
    memberIndex = 0;
    peaks.emplace_back();
    ++lastChain;
    BiAddMember(seed);
    while (BiLinkBackward() >= 0) {
    }
    BiSortMembers();
    // Sorting by index is sorting by row, which puts the seed last after the backward walk. Adding
    // it again in its own slot brings chainCurrent and the window back to it: seed 12 with 9 and 5
    // becomes 5, 9, 12, and 12 is rewritten in slot 2. Forward finds have higher indices, so the
    // order holds without another sort.
    BiAddMember(peaks.back().members[static_cast<std::size_t>(memberIndex)]);
    while (BiLinkForward() >= 0) {
    }
    if (!BiFinishChain(lastChain)) --lastChain;
  }
}

// Treats the areas of a chain's members as a line along y and runs the row search on it. Parts are
// appended behind lastChain, so the loop does not split them again.
void BiSearchState::BiSplitChains() {
  lastRowPhasePeak = LastRowPeak();
  for (int c = 0; c <= lastChain; ++c) {
    if (!peaks[static_cast<std::size_t>(c)].good) continue;
    // A copy, since appending parts to peaks can reallocate the vector.
    const std::vector<int> members = peaks[static_cast<std::size_t>(c)].members;
    previousCount = LastRowPeak();
    n = static_cast<int>(members.size());
    for (int i = 0; i < n; ++i) {
      const BiLinePeak& m = rowPeaks[static_cast<std::size_t>(members[static_cast<std::size_t>(i)])];
      profile[static_cast<std::size_t>(i)] = static_cast<float>(m.area);
      coordinates[static_cast<std::size_t>(i)] = yValues[static_cast<std::size_t>(m.line)];
    }
    lineData = profile.data();
    BiSmoothLine();
    BiLineSlope();
    BiSearchLine();
    const int found = LastRowPeak() - previousCount;
    if (found == 0) {
      peaks[static_cast<std::size_t>(c)].good = false;
    } else if (found == 1) {
      // A single maximum leaves the chain whole; the row peak that the search appended for it is
      // dropped again.
      rowPeaks.pop_back();
    } else {
      for (int split = previousCount + 1; split <= LastRowPeak(); ++split) {
        const BiLinePeak part = rowPeaks[static_cast<std::size_t>(split)];
        BiPeak peak;
        const int index = LastPeak() + 1;
        // left and right of a part are positions in the chain's member list here, not channels.
        for (int i = part.left; i <= part.right; ++i) {
          const int member = members[static_cast<std::size_t>(i)];
          peak.members.push_back(member);
          rowPeaks[static_cast<std::size_t>(member)].link = index;
        }
        peak.nb = static_cast<int>(peak.members.size()) - 1;
        peaks.push_back(std::move(peak));
        BiFinishChain(index);
      }
      peaks[static_cast<std::size_t>(c)].good = false;
    }
  }
}

void BiSearchState::BiPeakParameters() {
  for (BiPeak& peak : peaks) {
    if (!peak.good) continue;
    n = peak.nb + 1;
    peak.max = 0;
    for (int i = 0; i < n; ++i) {
      const BiLinePeak& m = rowPeaks[static_cast<std::size_t>(peak.members[static_cast<std::size_t>(i)])];
      smoothed[static_cast<std::size_t>(i)] = static_cast<float>(m.area);
      coordinates[static_cast<std::size_t>(i)] = yValues[static_cast<std::size_t>(m.line)];
      peak.max = std::max(peak.max, m.max);
    }
    peak.sigy = BiPeakWidth(0, n - 1, false);
    peak.profileMax = moments.max;
    peak.area = moments.sum;
    peak.ymean = moments.centroid;
    peak.yAtMax = moments.xAtMax;

    // The second pass keeps the areas as weights but puts the members' centroids in place of y, so
    // the centroid of the moments becomes xmean.
    double rootSum = 0, weighted = 0;
    for (int i = 0; i < n; ++i) {
      const BiLinePeak& m = rowPeaks[static_cast<std::size_t>(peak.members[static_cast<std::size_t>(i)])];
      smoothed[static_cast<std::size_t>(i)] = static_cast<float>(m.area);
      coordinates[static_cast<std::size_t>(i)] = static_cast<float>(m.centroid);
      rootSum += std::sqrt(m.area);
      weighted += std::sqrt(m.area) * m.sigma;
    }
    BiPeakWidth(0, n - 1, false);
    peak.xmean = moments.centroid;
    peak.xAtMax = moments.xAtMax;
    // Mean row width weighted by the root of the area: areas 100 and 25 with sigmas 2 and 5 give
    // (20 + 25) / 15 = 3.
    peak.sigx = weighted / rootSum;
    peak.xFactor = 0.5 / (peak.sigx * peak.sigx);
    peak.yFactor = 0.5 / (peak.sigy * peak.sigy);
  }
}

// Needs the mean widths set beforehand. With siglevel 0.5 and a mean of 4, a width must lie
// strictly between 2 and 8. The verdict is stored, and a peak once refused stays refused.
bool BiSearchState::BiIsGoodPeak(int k) {
  BiPeak& p = peaks[static_cast<std::size_t>(k)];
  const double q = s.siglevel;
  p.good = p.good && p.area > s.level && q * meanSigx < p.sigx && p.sigx < meanSigx / q && q * meanSigy < p.sigy &&
           p.sigy < meanSigy / q;
  return p.good;
}

}  // namespace zefa

