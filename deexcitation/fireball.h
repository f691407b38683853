#pragma once
// Fireball: the geometry of two overlapping sharp spheres, projectile (radius
// Rp) and target nucleus (Rt), as a function of the impact parameter b (fm):
// the projectile nucleons swept out, the surface excess of the prefragment and
// the chords through the overlap. Tabulated once per beam and target, it gives
// for a prefragment mass the impact parameter and the quantities there.
// The swept fraction and surface terms are those of the abrasion model of
// Gosset et al., Phys. Rev. C 16 (1977) 629 (the projectile part inside the
// target's cylinder, in their closed approximation).

#include <memory>

#include "deexcitation/gaimard_distribution.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"

namespace zefa {

// Overlap at one impact parameter.
struct FireballGeometry {
  double sweptFraction = 0;    // F: volume fraction of the projectile swept out
  double surfaceFraction = 0;  // P
  double projectileChord = 0;  // fm
  double targetChord = 0;      // fm
  double surfaceExcess = 0;    // fm^2
  bool targetInside = false;   // the target lies wholly inside the projectile
};

// The values of the last located prefragment mass.
struct LocatedPrefragment {
  double impactParameter = 0;  // fm
  double surface = 0;          // surface excess times the surface factor, fm^2
  double surfaceFactor = 1;
  double targetChord = 0;      // fm
  double projectileChord = 0;  // fm
  double frictionEnergy = 0;   // MeV
  double sigma = 0;            // MeV, width of the excitation
};

// What the last prefragment search left.
struct PrefragmentSearchResult {
  Celement resultNucleus;      // the heavier of the two nuclei where the search stopped
  Celement previousNucleus;    // the lighter one
  double chainWeight = 1;
  double feedingWeight = 1;
  double crossSection = 0;     // mb, of the prefragment
  double fragmentEstimate = 0; // mb, cross section times feeding weight
  double expectedExcitation = 0;  // MeV
};

class Fireball {
 public:
  explicit Fireball(const FireballSettings* settings);

  // gProjectile, the target block's material and both int settings as cached.
  bool IsCurrent() const;
  // Copies beam and target material, computes the radii and tabulates.
  void Update();
  void Fill();
  FireballGeometry Geometry(double b) const;
  // Finds the impact parameter that leaves a prefragment of mass A; the last one found is
  // kept for its mass and the settings it was found with.
  void Locate(int A, bool force, bool refresh);
  double LocatedImpactParameter(int A, bool force);

  const FireballSettings& Settings() const { return *settings_; }
  int CachedThermalization() const { return thermalization_; }
  double RadiusSum() const { return Rp_ + Rt_; }
  double ProjectileRadius() const { return Rp_; }
  double TargetRadius() const { return Rt_; }
  const Cproj& Projectile() const { return projectile_; }
  const distribution& SweptNucleons() const { return swept_; }
  const distribution& SurfaceExcess() const { return surface_; }
  int LastInsideIndex() const { return lastIndex_; }
  const LocatedPrefragment& Located() const { return located_; }
  LocatedPrefragment& Located() { return located_; }
  distribution& Excitation() { return excitation_; }
  GaimardDistribution& HoleModel() { return holeModel_; }
  PrefragmentSearchResult& Search() { return search_; }

 private:
  const FireballSettings* settings_;
  Cproj projectile_{18, 22, 18, 50.0, 1.0, kPnA};
  Compound target_{14};
  int geometricCorrection_ = 0;
  int thermalization_ = 0;
  double Rp_ = 0;
  double Rt_ = 0;
  distribution swept_;
  distribution surface_;
  distribution projectileChord_;
  distribution targetChord_;
  int lastIndex_ = 0;
  distribution excitation_;
  GaimardDistribution holeModel_{40.0};
  int lastMass_ = 0;
  FireballSettings locatedWith_;
  LocatedPrefragment located_;
  PrefragmentSearchResult search_;
};

// gFireball for the prefragments of projectile fragmentation (user settings),
// gFireball2 for the momentum-distribution models (fixed settings). Per thread:
// a fireball keeps what it located last, so a worker of a parallel run works on copies.
inline thread_local constinit Fireball* gFireball = nullptr;
inline thread_local constinit Fireball* gFireball2 = nullptr;

}  // namespace zefa
