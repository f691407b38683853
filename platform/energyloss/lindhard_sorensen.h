#pragma once
// Lindhard-Sorensen theory of a bare nucleus (J. Lindhard, A.H. Sorensen, Phys. Rev. A 53
// (1996) 2443): the exact relativistic replacement of the Bloch and Mott corrections to the
// stopping number, and the energy-loss straggling from the same Dirac phase shifts, for a
// nucleus of mass number A whose charge fills a uniform sphere of radius 1.2 A^1/3 fm
// (A = 0: a point charge). The nuclear size matters for heavy ions above gamma of about 10.

namespace zefa {

// Delta L_LS of an ion of charge number z at beta gamma. Tables over ln(beta gamma), each
// entry summed when a lookup first needs it (z clamped into 1..200), hold the point-charge value and the
// change made by the nucleus of the mass on the stability line; that change depends on the
// radius through k R (k the electron's momentum in the ion frame), so other masses read it
// at beta gamma x R/R_line.
double LindhardSorensenCorrection(int z, double massNumber, double betaGamma);

// The same summed directly from the Dirac phase shifts (the tables' source; slow).
double LindhardSorensenSum(double z, double betaGamma, double massNumber);

// Straggling of an ion of charge number z at beta gamma over its first-Born (relativistic
// Bohr) value: the squared energy transfer averaged over the exact Dirac cross section of
// the electron in the ion's field, divided by the same average over the Mott cross section
// of first Born approximation. 1 for small z; about 3 for uranium at 1 GeV/u. Tabulated as
// LindhardSorensenCorrection (z clamped into 1..120).
double LindhardSorensenStragglingFactor(int z, double massNumber, double betaGamma);

// The same summed directly over the partial waves (the tables' source; slow).
double LindhardSorensenStragglingSum(double z, double betaGamma, double massNumber);

// Forgets every summed table entry, so that the next lookups sum them again.
void ClearLindhardSorensenTables();

}  // namespace zefa
