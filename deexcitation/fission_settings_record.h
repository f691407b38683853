#pragma once
// FissionCompare: the settings with which a cached FissionCS was computed (its
// fissile nucleus, the beam, the target and every model setting the yields
// depend on), to tell whether the current settings give the same result.

#include <memory>

#include "deexcitation/af_fissile_region.h"
#include "deexcitation/prefragment_excitation.h"
#include "settings/program_options.h"

namespace zefa {

class Compound;
class FissionCS;

class FissionCompare : public AF_FissileNucleus {
 public:
  // Holds no settings until stored: it then matches everything.
  FissionCompare();
  FissionCompare(const FissionCompare& other);
  FissionCompare& operator=(const FissionCompare& other);
  ~FissionCompare() override;

  // Records the current settings and the fissile nucleus (when given); the
  // projectile energy only with withEnergy, else -1.
  void Store(const FissionCS* nucleus, bool withEnergy);
  // False at the first difference (see Compare). On a mismatch with
  // storeOnMismatch the record is stored anew from the nucleus.
  bool Matches(const FissionCS* nucleus, bool storeOnMismatch);
  bool IsActive() const { return active_ != 0; }
  // Off: every later comparison matches, so the cached result is kept.
  void SetKeyCheck(bool on) { active_ = on ? 1 : 0; }
  // No later match succeeds (a failed computation).
  void Invalidate() { mechanism_ = -std::abs(mechanism_) - 1; }

 private:
  bool Compare(const FissionCS& nucleus) const;

  int projectileA_ = 0;
  int projectileZ_ = 0;
  std::unique_ptr<Compound> material_;
  int mechanism_ = 0;
  double targetThickness_ = 0;
  double projectileEnergy_ = -1;
  int oddEven_ = 0;
  int postScission_ = 0;
  int functionPoints_ = 0;
  int excitationMethod_ = 0;
  double suppression_ = 0;
  double fFactor_ = 0;
  double excitationSigma_ = 0;
  double manualExcitation_ = 0;
  double manualCrossSection_ = 0;
  std::array<FissionShell, 2> shells_{};
  double surfaceGamma_ = 0;
  int massCode_ = 0;
  unsigned massTables_ = 0;  // MassTableChanges(): the user's masses and the working table
  int geometricCorrection_ = 0;
  double evaporationRadius_ = 0;
  int excitationModel_ = 0;
  double barrierFactor_ = 0;
  double pairingSaddle_ = 0;
  double pairingEvaporation_ = 0;
  double beta1_ = 0, beta2_ = 0, tipDistance_ = 0;
  int betaFit_ = 0;
  int frictionUse_ = 0;
  double friction1_ = 0, friction2_ = 0;
  double factor1_ = 0, factor2_ = 0;
  double sigmaCoefficient_ = 0;
  double holeDepth_ = 0;
  PrefragmentSettings prefragment_{};
  std::uint8_t active_ = 0;
};

}  // namespace zefa
