#pragma once
// Equilibrium thickness (mg/cm2): the thickness of material after which the charge-state
// distribution of an ion no longer depends on its incoming charge. Only the material's
// first component is used.

namespace zefa {

class Celement;
class Compound;

// Methods of the option "equil_thickness"; any other value is taken as the charge-state code.
enum EquilibriumThicknessMethod : int {
  kEquilibriumByGlobal = 0,
  kEquilibriumByCrossSections = 1,
};

double EquilibriumThickness(int method, const Celement& ion, double energy, const Compound& material);
// From the charge-state code; -777 for Z <= 2, E <= 30 MeV/u or when the code fails.
double GlobalEquilibriumThickness(const Celement& ion, double energy, double targetZ, double targetMass);
// 4.6 / (0.5 (capture) + K ionization) atoms/cm2 for the hydrogen-like ion, in mg/cm2.
double ChargeExchangeEquilibriumThickness(const Celement& ion, double energy, const Compound& material);

}  // namespace zefa
