#pragma once
// Options of fragment production in the matter blocks after the target: the
// point count and kinematics method of the distributions kept per fragment,
// the rule for carrying fragments from one material to the next, the rate
// threshold of the parent-daughter link and the two nucleus ranges (the second
// the daughters).

namespace zefa {

// A range of nuclei, first and last Z and N.
struct NucleusRange {
  // Raises a first Z below 1 to 1, a last Z below 2 to 1 and a first or last N below 1 to 0.
  NucleusRange(int firstZ, int firstN, int lastZ, int lastN);

  int firstZ;
  int lastZ;
  int firstN;
  int lastN;
};

// Kinematics methods of the per-fragment distributions.
enum SecondaryKinematicsMethod : int { kDistributionMethod = 0, kGaussianMethod = 1, kDispersionMethod = 2 };

struct SecondaryTargetOptions {
  int points = 16;          // "NPforST": 16 or 8
  int tertiary = 1;         // "tertiary": produced fragments react again
  int method = kDistributionMethod;  // "method"
  double threshold = 1e-5;  // "threshold", pps
  NucleusRange projectileRange{1, 0, 100, 200};  // "Pr_z0".."Pr_n1"
  NucleusRange daughterRange{1, 0, 100, 200};    // "Dr_z0".."Dr_n1"

  // Stores the daughter range as given.
  void SetSecondRectangle(int zMax, int nMax, int zMin, int nMin);
  // Daughter range: Z 1 to the projectile's Z, N 0 to the projectile's N.
  void ResetSecondRectangle();
};

inline SecondaryTargetOptions gSecondaryTargetOptions;

}  // namespace zefa
