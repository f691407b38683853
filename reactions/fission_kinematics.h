#pragma once
// Kinematics of a fission fragment: the two-body breakup of the fissile
// nucleus into the primary fragment and its partner, both excited, after which
// the primary fragment evaporates nucleons and becomes the observed (final)
// fragment.

namespace zefa {

class Celement;
class FissileNucleus;

// For an observed final fragment: the primary fragment, its partner, their
// excitations (MeV) and their kinetic energies per mass unit (MeV/u) in the
// centre of mass of the breakup of the fissile nucleus at E MeV/u. 1 when the
// kinematics exist; 0 when the fragment cannot come from the nucleus or the
// nucleus lies below its barrier; the non-positive available energy when the
// breakup is closed (both energies 0). The fissile nucleus's post-scission
// matrices are used when forceNew is not set and its excitation is within 2 %
// of the given one; otherwise a fissile nucleus at the given excitation.
double FissionFragmentKinematics(const Celement& finalFragment, double E, double fissileExcitation,
                                 Celement& primary, Celement& partner, double& primaryExcitation,
                                 double& partnerExcitation, double& primaryEnergy, double& partnerEnergy,
                                 const FissileNucleus& fissile, bool forceNew);

}  // namespace zefa
