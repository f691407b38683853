#pragma once
// The fissile nuclei of the three abrasion-fission excitation regions (low,
// middle, high; mechanisms 4 to 6) and the program-wide region set.

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/nucleus.h"

namespace zefa {

inline constexpr int kAbrasionFissionRegionCount = 3;

// A fissile nucleus with its cross section (mb), mean excitation energy (MeV)
// and excitation width (MeV).
class AF_FissileNucleus : public Celement {
 public:
  // The built-in values of the region (0 low, 1 middle, 2 high).
  explicit AF_FissileNucleus(int region);

  // The built-in values of the region, an index out of range taken as 0; the
  // nucleus follows the beam and stays as it is when there is no beam.
  void SetDefaults(int region);
  void Set(const Celement& nucleus, double crossSection, double excitation, double secondEnergy);
  void SetValues(double crossSection, double excitation, double secondEnergy);

  double GetCrossSection() const { return crossSection_; }
  double GetExcitationEnergy() const { return excitation_; }
  double GetSecondEnergy() const { return secondEnergy_; }
  bool IsDefault() const { return isDefault_ != 0; }
  void ClearDefault() { isDefault_ = 0; }

 private:
  double crossSection_ = 0;
  double excitation_ = 0;
  double secondEnergy_ = 0;
  std::uint8_t isDefault_ = 0;
};

class AF_FissileRegion {
 public:
  // The built-in nuclei of the three regions, every region selected.
  AF_FissileRegion();

  AF_FissileNucleus& Nucleus(int region) { return *nuclei_[region]; }
  int RegionMask() const { return regionMask_; }

 private:
  std::array<std::unique_ptr<AF_FissileNucleus>, kAbrasionFissionRegionCount> nuclei_;
  int regionMask_ = 7;  // bit per region, the options' "HML"
};

// Made at start-up, freed at exit.
inline AF_FissileRegion* gAfFissileRegion = nullptr;

}  // namespace zefa
