#pragma once
// ReactionCinematiqueDistribution: two-body kinematics with tables over the
// ejectile's centre-of-mass angle (0..180 degrees, gDefaultBinCount intervals at
// construction) of both products' laboratory angles and energies per mass, and
// Rutherford scattering for elastic pairs. The residue's entries at grid angle
// theta belong to its own centre-of-mass angle 180 - theta; the look-ups take
// the grid (ejectile) angle for both products. `which`: 0 ejectile, 1 residue;
// `branch`: 0 the first, 1 the second centre-of-mass solution.

#include <memory>

#include "numerics/distribution.h"
#include "reactions/two_body_kinematics.h"

namespace zefa {

class ReactionCinematiqueDistribution : public ReactionCinematique {
 public:
  // Fills the tables when E >= 0.
  ReactionCinematiqueDistribution(double E, const Celement& projectileNucleus, double projectileEx,
                                  const Celement& targetNucleus, double targetEx, const Celement& ejectileNucleus,
                                  double ejectileEx, const Celement& residueNucleus, double residueEx,
                                  bool noTarget);
  ReactionCinematiqueDistribution(double E, const Celement& projectileNucleus, double projectileEx,
                                  const Compound& material, double targetEx, const Celement& ejectileNucleus,
                                  double ejectileEx, const Celement& residueNucleus, double residueEx,
                                  bool noTarget);
  ReactionCinematiqueDistribution(const ReactionCinematiqueDistribution& other);
  ReactionCinematiqueDistribution& operator=(const ReactionCinematiqueDistribution& other);

  void Fill(double E);

  // Degrees.
  double AngularWeight(double cmAngle, int which);
  double CmAngleAtLabAngle(double labAngle, int which, int branch);
  double EnergyAtCmAngle(double cmAngle, int which);
  double EnergyAtLabAngle(double labAngle, int which, int branch);
  // Velocity of the ejectile over the projectile's; -777 when the look-up fails.
  double VelocityRatioAtLabAngle(double labAngle);
  // dOmega_cm / dOmega_lab.
  double SolidAngleWeight(double cmAngle, int which);

  // Elastic scattering; angles of the ejectile in radians unless named Deg or Lab.
  double RutherfordCrossSection(double theta);  // mb/sr
  double RutherfordCrossSectionDeg(double theta);
  double RutherfordIntegral(double t1, double t2) const;
  // Probability of scattering between two angles into the azimuthal range dphi in
  // the target; sigma0 != 0: an isotropic cross section (mb/sr) instead.
  double ScatteringProbability(double t1, double t2, double dphi, double sigma0);
  double ScatteringProbabilityDeg(double t1, double t2, double dphi, double sigma0);
  double ScatteringProbabilityLab(double lab1, double lab2, double dphiDeg, int branch, double sigma0);
  double ScatteringProbabilityLabRad(double lab1, double lab2, double dphi, int branch, double sigma0);
  double MottFactor(double theta) const;
  // p v (MeV) of relativistic Coulomb scattering: the centre-of-mass momentum times the
  // relative velocity (the projectile's, the target being at rest); 2 E_cm when slow.
  double CoulombMomentumVelocity() const;
  double IdenticalParticleTerm(double theta) const;
  bool IsMottIdentical() const;

  void SetAreaDensity(double atomsPerMb) { areaDensity = atomsPerMb; }
  void SetScale(double factor) { scale = factor; }
  void SetMinAngle(double degrees) { minAngle = degrees; }
  void SetMinAngleMrad(double mrad);

  std::unique_ptr<distribution> fragAngles;
  std::unique_ptr<distribution> resAngles;
  std::unique_ptr<distribution> fragEnergies;
  std::unique_ptr<distribution> resEnergies;
  double maxFragAngle = 0;
  double maxResAngle = 0;
  double cmAngleAtMaxFrag = 0;
  double cmAngleAtMaxRes = 0;
  double fragCmEnergy = 0;
  double resCmEnergy = 0;
  unsigned char mottCorrection = 0;
  double rutherfordConstant = 0;
  double scale = 1.0;
  double areaDensity = 1e-27;
  double minAngle = 0.5;

 private:
  void CreateTables();
  distribution& AngleTable(int which) { return which == 1 ? *resAngles : *fragAngles; }
  distribution& EnergyTable(int which) { return which == 1 ? *resEnergies : *fragEnergies; }
};

// Velocity of the ejectile over the projectile's at a laboratory angle (degrees)
// of a two-body reaction at E MeV/u without excitations; 1 for a projectile at rest.
double TwoBodyVelocityRatio(double E, const Celement& projectileNucleus, const Celement& targetNucleus,
                            const Celement& ejectileNucleus, const Celement& residueNucleus, double labAngle);

}  // namespace zefa
