/*
 * Builds the laboratory angle matrices of a two-body reaction and checks them against an
 * independent solution of the same kinematics. BuildForMonteCarlo fills intensity and energy
 * matrices for two branches, because one laboratory angle can belong to two centre-of-mass angles;
 * Build then projects them onto the energy spectrum. The remaining tests change the matrices by
 * cuts, shifts, maps and energy loss, or write them to files and read one back. Most operations
 * alter the matrices in place, so the order of calls within a test matters and some tests rebuild
 * before the next step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "matter/residual_energy.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"
#include "beamline/kinematics_matrix.h"
#include "reactions/tests/argon_on_beryllium.h"
#include "reactions/two_body_kinematics.h"
#include "settings/point_count.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "tools/spectra/kinematics_matrix_files.h"
#include "tools/spectra/spectrum_reader.h"

namespace zefa {
namespace {

using testing::ArgonOnBeryllium;

// 40Ar at 50 MeV/u scattered elastically on the protons of a hydrogen target.
class KinematicsMatrixBuild : public ArgonOnBeryllium {
 protected:
  // The base set-up has to run first, since the next lines replace its beam energy and target
  // material.
  void SetUp() override {
    ArgonOnBeryllium::SetUp();
    beam_.SetEnergy(50.0);
    gTargetBlock->Material() = Compound(1, 100, kMicron);
  }

  // Laboratory energy (MeV/u) and d theta_cm / d theta_lab of the ejectile at a
  // laboratory angle (mrad) on branch 1 (centre-of-mass angles below the turning
  // point) or 2, found by bisection on the two-body kinematics.
  void TwoBodyAt(double labMrad, int branch, double& energy, double& jacobian) const {
    ReactionCinematique k(50.0, beam_, 0, Celement(1, 0), 0, fragment_, 0, partner_, 0, false);
    // Every call moves k to the given centre-of-mass angle, so the ejectile always belongs to the
    // latest call.
    const auto labOf = [&k](double cm) {
      k.SetCmAngle(cm);
      return static_cast<double>(k.ejectile.angle) * kDegToMrad;
    };
    double lo = 0, hi = 180, turn = 0, best = -1;
    // The laboratory angle rises to a largest value and falls again; this scan finds the turning
    // point to within one step of 0.05 degrees, which separates the two branches for the
    // bisection.
    for (double cm = 0; cm <= 180; cm += 0.05)
      if (labOf(cm) > best) best = labOf(cm), turn = cm;
    if (branch == 1) hi = turn; else lo = turn;
    for (int i = 0; i < 60; ++i) {
      const double mid = (lo + hi) / 2;
      // On branch 1 the laboratory angle grows with the centre-of-mass angle, on branch 2 it
      // falls. A midpoint that lies too low therefore raises the lower limit on branch 1 but
      // lowers the upper limit on branch 2.
      const bool below = labOf(mid) < labMrad;
      ((branch == 1) == below ? lo : hi) = mid;
    }
    const double cm = (lo + hi) / 2;
    // Puts k back at the solution before the energy is read; the bisection left it at its last
    // midpoint, and the derivative below moves it again.
    labOf(cm);
    energy = static_cast<double>(k.ejectile.energyPerMass);
    const double h = 1e-4;
    // Central difference for the angle derivative, times the ratio of the sines, which makes it
    // the ratio of solid angles. A laboratory angle of 0 would divide by zero, so callers pass
    // angles off the axis.
    jacobian = std::fabs(2 * h * kDegToMrad / (labOf(cm + h) - labOf(cm - h))) * std::sin(cm * kDegToRad) /
               std::sin(labMrad * 1e-3);
  }

  Celement fragment_{18, 22};
  Celement partner_{1, 0};
  MatrixKinem matrix_;
};

TEST_F(KinematicsMatrixBuild, CellsAgreeWithTheTwoBodyKinematics) {
  // The return value is the share of the emission that goes forward in the laboratory; here the
  // cone is narrow and it is exactly 1.
  EXPECT_EQ(matrix_.BuildForMonteCarlo(fragment_, nullptr, nullptr, 0, 0, false, 0), 1.0);
  const int n = gDefaultBinCount;
  ASSERT_EQ(matrix_.PointCount(), n);
  // A heavy nucleus scattered elastically on a lighter one at rest cannot pass asin(m light / m
  // heavy): about 1 / 40, or 25 mrad here, at whatever beam energy.
  const double thetaMax = std::asin(partner_.GetNuclearMass() / fragment_.GetNuclearMass()) * 1000;
  EXPECT_NEAR(matrix_.ThetaMax() / thetaMax, 1.0, 2e-3);
  EXPECT_EQ(matrix_.Summary(0)[1], 50.0);
  // n bins have n + 1 points per side, so a step of one row moves n + 1 cells.
  const int stride = n + 1;
  const std::vector<double>& intensity1 = matrix_.Matrix(kIntensityBranch1);
  double reference = 0;  // the two-body Jacobian fixes the intensities up to one factor
  for (int i : {n / 2 + 4, n / 2 + 10, n / 2 + 18}) {
    const double lab = matrix_.GridAngle(i);
    SCOPED_TRACE(lab);
    for (int branch : {1, 2}) {
      double energy = 0, jacobian = 0;
      TwoBodyAt(lab, branch, energy, jacobian);
      // Row n / 2 is where the second angle is 0, so the grid angle of column i is the full
      // laboratory angle.
      const int cell = i + (n / 2) * stride;
      const std::vector<double>& energies = matrix_.Matrix(branch == 1 ? kEnergyBranch1 : kEnergyBranch2);
      EXPECT_NEAR(energies[cell] / energy, 1.0, 2e-3);
      // The grid is symmetric in both angles.
      EXPECT_EQ(energies[cell], energies[(n - i) + (n / 2) * stride]);
      EXPECT_EQ(energies[cell], energies[n / 2 + i * stride]);
      if (branch == 1) {
        // The first point sets the common factor, so its own check is trivial; the later points
        // test the shape.
        if (reference == 0) reference = intensity1[cell] / jacobian;
        EXPECT_NEAR(intensity1[cell] / jacobian / reference, 1.0, 0.03);
      }
    }
  }
  // Outside the cone: no intensity, the branch's mean energy.
  EXPECT_EQ(intensity1[n + n * stride], 0.0);
  // In this corner both angles are at the edge of the grid, about 1.4 times the cone angle from
  // the axis.
  EXPECT_GT(matrix_.Matrix(kEnergyBranch1)[n + n * stride], 0.0);
}

TEST_F(KinematicsMatrixBuild, EnergySpectrumKeepsTheWeightAndItsRange) {
  matrix_.BuildForMonteCarlo(fragment_, nullptr, nullptr, 0, 0, false, 0);
  // Taken from the matrices before Build, as the weight that the spectrum has to keep.
  const double total = matrix_.MatrixIntegral(kIntensityBranch1) + matrix_.MatrixIntegral(kIntensityBranch2);
  EXPECT_EQ(matrix_.Build(kBothBranches, false, false, false), 1);
  distribution& spectrum = *matrix_.Distribution(kEnergySpectrum);
  EXPECT_NEAR(spectrum.Sum() / total, 1.0, 0.02);
  EXPECT_GE(spectrum.Mean(), matrix_.Summary(0)[0]);
  EXPECT_LE(spectrum.Mean(), matrix_.Summary(0)[2]);
  // A spectrum that fills less than half of a wide axis is re-ranged to what it fills.
  const double high = matrix_.Summary(0)[2];
  // Stretches the axis to ten times the highest energy so that the last Build flag, which permits
  // a new range, has something to correct.
  spectrum.SetRange(0, 10 * high);
  EXPECT_EQ(matrix_.Build(kBothBranches, false, false, true), 1);
  EXPECT_LT(spectrum.GetXmax(), 1.2 * high);
  EXPECT_GT(spectrum.GetXmin(), 0.0);
  // The energy window keeps what lies inside it.
  const double centre = spectrum.Mean();
  // The return value is the share kept. The cut also changes the matrices, so this wide window
  // comes first and leaves nearly everything for the narrow one.
  EXPECT_NEAR(matrix_.ApplyEnergyAcceptance(kBothBranches, centre, 50), 1.0, 1e-3);
  const double narrow = matrix_.ApplyEnergyAcceptance(kBothBranches, centre, 0.5);
  EXPECT_LT(narrow, 0.9);
  EXPECT_TRUE(matrix_.IsModified());
  // 5 is not a branch selection, hence the absent value.
  EXPECT_EQ(matrix_.ApplyEnergyAcceptance(5, centre, 1), kAbsentValue);
  const double low = spectrum.GetXmin();
  EXPECT_EQ(matrix_.ShiftEnergy(-1.0), 0);
  EXPECT_DOUBLE_EQ(spectrum.GetXmin(), low - 1.0);
  EXPECT_DOUBLE_EQ(matrix_.GetFissileEnergy(), 49.0);
  // low was read before the shift by -1, so the spectrum now starts at -1. The call reports this
  // with 1, and the energy is then taken as half the upper end of the spectrum.
  EXPECT_EQ(matrix_.ShiftEnergy(-low), 1);  // the spectrum now starts below 0
  EXPECT_DOUBLE_EQ(matrix_.GetFissileEnergy(), spectrum.HighX() / 2);
  EXPECT_EQ(matrix_.Build(3, false, false, false), static_cast<int>(kAbsentValue));
  matrix_.ScaleMatrix(kIntensityBranch1, 0, 1);
  matrix_.ScaleMatrix(kIntensityBranch2, 0, 1);
  // With both intensities scaled to nothing Build returns 0, which differs from the absent value
  // for a wrong selection and from the code for released matrices below.
  EXPECT_EQ(matrix_.Build(kBothBranches, false, false, true), 0);
  matrix_.Free();
  EXPECT_EQ(matrix_.Build(kBranch1, false, false, false), -778);
}

TEST_F(KinematicsMatrixBuild, CellOperations) {
  matrix_.BuildForMonteCarlo(fragment_, nullptr, nullptr, 0, 0, false, 0);
  // Cell on the beam axis: for n = 64 it is 32 + 32 * 65 = 2112.
  const int n = gDefaultBinCount, centre = n / 2 + (n / 2) * (n + 1);
  ASSERT_GT(matrix_.Matrix(kIntensityBranch1)[centre], 0.0);
  // Intensity matrices are refused with -1. An energy below zero is accepted but clears the
  // intensity of that cell on the same branch.
  EXPECT_EQ(matrix_.SetEnergyCell(kIntensityBranch1, centre, 1.0), -1);
  EXPECT_EQ(matrix_.SetEnergyCell(kEnergyBranch1, centre, -1.0), 0);
  EXPECT_EQ(matrix_.Matrix(kIntensityBranch1)[centre], 0.0);
  const double before = matrix_.Matrix(kEnergyBranch2)[centre];
  matrix_.AddEnergy(2.0);
  EXPECT_DOUBLE_EQ(matrix_.Matrix(kEnergyBranch2)[centre], before + 2.0);
  EXPECT_EQ(matrix_.MatrixIntegral(7), kAbsentValue);
  // With 0 as the last argument the number is the integral wanted, not a factor.
  matrix_.ScaleMatrix(kIntensityBranch1, 2.0, 0);
  EXPECT_NEAR(matrix_.MatrixIntegral(kIntensityBranch1), 2.0, 1e-9);
  // A cut to zero on one half of the horizontal angles keeps half.
  distribution half(-matrix_.ThetaMax(), matrix_.ThetaMax(), n);
  // The small threshold keeps the middle point, whose angle may differ from 0 by rounding, on the
  // side that is cut.
  for (int i = 0; i <= n; ++i) half.PutValue(i, half.GetX(i) > 1e-9 ? 1.0 : 0.0);
  const distribution& projection = *matrix_.FillProjection(kIntensityBranch1, 0, false, false, false);
  double left = 0, all = 0;
  for (int i = 0; i <= n; ++i) {
    all += projection.GetValue(i);
    // Sums what remains after the cut, not the left side; the middle point is excluded as in the
    // cut itself. The sums are finished before ApplyAngularCut changes the matrix.
    if (i > n / 2) left += projection.GetValue(i);
  }
  EXPECT_NEAR(matrix_.ApplyAngularCut(kBranch1, 0, half, true), left / all, 1e-9);
}

TEST_F(KinematicsMatrixBuild, EnergiesThroughTheStripperAndThroughAMap) {
  matrix_.BuildForMonteCarlo(fragment_, nullptr, nullptr, 0, 0, false, 0);
  const int n = gDefaultBinCount, centre = n / 2 + (n / 2) * (n + 1);
  const double before = matrix_.Matrix(kEnergyBranch1)[centre];
  // The identity map keeps every energy.
  std::vector<double> momenta(n + 1);
  // The cell's momentum, about 12 GeV/c, lies well inside this range from 1 to 20 GeV/c.
  for (int i = 0; i <= n; ++i) momenta[i] = 1000 + 19000.0 * i / n;
  matrix_.MapEnergies(fragment_, momenta, momenta);
  EXPECT_NEAR(matrix_.Matrix(kEnergyBranch1)[centre], before, 1e-6 * before);
  // Unevenly spaced bin momenta losing unevenly: the cell follows its own bin.
  const double p0 = NucleusMomentumFromEnergy(fragment_, before, 0);
  std::vector<double> uneven(n + 1), lower(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double u = static_cast<double>(i) / n;
    // The bins run from 0.5 to 1.5 p0 but crowd at the low end, and the loss grows with the bin
    // number.
    uneven[i] = p0 * (0.5 + u * u);
    lower[i] = uneven[i] - 0.05 * p0 * u;
  }
  matrix_.MapEnergies(fragment_, uneven, lower);
  // p0 sits where u^2 = 0.5, so u = 0.707 and the loss is 3.5 %. Treating the bins as evenly
  // spaced would put p0 at u = 0.5 and give 2.5 %, far outside the tolerance.
  const double mapped = NucleusEnergyFromMomentum(fragment_, p0 * (1 - 0.05 * std::sqrt(0.5)), 0);
  EXPECT_NEAR(matrix_.Matrix(kEnergyBranch1)[centre], mapped, 1e-3 * mapped);
  // The maps overwrote the energies; rebuilding makes the earlier value of the centre cell valid
  // again.
  matrix_.BuildForMonteCarlo(fragment_, nullptr, nullptr, 0, 0, false, 0);

  BLOCK_Stripper stripper("Stripper", 6, nullptr);
  stripper.Material() = Compound(6, 200, kMgPerCm2);
  gStripperBlock = &stripper;
  matrix_.ApplyEnergyLoss(fragment_, 50.0);
  // The global pointer refers to a local block, so it is cleared before that block goes out of
  // scope.
  gStripperBlock = nullptr;
  const double after = SignedResidualEnergy(fragment_, before, stripper.Material(), 200);
  EXPECT_LT(after, before);
  EXPECT_NEAR(matrix_.Matrix(kEnergyBranch1)[centre], after, 1e-9 * after);
  EXPECT_NEAR(matrix_.GetFissileEnergy(), SignedResidualEnergy(fragment_, 50.0, stripper.Material(), 200), 1e-9);
  EXPECT_GT(matrix_.Distribution(kEnergySpectrum)->Sum(), 0.0);
}

TEST_F(KinematicsMatrixBuild, ConeAndEnergiesAtAnotherBeamEnergy) {
  matrix_.BuildForMonteCarlo(fragment_, nullptr, nullptr, 0, 0, false, 0);
  EXPECT_EQ(matrix_.MaxLabAngle(50.0), matrix_.ThetaMax());
  EXPECT_NEAR(matrix_.MaxLabAngle(100.0), matrix_.ThetaMax(), 2e-3 * matrix_.ThetaMax());  // elastic: fixed cone
  // A beam energy of 0 stands for the one the matrices were built with. The second argument picks
  // the highest energy (0), the lowest (1) or their difference (2).
  EXPECT_NEAR(matrix_.EnergyRange(0, 0), matrix_.Summary(0)[2], 1e-9);
  EXPECT_NEAR(matrix_.EnergyRange(0, 1), matrix_.Summary(0)[0], 1e-9);
  EXPECT_NEAR(matrix_.EnergyRange(100, 2), matrix_.EnergyRange(100, 0) - matrix_.EnergyRange(100, 1), 1e-9);
  EXPECT_GT(matrix_.EnergyRange(100, 0), matrix_.EnergyRange(50, 0));
}

TEST_F(KinematicsMatrixBuild, EnergyFileHasOneLinePerPoint) {
  testing::TempFolder folder;
  const std::string saved = gSpectraFolder;
  gSpectraFolder = folder.Path();
  matrix_.BuildForMonteCarlo(fragment_, nullptr, nullptr, 0, 0, false, 0);
  matrix_.Build(kBothBranches, false, false, false);
  ASSERT_TRUE(WriteEnergyDistribution(matrix_));
  gSpectraFolder = saved;
  const std::string text = folder.Read("denergy00.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), gDefaultBinCount + 1);
  char first[32];
  const distribution& spectrum = *matrix_.Distribution(kEnergySpectrum);
  std::snprintf(first, sizeof first, "%.3f %.3e \n", spectrum.GetX(0), spectrum.GetValue(0));
  // A search from the end limited to position 0 succeeds only if the text begins with this line.
  EXPECT_EQ(text.rfind(first, 0), 0u);
}

TEST_F(KinematicsMatrixBuild, MatrixFilesShareOneCounter) {
  testing::TempFolder folder;
  const std::string saved = gSpectraFolder;
  gSpectraFolder = folder.Path();
  matrix_.BuildForMonteCarlo(fragment_, nullptr, nullptr, 0, 0, false, 0);
  for (int k = 0; k < kKinematicsMatrices; ++k) ASSERT_TRUE(WriteMatrix(matrix_, k, true));
  EXPECT_FALSE(WriteMatrix(matrix_, kKinematicsMatrices, true));
  gSpectraFolder = saved;
  // The number in a name follows the order of writing across the different name stems, and the
  // refused index adds no file.
  EXPECT_EQ(folder.Listing(), "menergy02.spa;menergy_b03.spa;minten00.spa;minten_b01.spa;");

  G_spectre spectrum(2, 0, kWordValues);
  spectrum.SetFileName(folder / "menergy02.spa");
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ASSERT_EQ(OpenAndReadHeader(spectrum, axes, header), kSpectrumTextOk);
  EXPECT_EQ(axes.nx, gDefaultBinCount + 1);
  EXPECT_EQ(axes.ny, gDefaultBinCount + 1);
  std::vector<std::int16_t> cells(static_cast<std::size_t>(axes.nx * axes.ny));
  ASSERT_EQ(ReadText2DMatrix(spectrum, cells, axes), kSpectrumTextOk);
  // The cells are signed 16-bit numbers with a top of 32767; one channel is left for rounding.
  EXPECT_GE(*std::max_element(cells.begin(), cells.end()), 32766);  // the largest energy at the top channel
}

TEST_F(KinematicsMatrixBuild, ImpossibleAndWideReactions) {
  // Argon and hydrogen have 19 protons together, so a fragment with 20 cannot be formed and the
  // build returns 0.
  EXPECT_EQ(matrix_.BuildForMonteCarlo(Celement(20, 30), nullptr, nullptr, 0, 0, false, 0), 0.0);
  // Protons on carbon scatter to all angles: the cone is capped one mrad
  // below 90 degrees and part of the emission goes backwards.
  Cproj protons(1, 0, 1, 50.0, 1.0, kPnA);
  gProjectile = &protons;
  gTargetBlock->Material() = Compound(6, 100, kMicron);
  const double forward = matrix_.BuildForMonteCarlo(Celement(1, 0), nullptr, nullptr, 0, 0, false, 1);
  EXPECT_GT(forward, 0.5);
  EXPECT_LT(forward, 1.0);
  EXPECT_EQ(matrix_.Summary(1)[3], kLargestKinematicsAngle);
  EXPECT_EQ(matrix_.ThetaMax(), kLargestKinematicsAngle);
}

}  // namespace
}  // namespace zefa
