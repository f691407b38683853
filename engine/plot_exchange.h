#pragma once
// The exchange record between the transport and the two-dimensional plots: a
// plot names one block, and the transmission of a fragment copies the
// fragment's phase space and the block's plane limits there into the record.
// The plot windows themselves live with the GUI.

#include <array>
#include <memory>

#include "numerics/phase_space_set.h"

namespace zefa {

class BLOCK;

// Set by the Monte Carlo plot set-up around its transmissions: the walk after
// the production part is skipped.
inline bool gMonteCarloSetup = false;

// The statistics of the block recorded with a captured phase space, in the
// order of the debug note: mean lower and upper momentum spread <P-> and <P+>
// (MeV/c), mean position spread over the momentum bins in X and Y <dX_P> and
// <dY_P> (mm), beam widths sigma X and sigma Y (mm) and angle widths sigma AX
// and sigma AY (mrad).
enum BlockStatistic : int {
  kLowerMomentumSpread = 0,
  kUpperMomentumSpread,
  kXMomentumSpread,
  kYMomentumSpread,
  kXBeamSigma,
  kYBeamSigma,
  kXAngleSigma,
  kYAngleSigma,
};
inline constexpr int kBlockStatistics = 8;

// What the distribution plots read of the block that a distribution request
// named: slit edges (mm) of plane 0 (X) and 1 (Y), the slit centres and the
// block's statistics.
struct BlockCapture {
  std::array<std::array<double, 2>, 2> limits{};
  std::array<double, 2> slitCentres{};
  std::array<double, kBlockStatistics> statistics{};
};
inline BlockCapture gBlockCapture;

// Set by the debug distribution plots around their transmissions: a request
// receives the phase space that entered its block instead of the one that
// left it (the block where the fragment is made gives the one leaving it).
inline bool gCapturePreviousPhaseSpace = false;

// The captured curves: the transmitted intensity over X, over Y and over the
// lower and upper momentum spread. The first two are the x- and y-axis
// distributions of a two-dimensional Monte Carlo run.
enum ExchangeCurve : int { kExchangeX = 0, kExchangeY = 1, kExchangeLowerSpread = 2, kExchangeUpperSpread = 3 };
inline constexpr int kExchangeCurves = 4;

class ObmenStruct {
 public:
  explicit ObmenStruct(const BLOCK* block = nullptr);
  ~ObmenStruct();
  ObmenStruct(const ObmenStruct&) = delete;
  ObmenStruct& operator=(const ObmenStruct&) = delete;

  // When `block` is the record's block: copies the phase space on the
  // momentum key (the caller's set keeps its key), the block's slit edges of
  // both planes, the transmitted intensity (the main distribution) and the
  // four curves; returns 1 then, else 0.
  int CaptureAtBlock(BLOCK& block, const distrFour& phaseSpace);

  const BLOCK* Block() const { return block_; }
  void SetBlock(const BLOCK* block) { block_ = block; }
  bool IsCaptured() const { return captured_; }
  const distrFour& PhaseSpace() const { return phaseSpace_; }
  // Lower and upper slit edge (mm) of plane 0 (X) and 1 (Y).
  const std::array<double, 2>& PlaneLimits(int plane) const { return limits_[plane]; }
  // The transmitted intensity over momentum (MeV/c).
  const distribution2& MainDistribution() const { return *main_; }
  distribution2& Curve(int i) { return *curves_[i]; }
  const distribution2& Curve(int i) const { return *curves_[i]; }

 private:
  const BLOCK* block_;
  bool captured_ = false;
  distrFour phaseSpace_;
  std::unique_ptr<distribution2> main_;
  std::array<std::unique_ptr<distribution2>, kExchangeCurves> curves_;
  std::array<std::array<double, 2>, 2> limits_{};
};

}  // namespace zefa
