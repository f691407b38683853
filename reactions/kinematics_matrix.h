#pragma once
// MatrixKinem: the reaction-kinematics record that every target block owns.
// Over the two transverse laboratory angles it keeps, per branch of the
// kinematics, the intensity and the laboratory energy as (n + 1) x (n + 1)
// matrices (cell (i, j) at index i + j (n + 1)), with the projections, the
// energy spectrum and the two angle grids as distributions.

#include <array>
#include <memory>
#include <vector>

namespace zefa {

class distribution;

// The four matrices: intensity and energy (MeV/u) of branches 1 and 2.
enum KinematicsMatrix : int { kIntensityBranch1 = 0, kIntensityBranch2, kEnergyBranch1, kEnergyBranch2 };
inline constexpr int kKinematicsMatrices = 4;

// The six distributions.
enum KinematicsDistribution : int {
  kHorizontalProjection = 0,
  kVerticalProjection,
  kSpareProjection,
  kEnergySpectrum,
  kHorizontalAngles,
  kVerticalAngles,
};
inline constexpr int kKinematicsDistributions = 6;

class MatrixKinem {
 public:
  MatrixKinem();
  MatrixKinem(const MatrixKinem&) = delete;
  MatrixKinem& operator=(const MatrixKinem&) = delete;
  ~MatrixKinem();

  // Nothing when n is the present count; otherwise the four matrices (zeroed)
  // and the six distributions on [0, 1] with n intervals are made anew.
  void Allocate(int n);
  // Count 0; matrices and distributions released.
  void Free();

  int PointCount() const { return n_; }
  bool HoldsPoints() const { return n_ > 0; }
  std::vector<double>& Matrix(int k) { return matrices_[k]; }
  distribution* Distribution(int k) const { return distributions_[k].get(); }
  // Moves the angle projection of the plane (0 horizontal, 1 vertical) by the
  // offset (mrad); other planes are ignored.
  void ShiftProjection(int plane, double offset);

 private:
  int n_ = 0;
  std::array<std::vector<double>, kKinematicsMatrices> matrices_;
  std::array<std::unique_ptr<distribution>, kKinematicsDistributions> distributions_;
};

}  // namespace zefa
