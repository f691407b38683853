#pragma once
// FissionCompare: the settings with which a cached FissionCS was computed, to
// tell whether the current settings would give the same result. It records now
// the fissile nucleus, the beam, the main mechanism, the target thickness and
// the excitation width of fission; the other model settings follow with the
// fission-fragment model.

namespace zefa {

class FissionCS;

class FissionCompare {
 public:
  // Holds no settings until stored: it then matches everything.
  FissionCompare() = default;

  // Records the current settings and the fissile nucleus (when given); the
  // projectile energy only with withEnergy, else -1.
  void Store(const FissionCS* nucleus, bool withEnergy);
  // False at the first difference: no nucleus, another fissile nucleus or its
  // cross section or excitation more than 1 % away, another beam nucleus or
  // excitation width, and for fusion-fission and Coulomb fission a beam energy
  // or target thickness more than 20 % away. On a mismatch with
  // storeOnMismatch the record is stored anew from the nucleus.
  bool Matches(const FissionCS* nucleus, bool storeOnMismatch);
  bool IsActive() const { return active_; }

 private:
  bool Compare(const FissionCS& nucleus) const;

  bool active_ = false;
  int fissileZ_ = 0;
  int fissileA_ = 0;
  double crossSection_ = 0;
  double excitation_ = 0;
  int projectileZ_ = 0;
  int projectileA_ = 0;
  int mechanism_ = 0;
  double targetThickness_ = 0;
  double projectileEnergy_ = -1;
  double excitationSigma_ = 0;
};

}  // namespace zefa
