/*
 * Scales beam power by relative energy loss: 100 to 75 MeV/u at 2 kW gives 0.5 kW.
 */
#include "foundation/beam_power.h"

namespace zefa {

double LostBeamPower(double energy, double residualEnergy, double kilowatts) {
  if (energy == 0) return 0;
  return (1 - residualEnergy / energy) * kilowatts;
}

}  // namespace zefa
