/*
 * Turns the two-body or fission kinematics of a fragment into square grids of intensity and energy
 * over the horizontal and vertical laboratory angle, one pair for each kinematic branch, and sums
 * them into projections and an energy spectrum. BuildForMonteCarlo sets the reaction state and
 * fills the grids; cuts, energy loss and energy mapping then change cells in place. Cell (x, y)
 * lies at x + y * (n_ + 1) in every matrix, so an intensity and its energy share one index.
 * Filling leaves the spectrum empty, so Build must run before it is read; modified_ is set by the
 * cuts and cleared by filling and by Build.
 */
#include "beamline/kinematics_matrix.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fissile_nucleus.h"
#include "matter/residual_energy.h"
#include "foundation/constants.h"
#include "foundation/differential_cross_section.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "numerics/distribution2.h"
#include "reactions/fission_kinematics.h"
#include "reactions/two_body_tables.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Energies or distances beyond this are taken as failed values: they are replaced by a plain
// number or given no weight.
constexpr double kHugeEnergy = 1e10;
// Sub-points per edge of a grid square in the energy spectrum.
constexpr int kSubPoints = 4;
constexpr int kWindowIntervals = 256;

// A curve y(x) from points in any order, read by parabolic interpolation
// inside its x range and by its end values outside.
class Curve {
 public:
  explicit Curve(int points) : d_(0.0, 1.0, std::max(points - 1, 1)) {}
  void Set(int i, double x, double y) { d_.PutPoint(i, x, y); }
  // Must run after the last Set and before At: the points come in order of the centre-of-mass
  // angle, in which the laboratory angle can fall, while the interpolation and its end values need
  // rising x.
  void Finish() { d_.SortByX(); }
  double At(double x) { return d_.Interpolate(std::clamp(x, d_.LowX(), d_.HighX()), 3, false); }
  double LowX() const { return d_.LowX(); }
  double HighX() const { return d_.HighX(); }
  double MeanY() const {
    double sum = 0;
    for (int i = 0; i <= d_.GetN(); ++i) sum += d_.GetValue(i);
    return sum / (d_.GetN() + 1);
  }

 private:
  distribution2 d_;
};

// Scans the values of d, not its x axis. The replacement of an absurd maximum keeps the range of a
// spectrum built from it usable.
void LowestAndHighest(const distribution& d, double& low, double& high) {
  low = 1e50;
  high = -1e50;
  for (int i = 0; i <= d.GetN(); ++i) {
    low = std::min(low, d.GetValue(i));
    high = std::max(high, d.GetValue(i));
  }
  if (high > kHugeEnergy) high = 100;
}

}  // namespace

struct MatrixKinem::Kinematics {
  ReactionCinematiqueDistribution reaction;
};

MatrixKinem::MatrixKinem() {
  for (KinematicsSummary& s : summary_) s.fill(0.0);
}

MatrixKinem::~MatrixKinem() = default;

// A grid of n steps has n + 1 points a side, so n = 100 gives 10201 cells. An unchanged n returns
// early and keeps the old contents, which FillMatrices overwrites cell by cell; n of 0 or less
// only frees.
void MatrixKinem::Allocate(int n) {
  if (n == n_) return;
  Free();
  if (n <= 0) return;
  n_ = n;
  const auto cells = static_cast<size_t>(n + 1) * static_cast<size_t>(n + 1);
  for (auto& m : matrices_) m.assign(cells, 0.0);
  for (auto& d : distributions_) d = std::make_unique<distribution>(0.0, 1.0, n);
}

void MatrixKinem::Free() {
  n_ = 0;
  for (auto& m : matrices_) m.clear();
  for (auto& d : distributions_) d.reset();
}

const Celement& MatrixKinem::GetParentNucleus() const {
  if (fissile_ != nullptr) return *fissile_;
  return *gProjectile;
}

// Runs from -thetaMax_ at index 0 to thetaMax_ at n_: with thetaMax_ = 50 mrad and n_ = 100, index
// 75 lies at 25 mrad.
double MatrixKinem::GridAngle(int i) const { return n_ > 0 ? -thetaMax_ + 2 * i * thetaMax_ / n_ : 0.0; }

// The nuclei and excitation energies are read from the members, so these must be set first. Only
// the beam energy is an argument, which lets MaxLabAngle and EnergyRange try another energy
// without touching the matrices.
std::unique_ptr<MatrixKinem::Kinematics> MatrixKinem::NewKinematics(double beamEnergy) {
  const Celement& parent = GetParentNucleus();
  return std::make_unique<Kinematics>(Kinematics{ReactionCinematiqueDistribution(
      beamEnergy, parent, parentExcitation_, gTargetBlock->Material(), 0, fragment_, fragmentExcitation_, partner_,
      partnerExcitation_, fissile_ != nullptr)});
}

// Returns 0 when the reaction cannot happen, else the share of the centre-of-mass sphere that goes
// forward in the laboratory, which is 1 unless the cone is wider than kLargestKinematicsAngle. A
// valid slot receives the lowest energy, beam energy, highest energy and largest angle; slot 0
// alone also fills the matrices.
double MatrixKinem::BuildForMonteCarlo(const Celement& fragment, const FissileNucleus* fissile, DifCcross* dcs,
                                       double beamEnergy, double fissileExcitation, bool fissionKinematics,
                                       int slot) {
  const bool summarized = slot >= 0 && slot < kKinematicsSlots;
  // Marked absent before anything else, so that the early returns below leave a slot that cannot
  // be mistaken for a result.
  if (summarized) summary_[slot][0] = kAbsentValue;
  beamEnergy_ = beamEnergy > 0 ? beamEnergy : gProjectile->GetEnergy();
  // Only the pointer is kept, and MaxLabAngle and EnergyRange read it later, so the nucleus must
  // outlive those calls.
  fissile_ = fissile;
  parentExcitation_ = fissileExcitation;
  const Celement& target = gTargetBlock->Material().GetComponent(0);

  const Celement& parent = GetParentNucleus();
  // The partner is what remains: of the fissile nucleus alone in fission, of projectile plus
  // target otherwise. Z = 20, A = 48 on Z = 4, A = 9 with a fragment of Z = 18, A = 44 leaves Z =
  // 6, A = 13, hence 7 neutrons.
  const int Zp = fissile ? parent.GetZ() - fragment.GetZ() : parent.GetZ() + target.GetZ() - fragment.GetZ();
  const int Ap = fissile ? parent.GetA() - fragment.GetA() : parent.GetA() + target.GetA() - fragment.GetA();
  if (Zp < 0 || Ap - Zp < 0) return 0.0;
  fragment_ = finalFragment_ = fragment;
  partner_ = Celement(Zp, Ap - Zp);
  fragmentExcitation_ = partnerExcitation_ = 0;
  if (fissile && fissionKinematics) {
    double e1 = 0, e2 = 0;
    if (FissionFragmentKinematics(finalFragment_, beamEnergy_, parentExcitation_, fragment_, partner_,
                                  fragmentExcitation_, partnerExcitation_, e1, e2, *fissile, false) < 0)
      return 0.0;
  }
  const double sigmaEx = gOptions->FisEXsigma;
  // Slots 3 and 4 give the kinematics with both excitation energies one sigma higher or lower. The
  // lower one stops at 0: an excitation of 3 with a sigma of 5 gives 0, not -2.
  if (slot == 3) {
    fragmentExcitation_ += sigmaEx;
    partnerExcitation_ += sigmaEx;
  } else if (slot == 4) {
    fragmentExcitation_ = std::max(fragmentExcitation_ - sigmaEx, 0.0);
    partnerExcitation_ = std::max(partnerExcitation_ - sigmaEx, 0.0);
  }

  if (fissile) {
    // Energy released by the split after both fragments have taken their excitation. Without a
    // positive rest there is nothing to move them apart, so the build ends.
    const double available =
        (parent.GetNuclearMass() - fragment_.GetNuclearMass() - partner_.GetNuclearMass()) * kAtomicMassUnitMeV +
        parentExcitation_ - fragmentExcitation_ - partnerExcitation_;
    if (available <= 0) return 0.0;
    cmEnergy_ = beamEnergy_;
  } else {
    const double Mp = parent.GetNuclearMass();
    cmEnergy_ = Mp * beamEnergy_ / (Mp + target.GetNuclearMass());
  }
  // Reached only after the early returns, so a build that fails leaves the matrices of the
  // previous one in place.
  Allocate(gDefaultBinCount);
  // A differential cross section brings its own excitation energies, which replace those set
  // above, slot shifts included.
  if (dcs) {
    parentExcitation_ = 0;
    fragmentExcitation_ = dcs->GetExLow();
    partnerExcitation_ = dcs->GetExHigh();
  }

  std::unique_ptr<Kinematics> k = NewKinematics(beamEnergy_);
  const distribution& angles = *k->reaction.fragAngles;
  thetaMax_ = k->reaction.maxFragAngle * kDegToMrad;
  double forward = 1.0;
  // Each centre-of-mass angle counts with its sine, the solid angle of its ring, and is forward if
  // its laboratory angle is below 90 degrees. If that holds up to 120 degrees in the centre of
  // mass, the share is (1 - cos 120) / 2 = 0.75. The grid itself is then limited to the largest
  // angle allowed.
  if (thetaMax_ > kLargestKinematicsAngle) {
    double below = 0, all = 0;
    for (int i = 0; i <= angles.GetN(); ++i) {
      const double s = std::sin(angles.GetX(i) * kDegToRad);
      all += s;
      if (angles.GetValue(i) < 90) below += s;
    }
    forward = below / std::max(all, 1e-10);
    thetaMax_ = kLargestKinematicsAngle;
  }
  if (summarized) {
    double low = 0, high = 0;
    LowestAndHighest(*k->reaction.fragEnergies, low, high);
    summary_[slot] = {low, beamEnergy_, high, thetaMax_};
  }
  if (slot == 0) FillMatrices(*k, dcs);
  return forward;
}

void MatrixKinem::FillMatrices(Kinematics& k, DifCcross* dcs) {
  const distribution& angles = *k.reaction.fragAngles;
  const distribution& energies = *k.reaction.fragEnergies;
  const int N = angles.GetN();
  // The laboratory angle rises up to this index and falls after it, so each side can be inverted
  // on its own. The clamp leaves at least three points on a side, as parabolic interpolation
  // needs, and itself requires N of 4 or more.
  const int split = std::clamp(distribution(angles).IndexOfMax(), 2, N - 2);

  // Each branch inverted: centre-of-mass angle (mrad) and energy against the laboratory angle (mrad).
  struct Branch {
    Curve cm;
    Curve energy;
  };
  // The turning point belongs to both branches: N = 180 with split = 70 gives 71 and 111 points.
  Branch branches[2] = {{Curve(split + 1), Curve(split + 1)}, {Curve(N - split + 1), Curve(N - split + 1)}};
  for (int b = 0; b < 2; ++b) {
    const int first = b == 0 ? 0 : split;
    const int last = b == 0 ? split : N;
    for (int i = first; i <= last; ++i) {
      const double lab = angles.GetValue(i) * kDegToMrad;
      branches[b].cm.Set(i - first, lab, angles.GetX(i) * kDegToMrad);
      branches[b].energy.Set(i - first, lab, energies.GetValue(i));
    }
    branches[b].cm.Finish();
    branches[b].energy.Finish();
  }

  distribution2* omega = dcs ? dcs->GetOmegaDistribution() : nullptr;
  const int n = n_;
  // Intensity (solid-angle Jacobian times the angular distribution) and energy of each branch on the grid.
  std::array<distribution, 2> intensity = {distribution(-thetaMax_, thetaMax_, n),
                                           distribution(-thetaMax_, thetaMax_, n)};
  std::array<distribution, 2> energy = intensity;
  // The Jacobian d(cos theta cm) / d(cos theta lab) is taken as its mean over the grid step
  // around each angle: at the largest laboratory angle it diverges, and its value there at
  // a single point would outweigh the whole branch on a coarse grid.
  const double halfStep = thetaMax_ / n;
  for (int b = 0; b < 2; ++b) {
    // The picture is symmetric about the beam, so half the grid is computed and mirrored to n - i.
    // For odd n the first angle is slightly negative, hence the fabs.
    for (int i = n / 2; i <= n; ++i) {
      const double lab = std::max(std::fabs(GridAngle(i)), 1e-5);
      const double cm = branches[b].cm.At(lab);
      // The interval is cut at 0 and at thetaMax_, so at both ends of the cone the mean is taken
      // from the inner side only.
      const double low = std::max(lab - halfStep, 0.0), high = std::min(lab + halfStep, thetaMax_);
      const double dCosLab = std::cos(low * 1e-3) - std::cos(high * 1e-3);
      // Ratio of the cosine steps in the two frames. Where the centre-of-mass angle is twice a
      // small laboratory angle, it is about 4, since a small cosine step grows with the square of
      // the angle.
      double weight = dCosLab <= 1e-50 ? 0.0
                                        : std::fabs(std::cos(branches[b].cm.At(low) * 1e-3) -
                                                    std::cos(branches[b].cm.At(high) * 1e-3)) / dCosLab;
      if (omega) weight *= std::max(omega->Interpolate(cm * kMradToDeg, 3, false), 0.0);
      const double e = branches[b].energy.At(lab);
      for (int index : {i, n - i}) {
        intensity[b].PutValue(index, std::max(weight, 0.0));
        energy[b].PutValue(index, e);
      }
    }
  }

  const int stride = n + 1;
  for (int i = n / 2; i <= n; ++i) {
    for (int j = n / 2; j <= n; ++j) {
      // The distance from the beam axis decides the cell, so each radius is read from the
      // one-dimensional curves and written to four mirrored cells.
      const double r = std::hypot(GridAngle(i), GridAngle(j));
      for (int b = 0; b < 2; ++b) {
        const bool inside = r <= thetaMax_;
        const double in = inside ? std::max(intensity[b].Interpolate(r, kInterpolateLagrange, false), 0.0) : 0.0;
        // Outside the cone the intensity is 0 but the energy is the branch mean: SquareMoments
        // interpolates energy across squares that straddle the edge, and a 0 there would pull
        // their energy down.
        const double e = inside ? energy[b].Interpolate(r, kInterpolateLagrange, false) : branches[b].energy.MeanY();
        for (const auto& [x, y] : {std::pair{i, j}, std::pair{n - i, j}, std::pair{n - i, n - j}, std::pair{i, n - j}}) {
          matrices_[kIntensityBranch1 + b][x + y * stride] = in;
          matrices_[kEnergyBranch1 + b][x + y * stride] = e;
        }
      }
    }
  }

  distribution& horizontal = *distributions_[kHorizontalAngles];
  distribution& vertical = *distributions_[kVerticalAngles];
  // The ranges must be set before the integrals below, because MatrixIntegral takes the cell area
  // from the steps of these two distributions.
  horizontal.SetRange(-thetaMax_, thetaMax_);
  vertical.SetRange(-thetaMax_, thetaMax_);

  // Branch weights from the share of the centre-of-mass sphere on each side of the turning point.
  const double cmTurn = angles.GetX(split);
  // A turning point at 60 degrees gives the first branch (1 - 0.5) / 2 = 0.25 and the second 0.75.
  // With a differential cross section the integrals of its theta distribution replace these
  // shares.
  double w1 = (1 - std::cos(cmTurn * kDegToRad)) / 2;
  double w2 = 1 - w1;
  if (dcs && w1 < 0.999) {
    if (distribution* theta = dcs->GetThetaDistribution()) {
      w1 = theta->IntegralBetween(0, cmTurn, false);
      w2 = theta->IntegralBetween(cmTurn, 180, false);
    }
  }
  double integral1 = MatrixIntegral(kIntensityBranch1);
  double integral2 = MatrixIntegral(kIntensityBranch2);
  // An almost empty second branch would make the ratio below blow up, so both integrals are set to
  // 1 and only the weights act.
  if (integral2 < 1e-7) integral1 = integral2 = 1;
  // With a current value of 1 the target is a plain factor. Integrals 4 and 2 with weights 0.25
  // and 0.75 give 4 / 2 * 3 = 6, so the second branch becomes 12, three times the first.
  if (w1 > 0) ScaleMatrix(kIntensityBranch2, integral1 / integral2 * w2 / w1, 1.0);

  double low = 0, high = 0;
  LowestAndHighest(energies, low, high);
  distribution& spectrum = *distributions_[kEnergySpectrum];
  spectrum.SetRange(low, high);
  spectrum.Clear();
  modified_ = false;
}

// Sum of the cells times the area of one cell; kAbsentValue for a bad index or an unallocated
// grid.
double MatrixKinem::MatrixIntegral(int k) const {
  if (k < 0 || k >= kKinematicsMatrices || n_ <= 0) return kAbsentValue;
  double sum = 0;
  for (double v : matrices_[k]) sum += v;
  return sum * std::fabs(distributions_[kHorizontalAngles]->GetStep() * distributions_[kVerticalAngles]->GetStep());
}

// Multiplies the matrix by target / current, where a current of 0 or less stands for its present
// integral: target 1 with an integral of 4 scales by 0.25. An empty matrix stays as it is.
void MatrixKinem::ScaleMatrix(int k, double target, double current) {
  if (k < 0 || k >= kKinematicsMatrices || n_ <= 0) return;
  if (current <= 0) current = MatrixIntegral(k);
  if (current <= 0) return;
  for (double& v : matrices_[k]) v *= target / current;
}

// Sums the matrix across the other axis for each grid line; axis 0 is horizontal. With accumulate
// the sums add to what the distribution holds, so two branches can be joined. The returned pointer
// belongs to this object, and the next call for the same axis changes its contents.
distribution* MatrixKinem::FillProjection(int k, int axis, bool accumulate, bool fold, bool flatten) {
  if (k < 0 || k >= kKinematicsMatrices || axis < 0 || axis > 1 || n_ <= 0) return nullptr;
  distribution& d = *distributions_[axis == 0 ? kHorizontalAngles : kVerticalAngles];
  if (!accumulate) d.Clear();
  const int stride = n_ + 1;
  for (int line = 0; line <= n_; ++line) {
    double sum = 0;
    for (int across = 0; across <= n_; ++across)
      sum += axis == 0 ? matrices_[k][line + across * stride] : matrices_[k][across + line * stride];
    d.PutValue(line, d.GetValue(line) + sum);
  }
  d.ResetStatistics();
  SmoothProjection(d, fold, flatten);
  return &d;
}

void MatrixKinem::SmoothProjection(distribution& d, bool fold, bool flatten) {
  if (!fold && !flatten) return;
  const int n = d.GetN();
  d.FoldGaussian(1, n - 1, 1.0);
  if (!flatten) return;
  const int middle = n / 2;
  // Walks inward from each edge while the values do not fall, to find the outer peaks. For 1 6 3 2
  // 3 6 1 these are indices 1 and 5, their mean is 4, and everything between them becomes 4. A
  // single hump climbs to the middle and is left alone.
  int left = 0;
  while (left < middle && d.GetValue(left + 1) >= d.GetValue(left)) ++left;
  int right = n;
  while (right > middle && d.GetValue(right - 1) >= d.GetValue(right)) --right;
  if (d.GetValue(left) <= 0 || d.GetValue(right) <= 0 || !(left < middle && middle < right)) return;
  double mean = 0;
  for (int i = left; i <= right; ++i) mean += d.GetValue(i);
  mean /= right - left + 1;
  for (int i = 0; i <= n; ++i) {
    const bool plateau = i >= left && i <= right;
    if (plateau || d.GetValue(i) > mean) d.PutValue(i, mean);
  }
  d.ResetStatistics();
}

// Multiplies the intensity of each grid line by the transmission at its angle and returns the
// share that survives. Energies stay, so the spectrum is out of date until Build runs.
double MatrixKinem::ApplyAngularCut(int branches, int axis, distribution& transmission, bool) {
  if (!BranchesValid(branches) || axis < 0 || axis > 1 || n_ <= 0) return kAbsentValue;
  const int stride = n_ + 1;
  double before = 0, after = 0;
  for (int b = kBranch1; b <= kBranch2; ++b) {
    if (branches != kBothBranches && branches != b) continue;
    std::vector<double>& m = matrices_[kIntensityBranch1 + b];
    before += MatrixIntegral(kIntensityBranch1 + b);
    for (int line = 0; line <= n_; ++line) {
      const double t = transmission.Interpolate(GridAngle(line), kInterpolateLinear, false);
      // Lines passed almost completely are skipped, so they keep their exact values.
      if (t > 0.9999) continue;
      for (int across = 0; across <= n_; ++across)
        m[axis == 0 ? line + across * stride : across + line * stride] *= std::max(t, 0.0);
    }
    after += MatrixIntegral(kIntensityBranch1 + b);
  }
  modified_ = true;
  return before > 0 ? after / before : 0.0;
}

double MatrixKinem::ApplyEnergyAcceptance(int branches, double centre, double acceptance) {
  if (!BranchesValid(branches) || n_ < 1) return kAbsentValue;
  distribution& spectrum = *distributions_[kEnergySpectrum];
  // The acceptance is in percent, at least 0.5, to either side of the centre: 2 at a centre of 100
  // gives p = 0.02 and a width of 4.
  const double p = std::max(acceptance, 0.5) * 0.01;
  distribution window(0.0, 1.0, kWindowIntervals);
  // The edges are softened by half a spectrum step plus the sigma of the spectrum, so the result
  // depends on the last Build.
  window.SetSmearedRectangle(2 * p * centre, centre, 0.5 * std::fabs(spectrum.GetStep()) + spectrum.Sigma());
  double before = 0, after = 0;
  for (int b = kBranch1; b <= kBranch2; ++b) {
    if (branches != kBothBranches && branches != b) continue;
    std::vector<double>& in = matrices_[kIntensityBranch1 + b];
    const std::vector<double>& e = matrices_[kEnergyBranch1 + b];
    // Plain sums suffice here, because the cell area cancels in the returned ratio.
    for (size_t c = 0; c < in.size(); ++c) {
      if (in[c] <= 0) continue;
      before += in[c];
      in[c] *= std::clamp(window.Interpolate(e[c], kInterpolateLagrange, false), 0.0, 1.0);
      after += in[c];
    }
  }
  if (after < before) modified_ = true;
  return before > 1e-50 ? after / before : 0.0;
}

// Intensity-weighted mean and spread of the energy within one grid square, with the corner values
// interpolated bilinearly. False means that the square carries no intensity; the outputs are then
// untouched.
bool MatrixKinem::SquareMoments(int branch, int l, int m, double& mean, double& width, double& weight) const {
  const int stride = n_ + 1;
  const std::vector<double>& in = matrices_[kIntensityBranch1 + branch];
  const std::vector<double>& en = matrices_[kEnergyBranch1 + branch];
  double corner[2][2], cornerEnergy[2][2];
  bool any = false;
  for (int a = 0; a < 2; ++a) {
    for (int c = 0; c < 2; ++c) {
      const int cell = (l + a) + (m + c) * stride;
      cornerEnergy[a][c] = en[cell];
      // A corner whose energy is 0 or less stands for a stopped ion and gets no weight.
      corner[a][c] = en[cell] > 0 ? in[cell] : 0.0;
      any = any || corner[a][c] > 0;
    }
  }
  if (!any) return false;
  double sum = 0, sumE = 0, sumE2 = 0;
  for (int a = 0; a < kSubPoints; ++a) {
    // Four sub-points at 0, 1/3, 2/3 and 1 include both edges of the square.
    const double s = a / 3.0;
    for (int c = 0; c < kSubPoints; ++c) {
      const double t = c / 3.0;
      const auto bilinear = [&](const double v[2][2]) {
        return (1 - s) * (1 - t) * v[0][0] + s * (1 - t) * v[1][0] + (1 - s) * t * v[0][1] + s * t * v[1][1];
      };
      const double w = bilinear(corner);
      sum += w;
      if (w <= 0) continue;
      const double e = bilinear(cornerEnergy);
      sumE += w * e;
      sumE2 += w * e * e;
    }
  }
  if (sum <= 0) return false;
  mean = sumE / sum;
  // Rounding can make the difference slightly negative when all energies are equal, and the root
  // would then fail.
  const double variance = std::max(sumE2 / sum - mean * mean, 0.0);
  width = variance > 1e100 ? 1e50 : std::sqrt(variance);
  // Mean intensity of the 16 sub-points times the area of the square: four corners of 2 sum to 32,
  // which gives 2 times the area.
  weight = sum / (kSubPoints * kSubPoints) * std::fabs(distributions_[kHorizontalAngles]->GetStep()) *
           std::fabs(distributions_[kVerticalAngles]->GetStep());
  return true;
}

// Adds one square to the spectrum as a Gaussian around its mean energy, so that a coarse angular
// grid does not leave gaps between the bins.
void MatrixKinem::SpreadIntoSpectrum(double mean, double width, double weight) {
  distribution& spectrum = *distributions_[kEnergySpectrum];
  const int n = spectrum.GetN();
  const double h = std::max(std::fabs(spectrum.GetStep()), 1e-10);
  const int k = static_cast<int>((mean - spectrum.GetXmin()) / h);
  // The floor makes 3 * sigma / h at least 1.03, so m is at least 1 and even a square of uniform
  // energy reaches the neighbouring bins.
  const double sigma = std::max(width, 0.3448275862068966 * h);
  // The cap already spans the whole spectrum and keeps a huge width from overflowing the integer.
  const int m = static_cast<int>(std::min(3 * sigma / h, 2.0 * n + 2));
  const int lo = std::max(0, k - m), hi = std::min(n, k + m);
  std::vector<double> g;
  double total = 0;
  for (int i = lo; i <= hi; ++i) {
    const double d = spectrum.GetX(i) - mean;
    const double v = sigma >= kHugeEnergy || std::fabs(d) >= kHugeEnergy ? 0.0 : std::exp(-d * d / (2 * sigma * sigma));
    g.push_back(v);
    total += v;
  }
  // Dividing by the sum over the bins in range puts the full weight into the spectrum even when
  // the Gaussian hangs over an end. If every term is 0, the bin of the mean takes it all, and a
  // mean outside the range adds nothing.
  if (total > 0) {
    for (int i = lo; i <= hi; ++i) spectrum.PutValue(i, spectrum.GetValue(i) + weight * g[i - lo] / total);
  } else if (k >= 0 && k <= n) {
    spectrum.PutValue(k, spectrum.GetValue(k) + weight);
  }
}

// Rebuilds the energy spectrum from the present matrices over its present range. Returns 1 when
// done, 0 when the check finds it empty, and a negative code for a bad branch choice or a grid or
// spectrum that does not fit.
int MatrixKinem::Build(int branches, bool fold, bool flatten, bool check) {
  if (!BranchesValid(branches)) return static_cast<int>(kAbsentValue);
  distribution* spectrum = distributions_[kEnergySpectrum].get();
  if (spectrum == nullptr || spectrum->GetN() != n_) return -778;
  if (n_ < 1) return -779;
  spectrum->Clear();
  for (int b = kBranch1; b <= kBranch2; ++b) {
    if (branches != kBothBranches && branches != b) continue;
    for (int l = 0; l < n_; ++l) {
      for (int m = 0; m < n_; ++m) {
        double mean = 0, width = 0, weight = 0;
        if (SquareMoments(b, l, m, mean, width, weight)) SpreadIntoSpectrum(mean, width, weight);
      }
    }
  }
  spectrum->ResetStatistics();
  modified_ = false;
  if (check) {
    int empty = 0, first = -1, last = -1;
    for (int i = 0; i <= n_; ++i) {
      if (spectrum->GetValue(i) <= 0) {
        ++empty;
        continue;
      }
      if (first < 0) first = i;
      last = i;
    }
    if (first < 0) return 0;
    // With n_ = 100 and only bins 10 to 30 filled, 80 bins are empty and the span is 20, so the
    // range shrinks to those bins and the sum is repeated at finer steps. The inner call has check
    // off, so this happens once, and smoothing waits until after it.
    if (empty > (n_ + 1) / 2 && last - first < n_ / 2) {
      spectrum->SetRange(spectrum->GetX(first), spectrum->GetX(last));
      Build(branches, false, false, false);
    }
  }
  if (fold || flatten) SmoothProjection(*spectrum, fold, flatten);
  return 1;
}

// Returns 1 if the shifted spectrum reaches below 0, else 0. A range of 10 to 50 shifted by -20
// ends at 30, so the beam energy becomes 15 and the acceptance cut is applied around it.
int MatrixKinem::ShiftEnergy(double dE) {
  distribution* spectrum = distributions_[kEnergySpectrum].get();
  beamEnergy_ += dE;
  if (spectrum == nullptr) return 0;
  spectrum->ShiftX(dE);
  if (spectrum->LowX() >= 0) return 0;
  beamEnergy_ = spectrum->HighX() / 2;
  ApplyEnergyAcceptance(kBothBranches, beamEnergy_, beamEnergy_);
  return 1;
}

// Returns 1 for a stored energy, -1 for a bad matrix or cell, and 0 for a negative energy, which
// marks a stopped ion and clears the cell's intensity too.
int MatrixKinem::SetEnergyCell(int k, int cell, double energy) {
  if ((k != kEnergyBranch1 && k != kEnergyBranch2) || cell < 0 || cell >= static_cast<int>(matrices_[k].size()))
    return -1;
  if (energy >= 0) {
    matrices_[k][cell] = energy;
    return 1;
  }
  matrices_[k][cell] = 0;
  // This relies on the intensity matrices standing first, in the same branch order as the energy
  // matrices.
  matrices_[k - kEnergyBranch1][cell] = 0;
  return 0;
}

// Goes through SetEnergyCell so that cells pushed below 0 lose their intensity. The spectrum is
// not rebuilt here.
void MatrixKinem::AddEnergy(double dE) {
  for (int k : {kEnergyBranch1, kEnergyBranch2})
    for (int c = 0; c < static_cast<int>(matrices_[k].size()); ++c) SetEnergyCell(k, c, matrices_[k][c] + dE);
}

void MatrixKinem::ApplyEnergyLoss(const Celement& nucleus, double energy) {
  if (gStripperBlock == nullptr) return;
  const Compound& material = gStripperBlock->Material();
  ApplyEnergyLoss(nucleus, energy, material, material.GetEffectiveMassThickness());
}

void MatrixKinem::ApplyEnergyLoss(const Celement& nucleus, double energy, const Compound& material,
                                  double thickness) {
  if (n_ < 1) return;
  // The beam energy falls by the loss of an ion at the given energy: 100 in and 92 out lowers it
  // by 8, whatever its own value.
  beamEnergy_ += SignedResidualEnergy(nucleus, energy, material, thickness) - energy;
  double low = 1e50, high = -1e50;
  for (int k : {kEnergyBranch1, kEnergyBranch2}) {
    for (int c = 0; c < static_cast<int>(matrices_[k].size()); ++c) {
      const double e = SignedResidualEnergy(nucleus, matrices_[k][c], material, thickness);
      // Only cells that still have an energy widen the new range; stopped ones are cleared.
      if (SetEnergyCell(k, c, e) == 1) {
        low = std::min(low, e);
        high = std::max(high, e);
      }
    }
  }
  // When every cell has stopped no range exists, and the spectrum keeps its former state.
  if (high < low) return;
  distributions_[kEnergySpectrum]->SetRange(std::max(low, 0.001), high);
  Build(kBothBranches, false, false, true);
}

// Takes pairs of momenta before and after some change, turns them into an energy curve and sends
// each cell's energy through it. The longer span is read only as far as the shorter one, and
// energies beyond the curve take its end values. Intensities stay as they are.
void MatrixKinem::MapEnergies(const Celement& nucleus, std::span<const double> before,
                              std::span<const double> after) {
  const int points = static_cast<int>(std::min(before.size(), after.size()));
  if (n_ < 1 || points < 2) return;
  Curve curve(points);
  for (int i = 0; i < points; ++i)
    curve.Set(i, NucleusEnergyFromMomentum(nucleus, before[i], 0), NucleusEnergyFromMomentum(nucleus, after[i], 0));
  curve.Finish();
  double low = 1e50, high = -1e50;
  for (int k : {kEnergyBranch1, kEnergyBranch2}) {
    for (double& e : matrices_[k]) {
      e = curve.At(e);
      low = std::min(low, e);
      high = std::max(high, e);
    }
  }
  // These replacements keep the range finite and rising, since the spectrum needs a positive step.
  if (std::fabs(high) > kHugeEnergy) high = 100;
  if (std::fabs(low) > kHugeEnergy) low = 80;
  if (high <= low) high = low + 10;
  distributions_[kEnergySpectrum]->SetRange(low, high);
  Build(kBothBranches, false, false, true);
}

// Largest laboratory angle in mrad. The stored one serves for the current beam energy or for none;
// another energy needs new kinematics, with the excitation read afresh from the fissile nucleus.
double MatrixKinem::MaxLabAngle(double beamEnergy) {
  if (beamEnergy <= 0 || beamEnergy == beamEnergy_) return thetaMax_;
  if (fissile_) parentExcitation_ = fissile_->GetExcitationEnergy();
  return NewKinematics(beamEnergy)->reaction.maxFragAngle * kDegToMrad;
}

// Mode 0 gives the highest fragment energy, 1 the lowest and any other the difference: 80 to 110
// gives 110, 80 or 30.
double MatrixKinem::EnergyRange(double beamEnergy, int mode) {
  if (beamEnergy <= 0) beamEnergy = gProjectile->GetEnergy();
  if (fissile_) parentExcitation_ = fissile_->GetExcitationEnergy();
  double low = 0, high = 0;
  LowestAndHighest(*NewKinematics(beamEnergy)->reaction.fragEnergies, low, high);
  return mode == 0 ? high : mode == 1 ? low : high - low;
}

// Moves only the axis of the projection, plane 0 horizontal and 1 vertical; the matrices keep
// their angles.
void MatrixKinem::ShiftProjection(int plane, double offset) {
  if (plane != 0 && plane != 1) return;
  distribution* projection = distributions_[kHorizontalProjection + plane].get();
  if (projection) projection->ShiftX(offset);
}

}  // namespace zefa
