#pragma once
// The half-life of a nucleus by the chosen method: the nuclide database, the
// beta-decay table or the decay models (deexcitation/decay_half_lives.h).
// Seconds; -777 means no value, 1e20 stable; results are never above 1e20.

#include <string>

namespace zefa {

class Celement;

// Method 0 database, 1 beta table, 2 alpha model, 3 proton emission, 4
// spontaneous fission; checking the decay modes fills in fixed values where
// the source has none.
double HalfLifeByMethod(const Celement& nucleus, int method, bool checkDecayModes, double* error = nullptr);
// Mode 0 database, 1 the shortest of methods 1..3, 2 database else mode 1,
// 3 database unless private, else mode 1.
double GetHalfLife(const Celement& nucleus, int mode, std::string* text = nullptr, double* error = nullptr);
// As mode 2 for the calculations: a beta emitter missing from the beta table
// counts with the fixed beta half-life (1e-4 s).
double WorkingHalfLife(const Celement& nucleus);
// 0 unknown; 1 in the nuclide chart or by the database; 2, 3, 4 by methods 1, 2, 3.
int IsKnownNucleus(const Celement& nucleus);
// Model 0, 1 beta table, 2 proton emission, 3 alpha, 4 spontaneous fission.
double HalfLifeByModel(const Celement& nucleus, int model, double* error = nullptr);
// The half-life for a nuclide-chart decay state; state 16 (unknown) is first
// derived from the decay modes and written back.
double DecayStateHalfLife(int Z, int N, int& state);

}  // namespace zefa
