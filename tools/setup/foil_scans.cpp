/*
 * Fills the curves for the lifetime plots by running the formulas of foil_physics over grids of
 * current density or emissivity. Each scan also gathers the lowest and highest values for the
 * axes, starting from crossed extremes that stay crossed if no point qualifies.
 * ScanRadiationDamage repeats ScanOneBeam for every beam and shares one set of limits among them,
 * while ScanStationarySublimation runs a full thinning history per point. The note functions only
 * format values handed to them.
 */
#include "tools/setup/foil_scans.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "tools/setup/foil_physics.h"
#include "tools/setup/foil_pulse_plan.h"
#include "tools/setup/foil_settings.h"

namespace zefa {

namespace {

constexpr double kHottestScaled = 7000;  // K: hotter points do not widen the temperature axis

struct ReferenceBeam {
  const char* name;
  int Z, N;
};
constexpr std::array<ReferenceBeam, 5> kReferenceBeams = {
    {{"11B", 5, 6}, {"20Ne", 10, 10}, {"40Ar", 18, 22}, {"58Ni", 28, 30}, {"78Kr", 36, 42}}};

constexpr std::array<const char*, 4> kFluxStructureNames = {"Stationary beam", "Pulsed beam", "Rotating target",
                                                            "Pulsed beam + Rotating target"};

FoilDamageCurve ScanOneBeam(const FoilSettings& settings, Cproj beam, const Compound& material,
                            const Celement& foilNucleus, FoilDamageScan& scan) {
  // The beam is a copy because its intensity is overwritten at each grid point.
  FoilDamageCurve curve{beam.Celement::GetText(), std::make_unique<distribution>(-1.0, 6.0, 60),
                        std::make_unique<distribution>(-1.0, 6.0, 60)};
  const double energy = beam.GetEnergy();
  const double k1 = RadiationDamageK1(settings, beam.GetZ());
  const double crossSection = DisplacementCrossSection(beam, energy, foilNucleus, settings.DisplacementEnergy);
  for (int i = 0; i <= curve.lifetime->GetN(); ++i) {
    // The current density is set as the intensity of a beam on 1 cm2, so the power and particle
    // rate read back below are densities too. It must be set before them. At x = 2 this is 100
    // pµA, or 1e5 pnA.
    beam.SetIntensity(std::pow(10.0, curve.lifetime->GetX(i)) * 1000, kPnA);
    const double lost = PowerLostInFoil(beam, energy, material, beam.GetIntensity(kKilowatt) * 1000);
    const double T = StationaryTemperature(lost, settings.epsilon, settings.InitialTemperature);
    const double lifetime =
        RadiationDamageLifetime(k1, beam.GetIntensity(kPps) * crossSection, T, settings.foil_k2);
    curve.lifetime->PutValue(i, lifetime);
    curve.temperature->PutValue(i, T);
    scan.lifetimeLow = std::min(scan.lifetimeLow, lifetime);
    scan.lifetimeHigh = std::max(scan.lifetimeHigh, lifetime);
    // A hotter point is still stored in the curve; it is just left out of the axis limits.
    if (T < kHottestScaled) {
      scan.temperatureLow = std::min(scan.temperatureLow, T);
      scan.temperatureHigh = std::max(scan.temperatureHigh, T);
    }
  }
  return curve;
}

}  // namespace

FoilDamageScan ScanRadiationDamage(const FoilSettings& settings, const Cproj& beam, const Compound& material,
                                   const Celement& foilNucleus) {
  FoilDamageScan scan;
  const std::string name = beam.Celement::GetText();
  bool reference = false;
  for (const ReferenceBeam& r : kReferenceBeams) {
    // The flag accumulates over the whole list, since the decision to add the beam itself comes
    // after the loop.
    reference = reference || name == r.name;
    // The intensity of 1 is a mere start value that ScanOneBeam replaces.
    scan.curves.push_back(
        ScanOneBeam(settings, Cproj(r.Z, r.N, r.Z, beam.GetEnergy(), 1, kPnA), material, foilNucleus, scan));
  }
  // The beam's own curve comes last, after the five references, so the order of the references
  // does not depend on the beam.
  if (!reference) scan.curves.push_back(ScanOneBeam(settings, beam, material, foilNucleus, scan));
  return scan;
}

FoilSublimationScans ScanStationarySublimation(const FoilSettings& settings, const Compound& material,
                                               double powerLost, double flux,
                                               const std::function<void(int)>& progress) {
  FoilSublimationScans scans;
  scans.emissivity = std::make_unique<distribution>(0.01, 1.0, 50);
  scans.density = std::make_unique<distribution>(-2.0, 6.0, 256);
  // Scratch space shared by all points: StationarySublimationLifetime sets its range and values
  // anew whenever it gets as far as stepping, and nothing here reads it.
  distribution history(0.0, 1.0, 256);
  // Only the emissivity varies in the first scan; the copy leaves the caller's settings untouched,
  // and the second scan uses those.
  FoilSettings varied = settings;
  for (int i = 0; i <= scans.emissivity->GetN(); ++i) {
    varied.epsilon = scans.emissivity->GetX(i);
    const double lifetime = StationarySublimationLifetime(varied, material, history, powerLost);
    // Drops the codes -1 and -2 as well as NaN before the logarithm is taken.
    if (!(lifetime > 1e-30 && lifetime < 1e60)) continue;
    const double value = std::log10(lifetime);
    scans.emissivity->PutValue(i, value);
    scans.emissivityLow = std::min(scans.emissivityLow, value);
    scans.emissivityHigh = std::max(scans.emissivityHigh, value);
  }
  distribution& density = *scans.density;
  for (int i = 0; i <= density.GetN(); ++i) {
    // Runs from 0 to 100 over the density scan alone; the emissivity scan before it reports
    // nothing.
    if (progress) progress(i * 100 / density.GetN());
    const double x = density.GetX(i);
    // The power lost grows in proportion to the current density. For powerLost = 50 at flux = 10,
    // the point x = 2 gets 100 * 50 / 10 = 500 W/cm2. Without flux every point gets zero power and
    // ends at -30.
    const double power = flux > 0 ? std::pow(10.0, x) * powerLost / flux : 0;
    const double lifetime = StationarySublimationLifetime(settings, material, history, power);
    // The codes -1 and -2 fail this test, as does NaN. The markers -30 and 30 stay out of the
    // limits, so the axes follow real lifetimes.
    if (!(lifetime > 1e-30)) {
      density.PutValue(i, -30);
    } else if (lifetime >= 1e30) {
      density.PutValue(i, 30);
    } else {
      const double value = std::log10(lifetime);
      density.PutValue(i, value);
      scans.densityLow = std::min(scans.densityLow, value);
      scans.densityHigh = std::max(scans.densityHigh, value);
      scans.xLow = std::min(scans.xLow, x);
      scans.xHigh = std::max(scans.xHigh, x);
    }
  }
  return scans;
}

std::string FoilEnergyNote(double energy, Compound& material) {
  return Format("Projectile Energy: %.2f MeV/u       Foil: %s", energy, material.GetText(3).c_str());
}

std::string FoilStructureNote(const FoilSettings& settings, const FoilPulse& pulse) {
  // Keeps the index inside the name table; a structure of 7 would be described as 3.
  const int structure = std::clamp(settings.FluxStructure, 0, 3);
  std::string note = Format("Left plot:   %s;   On-off Ratio=%.2f%%    ", kFluxStructureNames[structure],
                            pulse.ratio * 100);
  if (structure != kFoilStationaryBeam)
    note += Format("Red.PulseLength=%.3gsec;   Reduc.Rate=%.2gsec$-1$", pulse.length, pulse.rate);
  return note;
}

std::string FoilDamageConstantsNote(const FoilSettings& settings, double k1) {
  // The label follows UseK1Function but the number is the caller's, so k1 has to come from
  // RadiationDamageK1 with the same settings.
  return Format("epsilon=%.2f      Displacement Energy=%.1f      %s=%.1f    k2=%.1f", settings.epsilon,
                settings.DisplacementEnergy, settings.UseK1Function == 1 ? "k1_reduced" : "k1", k1,
                settings.foil_k2);
}

}  // namespace zefa
