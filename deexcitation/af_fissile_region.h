#pragma once
// The fissile nuclei of the three abrasion-fission excitation regions (low,
// middle, high; mechanisms 4 to 6) and the program-wide region set, kept in
// step with the beam they were made for.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/nucleus.h"

namespace zefa {

class distribution;
class distribution2;
struct ProgramOptions;

inline constexpr int kAbrasionFissionRegionCount = 3;

// A fissile nucleus with its cross section (mb), mean excitation energy (MeV)
// and excitation width (MeV).
class AF_FissileNucleus : public Celement {
 public:
  AF_FissileNucleus(int Z, int N, double crossSection, double excitation, double secondEnergy);
  AF_FissileNucleus(const Celement& nucleus, double crossSection, double excitation, double secondEnergy);
  // The built-in values of the region (0 low, 1 middle, 2 high).
  explicit AF_FissileNucleus(int region);

  // The built-in values of the region, an index out of range taken as 0; the
  // nucleus follows the beam and stays as it is when there is no beam.
  void SetDefaults(int region);
  // Nucleus, values and flag of the other; nothing without one.
  void CopyFrom(const AF_FissileNucleus* other);
  void Set(const Celement& nucleus, double crossSection, double excitation, double secondEnergy);
  void SetValues(double crossSection, double excitation, double secondEnergy);

  double GetCrossSection() const { return crossSection_; }
  double GetExcitationEnergy() const { return excitation_; }
  double GetSecondEnergy() const { return secondEnergy_; }
  bool IsDefault() const { return isDefault_ != 0; }
  void ClearDefault() { isDefault_ = 0; }
  // The same nucleus, and this cross section and excitation each within 0.99
  // to 1.01 times the other's.
  bool IsSame(const AF_FissileNucleus& other) const;

 protected:
  double crossSection_ = 0;
  double excitation_ = 0;
  double secondEnergy_ = 0;
  std::uint8_t isDefault_ = 0;
};

// A nucleus of an abrasion-ablation run of the beam that fissions: its fission cross section
// (mb) and the mean and width of its fissioning excitation (MeV).
struct FissioningNucleus {
  int Z, N;
  double crossSection;
  double mean;
  double width;
};

// The beam a region set was made for: nucleus, energy (MeV/u) and the Z of the
// target's fusion component.
class BeamState {
 public:
  BeamState() = default;
  void Capture();
  void CopyFrom(const BeamState& other) { *this = other; }
  // The projectile is the stored nucleus, its energy a with 0.9 a <= stored <=
  // 1.1 a, and the fusion component's Z is the stored one.
  bool Matches() const;
  const Celement& Beam() const { return beam_; }
  double Energy() const { return energy_; }
  int TargetZ() const { return targetZ_; }

 private:
  Celement beam_;
  double energy_ = 0;
  int targetZ_ = 0;
};

class AF_FissileRegion {
 public:
  // The current beam captured, every region selected, the built-in nuclei.
  AF_FissileRegion();
  ~AF_FissileRegion();
  AF_FissileRegion(const AF_FissileRegion&) = delete;
  AF_FissileRegion& operator=(const AF_FissileRegion&) = delete;

  // Beam states, nuclei, mask and deep copies of the saved and computed nuclei
  // and of the work distributions.
  void Assign(const AF_FissileRegion& other);
  // Whether the nuclei were made for the current beam; with rebuild and not,
  // the built-in nuclei for the current beam and no computed results.
  bool Ensure(bool rebuild);
  // Ensure(true); whether the rebuild changed a region's nucleus, cross
  // section or excitation energy (regions that were the defaults of the same
  // beam nucleus stay as they were).
  bool EnsureChangesRegions();
  // The nuclei now belong to the current beam (read with it from a document).
  void CaptureBeam() { current_.Capture(); }
  // The built-in nuclei for the beam the region was made for.
  void SetDefaults();
  // Saves the beam state and copies of the nuclei; with options also the mask
  // and the region of the mechanism.
  void Update(const ProgramOptions* options);
  // Undoes the edits since Update (nothing when nothing was saved).
  void Restore(ProgramOptions* options);
  void ClearComputed();
  void ClearSaved();
  bool AnyDefault() const;
  void ClearDefaultFlags();
  // Takes the computed nucleus of region i (1, 2); any other i merges the
  // abrasion and electromagnetic results into the low region.
  void TakeComputed(int i);
  // The electromagnetic-fission step, then the abrasion step (BuildRegionsFromAbrasion).
  void Calculate(bool parentWindow);
  // The abrasion step: one abrasion-ablation run whose prefragments are
  // gathered into the three regions (computed[0..2], work[0..2]); returns 1.
  int BuildRegionsFromAbrasion(bool parentWindow);
  // Its run: the nuclei that fission in an abrasion-ablation run of the beam
  // down to Z_stop ("Zb_coef"); none without a beam.
  static std::vector<FissioningNucleus> FissioningNuclei(bool parentWindow);
  // Its gathering: the nuclei from Z_stop and N_stop ("Zb_coef", "Nb_coef")
  // up into the regions their mean excitation falls in ("Eboundary1",
  // "Eboundary2"); nothing without a beam.
  void GatherRegions(const std::vector<FissioningNucleus>& nuclei);

  AF_FissileNucleus& Nucleus(int region) { return *nuclei_[region]; }
  const AF_FissileNucleus* Computed(int i) const { return computed_[i].get(); }
  const distribution* Work(int i) const { return work_[i].get(); }
  int RegionMask() const { return regionMask_; }
  void SetRegionMask(int mask) { regionMask_ = mask; }
  const BeamState& CurrentBeam() const { return current_; }
  // The settings saved by Update: nuclei (null before the first Update), beam,
  // mask and the region of the mechanism.
  const AF_FissileNucleus* Saved(int i) const { return saved_[i].get(); }
  const BeamState& SavedBeam() const { return savedBeam_; }
  int SavedRegionIndex() const { return regionIndex_; }

 private:
  std::array<std::unique_ptr<AF_FissileNucleus>, kAbrasionFissionRegionCount> nuclei_;
  std::array<std::unique_ptr<AF_FissileNucleus>, kAbrasionFissionRegionCount + 1> computed_;
  std::array<std::unique_ptr<AF_FissileNucleus>, kAbrasionFissionRegionCount> saved_;
  BeamState current_;
  BeamState savedBeam_;
  // work[0..2]: the regions' excitation distributions (distribution2);
  // work[3]: the electromagnetic fission cross section over excitation.
  std::array<std::unique_ptr<distribution>, kAbrasionFissionRegionCount + 1> work_;
  int regionMask_ = 7;  // bit per region, the options' "HML"
  int regionIndex_ = 0;
};

// Made at start-up, freed at exit.
inline AF_FissileRegion* gAfFissileRegion = nullptr;

}  // namespace zefa
