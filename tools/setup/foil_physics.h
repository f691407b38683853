#pragma once
// Formulas of the stripper-foil lifetime: atom displacement, radiation damage,
// radiative heating balance, heat capacity of carbon and sublimation. Units: K,
// W/cm2, cm, g/cm2, s, MeV/u.

namespace zefa {

class Celement;
class Compound;
class distribution;
struct FoilSettings;

// Cross section for displacing a foil atom (cm2); 0 for a displacement energy
// or reduced energy below 1e-10.
double DisplacementCrossSection(const Celement& beam, double energy, const Celement& foil,
                                double displacementEnergy);

// Temperature (K) at which both faces radiate the power density P; T0 for emissivity < 1e-10.
double StationaryTemperature(double power, double emissivity, double T0);

// Specific heat (J/g/K): carbon between InitialTemperature and 3973 K, or the constant.
double HeatCapacity(const FoilSettings& settings, double T);

// dT/dt (K/s) of a foil of mass thickness m (g/cm2) heated by P and cooling by radiation.
double HeatingRate(const FoilSettings& settings, double T, double m, double power);

// Thinning speed dh/dt (cm/s, not positive) of method [2] at thickness h (cm), heating parameter s.
double SublimationSpeed(double h, double s, double alpha);

// Mass-loss rate dm/dt (g/cm2/s, not positive) of method [1].
double SublimationMassRate(const FoilSettings& settings, double T);

// Time (s) for a foil in a stationary beam of power density P to lose half its
// thickness; -1 when it does not within 1e15 lifetimes or cannot be heated, -2
// without sublimation. Fills the history (thickness in micron against log10 of the
// time) except for -1 from a zero heating parameter and -2.
double StationarySublimationLifetime(const FoilSettings& settings, const Compound& material,
                                     distribution& history, double power);

// k1 for a beam of proton number Z: the k1 function or foil_k1.
double RadiationDamageK1(const FoilSettings& settings, int Z);

// k1 Kd^-1.25 exp(-k2 / T) (s); 0 unless Kd T > 0.
double RadiationDamageLifetime(double k1, double displacementRate, double T, double k2);

// Power density lost in the material (its mass thickness along the path) by a beam
// of power density P0 at E MeV/u; 0 for E not above 0.
double PowerLostInFoil(const Celement& beam, double energy, const Compound& material, double P0);

}  // namespace zefa
