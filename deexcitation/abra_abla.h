#pragma once
// AbraAbla: one nucleus of the statistical de-excitation cascade. It carries
// populations (distribution2 over excitation energy in MeV, values in mb/MeV)
// that enter as its own initial population or from parents through the decay
// channels; AbraAbla::Run splits what arrived into the channels by the
// branching ratios, keeps what cannot decay as the residue and hands each
// particle channel's population to the daughter.

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "deexcitation/decay_widths.h"
#include "numerics/distribution2.h"

namespace zefa {

class ManagementAbrationAblation;
struct WatchedNucleus;

// The options names of the channels, also the first label of their outgoing populations.
inline constexpr std::array<const char*, kDecayChannelCount> kChannelNames = {
    "1n", "2n", "1p", "2p", "a", "d", "t", "3he", "Fis", "Brkup", "Gamma"};

// Shapes of a given initial excitation distribution.
enum ExcitationShape : int { kShapeGaussian = 0, kShapeRectangle, kShapeFalling, kShapeRising };

using Population = std::unique_ptr<distribution2>;
using ChannelValues = std::array<double, kDecayChannelCount>;

class AbraAbla : public SCelement {
 public:
  // Builds the decay data of (Z, N) with L and the initial population of the
  // owner's mode: the prefragment population (mode 0, or mode 1 with CS -776),
  // the fusion compound over the target (mode 1 with CS -1) or a given
  // excitation Ex_L..Ex_H of cross section CS and shape (other cases).
  AbraAbla(ManagementAbrationAblation& owner, int Z, int N, int L, double Ex_L, double Ex_H, double CS, int shape);

  // Decides the lowest open threshold of the cascade step (-1 for an unbound
  // nucleus that lives too short to count); Run does it when not done before.
  void PrepareRun();
  // The cascade step of this nucleus; ends by releasing every population.
  // It reads the owner and writes only this nucleus and the populations its
  // daughters receive, so nuclei whose parents are done may run at once.
  void Run();
  // Adds what the step sent, cut and left below the thresholds to the owner's totals.
  void AddToTotals(ManagementAbrationAblation& owner) const;
  void ReleaseDistributions();
  // Takes a parent's population arriving through channel k.
  void Receive(int k, Population population) { incoming_[k] = std::move(population); }

  bool processed = false;
  // Set when a parent opened a channel into this nucleus (runs on workers).
  std::atomic<bool> reached = false;
  bool offChart = false;
  int shape = -1;

  // Cross sections, mb.
  double csInit = 0, csSum = 0, csRest = 0, csEvapor = 0, csParent = 0, csLost = 0, csGeom = 0;
  double factorl = 0;
  ChannelValues fromParent{};        // received through channel k
  ChannelValues toDaughter{};        // sent through channel k (8 fission, 9 break-up)
  ChannelValues parentBelowThreshold{};
  double initBelowThreshold = 0;

  double Ex_L = 0, Ex_H = 0;         // MeV
  double mean = 0, sigma = 0, temperature = -1;
  double fissionMean = 0, fissionSigma = 0;
  std::string par = " ", dau = " ";
  int N_P = 0, N_D = 0;

 private:
  void BuildPrefragment();
  void BuildGivenExcitation(double CS);
  void BuildFusionCompound();
  struct Step;
  // The lowest threshold (separation energy plus barrier, or fission barrier)
  // of the switched-on channels that lead somewhere; 1e50 when none does.
  double OpenThreshold() const;
  void CollectInputs(distribution2& W, double threshold);
  void SplitBreakup(Step& step, distribution2& W);
  void OpenDaughters(Step& step);
  void SplitByChannel(Step& step);
  void SetThresholdEdge(Step& step, int k);
  void CutChannels(Step& step);
  void CutResidue(Step& step, distribution2& restBefore);
  void Balance(Step& step);
  void CarryToDaughters(Step& step);
  void CarryToDaughter(Step& step, int k);
  // The spectrum of the particles emitted through channel k, for the watched nucleus.
  // n intervals over the kinetic energies, from the energies and shares of the emitted particles.
  Population ParticleSpectrum(int k, int n, const std::vector<double>& energies,
                              const std::vector<double>& masses) const;
  void KeepWatched(WatchedNucleus& w, double threshold) const;
  // Moves a channel's cross section into CS lost and drops its population.
  void LoseChannel(int k);

  ManagementAbrationAblation& owner_;
  double threshold_ = 0;
  bool prepared_ = false;
  bool carried_ = false;            // the step reached its daughters
  std::array<int, 4> cuts_{};      // channels and residues cut, as the owner's cutCounts
  Population init_, sum_, sumInit_, rest_;
  std::array<Population, kDecayChannelCount> incoming_;
  std::array<Population, kDecayChannelCount> outgoing_;
};

}  // namespace zefa
