#pragma once
// The abrasion-ablation cross section (mb) of a fragment (A, Z) from a projectile
// (Ap, Zp) on a target nucleus (At, Zt): a cached evaporation run of the beam on
// the target (mechanism 0) or of the fusion compound (mechanism 1), one per
// mechanism, reused while the settings it was computed with hold.

#include <cstdint>
#include <memory>

#include "deexcitation/abra_abla_run_key.h"
#include "deexcitation/evaporation_run.h"

namespace zefa {

// The last Z offered for abrasion-ablation runs; the secondary-reaction
// calculation lowers it to the lowest Z of its window.
inline int gAbrasionAblationDefaultLastZ = 130;
// The lowest Z the next run calculates down to (1 for all nuclei); after a
// run, the run's own last Z.
inline int gAbrasionAblationLastZ = 1;
// How a missing run is started: 0 never, 1 or 2 asking for the range, any
// other value at once down to gAbrasionAblationLastZ.
inline int gAbrasionAblationRangeMode = 1;

// A command that runs many calculations (the rigidity scan, the batch) asks
// the range only once: the first question of the series (mode 2) answers the
// others. On every way out of the command the mode is 1 again.
class RangeQuestionSeries {
 public:
  RangeQuestionSeries() { gAbrasionAblationRangeMode = 2; }
  ~RangeQuestionSeries() { gAbrasionAblationRangeMode = 1; }
  RangeQuestionSeries(const RangeQuestionSeries&) = delete;
  RangeQuestionSeries& operator=(const RangeQuestionSeries&) = delete;
};
// "Use Ablation in Abrasion-Ablation calculations (for plots)"; 0 gives the
// abrasion cross section under mechanism 0.
inline int16_t gUseAblation = 1;

// The cached runs of mechanisms 0 and 1 with the settings they were computed with.
inline std::unique_ptr<ManagementAbrationAblation> gAbraAblaFragmentation;
inline std::unique_ptr<ManagementAbrationAblation> gAbraAblaFusion;
inline AbraAblaRunKey gAbraAblaFragmentationKey;
inline AbraAblaRunKey gAbraAblaFusionKey;

// CS rest of the fragment in the cached run of the main mechanism (0 or 1),
// starting the run when there is none; 0 for other mechanisms, Z <= 0,
// Cancel or Escape. Kind -1 from the range request returns the user cross section.
double AbrasionAblationCrossSection(double A, double Z, double Ap, double Zp, double At, double Zt);
// Abrasion only: the geometric cross section of prefragments of mass A times
// the abrasion probability of (A, Z).
double AbrasionCrossSection(double A, double Z, double Ap, double Zp, double At, double Zt);
// Frees both cached runs.
void FreeAbrasionAblationRuns();

}  // namespace zefa
