#pragma once
// FissionCS: the fission-fragment yields of one fissile nucleus under one
// fission mechanism. Primary fragments come from a neutron-number distribution
// (a symmetric liquid-drop valley and two shell channels) and a charge
// distribution at every neutron number (the potential of two deformed fragments
// at scission, with even-odd factors); an energy check removes forbidden pairs
// and gives every fragment its partner; the post-scission evaporation of every
// primary fragment gives the final fragments. Cross sections in mb; the
// fragments of one fission add up to twice the fissile cross section.

#include <array>

#include "deexcitation/fissile_nucleus.h"

namespace zefa {

class FissionCS : public FissileNucleus {
 public:
  static constexpr int kMaxN = 500;
  static constexpr int kMaxZ = 200;
  static constexpr int kMaxA = 700;

  // The options' odd-even and post-scission flags, energy check on, fine grid off.
  FissionCS(const Celement& nucleus, int mechanism, double excitation = 0, double crossSection = 1);

  // Every setter invalidates the results.
  void SetNucleus(const Celement& nucleus) override;
  void SetZNQ(int Z, int N, int Q) override;
  void SetExcitationEnergy(double excitation, bool now) override;
  void SetCrossSection(double crossSection, bool now) override;
  void SetOddEvenCorrections(bool on);
  void SetPostScissionEvaporation(bool on);
  void SetFineEnergyGrid(bool on);
  void Reset();
  // Parent of the post-scission progress (set after a reset, before computing).
  void SetProgressWindow(bool parentWindow) { progressWindow_ = parentWindow; }

  // 2 when already computed, 0 for a cross section that is not positive, -1
  // when the post-scission evaporation was aborted (the object is reset), else
  // max(1, changes made by the energy check). [lowestZ, highestZ] bounds the
  // post-scission evaporation.
  double Compute(int lowestZ, int highestZ);
  // Computes once, then the final (or primary) cross section of (z, n).
  double FragmentCrossSection(int z, int n, bool primary);
  // Final neutron-number yields, once per computation: 1, or the cross section when done.
  double ComputeFinalNeutronYields();

  // Relative yield of neutron number n.
  double NeutronYield(int n);
  // Y(n) for all n, normalised to 2 sigma; their raw sum, 0 when none.
  double ComputeNeutronYields();
  // The charge distribution at n into the work array and the primary matrix;
  // its raw sum, 0 when none, 777 when the work array already holds n.
  double ComputeChargeDistribution(int n);

  // Mean evaporated nucleons (neutrons) over all final fragments of the last
  // post-scission run; -777 after an abort.
  double ComputePostScission(int lowestZ, int highestZ);
  // Excitations of a fragment and its partner at scission.
  void FragmentPairExcitation(const Celement& fragment, double& E1, double& E2) const;

  // The excited (primary) fragments' yields and the mean numbers of nucleons
  // and neutrons each of them emits; null without matrices.
  const FissionCSmatrix* GetExcitedFragmentYields() const { return Matrix(kPrimaryYields); }
  const FissionCSmatrix* GetEmittedNucleonsOut() const { return Matrix(kPrimaryNucleons); }
  const FissionCSmatrix* GetEmittedNeutronsOut() const { return Matrix(kPrimaryNeutrons); }

  int Mechanism() const { return mechanism_; }
  bool IsYieldComputed() const { return yieldComputed_ != 0; }
  int FragmentCount() const { return fragmentCount_; }
  int LowestPostScissionZ() const { return lowestPostScissionZ_; }
  double MeanEvaporatedNucleonsAll() const { return meanNucleons_; }
  double MeanEvaporatedNeutronsAll() const { return meanNeutrons_; }
  double PrimaryNeutronYield(int n) const { return neutronYields_[n]; }
  double FinalNeutronYield(int n) const { return finalNeutronYields_[n]; }
  double PrimaryChargeYield(int z) const { return chargeYields_[z]; }
  double PrimaryMassYield(int a) const { return massYields_[a]; }
  double ChargeShift(int n) const { return chargeShift_[n]; }
  double WorkValue(int z) const { return work_[z]; }

 private:
  double SuppressionCut() const;
  // Removes the weak and the forbidden fragments and adds missing partners;
  // the number of changes.
  int CheckEnergy(double cut);

  std::array<double, kMaxN + 1> neutronYields_{};
  std::array<double, kMaxN + 1> finalNeutronYields_{};
  std::array<double, kMaxZ + 1> chargeYields_{};
  std::array<double, kMaxA + 1> massYields_{};
  std::array<double, kMaxZ + 1> work_{};
  std::array<double, kMaxN + 1> chargeShift_{};
  int lowestPostScissionZ_ = 130;
  int fragmentCount_ = 0;
  double meanNucleons_ = 0;
  double meanNeutrons_ = 0;
  std::uint8_t yieldComputed_ = 0;
  bool progressWindow_ = false;
  int mechanism_;
  std::uint8_t oddEven_ = 1;
  std::uint8_t postScission_ = 1;
  std::uint8_t energyCheck_ = 1;
  std::uint8_t fineGrid_ = 0;
  int lastN_ = -1;
  double neutronAsymmetry_ = 0;
  double asymmetryExcitation_ = 0;
  std::uint8_t neutronYieldsComputed_ = 0;
  std::uint8_t finalNeutronYieldsComputed_ = 0;
  std::array<double, kMaxN + 1> excitationPerN_{};
};

}  // namespace zefa
