#pragma once
// The search for the combination of charge states (one per charge-state stage)
// that gives a fragment the highest rate at the end of the line when the
// separator is tuned for that very combination. Exhaustive over the charge
// states that pass the suppression values (gChargeStateSuppression): one
// tuning and one whole-line transmission per combination. It cannot be
// interrupted; its progress goes to a TMyGauge.
//
// Rates in pps.

namespace zefa {

class Creglage;

// Searches the best combination for the nucleus. When one is transmitted the
// nucleus takes its charge states (Creglage::Assign) and its rate is returned;
// otherwise the nucleus is left and 0 returned. The gauge is shown while no
// batch run goes on (gRunMode 0) or with forceGauge. Afterwards the field
// elements' fields and setting charge states, gSettingNucleus, the
// charge-state option and the per-stage electron counts are as before; so is
// the registry of calculated nuclei (no combination tried stays in it), and
// gCalc holds the last combination tried.
double OptimizeChargeStates(Creglage& nucleus, bool forceGauge);

}  // namespace zefa
