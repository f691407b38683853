/*
 * Tabulates laboratory angles and energies of both products against the ejectile's centre-of-mass
 * angle, and builds cross sections and scattering probabilities on them. Fill steps the base class
 * through the angles, then derives the largest angles and the Rutherford constant. Look-ups by
 * laboratory angle go back to a centre-of-mass angle first, on one of two branches, and continue
 * from there. The tables belong to the energy of the last Fill, so calling SetEnergy alone leaves
 * them behind.
 */
#include "reactions/two_body_tables.h"

#include <algorithm>
#include <cmath>

#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"

namespace zefa {
namespace {


// The largest laboratory angle of a table: the first point, the spline value at
// the peak's centroid, or the last point (a later candidate only when larger).
void MaximumAngle(distribution& table, double& maxAngle, double& cmAngle) {
  // The three candidates cover a curve that falls from its start, one that peaks inside, as for
  // 40Ar on protons, and one that rises to its end.
  maxAngle = table.GetValue(0);
  cmAngle = table.GetX(0);
  const double centroid = table.PeakCentroid(1);
  const double atCentroid = table.SplineValue(centroid, 0, false);
  if (atCentroid > maxAngle) {
    maxAngle = atCentroid;
    cmAngle = centroid;
  }
  const int last = table.GetN();
  if (table.GetValue(last) > maxAngle) {
    maxAngle = table.GetValue(last);
    cmAngle = table.GetX(last);
  }
}

double EnergyPerMassOrPhotonEnergy(const RelativElement& particle) {
  return static_cast<double>(particle.IsPhoton() ? particle.kineticEnergy : particle.energyPerMass);
}

}  // namespace

ReactionCinematiqueDistribution::ReactionCinematiqueDistribution(
    double E, const Celement& projectileNucleus, double projectileEx, const Celement& targetNucleus, double targetEx,
    const Celement& ejectileNucleus, double ejectileEx, const Celement& residueNucleus, double residueEx, bool noTarget)
    : ReactionCinematique(-1, projectileNucleus, projectileEx, targetNucleus, targetEx, ejectileNucleus, ejectileEx,
                          residueNucleus, residueEx, noTarget) {
  // The base was given -1 and has set no energy yet; Fill does that, and it needs the tables to
  // exist.
  CreateTables();
  if (E >= 0) Fill(E);
}

ReactionCinematiqueDistribution::ReactionCinematiqueDistribution(
    double E, const Celement& projectileNucleus, double projectileEx, const Compound& material, double targetEx,
    const Celement& ejectileNucleus, double ejectileEx, const Celement& residueNucleus, double residueEx, bool noTarget)
    : ReactionCinematique(-1, projectileNucleus, projectileEx, material, targetEx, ejectileNucleus, ejectileEx,
                          residueNucleus, residueEx, noTarget) {
  CreateTables();
  if (E >= 0) Fill(E);
}

ReactionCinematiqueDistribution::ReactionCinematiqueDistribution(const ReactionCinematiqueDistribution& other)
    : ReactionCinematique(other) {
  // The assignment writes into the tables through their pointers, so they must be allocated first.
  CreateTables();
  *this = other;
}

ReactionCinematiqueDistribution& ReactionCinematiqueDistribution::operator=(
    const ReactionCinematiqueDistribution& other) {
  if (&other == this) return *this;
  ReactionCinematique::operator=(other);
  *fragAngles = *other.fragAngles;
  *resAngles = *other.resAngles;
  *fragEnergies = *other.fragEnergies;
  *resEnergies = *other.resEnergies;
  mottCorrection = other.mottCorrection;
  scale = other.scale;
  areaDensity = other.areaDensity;
  minAngle = other.minAngle;
  // The largest angles, centre-of-mass energies and Rutherford constant are not copied above; Fill
  // derives them again.
  if (projectile.energyPerMass >= 0) Fill(static_cast<double>(projectile.energyPerMass));
  return *this;
}

void ReactionCinematiqueDistribution::CreateTables() {
  // All four tables have the same axis, so Fill can use one index for them.
  fragAngles = std::make_unique<distribution>(0.0, 180.0, -1, "deg", "FragAngl");
  resAngles = std::make_unique<distribution>(0.0, 180.0, -1, "deg", "ResAngl");
  fragEnergies = std::make_unique<distribution>(0.0, 180.0, -1, "MeV/u", "FragEner");
  resEnergies = std::make_unique<distribution>(0.0, 180.0, -1, "MeV/u", "ResEner");
}

void ReactionCinematiqueDistribution::Fill(double E) {
  SetEnergy(E);
  for (int i = 0; i <= fragAngles->GetN(); ++i) {
    // The axis is the ejectile's angle for the residue's tables too; the residue itself leaves at
    // 180 degrees minus it. After the loop the products stay at the last table angle.
    SetCmAngle(fragAngles->GetX(i));
    fragAngles->SetValue(i, static_cast<double>(ejectile.angle));
    resAngles->SetValue(i, static_cast<double>(residue.angle));
    fragEnergies->SetValue(i, EnergyPerMassOrPhotonEnergy(ejectile));
    resEnergies->SetValue(i, EnergyPerMassOrPhotonEnergy(residue));
  }
  MaximumAngle(*fragAngles, maxFragAngle, cmAngleAtMaxFrag);
  MaximumAngle(*resAngles, maxResAngle, cmAngleAtMaxRes);
  // These energies do not depend on the angle, so one value per product is enough.
  fragCmEnergy = EnergyPerMassOrPhotonEnergy(ejectileCm);
  resCmEnergy = EnergyPerMassOrPhotonEnergy(residueCm);
  // The floor of 0.02 MeV keeps the division finite, for example for a decay without target, where
  // the product of momentum and velocity is 0.
  const double a = projectile.GetZAsDouble() * target.GetZAsDouble() * kCoulombE2Precise /
                   std::max(CoulombMomentumVelocity(), 0.02);
  // The factor 10 turns fm^2 into mb: a = 2 fm gives 10 mb, still to be divided by sin^4 of the
  // half angle.
  rutherfordConstant = 10.0 * (a / 2.0) * (a / 2.0);
}

double ReactionCinematiqueDistribution::CoulombMomentumVelocity() const {
  if (noTarget) return 0.0;
  // The momentum in the centre of mass is the laboratory momentum times Mt / W. Multiplied by the
  // projectile's beta it gives, at low speed, twice the kinetic energy in the centre of mass.
  const long double pCm = projectile.momentum * target.restEnergy / invariantMass;
  return static_cast<double>(pCm * projectile.beta);
}

double ReactionCinematiqueDistribution::AngularWeight(double cmAngle, int which) {
  const int sign = NormalizeAngle(cmAngle);
  // The table covers 0..180 only, so the sign is put back afterwards: -30 returns minus the value
  // at 30.
  return sign * AngleTable(which).Interpolate(cmAngle, kInterpolateLinear, false);
}

double ReactionCinematiqueDistribution::CmAngleAtLabAngle(double labAngle, int which, int branch) {
  const int sign = NormalizeAngle(labAngle);
  const double cm = AngleTable(which).XAtValue(labAngle, branch == 1);
  // The test comes before the sign is applied, because -777 times -1 would be clamped to 180 and
  // look like a solution. A result of 0 tells callers that no angle was found.
  if (cm == kAbsentValue) return 0.0;
  return std::clamp(sign * cm, 0.0, 180.0);
}

double ReactionCinematiqueDistribution::EnergyAtCmAngle(double cmAngle, int which) {
  NormalizeAngle(cmAngle);
  return EnergyTable(which).Interpolate(cmAngle, kInterpolateLinear, false);
}

double ReactionCinematiqueDistribution::EnergyAtLabAngle(double labAngle, int which, int branch) {
  // The branch matters where two centre-of-mass angles share a laboratory angle; it picks the one
  // whose energy is read.
  return EnergyAtCmAngle(CmAngleAtLabAngle(labAngle, which, branch), which);
}

double ReactionCinematiqueDistribution::VelocityRatioAtLabAngle(double labAngle) {
  const double e = EnergyAtLabAngle(labAngle, 0, 0);
  if (e < 0) return kAbsentValue;
  return BetaFromEnergy(e) / BetaFromEnergy(static_cast<double>(projectile.energyPerMass));
}

double ReactionCinematiqueDistribution::SolidAngleWeight(double cmAngle, int which) {
  const double lab = AngularWeight(cmAngle, which);
  NormalizeAngle(cmAngle);
  // The slope of laboratory over centre-of-mass angle. Both are in degrees, so it needs no
  // conversion.
  const double derivative = AngleTable(which).SplineValue(cmAngle, 1, false);
  const double D = std::fabs(std::sin(lab * kDegToRad) * derivative);
  // The ratio of the solid angles, centre of mass over laboratory. It has no finite value where
  // the slope vanishes, as at a largest laboratory angle, and 0 is returned when D is exactly 0.
  return D == 0 ? 0.0 : std::fabs(std::sin(cmAngle * kDegToRad) / D);
}

double ReactionCinematiqueDistribution::MottFactor(double theta) const {
  if (!mottCorrection) return 1.0;
  const double beta = BetaFromEnergy(fragCmEnergy);
  const double s = std::sin(theta / 2.0);
  // Theta is in radians. At theta 0 s is 0 and the factor is 1; at 180 degrees s is 1, the last
  // term vanishes and 1 - beta^2 remains.
  return 1.0 - (beta * s) * (beta * s) + kPi * beta * target.GetZAsDouble() * kFineStructure * s * (1.0 - s);
}

bool ReactionCinematiqueDistribution::IsMottIdentical() const {
  return mottCorrection && projectile.IsSameNucleus(target);
}

double ReactionCinematiqueDistribution::IdenticalParticleTerm(double theta) const {
  if (!IsMottIdentical()) return 0.0;
  // Working with twice the spin keeps half-integer spins whole: spin 0.5 gives 1, which is odd and
  // turns the interference negative.
  const int twoJ = static_cast<int>(2.0 * projectile.spin);
  const double s = std::sin(theta / 2.0), c = std::cos(theta / 2.0);
  const double parity = twoJ % 2 == 0 ? 1.0 : -1.0;
  // The exchanged particle's term plus the interference. At 90 degrees with spin 0 this is 4 + 8 =
  // 12, and with the direct term 4 the sum is 16; with spin 0.5 it is 4 - 4 = 0, leaving 4.
  return 1.0 / (c * c * c * c) +
         2.0 * parity * std::cos(2.0 * eta * std::log(std::tan(theta / 2.0))) / ((twoJ + 1.0) * s * s * c * c);
}

double ReactionCinematiqueDistribution::RutherfordCrossSection(double theta) {
  if (theta == 0) theta = 1e-5;
  const double s = std::sin(theta / 2.0);
  return (1.0 / (s * s * s * s) + IdenticalParticleTerm(theta)) * rutherfordConstant * MottFactor(theta);
}

double ReactionCinematiqueDistribution::RutherfordCrossSectionDeg(double theta) {
  return RutherfordCrossSection(theta * kDegToRad);
}

double ReactionCinematiqueDistribution::RutherfordIntegral(double t1, double t2) const {
  // A range that touches or crosses 0 contains the pole, where the integral diverges, so it
  // returns 0.
  if (t1 * t2 <= 0) return 0.0;
  const double low = std::min(std::fabs(t1), std::fabs(t2));
  // The upper bound stops at pi, because beyond it the sine of the half angle would fall again.
  const double high = std::min(std::max(std::fabs(t1), std::fabs(t2)), kPi);
  const double sl = std::sin(low / 2.0), sh = std::sin(high / 2.0);
  // Half the integral of sin(theta) / sin^4(theta / 2); ScatteringProbability supplies the factor
  // 2. From 60 to 180 degrees it is 4 - 1 = 3.
  return 1.0 / (sl * sl) - 1.0 / (sh * sh);
}

double ReactionCinematiqueDistribution::ScatteringProbability(double t1, double t2, double dphi, double sigma0) {
  if (sigma0 == 0 && t1 * t2 == 0) return kAbsentValue;
  const double F = scale * areaDensity * dphi;
  // A nonzero sigma0 means an isotropic cross section, for which a bound at 0 is allowed.
  if (sigma0 != 0) return F * sigma0 * std::fabs(std::cos(t1) - std::cos(t2));
  // The Mott factor is taken once, at the middle of the range, so the result is closest for narrow
  // ranges.
  return F * MottFactor((t1 + t2) / 2.0) * 2.0 * rutherfordConstant * RutherfordIntegral(t1, t2);
}

double ReactionCinematiqueDistribution::ScatteringProbabilityDeg(double t1, double t2, double dphi, double sigma0) {
  return ScatteringProbability(t1 * kDegToRad, t2 * kDegToRad, dphi * kDegToRad, sigma0);
}

double ReactionCinematiqueDistribution::ScatteringProbabilityLab(double lab1, double lab2, double dphiDeg, int branch,
                                                                 double sigma0) {
  const double cm1 = CmAngleAtLabAngle(lab1, 0, branch);
  const double cm2 = CmAngleAtLabAngle(lab2, 0, branch);
  // A 0 marks a failed look-up, so a bound beyond the largest laboratory angle gives probability
  // 0.
  return cm1 > 0 && cm2 > 0 ? ScatteringProbabilityDeg(cm1, cm2, dphiDeg, sigma0) : 0.0;
}

double ReactionCinematiqueDistribution::ScatteringProbabilityLabRad(double lab1, double lab2, double dphi,
                                                                    int branch, double sigma0) {
  return ScatteringProbabilityLab(lab1 * kRadToDeg, lab2 * kRadToDeg, dphi * kRadToDeg, branch, sigma0);
}

void ReactionCinematiqueDistribution::SetMinAngleMrad(double mrad) { minAngle = mrad * kMradToDeg; }

double TwoBodyVelocityRatio(double E, const Celement& projectileNucleus, const Celement& targetNucleus,
                            const Celement& ejectileNucleus, const Celement& residueNucleus, double labAngle) {
  // At angle 0 the constructor has already placed the ejectile forward, so no tables are needed.
  if (labAngle == 0) {
    const ReactionCinematique k(E, projectileNucleus, 0, targetNucleus, 0, ejectileNucleus, 0, residueNucleus, 0,
                                false);
    return k.projectile.beta > 0 ? static_cast<double>(k.ejectile.beta / k.projectile.beta) : 1.0;
  }
  // Other angles need the table to get from laboratory to centre of mass; the ratio is read on
  // branch 0.
  ReactionCinematiqueDistribution k(E, projectileNucleus, 0, targetNucleus, 0, ejectileNucleus, 0, residueNucleus, 0,
                                    false);
  return k.projectile.beta > 0 ? k.VelocityRatioAtLabAngle(labAngle) : 1.0;
}

}  // namespace zefa
