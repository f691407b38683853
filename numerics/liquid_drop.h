#pragma once
// Liquid-drop energy of a quadrupole-deformed nucleus (Myers-Swiatecki mass
// formula) and the scission formulas of the fission model. Charges and
// neutron numbers may be non-integer; energies in MeV, distances in fm.

namespace zefa {

double LiquidDropEnergy(double z, double n, double beta);
// LiquidDropEnergy(z, n, beta) - LiquidDropEnergy(z, n, 0).
double LiquidDropDeformationEnergy(double z, double n, double beta);
// Coulomb energy of two deformed fragments whose surfaces are d apart.
double ScissionCoulombEnergy(double z1, double n1, double beta1, double z2, double n2, double beta2,
                             double d);
// Quadrupole deformation at scission of a fragment of charge z.
double ScissionDeformation(double z);

}  // namespace zefa
