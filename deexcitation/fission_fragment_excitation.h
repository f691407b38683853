#pragma once
// Sharing of the total excitation energy of a fission-fragment pair.

namespace zefa {

class Celement;

// Shares a total excitation E (MeV) between two fragments at equal
// temperatures, after their pairing energies; under "FisTXEmethod" 0 each
// fragment also receives its deformation energy at scission (deformations
// fitted under "FisBetaFit" = 1, else "FisBeta1" for the lower charge and
// "FisBeta2" for the other). E <= 0 gives 0 to both.
void FissionFragmentExcitation(const Celement& first, const Celement& second, double E, double& E1, double& E2);

// The total excitation of the pair by the mass difference:
// E* + (a1 + a2) ("Fis_f" Q)^2, Q = (M - M1 - M2) x kAtomicMassUnitMeV with nuclear
// masses and a at zero excitation.
double MassDifferenceTotalExcitation(const Celement& parent, double parentExcitation, const Celement& first,
                                     const Celement& second);

}  // namespace zefa
