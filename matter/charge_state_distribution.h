#pragma once
// Charge-state distributions of an ion after a material: the model of the option
// "ChargeState" applied per component, weighted by mass fraction, cached per component.

#include "matter/charge_state_fractions.h"

namespace zefa {

class Celement;
class Compound;

// The result of the last call; also the incoming distribution of the next one (callers
// that need a definite incoming charge state set it before the call). Per thread.
extern thread_local constinit ChargeFractions gChargeStateFractions;

// Fills gChargeStateFractions for the ion at E MeV/u after the material and returns the
// mean charge (0 below 1e-10 MeV/u, all fraction then at charge 1). suspend: equilibrium
// distributions for this call whatever "EquilibriumMode" says.
double ChargeStateDistribution(const Celement& ion, double energy, const Compound& material, bool suspend);
// The mean charge, and the width of the distribution into `width`; 0 and width 0 when the
// mean is not positive.
double ChargeStateMeanAndWidth(const Celement& ion, double energy, const Compound& material, double& width,
                               bool suspend);
// One charge state drawn from the distribution for an ion that enters with charge qIn.
int SampleChargeState(const Celement& ion, double energy, const Compound& material, int qIn, bool suspend);
// The fixed distribution of ions from the ISOL method: charge c has weight 0.1^(c-1) for
// c = 1..Z-1, the bare ion 0.
void IsolChargeStateFractions(const Celement& ion);

}  // namespace zefa
