#pragma once
// FissileNucleus: a nucleus with an excitation energy (MeV) and a production
// cross section (mb) that is about to fission, with the macroscopic quantities
// of its fission (barrier, liquid-drop stiffness, level density, shell damping,
// even-odd factors, saddle-to-scission energy), the state of its three fission
// channels and, on request, its six fragment matrices, which FissionCS fills.

#include <array>
#include <memory>

#include "deexcitation/af_fissile_region.h"
#include "deexcitation/fission_matrix.h"

namespace zefa {

// One fission channel: 0 and 1 the two shell (asymmetric) channels, 2 the
// symmetric liquid-drop channel.
struct FissionChannel {
  double neutronPosition = 0;
  double chargePosition = 0;
  double mass = 0;             // mass of its level density
  double shellCharge = 0;
  double levelDensity = 0;     // MeV^-1
  double damping = 0;          // gamma, MeV^-1
  double weight = 1;
  double shellEnergy = 0;      // MeV
  double saddleWidth = 0;      // charge width at the saddle
  double scissionWidth = 0;
  double scaledWidth = 0;      // scission width times the option's width factor
  double excitation = 0;       // above the channel barrier, MeV
  double excitationLD = 0;     // above the liquid-drop part of the barrier
  double excitationScission = 0;
  double effectiveExcitation = 0;
  double liquidDropEnergy = 0;
  double barrier = 0;
  double entropy = 0;
  double yield = 0;            // relative
};

// The fragment matrices of a fissile nucleus.
enum FissionMatrixKind : int {
  kFinalYields = 0,
  kPrimaryYields,
  kFinalNucleons,     // mean evaporated nucleons per final fragment
  kFinalNeutrons,
  kPrimaryNucleons,   // mean evaporated nucleons per primary fragment
  kPrimaryNeutrons,
  kFissionMatrixCount
};

// The even-odd factors: even Z and even N, even Z and odd N, odd Z and even N, odd Z and odd N.
enum EvenOddKind : int { kEvenEven = 0, kEvenOdd, kOddEven, kOddOdd };

class FissileNucleus : public AF_FissileNucleus {
 public:
  FissileNucleus(const Celement& nucleus, double excitation, double crossSection, bool withMatrices);

  // The nucleus, then everything recomputed.
  virtual void SetNucleus(const Celement& nucleus);
  virtual void SetZNQ(int Z, int N, int Q);
  // Stores the value and clears the computed flag; with now the channels at once.
  virtual void SetExcitationEnergy(double excitation, bool now);
  virtual void SetCrossSection(double crossSection, bool now);

  // Everything that depends on Z and N, then ComputeChannels.
  void Recompute();
  // Everything that depends on the excitation energy.
  void ComputeChannels();

  double Barrier() const { return barrier_; }
  double Fissility() const { return fissility_; }
  double RawStiffness() const { return rawStiffness_; }
  double MassCurvature() const { return massCurvature_; }
  double LevelDensity() const { return levelDensity_; }
  double ChargeStiffness() const { return chargeStiffness_; }
  double NeutronStiffness() const { return neutronStiffness_; }
  double ShellDamping() const { return shellDamping_; }
  double SaddleToScission() const { return saddleToScission_; }
  double EvenOddFactor(int kind) const { return evenOdd_[kind]; }
  double EvenOddFactorOf(int z, int n) const { return evenOdd_[2 * (z & 1) + (n & 1)]; }
  double PairingGap() const { return pairingGap_; }
  double PairingThreshold() const { return pairingThreshold_; }
  double EvenOddAmplitude() const { return evenOddAmplitude_; }
  // E* - Bf; -1 until computed.
  double ExcessEnergy() const { return excess_; }
  const FissionChannel& Channel(int i) const { return channels_[i]; }
  // The excitation lies above the barrier (the fission quantities exist).
  bool IsComputed() const { return computed_ != 0; }
  // (E* - Bf) plus the barrier shift of very fissile nuclei.
  double DefaultTotalExcitation() const { return defaultTotalExcitation_; }

  // A matrix, null without matrices.
  FissionCSmatrix* Matrix(int kind) { return matrices_[kind].get(); }
  const FissionCSmatrix* Matrix(int kind) const { return matrices_[kind].get(); }
  // The final-fragment evaporation means exist (a post-scission run filled them).
  bool HasPostScissionMatrices() const { return hasPostScission_; }
  double MeanEvaporatedNucleons(const Celement& fragment) const;
  double MeanEvaporatedNeutrons(const Celement& fragment) const;

  // Total excitation (MeV) of the pair at scission: the default total
  // excitation under "FisTXEmethod" 0, else ("Fis_f" Q)^2 (a1 + a2) + E*.
  static double TotalExcitationEnergy(const FissileNucleus& fissile, const Celement& fragment,
                                      const Celement& partner);

 protected:
  bool hasPostScission_ = false;

 private:
  void ComputeChannelYields();

  double barrier_ = 0;
  double fissility_ = 0;
  double rawStiffness_ = 0;
  double massCurvature_ = 0;
  double levelDensity_ = 0;
  double chargeStiffness_ = 0;
  double neutronStiffness_ = 0;
  double shellDamping_ = 0;
  double saddleToScission_ = 0;
  std::array<double, 4> evenOdd_{1, 1, 1, 1};
  double halfZ_ = 0, halfA_ = 0, halfN_ = 0;
  std::array<std::unique_ptr<FissionCSmatrix>, kFissionMatrixCount> matrices_;
  double defaultTotalExcitation_ = 0;
  bool withMatrices_ = false;
  std::uint8_t computed_ = 0;
  double excess_ = -1;
  double pairingThreshold_ = 0;
  double pairingGap_ = 0;
  double evenOddAmplitude_ = 0;
  double neutronEvenOddAmplitude_ = 0.03;
  double neutronEvenOddRatio_ = 1.03 / 0.97;
  double chargeEvenOddRatio_ = 1;
  double barrierShift_ = 0;
  std::array<FissionChannel, 3> channels_;
};

}  // namespace zefa
