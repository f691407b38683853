#pragma once
// The computations of the two-dimensional fragment plot's options: the
// excitation a break-up shares between its fragments, the expected final
// fragments after their evaporation with their mean evaporated nucleons and
// the total kinetic energy, the broadenings caused by that evaporation, and
// the results record the registration-efficiency batch reads. Energies in MeV,
// energies per mass MeV/u, angles mrad, masses u.

#include <string>

namespace zefa {

class Celement;
class ReactionCinematique;
class ReactionCinematiqueDistribution;

// What the last computation of the expected final fragments left.
struct FragmentPlotResults {
  double evaporatedC = 0;  // <d_n> of the fragment C
  double evaporatedD = 0;  // <d_n> of the residual D
  double excitationC = 0;
  double excitationD = 0;
  double tke = 0;          // of the final fragments, from the kinematics
  int codeC = 0;           // Z x 1000 + N of the excited fragment C
  int codeD = 0;
};

inline FragmentPlotResults gFragmentPlotResults;

// The fragment the plot shows: 0 the excited fragment C*, 1 the expected
// final fragment C_final (its acceptances then apply). Kept for the program run.
inline int gFragmentPlotFinal = 1;

// 3.53 (Z^2/A - 34.25), 0 when that is negative.
double ScissionDeformationExcitation(double Z, double A);
// Excitation of the compound system of the reaction (first participant and
// target, or the first participant alone) above its ground state.
double CompoundExcitation(const ReactionCinematique& reaction);
// By the barrier formula: max(E* - B_f, 0) + E_def of the compound system,
// B_f at zero angular momentum with the options' barrier model.
double BarrierExcitationToShare(const ReactionCinematique& reaction);

// The name of a final fragment, with ": %.1f%%" of its probability (a
// fraction) unless that is 100 % or not above 0.
std::string FinalFragmentText(const Celement& nucleus, double probability);

// The energy (MeV/u) and angle (mrad) broadening of the final fragment by the
// evaporation from C at excitation E*, for a first participant of E_b MeV/u;
// both 0 unless A(C) > A(C_final). With p the recoil momentum width of the
// evaporation (MeV/c) and C_final moving with the first participant's velocity:
// the spread of its lab energy per nucleon, gamma beta p / M(C_final), and the
// angle 1000 atan(beta(p) / beta(E_b)).
struct EmissionBroadening {
  double energy = 0;
  double angle = 0;
};
EmissionBroadening EvaporationBroadening(const Celement& fragment, const Celement& finalFragment,
                                         double excitation, double beamEnergy);

// The inputs of one computation of the expected final fragments.
struct FinalFragmentRequest {
  int excitationSource = 0;  // 0 systematics, 1 the calculator's excitations
  int batchMode = 0;         // 0 interactive, 1 first nucleus of a batch, 2 further ones
  int requestedMass = 0;     // batch: the mass number C_final should reach
  double calculatorExcitationC = 0;
  double calculatorExcitationD = 0;
};

struct FinalFragmentReport {
  double excitationC = 0;
  double excitationD = 0;
  double tke = 0;  // M(C_final) E(C_final) + M(D_final) E(D_final), centre of mass
  std::string finalTextC, finalTextD;
  int neutronSteps = 0;  // neutrons moved from the residual to the fragment
  // A negative Q with systematics outside a batch made it take the
  // calculator's excitations.
  bool switchedToCalculator = false;
};

// Shares the excitation, recomputes the kinematics at the first participant's
// energy and finds C_final and D_final (the reaction keeps them with their
// probabilities and <d_n>); in a batch C gains neutrons from the residual
// until A(C_final) reaches the requested mass, at most as many as the
// residual has and at most 20. Writes gFragmentPlotResults.
FinalFragmentReport ComputeFinalFragments(ReactionCinematiqueDistribution& reaction, FinalFragmentRequest request);

}  // namespace zefa
