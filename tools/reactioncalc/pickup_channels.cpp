/*
 * Calculates the channels in which a beam nucleus gains nucleons from the target, possibly while
 * losing others. A positive dN or dZ is taken from the target, a negative one is abraded from the
 * beam. MakePickupTable lists the channels, and CalculatePickupChannels then fills in
 * probabilities, excitation ranges and cross sections, and returns averages over the set. The text
 * functions come last, as they print only channels that already have a cross section.
 */
#include "tools/reactioncalc/pickup_channels.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/abrasion_probability.h"
#include "foundation/kinematics.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"

namespace zefa {

namespace {

// A hundredth of the speed of light in fm/s; the stored transfer rates are
// tuned to the passage time it gives.
constexpr double kPickupVelocityUnit = 299792458.0 * 1e13;
// Half width at half maximum of a Gaussian in sigmas.
constexpr double kPickupHalfWidth = 1.178;
// Abrasion side of a channel that abrades nothing: never the smaller one.
constexpr double kNoAbrasionCrossSection = 1e6;

// C(n, k); 1 when n < k.
double Binomial(int n, int k) { return static_cast<double>(1.0L / InverseBinomial(k, n)); }

}  // namespace

// The proton or neutron table has 5 x 21 = 105 rows, the combined one 210. Every mode other than
// protons alone starts with the neutron block.
std::vector<PickupChannel> MakePickupTable(int mode) {
  std::vector<PickupChannel> table;
  const auto add = [&table](int dN, int dZ) {
    PickupChannel channel;
    channel.dN = dN;
    channel.dZ = dZ;
    table.push_back(channel);
  };
  if (mode == kPickupProtons) {
    for (int dZ = 1; dZ <= 5; ++dZ)
      for (int dN = -10; dN <= 10; ++dN) add(dN, dZ);
    return table;
  }
  for (int dN = 1; dN <= 5; ++dN)
    for (int dZ = -10; dZ <= 10; ++dZ) add(dN, dZ);
  if (mode == kPickupProtonsAndNeutrons)
    for (int dZ = 1; dZ <= 5; ++dZ)
      for (int dN = -10; dN <= 10; ++dN) {
        // A pair such as (2, 3) already stands in the neutron block, so rows with dN above 0 are
        // filled with (-1, -1). The calculation gives these a cross section of 0, and each dZ
        // keeps its 21 rows.
        if (dN <= 0)
          add(dN, dZ);
        else
          add(-1, -1);
      }
  return table;
}

// In fm; A = 8 gives 2.56 - 0.76 + 0.4 = 2.2. A must be above 0 because of the division by its
// cube root.
double PickupNuclearRadius(double A) { return 1.28 * std::cbrt(A) - 0.76 + 0.8 / std::cbrt(A); }

PickupPassage CalculatePickupPassage(const PickupSystem& system, double lambda) {
  PickupPassage p;
  p.radiusSum = PickupNuclearRadius(system.beamZ + system.beamN) + PickupNuclearRadius(system.targetZ + system.targetN);
  p.beta = BetaFromEnergy(system.beamEnergy);
  // A beam at rest gets time 0, hence no transfers and a noTransfer of 1. With a radius sum of 12
  // fm and beta 0.4 the time is about 1e-20 s; a lambda of 1e20 per second then means one transfer
  // on average.
  p.time = p.beta > 0 ? p.radiusSum / (p.beta * kPickupVelocityUnit) : 0;
  p.meanTransfers = lambda * p.time;
  p.noTransfer = std::exp(-p.meanTransfers);
  return p;
}

InitialSetStatistics CalculatePickupChannels(std::vector<PickupChannel>& table, const PickupSystem& system,
                                             const ProgramOptions& options, double manualCrossSection,
                                             const PickupGeometry* geometry, bool* unweighted) {
  const int Zp = system.beamZ, Np = system.beamN, Ap = Zp + Np;
  const int Zt = system.targetZ, Nt = system.targetN, At = Zt + Nt;
  const bool geometrical = options.ProtonPickupCS == kPickupGeometrical && geometry;
  const PickupPassage passage = CalculatePickupPassage(system, options.ProtonPickupLambda);
  double weightSum = 0;
  for (PickupChannel& c : table) {
    // These stay 1 where no geometry applies, so such a channel gets a cross section of 1 unless
    // the manual total replaces it.
    double sigmaA = 1, sigmaP = 1;
    c.CrossSection = 0;
    int n = 0;
    if (c.dN < 0 && c.dZ < 0) {
      c.AbrasionProbability = 0;
      sigmaA = 0;
    } else if (c.dN >= 0 && c.dZ >= 0) {
      c.AbrasionProbability = 1;
      sigmaA = kNoAbrasionCrossSection;
    } else {
      const int a = std::max(-c.dN, 0), b = std::max(-c.dZ, 0);
      n = a + b;
      // The chance that n nucleons drawn from the beam are exactly these neutrons and protons. For
      // 8 neutrons and 8 protons, losing two neutrons gives 28 x 1 / 120 = 0.233.
      c.AbrasionProbability = Binomial(Np, a) * Binomial(Zp, b) / Binomial(Ap, n);
      if (geometrical) sigmaA = geometry->beamSide(Ap - n);
    }
    const double abrasionEnergy = n * options.ProtonPickupEabrasion;
    // Energy grows with the number of nucleons but the width only with its root, as for
    // independent contributions: 4 nucleons at 10 MeV and relative width 0.3 give 40 and 6 MeV.
    const double abrasionWidth = std::sqrt(n) * options.ProtonPickupEabrasion * options.ProtonPickupWidth;

    const int a = std::max(c.dN, 0), b = std::max(c.dZ, 0), m = a + b;
    // The target cannot give more nucleons than it has; the zero probability also keeps the cross
    // section at 0 below.
    if (a > Nt || b > Zt || m > At || (c.dN < 0 && c.dZ < 0)) {
      c.PickupProbability = 0;
    } else {
      c.PickupProbability = Binomial(Nt, a) * Binomial(Zt, b) / Binomial(At, m);
      if (geometrical) sigmaP = geometry->targetSide(At - m);
    }
    const double pickupEnergy = m * options.ProtonPickupEpickup;
    const double pickupWidth = std::sqrt(m) * options.ProtonPickupEpickup * options.ProtonPickupWidth;

    const double excitation = pickupEnergy + abrasionEnergy;
    const double width = std::hypot(pickupWidth, abrasionWidth);
    // The range is the full width at half maximum, cut at 0: 40 MeV with width 6 MeV gives 32.9 to
    // 47.1 MeV.
    c.ExcitationLow = std::max(excitation - kPickupHalfWidth * width, 0.0);
    c.ExcitationHigh = excitation + kPickupHalfWidth * width;

    // The Poisson chance of exactly m transfers. Only nucleons taken from the target count, not
    // the abraded ones.
    c.PoissonProbability =
        std::pow(passage.meanTransfers, m) * passage.noTransfer / static_cast<double>(Factorial(m));
    // The side with the smaller cross section limits the channel.
    if (c.PickupProbability > 0) c.CrossSection = std::min(sigmaA, sigmaP);
    c.Weight = c.PoissonProbability * c.AbrasionProbability * c.PickupProbability;
    weightSum += c.Weight;
  }
  const bool manual = options.ProtonPickupCS == kPickupManual;
  // Tells the caller that the manual total could not be shared out, because every weight is zero.
  if (unweighted) *unweighted = manual && weightSum <= 0;
  // Needs a second pass, since the weight sum is known only after the first. With weights 0.3 and
  // 0.1, a total of 20 is split into 15 and 5.
  if (manual)
    for (PickupChannel& c : table) c.CrossSection = weightSum > 0 ? manualCrossSection * c.Weight / weightSum : 0;

  InitialSetStatistics s;
  for (const PickupChannel& c : table) {
    // Written as a negation so that a NaN is left out as well.
    if (!(c.CrossSection > 0)) continue;
    const int N = Np + c.dN, Z = Zp + c.dZ;
    ++s.count;
    s.crossSectionSum += c.CrossSection;
    // The midpoint of the range is averaged, which lies above the calculated excitation where the
    // low end was cut at 0.
    s.meanExcitation += (c.ExcitationLow + c.ExcitationHigh) * 0.5 * c.CrossSection;
    s.meanN += N * c.CrossSection;
    s.meanZ += Z * c.CrossSection;
    s.largestN = std::max(s.largestN, N);
    s.largestZ = std::max(s.largestZ, Z);
    s.smallestN = std::min(s.smallestN, N);
    s.smallestZ = std::min(s.smallestZ, Z);
  }
  // Without any open channel the means keep their undivided values instead of becoming NaN.
  if (s.crossSectionSum > 0) {
    s.meanExcitation /= s.crossSectionSum;
    s.meanN /= s.crossSectionSum;
    s.meanZ /= s.crossSectionSum;
  }
  return s;
}

// Rows give the Z and N of the product, the beam plus the change. The heading prints the manual
// cross section in every mode, even when the rows do not come from it.
std::string PickupCsevText(const std::vector<PickupChannel>& table, const PickupSystem& system,
                           const std::string& beamName, const std::string& targetName,
                           const ProgramOptions& options, double manualCrossSection) {
  std::string text = Format("! %s(%.1f MeV/u) + ", beamName.c_str(), system.beamEnergy);
  text += Format("%s -> pickup\n", targetName.c_str());
  text += Format("! E_abrasion=%.1f, E_pickup=%.1f,  E_start=%.1f, Width=%.3f, lambda=%.1e, CS=%.2g\n",
                 options.ProtonPickupEabrasion, options.ProtonPickupEpickup, options.ProtonPickupEstart,
                 options.ProtonPickupWidth, options.ProtonPickupLambda, manualCrossSection);
  text += "! Z\tN\tCS\tdCS\tShape\tExLow\tExHigh\n";
  for (const PickupChannel& c : table)
    if (c.CrossSection > 0)
      text += Format("%d\t%d\t%.3g\t0\tR0\t%.3f\t%.3f\n", system.beamZ + c.dZ, system.beamN + c.dN, c.CrossSection,
                     c.ExcitationLow, c.ExcitationHigh);
  return text;
}

bool WritePickupCsevFile(const std::string& path, const std::string& text, const std::string& folder,
                         std::string& currentName) {
  if (!WriteFileAtomically(path, text)) return false;
  // The caller's name changes only after a successful write, and is then made relative to the
  // folder.
  currentName = path;
  MakeRelativePath(currentName, folder);
  return true;
}

}  // namespace zefa
