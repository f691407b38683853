#pragma once
// FissionCS: the fission-fragment model of one fissile nucleus under one fission
// mechanism. It holds now only the fissile nucleus (with its excitation energy,
// MeV, and cross section, mb) and the mechanism; the yield model is not built yet.

#include "deexcitation/fissile_nucleus.h"

namespace zefa {

class FissionCS : public FissileNucleus {
 public:
  FissionCS(const Celement& nucleus, int mechanism, double excitation = 0, double crossSection = 1)
      : FissileNucleus(nucleus, excitation, crossSection, true), mechanism_(mechanism) {}

  int Mechanism() const { return mechanism_; }

 private:
  int mechanism_;
};

}  // namespace zefa
