/*
 * Computes fission-fragment yields in stages and keeps them until a setting changes. Compute takes
 * the neutron-number yields, spreads each over the charges into the primary matrix, prunes that
 * matrix, then fills the final one by post-scission evaporation or a plain copy. The stages share
 * work_, which holds the charge distribution of one neutron number at a time, and flags that Reset
 * clears to force a new computation.
 */
#include "deexcitation/fission_fragment_yields.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "numerics/liquid_drop.h"
#include "settings/program_options.h"

namespace zefa {

FissionCS::FissionCS(const Celement& nucleus, int mechanism, double excitation, double crossSection)
    : FissileNucleus(nucleus, excitation, crossSection, true),
      mechanism_(mechanism),
      oddEven_(gOptions->FisOddEvenCorrections != 0),
      postScission_(gOptions->FisPostScissionEvaporation != 0) {
  Reset();
}

void FissionCS::SetNucleus(const Celement& nucleus) {
  // The same nucleus too: its barrier and channels follow the settings in force.
  FissileNucleus::SetNucleus(nucleus);
  Reset();
}

void FissionCS::SetZNQ(int Z, int N, int Q) {
  FissileNucleus::SetZNQ(Z, N, Q);
  Reset();
}

void FissionCS::SetExcitationEnergy(double excitation, bool now) {
  if (excitation == GetExcitationEnergy()) return;
  FissileNucleus::SetExcitationEnergy(excitation, now);
  Reset();
}

void FissionCS::SetCrossSection(double crossSection, bool now) {
  if (crossSection == GetCrossSection()) return;
  FissileNucleus::SetCrossSection(crossSection, now);
  Reset();
}

void FissionCS::SetOddEvenCorrections(bool on) {
  oddEven_ = on;
  Reset();
}

void FissionCS::SetPostScissionEvaporation(bool on) {
  postScission_ = on;
  Reset();
}

void FissionCS::SetFineEnergyGrid(bool on) {
  fineGrid_ = on;
  Reset();
}

// Only marks the results as stale; the yield arrays and matrices keep their old numbers until the
// next computation clears them. lastN_ = -1 makes the next charge distribution run instead of
// reusing work_.
void FissionCS::Reset() {
  lastN_ = -1;
  lowestPostScissionZ_ = 130;
  yieldComputed_ = 0;
  neutronYieldsComputed_ = 0;
  finalNeutronYieldsComputed_ = 0;
  progressWindow_ = false;
  fragmentCount_ = 0;
}

double FissionCS::SuppressionCut() const { return GetCrossSection() * gOptions->FisCSGlobal; }

// Sums a symmetric valley and two shell channels. Besides the result it leaves the excitation at
// this asymmetry in asymmetryExcitation_, which ComputeNeutronYields must pick up before the next
// call.
double FissionCS::NeutronYield(int n) {
  const int N = GetN();
  const double eps = GetExcitationEnergy() - Barrier();
  if (n <= 0 || n >= N || eps <= 0) return 0.0;
  const double a = LevelDensity();
  const double cN = NeutronStiffness();
  const double gamma = ShellDamping();
  const double x = Fissility();
  const double dN = n - 0.5 * N;
  neutronAsymmetry_ = dN;
  // Folds n onto the heavy side, so n and N - n get the same yield: with N = 146, both 64 and 82
  // give 82.
  const int heavy = n < 0.5 * N ? N - n : n;

  const double sigma2sym = (0.5 / cN) * std::sqrt(eps / a);
  const double Ysym = sigma2sym > 1e-20 ? std::exp(2.0 * std::sqrt(a * eps) - dN * dN / sigma2sym) : 0.0;
  const double En = std::max(0.0, eps - cN * dN * dN);
  asymmetryExcitation_ = En;

  double sum = Ysym;
  for (int j = 0; j < 2; ++j) {
    const FissionShell& shell = gOptions->FissionShells[j];
    // Puts the shell on the heavy side too. A shell number of 0 gives Nsh = N, and the next line
    // skips that channel.
    const int Nsh = std::max(shell.N, N - shell.N);
    if (N <= Nsh) continue;
    const double distance = Nsh - heavy;
    const double Esh = shell.dU + 0.5 * shell.C * distance * distance;
    // The shell effect fades as the excitation grows. Skipping a vanishing factor also keeps the
    // width below from dividing by almost zero.
    const double damp = std::exp(-gamma * (En + Esh));
    if (damp < 1e-40) continue;
    const double Eeff = std::max(0.0, En - Esh * damp);
    double sigma2 = 0.5 * std::sqrt(Eeff / a) / (0.5 * shell.C * damp);
    // Sets a lower limit to the width from x = 35 on: 21 for the first shell, and 28 at x = 35 or
    // 42 at x = 36 for the second.
    if (x >= 35) sigma2 = std::max(sigma2, j == 0 ? 21.0 : 14.0 * (x - 33.0));
    if (sigma2 < 1e-20) continue;
    // Adds only what the shell gives beyond the symmetric yield, which is in the sum already: Ysym
    // = 10 with channels of 25 and 8 gives 10 + 15 + 0 = 25.
    sum += std::max(0.0, std::exp(2.0 * std::sqrt(a * Eeff) - distance * distance / sigma2) - Ysym);
  }
  return sum;
}

double FissionCS::ComputeNeutronYields() {
  neutronYields_.fill(0);
  chargeShift_.fill(0);
  const int N = std::min(GetN(), kMaxN);
  double S = 0;
  for (int n = 2; n <= N - 2; ++n) {
    neutronYields_[n] = NeutronYield(n);
    excitationPerN_[n] = asymmetryExcitation_;
    S += neutronYields_[n];
  }
  if (S <= 0) return 0.0;
  // Each fission gives two fragments, hence twice the cross section: 50 mb and S = 400 give a
  // scale of 0.25 and a sum of 100 mb.
  const double scale = 2.0 * GetCrossSection() / S;
  for (double& y : neutronYields_) y *= scale;
  neutronYieldsComputed_ = 1;
  return S;
}

double FissionCS::ComputeChargeDistribution(int n) {
  // Must come first: it clears chargeShift_ and fills the yields and excitations read below.
  if (!neutronYieldsComputed_) ComputeNeutronYields();
  if (n == lastN_) return 777.0;
  lastN_ = n;
  work_.fill(0);
  if (n < 0 || n > kMaxN) return 0.0;
  const double Y = neutronYields_[n];
  if (Y <= 0) return 0.0;
  const int Z = GetZ(), N = GetN(), A = GetA();
  // Starts from the parent's charge-to-neutron ratio: Z = 92, N = 146, n = 84 gives Z1 = 52.93 and
  // Z2 = 39.07.
  const double N1 = n, Z1 = static_cast<double>(Z) * n / N;
  const double N2 = N - n, Z2 = Z - Z1;
  double beta1, beta2;
  if (gOptions->FisBetaFit == 1) {
    beta1 = ScissionDeformation(Z1);
    beta2 = ScissionDeformation(Z2);
  } else {
    const bool firstLighter = Z1 <= Z2;
    beta1 = firstLighter ? gOptions->FisBeta1 : gOptions->FisBeta2;
    beta2 = firstLighter ? gOptions->FisBeta2 : gOptions->FisBeta1;
  }
  // Potential of the pair after k protons have moved from the partner to the fragment.
  const auto V = [&](int k) {
    return LiquidDropEnergy(Z1 + k, N1, beta1) + LiquidDropEnergy(Z2 - k, N2, beta2) +
           ScissionCoulombEnergy(Z1 + k, N1, beta1, Z2 - k, N2, beta2, gOptions->FisTKEd);
  };
  const double Vm = V(-1), V0 = V(0), Vp = V(1);
  // Fits V0 + b k + c k^2 through the three points; its extremum at -b / 2c is the charge shift.
  // Vm = 8, V0 = 4, Vp = 6 give b = -1, c = 3 and a shift of 0.17.
  const double b = 0.5 * (Vp - Vm);
  double c = 0.5 * (Vp + Vm - 2.0 * V0);
  if (std::fabs(c) < 1e-20) c = 1e-20;
  chargeShift_[n] = -b / (2.0 * c);
  // A flat or downward curve gives no usable width, so a fixed stiffness replaces it.
  const double stiffness = c >= 0.01 ? c : 10.0;
  const double Zm = Z1 + chargeShift_[n];
  const double AoverN = static_cast<double>(A) / N;
  // The variance has a floor that holds even at zero excitation: A = 238, N = 146 gives 0.4 x
  // 1.63^2 = 1.06.
  const double s2 =
      std::max(0.4 * AoverN * AoverN, 0.5 * std::sqrt(excitationPerN_[n] / LevelDensity()) / stiffness);

  double W = 0;
  for (int z = 2; z <= std::min(Z - 2, kMaxZ); ++z) {
    double w = std::exp(-(Zm - z) * (Zm - z) / (2.0 * s2));
    if (oddEven_) w *= EvenOddFactorOf(z, n);
    work_[z] = w;
    W += w;
  }
  if (W <= 0) return 0.0;
  FissionCSmatrix* primary = Matrix(kPrimaryYields);
  for (int z = 2; z <= std::min(Z - 2, kMaxZ); ++z) {
    // Scales the row so that its charges add up to the yield Y of this neutron number.
    work_[z] *= Y / W;
    primary->Set(z, n, static_cast<float>(work_[z]), true);
  }
  return W;
}

int FissionCS::CheckEnergy(double cut) {
  const int Z = GetZ(), N = GetN();
  FissionCSmatrix& primary = *Matrix(kPrimaryYields);
  const double eps = GetExcitationEnergy() - Barrier();
  // Heaviest pair allowed, in mass units: the parent's mass plus its energy above the barrier.
  const double Mmax = GetNuclearMass() + eps / kAtomicMassUnitMeV;
  int changes = 0;
  for (int n = 2; n <= N - 2; ++n) {
    for (int z = 2; z <= Z - 1; ++z) {
      const double y = primary.Get(z, n, true);
      if (y <= 0) continue;
      if (y < 10 * cut) {
        primary.Set(z, n, 0, true);
        ++changes;
        continue;
      }
      const Celement fragment(z, n), partner(Z - z, N - n);
      if (fragment.GetNuclearMass() + partner.GetNuclearMass() > Mmax) {
        primary.Set(z, n, 0, true);
        ++changes;
      } else if (primary.Get(Z - z, N - n, true) <= 0) {
        primary.Set(Z - z, N - n, static_cast<float>(cut), true);
        ++changes;
      }
    }
  }
  return changes;
}

double FissionCS::Compute(int lowestZ, int highestZ) {
  if (yieldComputed_) return 2.0;
  const double cut = SuppressionCut();
  chargeYields_.fill(0);
  massYields_.fill(0);
  for (int kind : {kPrimaryYields, kFinalYields, kFinalNucleons, kFinalNeutrons, kPrimaryNucleons, kPrimaryNeutrons})
    Matrix(kind)->Clear();
  // Results of an earlier evaporation no longer belong to the matrices just cleared.
  hasPostScission_ = false;
  if (GetCrossSection() <= 0) {
    yieldComputed_ = 1;
    return 0.0;
  }
  const int Z = GetZ(), N = std::min(GetN(), kMaxN);
  for (int n = 2; n <= N - 2; ++n) {
    ComputeChargeDistribution(n);
    for (int z = 2; z <= std::min(Z - 1, kMaxZ); ++z) {
      // work_ now holds the distribution at n, summed here by charge and by mass.
      chargeYields_[z] += work_[z];
      if (z + n <= kMaxA) massYields_[z + n] += work_[z];
    }
  }
  // Runs after the sums, so chargeYields_ and massYields_ keep what the check removes from the
  // matrix.
  const int changes = energyCheck_ ? CheckEnergy(cut) : 0;
  if (postScission_) {
    if (ComputePostScission(lowestZ, highestZ) < 0) {
      Matrix(kFinalYields)->Clear();
      // Leaves yieldComputed_ at 0, so the next request computes again after an abort.
      Reset();
      return -1.0;
    }
  } else {
    Matrix(kFinalYields)->CopyFrom(*Matrix(kPrimaryYields));
  }
  fragmentCount_ = 0;
  const FissionCSmatrix& primary = *Matrix(kPrimaryYields);
  for (int z = 2; z <= Z - 1; ++z)
    for (int n = 2; n <= N - 2; ++n)
      if (primary.Get(z, n, true) > 0) ++fragmentCount_;
  yieldComputed_ = 1;
  return std::max(1, changes);
}

double FissionCS::FragmentCrossSection(int z, int n, bool primary) {
  // Asks for the full charge range, but results already computed with narrower bounds are used as
  // they stand. After an abort the answer is 0.
  Compute(2, kMaxZ);
  if (!yieldComputed_) return 0.0;
  return Matrix(primary ? kPrimaryYields : kFinalYields)->Get(z, n, true);
}

double FissionCS::ComputeFinalNeutronYields() {
  if (finalNeutronYieldsComputed_) return GetCrossSection();
  finalNeutronYields_.fill(0);
  const int Z = GetZ(), N = std::min(GetN(), kMaxN);
  // The first call may run the whole computation; once the yields are computed, the others just
  // read the final matrix.
  for (int n = 2; n <= N - 2; ++n)
    for (int z = 2; z <= Z - 2; ++z) finalNeutronYields_[n] += FragmentCrossSection(z, n, false);
  finalNeutronYieldsComputed_ = 1;
  return 1.0;
}

}  // namespace zefa
