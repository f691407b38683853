#pragma once
// Energy of a reaction product when it reaches a detector: it leaves the
// target forwards through the part behind the reaction place, backwards
// (beyond 90 degrees) through the part before it, each along its slanted path.

namespace zefa {

class Celement;
class Compound;

// energy MeV/u, LAB angle degrees, thicknesses mg/cm2; 0 at 90 degrees.
double EnergyAtDetector(const Celement& ion, double energy, double labAngle, const Compound& material,
                        double thicknessBefore, double thicknessAfter);

}  // namespace zefa
