#include "deexcitation/af_fissile_region.h"

#include <algorithm>

#include "foundation/projectile.h"

namespace zefa {

namespace {

// Built-in fissile nucleus of a region: the beam less dZ protons and dN
// neutrons (at least Z 4, N 8) with its cross section and energies.
struct RegionDefaults {
  int dZ;
  int dN;
  double crossSection;  // mb
  double excitation;    // MeV
  double secondEnergy;  // MeV
};

constexpr std::array<RegionDefaults, kAbrasionFissionRegionCount> kRegionDefaults = {{
    {0, 1, 300, 25, 5},
    {2, 4, 1000, 100, 5},
    {4, 8, 800, 250, 5},
}};

}  // namespace

AF_FissileNucleus::AF_FissileNucleus(int region) { SetDefaults(region); }

void AF_FissileNucleus::SetDefaults(int region) {
  if (region < 0 || region >= kAbrasionFissionRegionCount) region = 0;
  const RegionDefaults& d = kRegionDefaults[region];
  if (gProjectile)
    Celement::Set(std::max(4, gProjectile->GetZ() - d.dZ), std::max(8, gProjectile->GetN() - d.dN), 0);
  SetValues(d.crossSection, d.excitation, d.secondEnergy);
  isDefault_ = 1;
}

void AF_FissileNucleus::Set(const Celement& nucleus, double crossSection, double excitation, double secondEnergy) {
  Assign(nucleus);
  SetValues(crossSection, excitation, secondEnergy);
}

void AF_FissileNucleus::SetValues(double crossSection, double excitation, double secondEnergy) {
  crossSection_ = crossSection;
  excitation_ = excitation;
  secondEnergy_ = secondEnergy;
  isDefault_ = 0;
}

AF_FissileRegion::AF_FissileRegion() {
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) nuclei_[i] = std::make_unique<AF_FissileNucleus>(i);
}

}  // namespace zefa
