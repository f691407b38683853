#pragma once
// Lindhard-Sorensen theory of a bare point nucleus (J. Lindhard, A.H. Sorensen, Phys. Rev. A
// 53 (1996) 2443): the exact relativistic replacement of the Bloch and Mott corrections to the
// stopping number, and the energy-loss straggling from the same Dirac phase shifts.

namespace zefa {

// Delta L_LS of an ion of charge number z at beta gamma. The values come from a table over
// ln(beta gamma) filled on the first call for each z (z clamped into 1..200).
double LindhardSorensenCorrection(int z, double betaGamma);

// The same summed directly from the Dirac phase shifts (the table's source; slow).
double LindhardSorensenSum(double z, double betaGamma);

// Straggling of an ion of charge number z at beta gamma over its first-Born (relativistic
// Bohr) value: the squared energy transfer averaged over the exact Dirac cross section of
// the electron in the ion's field, divided by the same average over the Mott cross section
// of first Born approximation. 1 for small z; about 3 for uranium at 1 GeV/u. Tabulated over
// ln(beta gamma) on the first call for each z (z clamped into 1..120).
double LindhardSorensenStragglingFactor(int z, double betaGamma);

// The same summed directly over the partial waves (the table's source; slow).
double LindhardSorensenStragglingSum(double z, double betaGamma);

}  // namespace zefa
