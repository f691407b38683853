#pragma once
// Every result of the stripper-foil lifetime utility from its settings, the beam,
// the foil and the spot half-sizes.

#include "tools/setup/foil_pulse_plan.h"
#include "tools/setup/foil_spot.h"

namespace zefa {

class Celement;
class Compound;
class Cproj;
class distribution;
class GaussianEnclosingRadius;

struct FoilLifetime {
  FoilSpot spot;
  FoilPulse pulse;
  double beamPower = 0;         // P0 at the spot centre during a pulse, W/cm2
  double powerLost = 0;         // Plost, W/cm2
  double k1 = 0;
  double crossSection = 0;      // sigma_d, cm2
  double particleFlux = 0;      // Phi at the centre during a pulse, 1/(cm2 s)
  double displacementRate = 0;  // Kd, 1/s
  double temperature = 0;       // stationary (mean) temperature, K
  double radiationLifetime = 0; // s, 0 when not computed
  double sublimationLifetime = -1;  // s, or -1, -2 (see StationarySublimationLifetime)
  double massThickness = 0;     // g/cm2 along the path
  FoilThermalTimes times;
  FoilTimePlan plan;
};

// The foil nucleus gives the displaced atoms, the material the energy loss and the
// thicknesses. The history receives the foil thinning of a stationary beam. For an
// incomplete spot only the spot is filled. A zero intensity gives zero fluxes and powers.
FoilLifetime RecalculateFoilLifetime(const FoilSettings& settings, const Cproj& beam, const Compound& material,
                                     const Celement& foilNucleus, double halfX, double halfY,
                                     const GaussianEnclosingRadius& radius, distribution& history);

}  // namespace zefa
