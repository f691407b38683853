#pragma once
// Relativistic kinematics of an ion and angle conversions. Every conversion
// between energy, Lorentz factor, velocity, momentum and rigidity in the
// program goes through these functions so that all of it uses the same constants.
//
// Units: E kinetic energy per mass unit (MeV/u); m mass in u (the ion mass of
// the nucleus at its charge state, not the mass number); Q charge state (a Q
// below 1 is taken as 1 wherever it divides); p momentum (MeV/c); Brho magnetic
// rigidity (Tm); Erho electric rigidity (V); angles in degrees, rad or mrad.
// The added rest energy (MeV) of the momentum functions is added to m x kAtomicMassUnitMeV.

namespace zefa {

class Celement;

// Energy, Lorentz factor and velocity
double GammaFromEnergy(double energy);  // 1 when E <= 0
double EnergyFromGamma(double gamma);
double BetaFromEnergy(double energy);  // 0 when E <= 0
double GammaFromBeta(double beta);     // 1 when beta <= 0; 1 - beta^2 kept off 0 by 1e-40
double EnergyFromBeta(double beta);    // 0 unless 0 < beta < 1

// Magnetic rigidity. The Signed variants work on |E| or |Brho| and return the input's sign.
double BrhoFromEnergy(double energy, double mass, double charge);
double BrhoFromEnergySigned(double energy, double mass, double charge);
double EnergyFromBrho(double brho, double mass, double charge);
double EnergyFromBrhoSigned(double brho, double mass, double charge);
double BetaFromBrho(double brho, double mass, double charge);
double BrhoFromBeta(double beta, double mass, double charge);

// Electric rigidity
double ErhoFromBeta(double beta, double mass, double charge);  // the mass is not clamped
double BetaFromErho(double erho, double mass, double charge);  // a mass below 1 is taken as 1
double ErhoFromEnergy(double energy, double mass, double charge);
double ErhoFromEnergySigned(double energy, double mass, double charge);
double EnergyFromErho(double erho, double mass, double charge);
double BrhoFromErho(double erho, double mass, double charge);
double ErhoFromBrho(double brho, double mass, double charge);

// Momentum. These work on the absolute value of their input quantity, return
// its sign, and give 0 for an input of exactly 0. The Nucleus functions take
// the ion mass and the charge state of the nucleus; the per-charge momentum is
// in GeV/c per unit charge.
double NucleusMomentumFromEnergy(const Celement& nucleus, double energy, double addedRestEnergy);
double NucleusEnergyFromMomentum(const Celement& nucleus, double momentum, double addedRestEnergy);
double NucleusMomentumFromBeta(const Celement& nucleus, double beta, double addedRestEnergy);
double NucleusBetaFromMomentum(const Celement& nucleus, double momentum, double addedRestEnergy);
double NucleusMomentumPerCharge(const Celement& nucleus, double energy, double addedRestEnergy);
double NucleusEnergyFromMomentumPerCharge(const Celement& nucleus, double momentumPerCharge,
                                          double addedRestEnergy);
double MomentumFromEnergy(double mass, double energy, double addedRestEnergy);
double EnergyFromMomentum(double mass, double momentum, double addedRestEnergy);
double BrhoFromMomentum(double momentum, double charge);  // 0 when Q <= 0
double MomentumFromBrho(double brho, double charge);
double ErhoFromMomentum(double momentum, double mass, double charge);
double MomentumFromErho(double erho, double mass, double charge);

// Two-body centre of mass of a projectile of mass mp (u) and kinetic energy T
// (MeV) on a target of mass mt (u) at rest: the kinetic energy there, the
// invariant mass less both rest energies, sqrt((Mp + Mt)^2 + 2 Mt T) - Mp - Mt;
// and the laboratory energy that gives a centre-of-mass energy. The recoil of
// the fused system, T - Ecm, gives T back as well.
double CmEnergyFromLabEnergy(double labEnergy, double mp, double mt);
double LabEnergyFromCmEnergy(double cmEnergy, double mp, double mt);
double LabEnergyFromRecoilEnergy(double recoilEnergy, double mp, double mt);

// Angles
double DegToRad(double degrees);
double RadToDeg(double radians);
long double DegToRadL(long double degrees);
long double RadToDegL(long double radians);
double DegToMrad(double degrees);
double MradToDeg(double mrad);
long double DegToMradL(long double degrees);
long double MradToDegL(long double mrad);
// Path-length factor |1 / cos| of a layer tilted by `degrees`; 0 when the cosine is 0.
double InverseCosine(double degrees);
double AbsCosine(double degrees);
// acos(a / b) in degrees; 0 when a <= 0, -1 when a > b.
double AngleFromRatio(double a, double b);
// exp(x) to fourth order: 1 + x + x^2/2 + x^3/6 + x^4/24.
double ExpSeries4(double x);

}  // namespace zefa
