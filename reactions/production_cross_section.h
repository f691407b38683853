#pragma once
// EPAX: the production cross section (mb) of a fragment under the main production
// mechanism. It picks the model of the mechanism and method, evaluates it for
// every component of the production target and sums the results weighted by the
// components' atom fractions. Fragments beyond the projectile in N or Z are
// extrapolated from the "base" fragment within the projectile (pick-up).
//
// A short-lived object: make one on the stack, ask it, drop it. It owns nothing.

#include <array>

namespace zefa {

class Celement;
class Compound;
class FissionCompare;
class FissionCS;
class TWindow;

// Fragmentation cross-section methods (options "CrossSection"); -1 takes the option.
enum FragmentationMethod : int {
  kAbrasionAblation = 0,
  kEpax100 = 1,
  kEpax215 = 2,
  kEpax215User = 3,
  kEpax31a = 4,
  kFracs11 = 5,
};

// The methods' labels, by FragmentationMethod.
inline constexpr std::array<const char*, 6> kFragmentationMethodLabels = {
    "0 - Abrasion-Ablation", "1 - EPAX 1.00", "2 - EPAX 2.15", "3 - EPAX 2.15 + user modifications",
    "4 - EPAX 3.1a",         "5 - FRACS 1.1 (for 300 MeV/u)"};

// Beam energy (MeV/u) at which the dispatcher evaluates FRACS.
inline constexpr double kFracsDispatchEnergy = 300.0;

// Set by the energy-loss calculator while it sets itself up: the production cross
// section is then 1.0 under every mechanism but projectile fragmentation.
inline unsigned char gCalculatorSetupActive = 0;

class EPAX {
 public:
  // owner: parent window of the dialogs and progress windows of the calculations (may be null).
  explicit EPAX(TWindow* owner = nullptr) : owner(owner) {}

  // Production cross section of (Z, A). useMechanism = true lets the main mechanism
  // choose the model; false asks for the fragmentation method even under another
  // mechanism. A fragment beyond the projectile by more than four protons or
  // neutrons gets 1e-99 from the parametrisations.
  double CrossSection(int Z, int A, int method, bool useMechanism);
  double CrossSectionOf(const Celement& fragment, int method, bool useMechanism);
  // EPAX 2.15 cross section of a fragment from any beam nucleus on a material
  // (fragments made in matter blocks); the main mechanism plays no part.
  double CrossSectionInMaterial(const Celement& fragment, const Celement& beam, const Compound& material);

  // The parametrisations for the projectile and the target component held.
  double Epax100(int Z, int A) const;
  double Epax215(int Z, int A, int userModified) const;
  double Epax31a(int Z, int A) const;
  double Fracs(int Z, int A, double E) const;

  TWindow* GetOwner() const { return owner; }

 private:
  double Parametrisation(int method, int Z, int A) const;

  TWindow* owner = nullptr;
  double projectileA = 0;
  double projectileZ = 0;
  double targetA = 0;
  double targetZ = 0;
};

// Fission-fragment cross sections (mb) of (Z, N = A - Z) under Coulomb fission
// (mechanism 3), fusion-fission (2) and abrasion-fission (4 to 6, region 0 to 2)
// from the mechanism's cached model, (re)built when its settings record fails
// ("FisDeexcitFunctionPoints" 3 reuses the Coulomb and fusion models unchecked).
// 0 for Z <= 1, under another mechanism and when the model cannot be computed.
// flag asks for the primary (pre-evaporation) fragments.
double CoulombFissionFragmentCS(EPAX& epax, double A, double Z, bool flag);
double FusionFissionFragmentCS(EPAX& epax, double A, double Z, bool flag);
double AbrasionFissionFragmentCS(EPAX& epax, double A, double Z, int region, bool flag);

// (Re)configure and compute a cached model; false when it cannot be computed
// (its record is then invalid). Coulomb fission: the beam at its excitation
// and cross section of electromagnetic fission in the middle of the target, or
// the manual values EXm, CSm when both are given. Fusion-fission: the compound
// nucleus at its first-chance fission over the target. Abrasion-fission: the
// region's fissile nucleus. An owner gets the setup refresh (26203).
bool PrepareCoulombFissionCS(TWindow* owner, FissionCS& cs, FissionCompare& key, double EXm, double CSm);
bool PrepareFusionFissionCS(TWindow* owner, FissionCS& cs, FissionCompare& key);
bool PrepareAbrasionFissionCS(TWindow* owner, int region);

}  // namespace zefa
