#pragma once
// Natural isotopic abundances as the nuclide database gives them (the number
// kept with the half-life unit "stable" is the abundance in percent), and the
// nucleus a fusion reaction takes for a target element.

#include "foundation/compound.h"
#include "foundation/nucleus.h"

namespace zefa {

// The mass number of the element's most abundant isotope; 0 when the database
// gives no abundance for the element.
int MostAbundantMassNumber(int Z);

// The nucleus that fuses for a target element of the given atomic weight: the
// isotope whose mass number or atomic mass (within 0.005 u) the weight is;
// otherwise the weight is the natural element's and the nucleus its most
// abundant isotope (the weight rounded when no abundance is known).
Celement FusionTargetNucleus(int Z, double atomicWeight);
// The nucleus that fuses for the material's fusion component.
Celement FusionTargetNucleus(Compound& material);

}  // namespace zefa
