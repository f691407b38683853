#pragma once
// Electronic stopping of swift ions from Bethe theory with its corrections.

#include "platform/energyloss/ion_velocity.h"
#include "platform/energyloss/target_element.h"

namespace zefa {

struct BetheOptions {
  bool lindhardSorensen;   // LS correction in place of the Bloch and Mott terms
  double meanExcitation;   // eV; 0 takes the element's value
  double densityRatio;     // target density over that of the element's standard state
};

// Stopping number L of an ion of effective charge zEff (mass mIon u)
// in one element: Bethe's logarithm with the maximum energy transfer of a free electron,
// minus the shell correction and half the density effect, plus the Barkas, Bloch and Mott
// terms (or the Lindhard-Sorensen term).
double StoppingNumber(double zEff, double mIon, const TargetElement& target,
                      const IonVelocity& velocity, const BetheOptions& options);

// Barkas (z^3) term of the stopping number of charge zEff in element zTarget, with the
// oscillator energy meanExcitation (eV): Lindhard's high-velocity form, falling off
// adiabatically once the ion is slower than a few times the orbital speeds of the target.
double BarkasCorrection(double zEff, double meanExcitation, const IonVelocity& velocity,
                        int zTarget);

// Electronic stopping from the stopping number, MeV per mg/cm2 of the whole ion;
// mTarget is the target's atomic mass (u).
double BetheStopping(double zEff, double mIon, const TargetElement& target,
                     double mTarget, const IonVelocity& velocity, const BetheOptions& options);

// Equilibrium mean charge of ion Z_ion in element Z_t after G. Schiwietz, P.L. Grande,
// Nucl. Instr. Meth. B 175-177 (2001) 125, with their solid- and gas-target formulas.
double MeanCharge(int zIon, int zTarget, const IonVelocity& velocity, bool gas);

}  // namespace zefa
