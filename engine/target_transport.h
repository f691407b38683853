#pragma once
// Transport through the two matter blocks that open every line, the production target
// and the stripper: the beam spot at the target with its slits, the fragment's momentum
// and energy distributions after each layer (reaction kinematics, beam momentum spread,
// depth of the reaction, thickness defect, straggling), the charge-state ratio and
// unstopped factor of each layer, the lateral spread, and finally the fragment's
// phase-space set that travels down the rest of the line.
//
// Both layer steps write the mean energy after the layer and its spread into result
// slots 7 and 8 of the fragment. Energies in MeV/u, momenta in MeV/c, positions in mm,
// angles in mrad.

namespace zefa {

class Ccalc;
class Celement;
class distribution;

// Energy per nucleon (MeV/u) of the fragment from the ion source of the ISOL method:
// U Q / m x 0.001 with the projectile's source voltage U (kV), the fragment's charge Q
// and its ion mass m (u).
double IsolReferenceEnergy(const Celement& fragment);

// The beam spot at the target exit per plane (the target plane record's position
// distribution, of the beam's transport width), cut by the target's slits; the slit's
// share becomes the plane's position factor. Returns 1.
double ApplyTargetSlits();

// The fragment's momentum and energy distributions after the target; refresh asks for the
// production data again. 1 when the distributions were built; 0 for the unreacted beam
// that scatters in the target ("Scattering" 1) and when nothing leaves the target.
double TargetTransport(Ccalc& fragment, bool refresh);

// The target's phase-space set keyed on the grid of the momentum distribution: one bin
// per momentum point with its intensity, the plane means of the target records as
// positions and angle offsets spread by 1e-5 from bin to bin. The target records'
// positions are centred; their angles are moved by the angle offset, which a kinematic
// fragment does not have.
void BuildPhaseSpace(const Ccalc& fragment, const distribution& momenta, bool kinematic);

// Carries the target's distributions through the stripper and rebuilds the target's
// phase-space set. 1 when built, 0 when the stripper stops the fragment.
double StripperTransport(Ccalc& fragment);

}  // namespace zefa
