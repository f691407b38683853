#pragma once
// The reference momentum of the setting fragment (gSettingNucleus with its charge states)
// right after the stripper, which the first field element is tuned to: the production part
// of the transmission (target slits, target and stripper) run by itself for the setting
// fragment in the working fragment gCalc, and a characteristic value of the resulting
// distribution ("BrhoMaxMean", for fission-type fragments "BrhoMaxMeanLeftRight").

namespace zefa {

class distribution;

// Momentum in MeV/c. 0 when nothing reaches the stripper exit or the energy window is
// empty; -780 for a fission-type setting fragment without a cross section; the code of the
// reaction's angular step when that code is below -776.
double SettingReferenceMomentum();

// The characteristic value of a distribution: 0 the centre of gravity of the peak, 1 the
// mean; with `halves` also 2 and 3 the peak of the lower or upper half; 0 for any other choice.
double ReferenceValue(distribution& d, int choice, bool halves);

}  // namespace zefa
