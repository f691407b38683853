/*
 * Estimates Coulomb barriers, nuclear radii and fission fragment energies from the mass and charge
 * numbers of nuclei. Both barrier functions divide a charge product by a distance, the scaled sum
 * of the cube-root radii plus a gap, and CoulombFactor builds on the first of them. Settings are
 * read from globals at each call, so a changed setting shows in the next result.
 */
#include "foundation/coulomb_barriers.h"

#include <cmath>

#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/nucleus.h"
#include "foundation/numeric_helpers.h"
#include "settings/evaporation_settings.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

double RadiusSum(const Celement& a, const Celement& b) {
  return CubeRoot(a.GetAAsDouble()) + CubeRoot(b.GetAAsDouble());
}

}  // namespace

double CoulombBarrier(const Celement& a, const Celement& b) {
  return kCoulombBarrierE2 * a.GetZAsDouble() * b.GetZAsDouble() / (1.36 * RadiusSum(a, b) + 0.5);
}

double EvaporationCoulombBarrier(const Celement& a, const Celement& b, int mode) {
  // Resolved before the gap is chosen, so that a Mode_manual of 0 still leads to the automatic
  // distance.
  if (mode == -1) mode = gEvaporationSettings.Mode_manual;
  const double dR = mode != 0 ? gEvaporationSettings.R_Evaporation
                              : CoulombBarrierDistance(a.GetAAsDouble() + b.GetAAsDouble());
  return kCoulombE2 * a.GetZAsDouble() * b.GetZAsDouble() / (1.22 * RadiusSum(a, b) + dR);
}

double CoulombBarrierDistance(double A) {
  const double a = CubeRoot(A);
  const auto& c = gEvaporationSettings.TunnelingAuto;
  return c[0] + c[1] * a + c[2] * a * a;
}

double CoulombFactor(const Celement& ion, const Compound& material, double E) {
  const Celement& target = material.GetComponent(0);
  const double V = CoulombBarrier(ion, target);
  const double Ai = ion.GetAAsDouble();
  const double At = target.GetAAsDouble();
  const double Ecm = Ai * At * E / (Ai + At);
  // With Ai = 4, At = 12 and E = 10, Ecm is 4 * 12 * 10 / 16 = 30 MeV, and a barrier of 6 MeV
  // gives 1 - 6 / 30 = 0.8. At E = 0 the comparison fails for a barrier of 0 or more, which also
  // avoids the division by zero.
  return V < Ecm ? 1.0 - V / Ecm : 0.0;
}

double DeformedRadius(double A, double beta, double r0) { return r0 * CubeRoot(A) * (1.0 + 2.0 * beta / 3.0); }

double FissionFragmentsTKE(const Celement& f1, const Celement& f2) {
  if (f1.GetZ() < 1 || f2.GetZ() < 1) return 0.0;
  // At equal A the choice does not matter: both radii use the same A, so exchanging the two
  // deformations leaves their sum unchanged.
  const bool firstIsLighter = f1.GetA() <= f2.GetA();
  const double beta1 = firstIsLighter ? gOptions->FisBeta1 : gOptions->FisBeta2;
  const double beta2 = firstIsLighter ? gOptions->FisBeta2 : gOptions->FisBeta1;
  const double D = DeformedRadius(f1.GetAAsDouble(), beta1, 1.16) +
                   DeformedRadius(f2.GetAAsDouble(), beta2, 1.16) + gOptions->FisTKEd;
  return kCoulombE2 * f1.GetZAsDouble() * f2.GetZAsDouble() / D;
}

double FermiFunction(double x) {
  if (x > 100) return 0.0;
  if (x < -25) return 1.0;
  return 1.0 / (1.0 + std::exp(x));
}

// Needs A above 0, because the last term divides by the cube root. For A = 8 the result is 2.56 -
// 0.76 + 0.4 = 2.2 fm.
double EquivalentSharpRadius(const Celement& nucleus) {
  const double a = CubeRoot(nucleus.GetAAsDouble());
  return 1.28 * a - 0.76 + 0.8 / a;
}

}  // namespace zefa
