#pragma once
// Model values the fission plot dialogs show before the plot: the fusion
// fission of the fusion compound over the target (entrance, middle, exit) and
// the Coulomb (EM) fission of the beam in the middle of the target.

namespace zefa {

class distribution;
struct ModelPlotValues;

// The beam's fission barrier at angular momentum 0 (MeV); 0 without a beam.
double BeamFissionBarrier();

// Fills the mean fusion-fission cross section (mb), its mean excitation energy
// and the beam's barrier; returns the fusion cross section (mb).
double ComputeFusionFissionPlotValues(ModelPlotValues& values);

// working: the EM fission cross section per MeV of excitation of the beam at
// the middle of the target as the Coulomb-fission model integrates it
// (MidTargetCoulombFission). Fills the EM fission cross section (mb), its mean
// excitation energy and the barrier. Without a beam or a target the values are 0.
void ComputeCoulombFissionPlotValues(distribution& working, ModelPlotValues& values);

// Excitation energy entered by hand that is not above the barrier.
inline bool ExcitationNotAboveBarrier(double excitation, double barrier) { return !(excitation > barrier); }

}  // namespace zefa
