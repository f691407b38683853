#pragma once
// Lindhard-Sorensen correction to the stopping number of a bare point nucleus
// (J. Lindhard, A.H. Sorensen, Phys. Rev. A 53 (1996) 2443): the exact relativistic
// replacement of the Bloch and Mott corrections.

namespace zefa {

// Delta L_LS of an ion of charge number z at beta gamma. The values come from a table over
// ln(beta gamma) filled on the first call for each z (z clamped into 1..200).
double LindhardSorensenCorrection(int z, double betaGamma);

// The same summed directly from the Dirac phase shifts (the table's source; slow).
double LindhardSorensenSum(double z, double betaGamma);

}  // namespace zefa
