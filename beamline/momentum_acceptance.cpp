/*
 * Reads dispersions from a cumulative transfer matrix, with tiny ones set to zero, and turns an
 * opening divided by a dispersion into a momentum acceptance in percent.
 */
#include "beamline/momentum_acceptance.h"

#include <algorithm>
#include <cmath>

#include "beamline/optical_block.h"

namespace zefa {

namespace {

constexpr double kSmallestDispersion = 0.001;
constexpr double kFullAcceptance = 100;

double Significant(double value) { return std::fabs(value) < kSmallestDispersion ? 0 : value; }

}  // namespace

LineDispersions DispersionsAt(BLOCK& block) {
  BLOCK* optical = &block;
  while (optical != nullptr && !optical->IsOptical()) optical = optical->PrevEnabled();
  if (optical == nullptr) return {};
  const OPTICAL_MATRIX& m = static_cast<BLOCK_Optic*>(optical)->CumulativeMatrix();
  return {Significant(m(kX, kDelta)), Significant(m(kY, kDelta)), Significant(m(kA, kDelta)),
          Significant(m(kB, kDelta))};
}

double MomentumAcceptance(double opening, double dispersion) {
  if (std::fabs(dispersion) < 1e-10) return kFullAcceptance;
  // The sign is dropped: 30 mm at -2 mm/% gives 15 %, while 300 mm would give 150 and is capped.
  return std::min(std::fabs(opening / dispersion), kFullAcceptance);
}

}  // namespace zefa
