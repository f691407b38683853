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

// Stopping number L of an ion of effective charge zEff, nuclear charge zIon and mass mIon (u)
// in one element: Bethe's logarithm with the maximum energy transfer of a free electron, less
// the shell correction, times the Barkas factor; less half the density effect; plus the Bloch
// and Mott terms (or the Lindhard-Sorensen term) of the nuclear charge.
double StoppingNumber(double zEff, int zIon, double mIon, const TargetElement& target,
                      const IonVelocity& velocity, const BetheOptions& options);

// Barkas (z^3) factor 1 + 2 zEff L1 on Bethe's logarithm in element zTarget.
double BarkasFactor(double zEff, const IonVelocity& velocity, int zTarget);

// Electronic stopping from the stopping number, MeV per mg/cm2 of the whole ion;
// mTarget is the target's atomic mass (u).
double BetheStopping(double zEff, int zIon, double mIon, const TargetElement& target,
                     double mTarget, const IonVelocity& velocity, const BetheOptions& options);

// Effective charge of a partially stripped ion for its stopping after T.E. Pierce, M. Blann,
// Phys. Rev. 173 (1968) 390: Z (1 - exp(-0.95 v / (v0 Z^2/3))), v0 the Bohr velocity.
double PierceBlannCharge(int zIon, const IonVelocity& velocity);

}  // namespace zefa
