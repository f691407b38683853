#pragma once
// Element symbols, standard atomic weights and densities for Z = 0..200.

#include <array>
#include <string>
#include <string_view>

namespace zefa {

inline constexpr int kMaxZ = 200;
inline constexpr int kElementCount = kMaxZ + 1;

// 402 characters, two per Z: "n " for the neutron, the periodic-table symbols
// padded with a blank, and letter + digit for Z = 119..200 (B9, C0, ..., K0).
extern const std::string_view gElementSymbols;

// The two symbol characters of element Z; Z above 200 continue the letter-digit scheme.
std::array<char, 2> ElementSymbol(int Z);

// The lowest Z whose two symbol characters are exactly these; -1 when none.
int FindElementBySymbol(char first, char second);

// The Z of a symbol as the user types it: one or two characters between blanks, in either
// case; -1 when the text is no element's symbol.
int ElementFromSymbolText(std::string_view text);

// The refusal of such a text: Unknown element "Qq".
std::string UnknownElementMessage(std::string_view text);

// Standard atomic weight in u (1 for the neutron); Z above 200 is extrapolated.
double AtomicWeight(int Z);

// Solid or liquid density in g/cm3 (0 for Z = 0); 1 outside the table.
double SolidDensity(int Z);

// Gas densities in g/cm3, used for materials in the gas state: 0.001 x the solid
// density until the start-up replaces the gaseous elements from the energy-loss data.
extern std::array<double, kElementCount> gGasDensities;

}  // namespace zefa
