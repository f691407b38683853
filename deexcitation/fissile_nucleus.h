#pragma once
// FissileNucleus: a nucleus with an excitation energy (MeV) and a production
// cross section (mb) that is about to fission. Holds what the fission-fragment
// kinematics ask of it today: the fission barrier and whether the nucleus lies
// above it, and the total excitation of a fragment pair at scission. The
// fragment matrices and the channel model of the fission-fragment yields are
// not built yet.

#include "foundation/nucleus.h"

namespace zefa {

class FissileNucleus : public Celement {
 public:
  FissileNucleus(const Celement& nucleus, double excitation, double crossSection, bool withMatrices);
  virtual ~FissileNucleus() = default;

  double GetExcitationEnergy() const { return excitation_; }
  double GetCrossSection() const { return crossSection_; }
  double Barrier() const { return barrier_; }
  // The excitation lies above the barrier (the fission quantities exist).
  bool IsComputed() const { return computed_; }
  // (E* - Bf) plus the barrier shift of very fissile nuclei.
  double DefaultTotalExcitation() const { return defaultTotalExcitation_; }
  // Post-scission evaporation means of the final fragments: false while the
  // nucleus holds no post-scission matrices (none are built yet).
  bool HasPostScissionMatrices() const { return false; }
  double MeanEvaporatedNucleons(const Celement& fragment) const;
  double MeanEvaporatedNeutrons(const Celement& fragment) const;

  // Total excitation (MeV) of the pair at scission: the default total
  // excitation under "FisTXEmethod" 0, else ("Fis_f" Q)^2 (a1 + a2) + E*.
  static double TotalExcitationEnergy(const FissileNucleus& fissile, const Celement& fragment,
                                      const Celement& partner);

 private:
  double excitation_ = 0;
  double crossSection_ = 0;
  double barrier_ = 0;
  double defaultTotalExcitation_ = 0;
  bool computed_ = false;
};

}  // namespace zefa
