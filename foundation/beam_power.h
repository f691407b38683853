#pragma once
// Power a beam leaves in the matter it crosses.

namespace zefa {

// (1 - E2 / E) x P: the share of the beam power P (kW) lost between the energy E and
// the residual energy E2 (MeV/u); 0 when E is 0.
double LostBeamPower(double energy, double residualEnergy, double kilowatts);

}  // namespace zefa
