#pragma once
// The options of fragment production in material: the dimension and the
// kinematics method of the distributions kept per fragment, the rule for
// carrying fragments from one material to the next, the rate threshold of the
// parent-daughter link and the two nucleus regions (the second the daughters).

#include <array>

namespace zefa {

// A region of the chart: Z from zMin to zMax, N from nMin to nMax.
struct NucleusRectangle {
  int zMin = 1;
  int zMax = 100;
  int nMin = 0;
  int nMax = 200;
};

// Kinematics methods of the per-fragment distributions.
enum SecondaryKinematicsMethod : int { kDistributionMethod = 0, kGaussianMethod = 1, kDispersionMethod = 2 };

struct SecondaryTargetSettings {
  int dimension = 16;  // points of the distributions: 16 or 8
  int useForNextMaterial = 1;
  int kinematicsMethod = kDistributionMethod;
  double rateThreshold = 1e-5;  // pps
  std::array<NucleusRectangle, 2> regions{};

  // Stores the daughter region as given.
  void SetSecondRectangle(int zMax, int nMax, int zMin, int nMin);
  // Daughter region: Z 1 to the projectile's Z, N 0 to the projectile's N.
  void ResetSecondRectangle();
};

// The program's record, created at start-up; null before.
extern SecondaryTargetSettings* gSecondaryTargetSettings;

// The program's record, or the defaults while it does not exist.
const SecondaryTargetSettings& CurrentSecondaryTargetSettings();

}  // namespace zefa
