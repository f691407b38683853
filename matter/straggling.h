#pragma once
// Range and energy straggling of an ion in one layer of matter, as standard deviations.
// Energies in MeV/u, thicknesses and ranges in mg/cm2 along the path.

namespace zefa {

class Celement;
class Compound;

// Energy-straggling calculation modes (option "EnerStrag_method").
inline constexpr int kStragglingFromRangeTable = 0;  // falls back to integration
inline constexpr int kStragglingIntegrated = 1;

// Range straggling at E (mg/cm2), from the range-variance column of the range table; 0
// unless E > 0, for Z < 1 and for an element without range data.
double RangeStraggling(const Celement& ion, double energy, const Compound& material);

// Energy straggling after a layer (MeV/u). method: energy-straggling method, mode:
// calculation mode, -1 taking the options. 0 for t = 0 and for Z < 1.
double EnergyStraggling(const Celement& ion, double energy, const Compound& material,
                        double thickness, int method, int mode);

// From the range straggling before and after the layer: S(E_out) sqrt(s_R(E)^2 -
// s_R(E_out)^2) / M; 0 unless E > 0 and t > 0, -1 when the range straggling after the layer
// exceeds the one before it.
double EnergyStragglingFromRangeTable(const Celement& ion, double energy,
                                      const Compound& material, double thickness);

// The energy-loss variances of gDefaultBinCount slices, each carried to the exit by the
// squared ratio of the stopping powers at the exit and at the slice; slices after the ion
// stops add nothing and the exit stopping power is then taken at 0.001 MeV/u.
double IntegratedEnergyStraggling(const Celement& ion, double energy, const Compound& material,
                                  double thickness, int method);

}  // namespace zefa
