#pragma once
// The scans behind the stripper-foil lifetime plots: radiation-damage lifetime
// and stationary temperature against the beam current density for reference
// beams, and the stationary sublimation lifetime against emissivity and current
// density; with the note lines that describe them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numerics/distribution.h"

namespace zefa {

class Celement;
class Compound;
class Cproj;
struct FoilPulse;
struct FoilSettings;

inline constexpr double kFoilExtremeStart = 1e50;

// One beam of the radiation-damage scan: lifetime (s) and temperature (K) over
// log10 of the current density (pµA/cm2) on [-1, 6] in 60 intervals.
struct FoilDamageCurve {
  std::string name;
  std::unique_ptr<distribution> lifetime;
  std::unique_ptr<distribution> temperature;
};

struct FoilDamageScan {
  std::vector<FoilDamageCurve> curves;
  double lifetimeLow = kFoilExtremeStart, lifetimeHigh = -kFoilExtremeStart;
  // Over the temperatures below 7000 K only.
  double temperatureLow = kFoilExtremeStart, temperatureHigh = -kFoilExtremeStart;
};

// The reference beams 11B, 20Ne, 40Ar, 58Ni, 78Kr at the beam's energy, and the
// beam itself unless it is one of them; each in a continuous beam.
FoilDamageScan ScanRadiationDamage(const FoilSettings& settings, const Cproj& beam, const Compound& material,
                                   const Celement& foilNucleus);

// log10 of the stationary sublimation lifetime against the emissivity on
// [0.01, 1] (50 intervals; points without a lifetime stay 0) and against log10
// of the current density on [-2, 6] (256 intervals; -30 where nothing
// sublimates, 30 where it takes for ever), at the power lost powerLost for the
// central flux density flux.
struct FoilSublimationScans {
  std::unique_ptr<distribution> emissivity;
  std::unique_ptr<distribution> density;
  double emissivityLow = kFoilExtremeStart, emissivityHigh = -kFoilExtremeStart;
  double densityLow = kFoilExtremeStart, densityHigh = -kFoilExtremeStart;
  double xLow = kFoilExtremeStart, xHigh = -kFoilExtremeStart;
};
FoilSublimationScans ScanStationarySublimation(const FoilSettings& settings, const Compound& material,
                                               double powerLost, double flux,
                                               const std::function<void(int)>& progress = {});

// "Projectile Energy: ... MeV/u       Foil: ..."
std::string FoilEnergyNote(double energy, Compound& material);
// The flux structure with its on-off ratio and, for a pulsed or rotating one, its reduced pulse.
std::string FoilStructureNote(const FoilSettings& settings, const FoilPulse& pulse);
// epsilon, displacement energy, k1 (reduced when from its function) and k2.
std::string FoilDamageConstantsNote(const FoilSettings& settings, double k1);

}  // namespace zefa
