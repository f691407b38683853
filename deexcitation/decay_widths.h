#pragma once
// A nucleus prepared for statistical decay: per decay channel the threshold,
// Coulomb barrier, residual mass and width factor, and at any excitation
// energy the partial widths and branching ratios (Weisskopf evaporation with
// Dostrovsky inverse cross sections, a transition-state fission width with
// optional Kramers and transient-time corrections, a giant-dipole gamma width
// and a break-up probability from a limiting temperature).

#include <array>

#include "foundation/nucleus.h"

namespace zefa {

// The decay channels in their fixed order.
enum DecayChannel : int {
  kChannel1n = 0,
  kChannel2n,
  kChannel1p,
  kChannel2p,
  kChannelAlpha,
  kChannelDeuteron,
  kChannelTriton,
  kChannel3He,
  kChannelFission,
  kChannelBreakup,
  kChannelGamma,
};
inline constexpr int kDecayChannelCount = 11;

// Protons and neutrons carried away by a channel.
struct ChannelNucleons {
  int dZ, dN;
};
inline constexpr std::array<ChannelNucleons, kDecayChannelCount> kChannelNucleons = {{
    {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {1, 2}, {2, 1}, {0, 0}, {0, 0}, {0, 0},
}};

// Modes of SCelement::Widths.
enum WidthMode : int { kWidthsWithoutFission = 0, kWidthsFullGamma = 1, kWidthsGammaBelowThreshold = 2 };

class SCelement : public Celement {
 public:
  SCelement(int Z, int N, int L);
  SCelement(const Celement& nucleus, int L);

  // Fills thresholds, barriers, masses and factors; with reset the nucleus is
  // first set to (Z, N).
  void Setup(int Z, int N, int L, bool reset);
  // Partial widths and branching ratios at excitation E (MeV); returns the
  // total width before the gamma fix-up and break-up (0 when nothing is open).
  // Without withBreakup the break-up channel is left out as if switched off.
  long double Widths(double E, int mode, bool withBreakup = true);
  // Gamma width at E: the whole spectrum, or with belowThreshold only the
  // transitions ending below the lowest threshold.
  long double GammaWidth(double E, bool belowThreshold) const;
  double LowestThreshold(bool withFission) const { return withFission ? thresholdWithFission_ : particleThreshold_; }
  int GetKey() const { return key_; }
  int AngularMomentum() const { return L_; }

  double Threshold(int k) const { return S_[k]; }  // separation energy, fission barrier
  double CoulombBarrierOf(int k) const { return B_[k]; }
  double ResidualMass(int k) const { return M_[k]; }  // MeV; 0 closes the channel
  double WidthFactor(int k) const { return factor_[k]; }
  long double Width(int k) const { return width_[k]; }
  double Branching(int k) const { return branching_[k]; }
  double AvailableEnergy(int k) const { return available_[k]; }
  double DaughterEnergy(int k) const { return daughterEnergy_[k]; }
  double LowestSeparationEnergy() const { return lowestSeparation_; }

 private:
  void SetEmissionFactors();
  long double ParticleAndFissionWidths(double E, int mode, double rho);

  int L_ = 0;
  int key_ = 0;
  std::array<double, kDecayChannelCount> S_{};
  std::array<double, kDecayChannelCount> B_{};
  std::array<double, kDecayChannelCount> M_{};
  std::array<double, kDecayChannelCount> factor_{};
  std::array<long double, kDecayChannelCount> width_{};
  std::array<double, kDecayChannelCount> branching_{};
  std::array<double, kDecayChannelCount> available_{};
  std::array<double, kDecayChannelCount> daughterEnergy_{};
  double sn_ = 0, sp_ = 0;
  double thresholdWithFission_ = 1e50;
  double particleThreshold_ = 1e50;
  double lowestSeparation_ = 1e50;
};

// rho T^2 of the daughter at thermal energy U, or rho T (1 - e^(-U/T)) for fission.
long double EmissionWidthIntegral(const Celement& daughter, double U, bool fission);
// Lorentzian giant-dipole strength 2.5 A / (1 + (e^2 - EG^2)^2 / (GG^2 e^2)),
// EG = 40.3 A^-0.2, GG = 0.3 EG; 0 for e <= 0.
double GiantDipoleStrength(double A, double e);
// Limiting temperature (MeV) of break-up at mass number A, at least 2 MeV.
double BreakupTemperature(double A);
// Kramers reduction sqrt(1 + x^2) - x of the fission width, x = beta / (2 w).
double KramersFactor();
// Transient time (s) of fission over a barrier B_f at temperature T.
double FissionTransientTime(double barrier, double temperature);

}  // namespace zefa
