#pragma once
// GaimardDistribution: the excitation energy left by n holes punched into the
// projectile's Fermi sea (Gaimard and Schmidt, Nucl. Phys. A 531 (1991) 709).
// The single-hole density falls linearly from the top of the sea to the hole
// depth; Dn, the density of n holes, is the n-fold convolution of D1.

#include <array>
#include <memory>

#include "numerics/distribution.h"

namespace zefa {

class GaimardDistribution {
 public:
  explicit GaimardDistribution(double depth);
  GaimardDistribution(const GaimardDistribution& other);
  GaimardDistribution& operator=(const GaimardDistribution&) = delete;

  // The excitation of n holes into out: a spike at 0 for n <= 0, the tabulated
  // D1 or D2 for n = 1, 2, above that a Gaussian of n times the mean and
  // sqrt(n) times the width per hole. Another depth rebuilds the tables.
  void Fill(int n, double depth, distribution& out);

  double Depth() const { return depth_; }
  double MeanCoefficient() const { return meanPerHole_; }   // MeV
  double SigmaCoefficient() const { return sigmaPerHole_; } // MeV
  const distribution& Holes(int n) const { return *holes_[n - 1]; }

 private:
  void Build(double depth);

  std::array<std::unique_ptr<distribution>, 6> holes_;
  double depth_ = 0;
  double meanPerHole_ = 0;
  double sigmaPerHole_ = 0;
};

}  // namespace zefa
