/*
 * Solves two-body kinematics in steps: Q from the rest energies, then the centre-of-mass motion
 * and the products' energies in it, then the boost to the laboratory for a chosen angle. SetEnergy
 * has to come before SetCmAngle, which reads the velocity, gamma factor and velocity ratios stored
 * there. Each product is held twice, once per frame, and both copies must carry the same
 * excitation. Evaporating a product is a separate step that runs under temporary global settings
 * and stores the nucleus that is left.
 */
#include "reactions/two_body_kinematics.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/evaporation_run.h"
#include "deexcitation/evaporation_settings_override.h"
#include "foundation/angle_reduction.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/constants.h"

namespace zefa {
namespace {

// The channels of a product's evaporation: 1n, 2n, 1p, a.
constexpr ChannelSwitches kProductEvaporationChannels = {1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0};

constexpr long double kPiL = 3.141592653589793238462643383279502884L;
long double ToRadians(long double degrees) { return degrees * kPiL / 180.0L; }
long double ToDegrees(long double radians) { return radians * 180.0L / kPiL; }

// Laboratory angle (degrees, 0..180) of a product emitted at centre-of-mass
// angle theta with velocity ratio g: atan(sin / (gamma (cos + g))).
long double LabAngle(long double theta, long double g, long double gammaCm) {
  const long double t = ToRadians(theta);
  long double denominator = std::cos(t) + g;
  // At cos(theta) = -g the product leaves at 90 degrees in the laboratory; a tiny divisor makes
  // atan return that instead of dividing by zero.
  if (denominator == 0) denominator = 1e-200L;
  long double angle = ToDegrees(std::atan(std::sin(t) / (gammaCm * denominator)));
  // atan gives -90..90, and a negative result means backward emission. With g = 0, gamma = 1 and
  // theta = 120 it gives -60, which becomes 120.
  return angle < 0 ? angle + 180.0L : angle;
}

// Laboratory total energy of a product from its centre-of-mass state.
long double LabTotalEnergy(const RelativElement& cm, long double theta, long double betaCm, long double gammaCm) {
  // This is the Lorentz boost gamma (E + beta p cos), with the momentum p written as the
  // particle's beta times E.
  return gammaCm * cm.totalEnergy * (1.0L + betaCm * cm.beta * std::cos(ToRadians(theta)));
}

}  // namespace

ReactionCinematique::ReactionCinematique(double E, const Celement& projectileNucleus, double projectileEx,
                                         const Celement& targetNucleus, double targetEx,
                                         const Celement& ejectileNucleus, double ejectileEx,
                                         const Celement& residueNucleus, double residueEx, bool noTargetFlag)
    : projectile(projectileNucleus, projectileEx, E),
      target(targetNucleus, targetEx, 0),
      ejectile(ejectileNucleus, ejectileEx, 0),
      residue(residueNucleus, residueEx, 0),
      ejectileCm(ejectileNucleus, ejectileEx, 0),
      residueCm(residueNucleus, residueEx, 0),
      noTarget(noTargetFlag) {
  ComputeQ(false);
  // A negative E skips this step and leaves only Q worked out; the table class passes -1 because
  // it sets the energy after its tables exist.
  if (E >= 0) SetEnergy(E);
}

ReactionCinematique::ReactionCinematique(double E, const Celement& projectileNucleus, double projectileEx,
                                         const Compound& targetMaterial, double targetEx,
                                         const Celement& ejectileNucleus, double ejectileEx,
                                         const Celement& residueNucleus, double residueEx, bool noTargetFlag)
    : ReactionCinematique(E, projectileNucleus, projectileEx, targetMaterial.GetComponent(0), targetEx,
                          ejectileNucleus, ejectileEx, residueNucleus, residueEx, noTargetFlag) {
  material = std::make_unique<Compound>(targetMaterial);
}

ReactionCinematique::ReactionCinematique(const ReactionCinematique& other) { *this = other; }

ReactionCinematique& ReactionCinematique::operator=(const ReactionCinematique& other) {
  if (&other == this) return *this;
  noTarget = other.noTarget;
  for (auto [to, from] : {std::pair{&projectile, &other.projectile}, {&target, &other.target},
                          {&ejectile, &other.ejectile}, {&residue, &other.residue},
                          {&ejectileCm, &other.ejectileCm}, {&residueCm, &other.residueCm}})
    to->Assign(*from);
  // The owned objects are cloned, so the two reactions never share a pointer.
  material = other.material ? std::make_unique<Compound>(*other.material) : nullptr;
  ejectileFinal = other.ejectileFinal ? std::make_unique<Celement>(*other.ejectileFinal) : nullptr;
  residueFinal = other.residueFinal ? std::make_unique<Celement>(*other.residueFinal) : nullptr;
  ComputeQ(false);
  // The centre-of-mass values and eta are recomputed, not copied. This puts the products at
  // centre-of-mass angle 0, whatever angle the source was set to.
  SetEnergy(static_cast<double>(projectile.energyPerMass));
  return *this;
}

// Defined here and not in the header, where Compound is only declared: the unique_ptr needs the
// complete type to delete it.
ReactionCinematique::~ReactionCinematique() = default;

double ReactionCinematique::InitialRestEnergy() const {
  return static_cast<double>(projectile.restEnergy + (noTarget ? 0.0L : target.restEnergy));
}
double ReactionCinematique::InitialA() const { return projectile.GetA() + (noTarget ? 0 : target.GetA()); }
double ReactionCinematique::InitialZ() const { return projectile.GetZ() + (noTarget ? 0 : target.GetZ()); }
double ReactionCinematique::InitialN() const { return projectile.GetN() + (noTarget ? 0 : target.GetN()); }

double ReactionCinematique::FusionEnergy() const {
  const int Z = static_cast<int>(InitialZ()), N = static_cast<int>(InitialN());
  if (NuclideStateAt(Z, N) <= 0) return kAbsentValue;
  return InitialRestEnergy() - Celement(Z, N).GetNuclearMass() * kAtomicMassUnitMeV;
}

double ReactionCinematique::ComputeQ(bool absorb) {
  Q = static_cast<double>(InitialRestEnergy() - ejectile.restEnergy - residue.restEnergy);
  if (!absorb || Q >= 0) return Q;
  const double deficit = -Q;
  const double ejectileEx = ejectile.GetExcitation(), residueEx = residue.GetExcitation();
  if (deficit < ejectileEx + residueEx) {
    const double residueNew = std::max(residueEx - deficit, 0.0);
    // The ejectile pays what the residue could not. With Q = -8, a residue at 5 MeV and an
    // ejectile at 10 MeV, the residue drops to 0 and the ejectile to 7.
    const double ejectileNew = ejectileEx - (deficit - (residueEx - residueNew));
    ejectile.SetKineticEnergy(ejectileNew);
    residue.SetKineticEnergy(residueNew);
    // SetEnergy takes the product masses from the centre-of-mass copies while ComputeQ reads the
    // laboratory ones, so both pairs get the same values.
    ejectileCm.SetKineticEnergy(ejectileNew);
    residueCm.SetKineticEnergy(residueNew);
  }
  Q = 0;
  return Q;
}

void ReactionCinematique::SetEnergy(double E) {
  if (E <= 0) E = 0.001;
  projectile.SetEnergyPerMass(E);
  const long double Mp = projectile.restEnergy, Mt = noTarget ? 0.0L : target.restEnergy;
  totalLabEnergy = projectile.totalEnergy + (noTarget ? 0.0L : target.totalEnergy);
  // The target is at rest, so the projectile's momentum is the total momentum, and dividing by the
  // total energy gives the velocity of the centre of mass.
  betaCm = projectile.momentum / totalLabEnergy;
  gammaCm = 1.0L / std::sqrt(1.0L - betaCm * betaCm);
  const long double W = totalLabEnergy / gammaCm;
  invariantMass = static_cast<double>(W);
  // Kinetic energy of the entrance channel in the centre of mass, without Q: 12C on 12C at 1 MeV/u
  // has 12 MeV in the laboratory and about 6 MeV here.
  availableEnergy = std::max(0.0, static_cast<double>(W - Mp - Mt));

  const long double Mc = ejectileCm.restEnergy, Md = residueCm.restEnergy;
  // Energy and momentum conservation fix both energies from W and the two masses alone; equal
  // masses get W / 2 each.
  ejectileCm.SetTotalEnergy((Mc * Mc + W * W - Md * Md) / (2.0L * W));
  residueCm.SetTotalEnergy((Md * Md + W * W - Mc * Mc) / (2.0L * W));
  // Below threshold the product's energy is under its rest energy and beta is 0, so the ratio is
  // set to 0 instead of dividing.
  ejectileCm.velocityRatio = ejectileCm.beta > 0 ? betaCm / ejectileCm.beta : 0.0L;
  const bool elastic = projectile.restEnergy == ejectile.restEnergy && target.restEnergy == residue.restEnergy;
  if (elastic) {
    // In elastic scattering the residue moves in the centre of mass exactly as fast as the target
    // did, which is betaCm. Setting the ratio to exactly 1 matters because SetCmAngle compares it
    // with 1, and a rounding error would miss that case.
    residueCm.beta = betaCm;
    residueCm.gamma = gammaCm;
    residueCm.velocityRatio = 1;
  } else {
    residueCm.velocityRatio = residueCm.beta > 0 ? betaCm / residueCm.beta : 0.0L;
  }
  SetCmAngle(0);

  const double mp = projectile.GetNuclearMass(), mt = target.GetNuclearMass();
  const double mu = mp * mt / (mp + mt);
  const double k = std::sqrt(2.0 * availableEnergy * mu * kAtomicMassUnitMeV) * kInverseHbarC;
  // A vanishing wave number would divide by zero, so eta is 0 there.
  eta = k > 1e-10 ? projectile.GetZAsDouble() * target.GetZAsDouble() * mu * kAtomicMassUnitMeV * kFineStructure /
                        (k * kHbarC)
                  : 0.0;
}

void ReactionCinematique::SetCmAngle(double theta) {
  long double t = std::min(std::fabs(static_cast<long double>(theta)), 180.0L);
  // Both ends move inwards by 1e-8 degrees, away from the point where an elastic residue has sin
  // and cos + 1 both zero.
  if (t == 0) t = 1e-8L;
  if (t == 180) t = 179.99999999L;
  // The products leave back to back in the centre of mass.
  const long double tc = t, td = 180.0L - t;
  ejectileCm.angle = tc;
  residueCm.angle = td;
  ejectile.angle = LabAngle(tc, ejectileCm.velocityRatio, gammaCm);
  if (residueCm.velocityRatio == 1) {
    // With ratio 1, sin / (1 + cos) equals tan of the half angle, which avoids the small
    // difference near 180 degrees. For td = 60 and gamma 1 the residue leaves at 30.
    residue.angle = ToDegrees(std::atan(std::tan(ToRadians(td) / 2.0L) / gammaCm));
    if (residue.angle < 0) residue.angle += 180.0L;
  } else {
    residue.angle = LabAngle(td, residueCm.velocityRatio, gammaCm);
  }
  ejectile.SetTotalEnergy(LabTotalEnergy(ejectileCm, tc, betaCm, gammaCm));
  residue.SetTotalEnergy(LabTotalEnergy(residueCm, td, betaCm, gammaCm));
}

const Celement& ReactionCinematique::EvaporateProduct(int which) {
  const RelativElement& product = which == 0 ? ejectile : residue;
  std::unique_ptr<Celement>& final = which == 0 ? ejectileFinal : residueFinal;
  double& survival = which == 0 ? ejectileSurvival : residueSurvival;
  double& evaporated = which == 0 ? ejectileEvaporated : residueEvaporated;
  // A repeated call reuses the stored object, so a reference returned earlier stays valid but then
  // shows the new nucleus.
  if (final) final->Assign(product);
  else final = std::make_unique<Celement>(product);
  survival = 1.0;
  evaporated = 0.0;
  const double Ex = product.GetExcitation();
  if (Ex <= 0 || product.GetZ() <= 0) return *final;

  // Created before the settings below are changed, so that the previous ones can come back on
  // return.
  const EvaporationSettingsOverride restore;
  EvaporationSettings& e = gEvaporationSettings;
  e.StateDensityMode = 2;
  e.Mode_manual = 0;
  e.Tunnelling = 1;
  e.EvaporationVelocity = 0;
  e.TakeAccountUnstable = 1;
  e.NPevaporation = Ex > 100 ? 8 : 16;
  gEvaporationChannels = kProductEvaporationChannels;
  const double spread = 1.18 * std::sqrt(Ex);
  // The excitation window is Ex plus and minus the spread: 100 MeV gives 88.2 to 111.8.
  ManagementAbrationAblation run(false, product, 0, kRunOneNucleus, false, 1, EvaporationFiles{}, Ex - spread,
                                 Ex + spread, 1.0, kShapeGaussian, &product, 0);
  survival = run.FindMaxResidue();
  evaporated = run.meanEvaporated;
  // Without a result from the run, the stored nucleus remains the product itself.
  if (run.Cursor() != nullptr) final->Assign(*run.Cursor());
  return *final;
}

int NormalizeAngle(double& angle) {
  int sign = 1;
  if (angle < 0) {
    angle = -angle;
    sign = -1;
  }
  angle = DegreesInTurn(angle);
  // The sign comes from the input alone, not from this fold: 200 becomes 160 with +1, and -540
  // becomes 180 with -1.
  if (angle > 180) angle = 360 - angle;
  return sign;
}

}  // namespace zefa
