#pragma once
// Half-life models of single decay modes, in seconds: -777 no value, 1e20
// stable against the mode (the cap).

#include <string>

#include "foundation/nuclear_properties.h"

namespace zefa {

class Celement;

// The decay-mode data of the thread's last ProtonEmissionHalfLife.
inline thread_local DecayData gDecayModeValues{};

// The formula model that stands in for the alpha-decay half-life table.
inline constexpr int kAlphaFormulaFallback = 3;

// Alpha decay by model 0 (the evaluated partial half-lives of the installed
// table, else model kAlphaFormulaFallback), 1 to 3 (Q alpha systematics), 4 (database).
double AlphaDecayHalfLife(const Celement& nucleus, int model);
// Spontaneous fission by model 0 to 3 (systematics), 4 (the longest of 0 to
// 3), 5 (with the fission barrier).
double SpontaneousFissionHalfLife(const Celement& nucleus, int model);
// One- or two-proton emission through the barrier: 1e20 when bound against
// both, -777 when unbound above the barrier, without separation energies or
// when the width code refuses the channel; else the shorter of the two
// half-lives. The decay-mode text goes to *decayText when given; the data of
// the decay modes stay in gDecayModeValues and the widths in gDecayWidths.
double ProtonEmissionHalfLife(const Celement& nucleus, std::string* decayText);
// The same from the nucleus's decay-mode data.
double ProtonEmissionHalfLife(const Celement& nucleus, const DecayData& data);

// The half-life (s) of a decay width (MeV); infinite for a width of 0, which
// the width codes write below the smallest normal double.
double WidthHalfLife(double width);
// A proton channel from its separation energy with and without the barrier:
// 1 bound, 0 below the barrier, -1 above it or without values.
int ProtonChannelState(double separation, double withBarrier);

// Whether a nuclide-chart state includes a decay mode: 0 beta-, 1 beta+,
// 2 proton, 3 alpha, 4 spontaneous fission.
bool StateHasDecayMode(int state, int mode);

}  // namespace zefa
