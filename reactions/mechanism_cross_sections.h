#pragma once
// Production cross sections (mb) of a nucleus in the target and in the stripper
// material under the main mechanism, from the user cross-section store, the
// production model of the mechanism, the distribution lists of the secondary
// targets or, for the primary beam, the value that makes the produced rate the
// beam rate. Sentinels: 1e-99 a cross section that is zero;
// kNoStripperCrossSection (-7711) passed as the stripper value asks for none.

namespace zefa {

class Celement;
class Creglage;

// Cross sections of the nucleus (gSelectedNucleus when null) under the main
// mechanism. The stripper value is computed for projectile fragmentation
// unless it comes in as kNoStripperCrossSection; it is 0 otherwise.
void ProductionCrossSections(double& target, double& stripper, const Creglage* nucleus = nullptr);

// Sum of the target cross sections (mb) of the nucleus over the selected
// abrasion-fission regions; what was summed when the calculation is aborted.
double AbrasionFissionCrossSectionSum(const Celement& nucleus);

}  // namespace zefa
