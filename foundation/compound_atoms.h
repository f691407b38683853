#pragma once
// Target atoms of a compound per effective mg/cm2.

namespace zefa {

class Compound;

// Atoms per cm2 expressed per millibarn in one effective mg/cm2 of the compound.
double AtomsPerMillibarnPerMg(const Compound& compound);

}  // namespace zefa
