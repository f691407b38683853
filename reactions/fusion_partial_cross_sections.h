#pragma once
// The fusion cross section of a beam on a target nucleus divided by angular
// momentum L and by outcome: elastic, compound nucleus, quasi-fission, fast
// fission, deep-inelastic and direct or quasi-elastic, with the interaction and
// capture sums; and the compound part weighted with the first de-excitation
// step of the compound nucleus (evaporation, first-chance fission, break-up).
// Cross sections in mb, angular momenta in hbar.

#include <array>
#include <functional>
#include <vector>

namespace zefa {

class Celement;
class ReactionNew;

enum FusionPartial : int {
  kPartialInteraction,
  kPartialCapture,
  kPartialCompound,
  kPartialQuasiFission,
  kPartialFastFission,
  kPartialDeepInelastic,
  kPartialDirectQE,
  kPartialElastic,
  kFusionPartialCount
};

struct FusionPartialName {
  const char* name;
  const char* shortName;
};
inline constexpr std::array<FusionPartialName, kFusionPartialCount> kFusionPartialNames = {{
    {"Interaction", "Intr"},
    {"Capture", "Capt"},
    {"Compound", "Comp"},
    {"Quasi-Fission", "QF"},
    {"Fast Fission", "FA"},
    {"Deep Inelastic", "DIC"},
    {"Direct+QE", "QE"},
    {"Elastic", "EL"},
}};

// First de-excitation step of the compound nucleus.
enum FusionChannel : int { kFusionEvaporation, kFusionFirstChanceFission, kFusionBreakup, kFusionChannelCount };
struct FusionChannelName {
  const char* listing;
  const char* plot;
};
inline constexpr std::array<FusionChannelName, kFusionChannelCount> kFusionChannelNames = {{
    {"Fusion-Residue", "Evaporation"},
    {"Fusion-Fission", "1st chance Fission"},
    {"Fusion-Breackup", "Breakup"},
}};

// What the reaction model and the options give the division.
struct FusionPartialInput {
  double waveNumber = 0;    // k, 1/fm
  double Lmax = 0;          // the larger of Lmax(grazing) and Lmax(R_int)
  int Lcritical = 0;
  int Ldirect = 0;          // L direct at Cp+Ct
  int Lvanish = 0;          // the chosen L(Bfis=0)
  bool quantumBarrier = true;
  bool compoundFormation = false;  // apply P_CN
  bool vanishing = true;           // fast fission beyond the vanishing barrier
  double diffuseness = 1;          // of the angular-momentum cut-offs
  std::function<double(int L)> transmission;       // through the barrier (quantum shape)
  std::function<double(int L)> formation;          // P_CN at L
};

// Channel probabilities at L = 0 .. Lrun, one row per channel.
struct FusionChannelCurves {
  std::array<std::vector<double>, kFusionChannelCount> probability;
  int Lrun() const { return static_cast<int>(probability[0].size()) - 1; }
};

struct FusionPartialCrossSections {
  double Lplot = 0;
  std::vector<std::array<double, kFusionPartialCount>> atL;  // L = 0 .. trunc(Lplot)
  std::array<double, kFusionPartialCount> totals{};
  std::array<bool, kFusionPartialCount> shown{};  // Capture never
  std::array<double, kFusionChannelCount> channels{};  // channel cross sections
  double largest = 0;  // of Interaction and Elastic over L
  double yLow = 0;     // lower y limit of the plot; 0 a linear axis
};

// L(Bfis=0) of a compound nucleus, the angular momentum at which its fission barrier vanishes:
// by the BarFit fit for mode 0, by the rotating liquid drop otherwise ("VanishMode").
int VanishingAngularMomentum(const Celement& compound, int mode);

// The least diffuseness of the angular-momentum cut-offs; a smaller one ("Diffuseness" 0 of an
// options file or a document) is taken as it, as the fusion dialog stores it.
inline constexpr double kLeastFusionDiffuseness = 0.01;

// The division's input from the fusion options and the reaction model, with the chosen
// L(Bfis=0) and L critical; the transmission and formation read the reaction, which must
// outlive the input. Without a reaction only the options and the two angular momenta.
FusionPartialInput FusionPartialInputOf(ReactionNew* reaction, int Lvanish, int Lcritical);

// Lrun of the channel run: trunc(max(5, min(Lmax, max(Lvanish, Lcritical))) + 5).
int FusionChannelRunLimit(double Lmax, int Lvanish, int Lcritical);

// Stores the three probabilities of one L (negatives as 0) into the curves:
// below Lvanish the given ones; from it on the whole probability goes to
// break-up when the largest break-up so far exceeds 0.5, else to first-chance fission.
void StoreChannelPoint(FusionChannelCurves& curves, int L, int Lvanish, std::array<double, kFusionChannelCount> p);

FusionPartialCrossSections ComputeFusionPartialCrossSections(const FusionPartialInput& input,
                                                             const FusionChannelCurves& channels);

}  // namespace zefa
