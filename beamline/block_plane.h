#pragma once
// BLOCK_Component: one transverse plane of a block (X first, then Y): the space
// and angle transmission factors, the angular acceptance, the slits and the
// fragment's position and angle distributions in that plane. The target block
// carries one BLOCK_Cible_Component per plane in addition.

#include <array>
#include <memory>

#include "beamline/slit_range.h"
#include "foundation/owning_pointers.h"

namespace zefa {

class distribution;

// Lower edge, mean and upper edge of a distribution's peak.
struct DistributionSummary {
  double low = 0;
  double mean = 0;
  double high = 0;
};

// Mean upper and lower spread over the bins of the fragment's phase space
// (momentum in MeV/c, positions in mm); set and scaled as a pair.
struct SpreadPair {
  double upper = 0;
  double lower = 0;

  void Set(double up, double down) {
    upper = up;
    lower = down;
  }
  void Scale(double factor) {
    upper *= factor;
    lower *= factor;
  }
};

// The summaries a plane keeps: first and second position distribution, angle
// distribution and, for matter blocks, a copy of the angle summary.
inline constexpr int kPlaneSummaryCount = 4;
enum PlaneSummary : int {
  kBeforeSlitsSummary = 0,
  kAfterSlitsSummary = 1,
  kExitAngleSummary = 2,
  kEntranceAngleSummary = 3,
};
// The block's momentum summaries (BLOCK::MomentumSummaries).
enum MomentumSummary : int {
  kEntranceEnergySummary = 0,
  kEntranceMomentumSummary = 1,
  kExitEnergySummary = 2,
  kExitMomentumSummary = 3,
};

class BLOCK_Component {
 public:
  BLOCK_Component();
  BLOCK_Component(const BLOCK_Component&) = default;
  BLOCK_Component& operator=(const BLOCK_Component&) = delete;
  ~BLOCK_Component();

  // "ou_S" and "oc_S" (mm) on the slit range, "o_A" (mrad) on -+ the acceptance.
  void CreateDistributions();
  void DeleteDistributions();
  // Recreated, so that a changed slit range or acceptance takes effect.
  void ResetDistributions();

  double Transmission() const { return spaceFactor * angleFactor; }

  double spaceFactor = 1.0;
  double angleFactor = 1.0;
  double angularAcceptance = 1000.0;  // half range, mrad ("X-Value" / "Y-Value")
  bool acceptanceInUse = false;       // "X-Use" / "Y-Use"
  double beamSize = 0;                // sigma of the fragment beam, mm
  double secondValue = 0;
  SpreadPair spread;                  // position spread of the momentum bins, mm
  SlitRange slits;
  DeepCopy<distribution> positions;        // "ou_S"
  DeepCopy<distribution> centredPositions; // "oc_S"
  DeepCopy<distribution> angles;           // "o_A"
  std::array<double, 2> extent{};                 // smallest and largest beam position, mm
  std::array<DistributionSummary, kPlaneSummaryCount> summaries{};
};

// The seven distributions of a target plane record: the accumulated position
// (mm) and angle (mrad) contributions referred to the line start, and the exit
// angle without the plane's own angle, the other plane's angle, the plane's
// position, the other plane's position and the momentum contribution (mrad).
enum TargetPlaneDistribution : int { kCurrS = 0, kCurrA, kGateA, kGateAi, kGateAX, kGateAXi, kGateAP };

// The target's extra record of one plane: the centre offset, a second value and
// the seven distributions of the fragment (TargetPlaneDistribution) that the
// transport carries from block to block.
class BLOCK_Cible_Component {
 public:
  static constexpr int kDistributionCount = 7;

  BLOCK_Cible_Component();
  BLOCK_Cible_Component(const BLOCK_Cible_Component&) = default;
  BLOCK_Cible_Component& operator=(const BLOCK_Cible_Component&) = delete;
  ~BLOCK_Cible_Component();

  void ResetDistributions();
  distribution& Distribution(int which) { return *distributions[which]; }
  distribution& currS() { return *distributions[kCurrS]; }
  distribution& currA() { return *distributions[kCurrA]; }
  distribution& gateA() { return *distributions[kGateA]; }

  double centreOffset = 0;
  double secondValue = 0;
  std::array<DeepCopy<distribution>, kDistributionCount> distributions;

 private:
  void CreateDistributions();
};

}  // namespace zefa
