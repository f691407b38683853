/*
 * Estimates how much an ion spreads in angle and sideways while crossing a layer of matter.
 * AngularStraggling and AngularStragglingAtEnergy share LayerAngularStraggling, which limits the
 * layer to the ion's range and takes the width either at one energy or slice by slice as the ion
 * slows down; WidthAtEnergy picks the formula. LateralStraggling makes energy steps of its own and
 * adds angles and offsets in quadrature. Angles are in milliradians.
 */
#include "matter/angular_straggling.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "matter/component_sum.h"
#include "matter/energy_loss_options.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "foundation/numeric_helpers.h"
#include "foundation/radiation_length.h"
#include "platform/energyloss/straggling_rates.h"

namespace zefa {

namespace {

constexpr double kInverseSqrt2 = 0.7071067811865476;
constexpr double kTiny = 1e-20;
constexpr int kLateralSlices = 49;
constexpr int kDefaultLateralDivisor = 500;
constexpr double kStoppedLastEnergyFraction = 0.02;

// Layers taking away more than this fraction of the energy are integrated along the path.
constexpr double kThickLayerEnergyLoss = 0.1;
constexpr int kThickLayerSlices = 20;


}  // namespace

double AngularStragglingMinEnergy(double z1, double m1, double z2, double m2) {
  return 0.05 * z1 * z2 / m1 * std::pow(m2, -0.55);
}

double EmpiricalAngularStraggling(double z1, double m1, double z2, double m2, double thickness,
                                  double energy) {
  if (!(thickness > 0.0) || !(energy > 0.0)) return 0.0;
  const double a = std::cbrt(z1 * z1) + std::cbrt(z2 * z2);
  const double tau = 41500.0 * thickness / (m2 * a);
  // The kinetic energy of the small-angle Coulomb deflection is p v / 2 of a fast ion.
  const double beta = BetaFromEnergy(energy);
  // At low speed gamma is near 1 and this equals the kinetic energy; for a fast ion it falls below
  // it, towards half.
  const double halfPv = 0.5 * m1 * kAtomicMassUnitMeV * GammaFromEnergy(energy) * beta * beta;
  return std::sqrt(a) * std::pow(tau, 0.55) * z1 * z2 / (16.26 * halfPv) * kInverseSqrt2;
}

double PdgAngularStraggling(const Celement& ion, double energy, const Compound& material,
                            double thickness) {
  const double x0 = MaterialRadiationLength(material, 0);
  // Leaves before the division by x0 and before the logarithm of a zero thickness.
  if (x0 < kTiny || !(thickness > 0.0)) return 0.0;
  const double lowest = AngularStragglingMinEnergy(ion.GetZAsDouble(), ion.GetNuclearMass(),
                                                   material.GetMeanZ(),
                                                   material.GetMeanAtomicMass());
  energy = std::max(energy, lowest);
  const double x = thickness / x0;
  const double betaP = BetaFromEnergy(energy) * NucleusMomentumFromEnergy(ion, energy, 0.0);
  if (betaP < kTiny) return 0.0;
  // For x = 0.01 the bracket is 1 - 0.175 = 0.825, so with Z = 1 and betaP = 100 theta0 is
  // 0.01122, returned as 11.2 mrad. Below x of about 3.7e-12 the bracket turns negative, and the
  // width is set to 0.
  const double theta0 = 13.6 * ion.GetZ() * std::sqrt(x) * (1.0 + 0.038 * std::log(x)) / betaP;
  return theta0 < 0.0 ? 0.0 : theta0 * 1000.0;
}

namespace {

// Width of a layer crossed at one energy (uncapped).
double WidthAtEnergy(const Celement& ion, double energy, const Compound& material,
                     double thickness, int method) {
  // A method other than the two named here gets the PDG formula, which treats the material as a
  // whole instead of summing over its components.
  if (method != kAngularEmpirical && method != kAngularMoliere)
    return PdgAngularStraggling(ion, energy, material, thickness);
  const double mIon = ion.GetNuclearMass();
  const double zIon = ion.GetZAsDouble();
  return SumByMassFraction(material, [&](int z, double m) {
    // The lowest energy depends on the component's charge and mass, so the limit is applied for
    // each component and not once for the material.
    const double e = std::max(energy, AngularStragglingMinEnergy(zIon, mIon, z, m));
    if (method == kAngularEmpirical)
      return EmpiricalAngularStraggling(zIon, mIon, z, m, thickness, e);
    return std::sqrt(omth(ion.GetZ(), mIon, z, m, e) * thickness) * 1000.0 * kInverseSqrt2;
  });
}

// A layer in which the energy falls noticeably: each slice adds the growth of the squared
// width from its entrance to its exit depth, taken at the energy in its middle. At a fixed
// energy this is the width of the whole layer; with a variance linear in the thickness it is
// the sum of the slices' variances.
double PathIntegratedWidth(const Celement& ion, double energy, const Compound& material,
                           double thickness, int method) {
  const double slice = thickness / kThickLayerSlices;
  double variance = 0.0;
  for (int i = 1; i <= kThickLayerSlices; ++i) {
    // The energy is taken at the slice's middle: with 20 slices the first is at 2.5 % of the depth
    // and the last at 97.5 %.
    const double e = ResidualEnergy(ion, energy, material, (i - 0.5) * slice);
    const double entrance = WidthAtEnergy(ion, e, material, (i - 1) * slice, method);
    const double exit = WidthAtEnergy(ion, e, material, i * slice, method);
    // This is exit squared minus entrance squared. Adding the squared widths of separate slices
    // would be wrong for the empirical formula, whose variance grows as thickness to the power
    // 1.1: at fixed energy 20 slices would give only 20^-0.1 = 0.74 of the layer's variance.
    variance += (exit - entrance) * (exit + entrance);
  }
  return std::sqrt(variance);
}

// AngularStraggling; alongPath false keeps every layer at the given energy.
double LayerAngularStraggling(const Celement& ion, double energy, const Compound& material,
                              double thickness, int method, bool alongPath) {
  if (thickness == 0.0 || ion.GetZ() < 1) return 0.0;
  method = MethodOrOption(method, EnergyLossOptions().AngularStraggling);
  if (method == kAngularNone || !(thickness > 0.0) || !(energy > 0.0)) return 0.0;
  const double range = Range(ion, energy, material);
  // Beyond its range the ion is at rest, so further material adds no width.
  thickness = std::min(thickness, range);
  if (!(thickness > 0.0)) return 0.0;
  // The difference of the two ranges is the depth at which 10 % of the energy is gone. With ranges
  // 100 and 84, layers thicker than 16 are integrated.
  const bool thick =
      alongPath &&
      thickness > range - Range(ion, (1.0 - kThickLayerEnergyLoss) * energy, material);
  const double theta = thick ? PathIntegratedWidth(ion, energy, material, thickness, method)
                             : WidthAtEnergy(ion, energy, material, thickness, method);
  return std::min(theta, kMaxAngularStraggling);
}

}  // namespace

double AngularStraggling(const Celement& ion, double energy, const Compound& material,
                         double thickness, int method) {
  return LayerAngularStraggling(ion, energy, material, thickness, method, true);
}

double AngularStragglingAtEnergy(const Celement& ion, double energy, const Compound& material,
                                 double thickness, int method) {
  return LayerAngularStraggling(ion, energy, material, thickness, method, false);
}

double LateralMinimumEnergy(double z1, double z2, int divisor) {
  if (divisor == 0) divisor = kDefaultLateralDivisor;
  // The limit is a velocity turned into an energy: z1 = z2 = 20 with divisor 500 gives beta of
  // about 0.0058.
  return EnergyFromBeta(z1 * z2 * kFineStructureConstant / divisor);
}

double LateralStraggling(const Celement& ion, double energy, const Compound& material,
                         double thickness, int method) {
  if (!(thickness > kTiny) || !(energy > kTiny)) return 0.0;
  const double range = Range(ion, energy, material);
  double exitEnergy = 0.0;
  double lastEnergy = 0.0;
  // A layer thicker than the range skips this, so exitEnergy stays 0 and the ion is treated as
  // stopping.
  if (thickness <= range) {
    exitEnergy = ResidualEnergy(ion, energy, material, thickness);
    lastEnergy = exitEnergy;
  }
  const bool stops = !(exitEnergy > 0.0);
  if (stops) {
    // The grid below needs a last energy above 0, as the ratio q would otherwise be infinite.
    lastEnergy = kStoppedLastEnergyFraction * energy;
    thickness = range;
  }
  if (thickness < 1e-10) return 0.0;

  const double lowest = LateralMinimumEnergy(ion.GetZAsDouble(), material.GetMeanZ(), 0);
  // Equal ratios make the ion lose the same fraction in each step. For a stopping ion q =
  // 50^(1/50) = 1.081, a loss of about 7.5 % per step.
  const double q = std::pow(energy / lastEnergy, 1.0 / (kLateralSlices + 1));
  // Slice j runs from energy e[j] down to e[j + 1]; when the ion stops the last slice holds
  // the whole remaining range.
  std::array<double, kLateralSlices + 1> e{};
  std::array<double, kLateralSlices + 1> r{};
  e[0] = energy;
  r[0] = range;
  for (int k = 1; k <= kLateralSlices; ++k) {
    e[k] = e[k - 1] / q;
    r[k] = Range(ion, e[k], material);
  }
  double theta = 0.0;
  double offset = 0.0;
  for (int j = 0; j < kLateralSlices; ++j) {
    const bool last = j == kLateralSlices - 1;
    // The path between two energies is the difference of their ranges, so the thickness of a slice
    // follows from the grid.
    const double slice = last && stops ? r[j] : r[j] - r[j + 1];
    const double sliceTheta =
        AngularStragglingAtEnergy(ion, std::max(e[j], lowest), material, slice, method);
    theta = std::min(RootSumSquares(theta, sliceTheta), kMaxAngularStraggling);
    // The angle gathered so far, including this slice's, carries the ion sideways, so theta must
    // be updated first. It is divided by 1000 because tan needs radians, and the density turns the
    // slice into a length.
    const double sliceOffset = std::tan(theta / 1000.0) * slice * 0.01 / material.GetDensity();
    offset = RootSumSquares(offset, sliceOffset);
  }
  return offset;
}

}  // namespace zefa
