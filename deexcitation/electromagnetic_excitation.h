#pragma once
// Electromagnetic excitation of a relativistic beam nucleus passing a target
// nucleus (equivalent photons, Lorentzian giant resonances) and its Coulomb
// fission: the excitation followed by the de-excitation cascade. Energies E in
// MeV, beam energies Eb in MeV/u, cross sections in mb (per MeV where a density).

namespace zefa {

class Celement;
class Compound;
class distribution;

// Resonance modes: 0 giant dipole (E1), 1 isoscalar and 2 isovector giant
// quadrupole (E2), 3 the sum of the three.
enum ResonanceMode : int { kGiantDipole = 0, kIsoscalarQuadrupole, kIsovectorQuadrupole, kAllResonances };
// Photon multipolarities of the photon numbers.
enum Multipolarity : int { kE1 = 0, kM1 = 1, kE2 = 2 };

// xi = E b / (gamma hbar v), b the sum of the sharp radii of the nucleus and of
// the material's first component; 0 for E or Eb below 1e-5.
double AdiabaticityParameter(double E, const Celement& nucleus, const Compound& target, double Eb);
// Equivalent photon number N(E) of the multipolarity; xi, when given, receives
// the adiabaticity parameter. 0 for E or Eb below 1e-5.
double VirtualPhotonNumber(double E, const Celement& nucleus, const Compound& target, double Eb, int multipolarity,
                           double* xi = nullptr);
// d(sigma)/dE (mb/MeV) of the mode; -777 for a mode outside 0..3.
double EMExcitationFunction(double E, const Celement& nucleus, const Compound& target, double Eb, int mode);

// The Coulomb fission cross section per excitation energy of the beam nucleus
// on the target block's material over [Bf, max(Bf + 2, Emax)]: at every point a
// de-excitation run of the nucleus excited there. Every evaporation setting is
// as before when it returns.
void EMFissionProbability(bool parentWindow, distribution& D, double Eb, double Emax);
// D over [2, max(Emax, 10)] MeV with EMExcitationFunction (mode 3) of the beam.
void FillEMExcitation(distribution& D, double Eb, double Emax);

}  // namespace zefa
