#pragma once
// Production data of a nucleus before it is transmitted: its production cross
// sections in the target and in the stripper material (result slots 4 and 5),
// from the registry or else from ProductionCrossSections
// (reactions/mechanism_cross_sections.h).

namespace zefa {

class Ccalc;

// Slots 4 and 5 of the fragment: copied (with the target's secondary-reaction
// coefficient and the flag byte) from an entry of the same nucleus and main
// mechanism in the registry, else computed.
void ProductionData(Ccalc& fragment);
// ProductionData with the main mechanism set to `mechanism` meanwhile.
void ProductionDataForMechanism(Ccalc& fragment, int mechanism);

}  // namespace zefa
