#pragma once
// Production data of a nucleus before it is transmitted: the production cross
// sections (mb) in the target and in the stripper material (result slots 4
// and 5), from the user cross-section store, the production model of the main
// mechanism, the distribution lists of the secondary targets or, for the
// primary beam, the value that makes the produced rate the beam rate.
// Sentinels: 1e-99 a cross section that is zero; kNoStripperCrossSection
// (-7711) passed as the stripper value asks for none.

namespace zefa {

class Ccalc;
class Celement;
class Creglage;

// Cross sections of the nucleus (gSelectedNucleus when null) under the main
// mechanism. The stripper value is computed for projectile fragmentation
// unless it comes in as kNoStripperCrossSection; it is 0 otherwise.
void ProductionCrossSections(double& target, double& stripper, const Creglage* nucleus = nullptr);

// Slots 4 and 5 of the fragment: copied (with the target's secondary-reaction
// coefficient and the flag byte) from an entry of the same nucleus and main
// mechanism in the registry, else computed.
void ProductionData(Ccalc& fragment);
// ProductionData with the main mechanism set to `mechanism` meanwhile.
void ProductionDataForMechanism(Ccalc& fragment, int mechanism);

// Sum of the target cross sections (mb) of the nucleus over the selected
// abrasion-fission regions; what was summed when the calculation is aborted.
double AbrasionFissionCrossSectionSum(const Celement& nucleus);

}  // namespace zefa
