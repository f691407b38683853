#pragma once
// FissionCS: the fission-fragment model of one fissile nucleus under one fission
// mechanism. It holds now only the fissile nucleus with its cross section (mb)
// and excitation energy (MeV); the yield model is not built yet.

#include "foundation/nucleus.h"

namespace zefa {

class FissionCS {
 public:
  // Excitation 0, cross section 1 mb.
  FissionCS(const Celement& nucleus, int mechanism) : nucleus_(nucleus), mechanism_(mechanism) {}

  const Celement& Nucleus() const { return nucleus_; }
  int Mechanism() const { return mechanism_; }
  double GetCrossSection() const { return crossSection_; }
  void SetCrossSection(double mb) { crossSection_ = mb; }
  double GetExcitationEnergy() const { return excitation_; }
  void SetExcitationEnergy(double mev) { excitation_ = mev; }

 private:
  Celement nucleus_;
  int mechanism_;
  double crossSection_ = 1.0;
  double excitation_ = 0.0;
};

}  // namespace zefa
