#pragma once
// MatrixKinem: the reaction-kinematics record that every target block owns.
// Over the two transverse laboratory angles (mrad) it keeps, per branch of the
// kinematics, the intensity and the laboratory energy (MeV/u) as (n + 1) x
// (n + 1) matrices (cell (i, j), i horizontal, j vertical, at index
// i + j (n + 1); grid index i is the angle -thetaMax + 2 i thetaMax / n), with
// the projections, the energy spectrum and the two angle grids as
// distributions. Built from the two-body kinematics of the reaction, or of the
// breakup of a fissile nucleus. Declared with the target blocks that own it; its
// building code is the reaction kinematics' (reactions/kinematics_matrix.cpp).

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/nucleus.h"
#include "foundation/owning_pointers.h"

namespace zefa {

class distribution;
class FissileNucleus;
class DifCcross;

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

// Branch choices of the operations: branch 1, branch 2, both.
enum KinematicsBranches : int { kBranch1 = 0, kBranch2 = 1, kBothBranches = 2 };

// Per build slot: lowest laboratory energy (-777 while the slot is filled),
// beam energy, highest laboratory energy (MeV/u), largest laboratory angle (mrad).
using KinematicsSummary = std::array<double, 4>;
inline constexpr int kKinematicsSlots = 5;

// 1 mrad below 90 degrees.
inline constexpr double kLargestKinematicsAngle = 1569.79632679487;

class MatrixKinem {
 public:
  MatrixKinem();
  MatrixKinem(const MatrixKinem&) = default;
  MatrixKinem& operator=(const MatrixKinem&) = delete;
  ~MatrixKinem();

  // Nothing when n is the present count; otherwise the four matrices (zeroed)
  // and the six distributions on [0, 1] with n intervals are made anew.
  void Allocate(int n);
  // Count 0; matrices and distributions released.
  void Free();

  // The kinematics of the fragment from the beam on the target's main
  // component, or from the breakup of the fissile nucleus (with fission
  // kinematics: of its primary fragment and partner). Slot 0 fills the
  // matrices; slots 0..4 record their summary (slot 3 and 4 with the
  // fragments' excitations raised and lowered by "FisEXsigma"). Returns the
  // fraction of forward emission, 0 when the reaction is impossible.
  double BuildForMonteCarlo(const Celement& fragment, const FissileNucleus* fissile, DifCcross* dcs,
                            double beamEnergy, double fissileExcitation, bool fissionKinematics, int slot);

  // The fissile nucleus, or the projectile when the reaction has none.
  const Celement& GetParentNucleus() const;
  bool HasFissileNucleus() const { return fissile_ != nullptr; }
  double ParentExcitation() const { return parentExcitation_; }
  double GetFissileEnergy() const { return beamEnergy_; }
  double ThetaMax() const { return thetaMax_; }
  double CmEnergy() const { return cmEnergy_; }
  bool IsModified() const { return modified_; }
  const KinematicsSummary& Summary(int slot) const { return summary_[slot]; }
  const Celement& Fragment() const { return fragment_; }
  const Celement& Partner() const { return partner_; }
  // The fragment after its evaporation (the nucleus the build was asked for).
  const Celement& FinalFragment() const { return finalFragment_; }
  double FragmentExcitation() const { return fragmentExcitation_; }
  double PartnerExcitation() const { return partnerExcitation_; }

  // Sum of the cells times the two angle steps; -777 for a bad index or n <= 0.
  double MatrixIntegral(int k) const;
  // Multiplies the matrix by target / current (current <= 0: its integral).
  void ScaleMatrix(int k, double target, double current);
  // The horizontal (axis 0) or vertical (1) angle distribution, cleared unless
  // accumulate, receives the matrix summed over the other axis.
  distribution* FillProjection(int k, int axis, bool accumulate, bool fold, bool flatten);
  static void SmoothProjection(distribution& d, bool fold, bool flatten);
  // Multiplies the rows (axis 0) or columns (axis 1) of the chosen intensity
  // matrices by the transmission curve at their angle; the kept fraction, -777
  // for bad arguments.
  double ApplyAngularCut(int branches, int axis, distribution& transmission, bool renormalize);
  // Cuts the intensities with a window of +-acceptance % around the energy
  // centre; the kept fraction, -777 for bad arguments or n < 1.
  double ApplyEnergyAcceptance(int branches, double centre, double acceptance);
  // The energy spectrum from the matrices: 1, -777 bad branches, -778 no or a
  // mis-sized spectrum, -779 n < 1, 0 an empty spectrum under check.
  int Build(int branches, bool fold, bool flatten, bool check);
  // Shifts the spectrum and the beam energy; 1 when the spectrum then started
  // below 0 and was cut, else 0.
  int ShiftEnergy(double dE);
  void AddEnergy(double dE);
  // The energies after the material of the stripper block.
  void ApplyEnergyLoss(const Celement& nucleus, double energy);
  // The energies (and the beam energy, taken as the nucleus's) after a thickness of a material.
  void ApplyEnergyLoss(const Celement& nucleus, double energy, const Compound& material, double thickness);
  // Every energy cell through the curve of energies at the bin momenta (MeV/c)
  // before -> after a layer (the shorter length counts).
  void MapEnergies(const Celement& nucleus, std::span<const double> before, std::span<const double> after);
  // Energy matrix 2 or 3: a non-negative energy is stored (1); a negative one
  // zeroes the cell and its intensity (0); -1 for another matrix.
  int SetEnergyCell(int k, int cell, double energy);
  // Largest laboratory angle (mrad) and laboratory energy range (mode 0
  // highest, 1 lowest, other highest - lowest) at another beam energy.
  double MaxLabAngle(double beamEnergy);
  double EnergyRange(double beamEnergy, int mode);

  int PointCount() const { return n_; }
  bool HoldsPoints() const { return n_ > 0; }
  std::vector<double>& Matrix(int k) { return matrices_[k]; }
  const std::vector<double>& Matrix(int k) const { return matrices_[k]; }
  distribution* Distribution(int k) const { return distributions_[k].get(); }
  // The energy spectrum that Build refills (null before Allocate).
  distribution* BaseDistribution() const { return distributions_[kEnergySpectrum].get(); }
  // The angle distribution of plane i (0 X, 1 Y): the build's angle grid, then, once the
  // reaction-angle step has set it, the fragments' angular spread besides the kinematics
  // (beam divergence, straggling); null for another plane or before Allocate.
  distribution* AngularDistribution(int i) const {
    return i == 0 || i == 1 ? distributions_[kHorizontalAngles + i].get() : nullptr;
  }
  double GridAngle(int i) const;
  // Moves the angle projection of the plane (0 horizontal, 1 vertical) by the
  // offset (mrad); other planes are ignored.
  void ShiftProjection(int plane, double offset);

 private:
  struct Kinematics;
  // The kinematics of the stored fragment and partner at a beam energy.
  std::unique_ptr<Kinematics> NewKinematics(double beamEnergy);
  void FillMatrices(Kinematics& k, DifCcross* dcs);
  // Mean energy and width (MeV/u) of a grid square from 4 x 4 sub-points, and its weight.
  bool SquareMoments(int branch, int l, int m, double& mean, double& width, double& weight) const;
  void SpreadIntoSpectrum(double mean, double width, double weight);
  bool BranchesValid(int branches) const { return branches >= kBranch1 && branches <= kBothBranches; }

  int n_ = 0;
  std::array<std::vector<double>, kKinematicsMatrices> matrices_;
  std::array<DeepCopy<distribution>, kKinematicsDistributions> distributions_;
  std::array<KinematicsSummary, kKinematicsSlots> summary_{};
  Celement fragment_;
  Celement partner_;
  Celement finalFragment_;
  double parentExcitation_ = 0;
  double fragmentExcitation_ = 0;
  double partnerExcitation_ = 0;
  const FissileNucleus* fissile_ = nullptr;
  double thetaMax_ = 0;
  double beamEnergy_ = 0;
  double cmEnergy_ = 0;
  bool modified_ = false;
};

}  // namespace zefa
