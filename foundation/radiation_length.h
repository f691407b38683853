#pragma once
// Radiation length X0 of an element and of a material, after the Particle Data Group's
// review: the full formula with Tsai's radiation logarithms and the Coulomb correction of
// Davies, Bethe and Maximon (method 0), or the compact approximation (method 1).

namespace zefa {

class Compound;

// X0 of element (A u, Z) in mg/cm2; method 1 the approximation, any other the full formula.
// 0 when Z < 1 or A <= 0.
double ElementRadiationLength(double a, int z, int method);

// X0 of a material in mg/cm2: 1 / sum over the used components of mass fraction / X0_i
// (components with X0_i <= 1e-20 add nothing); 0 when no component is usable.
double MaterialRadiationLength(const Compound& material, int method);

}  // namespace zefa
