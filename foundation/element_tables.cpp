/*
 * Looks up the symbol, atomic weight and density of an element by Z, and finds Z from a symbol.
 * The symbols lie in one string with two characters per Z, built on first use and read in both
 * directions, so symbol and search cannot disagree. Weights and densities come from arrays indexed
 * by Z, with a fallback for a Z outside them. Only gGasDensities can change while the program
 * runs.
 */
#include "foundation/element_tables.h"

#include <cctype>
#include <string>

namespace zefa {

namespace {

// Ten entries a row, so row and column give Z. A missing entry would shift the later weights and
// leave a 0 at the end without a compile error. The entries for Z = 190 and 200 also set the slope
// AtomicWeight uses beyond the table.
constexpr std::array<double, kElementCount> kAtomicWeights = {
    1,       1.00797, 4.0026,  6.939,   9.0122,  10.811,  12.01115, 14.0067, 15.9994, 18.9984,
    20.183,  22.9898, 24.312,  26.9815, 28.086,  30.9738, 32.064,   35.453,  39.948,  39.102,
    40.08,   44.956,  47.9,    50.942,  51.996,  54.938,  55.847,   58.933,  58.71,   63.54,
    65.37,   69.72,   72.59,   74.922,  78.96,   79.909,  83.8,     85.47,   87.62,   88.905,
    91.22,   92.906,  95.94,   98,      101.07,  102.905, 106.4,    107.87,  112.4,   114.82,
    118.69,  121.75,  127.6,   126.904, 131.3,   132.905, 137.34,   138.91,  140.12,  140.907,
    144.24,  147,     150.35,  151.96,  157.25,  158.924, 162.5,    164.93,  167.26,  168.934,
    173.04,  174.97,  178.49,  180.948, 183.85,  186.2,   190.2,    192.2,   195.09,  196.967,
    200.59,  204.37,  207.19,  208.98,  210,     210,     222,      223,     226,     227,
    232.038, 231,     238.03,  237,     242,     243,     247,      247,     249,     254,
    253,     256,     254,     257,     260,     262,     265,      267,     270,     272,
    275,     277,     280,     282,     285,     287,     290,      292,     295,     297,
    300,     302,     305,     307,     310,     312,     315,      317,     320,     322,
    325,     332,     335,     337,     340,     342,     345,      347,     350,     352,
    355,     358,     360,     362,     365,     368,     370,      373,     376,     379,
    382,     385,     388,     391,     393,     396,     399,      402,     405,     408,
    411,     413,     416,     419,     422,     425,     428,      431,     434,     437,
    440,     443,     446,     449,     452,     455,     457,      460,     463,     466,
    468,     471,     474,     477,     480,     483,     485,      488,     491,     494,
    497,     500,     503,     505,     507,     510,     513,      516,     519,     522,
    525};

// Z = 0..99; every heavier element has density 1.
constexpr std::array<double, 100> kSolidDensities = {
    0,    0.071, 0.126, 0.53, 1.85, 2.34, 2.26, 0.81,  1.14,  1.505,
    1.2,  0.97,  1.74,  2.7,  2.33, 1.82, 2.07, 1.56,  1.4,   0.86,
    1.55, 3,     4.51,  6.1,  7.19, 7.43, 7.86, 8.9,   8.9,   8.96,
    7.14, 5.91,  5.32,  5.72, 4.79, 3.12, 2.6,  1.53,  2.6,   4.47,
    6.49, 8.4,   10.2,  11.5, 12.2, 12.4, 12,   10.5,  8.65,  7.31,
    7.3,  6.62,  6.24,  4.94, 3.06, 1.9,  3.5,  6.17,  6.67,  6.77,
    7,    1,     7.54,  5.26, 7.89, 8.27, 8.54, 8.8,   9.05,  9.33,
    6.98, 9.84,  13.1,  16.6, 19.3, 21,   22.6, 22.5,  21.4,  19.3,
    13.6, 11.85, 11.4,  9.8,  9.2,  1,    1,    1,     5,     1,
    11.7, 15.4,  19.07, 19.5, 1,    11.7, 1,    1,     1,     1};

constexpr std::string_view kPeriodicSymbols =
    "H HeLiBeB C N O F NeNaMgAlSiP S ClArK CaScTiV CrMnFeCoNiCuZnGaGeAsSeBrKrRbSrY ZrNbMoTcRuRhPdAg"
    "CdInSnSbTeI XeCsBaLaCePrNdPmSmEuGdTbDyHoErTmYbLuHfTaW ReOsIrPtAuHgTlPbBiPoAtRnFrRaAcThPaU "
    "NpPuAmCmBkCfEsFmMdNoLrRfDbSgBhHsMtDsRgCnNhFlMcLvTsOg";
// One-letter symbols need their trailing blank, also at the end of a source line. A lost blank
// would shift the later symbols by one character; this check stops the build instead.
static_assert(kPeriodicSymbols.size() == 2 * 118);

// Meant for Z from 119 to 200, where tens of 10 stand for 'A': 119 gives 'A' + 11 - 10 = 'B' and
// '9', and 200 gives "K0".
std::array<char, 2> LetterDigitSymbol(int Z) {
  return {static_cast<char>('A' + Z / 10 - 10), static_cast<char>('0' + Z % 10)};
}

// A local static is built on the first call, so the table is ready even when start-up code in
// another source file asks for a symbol before gElementSymbols is set.
const std::string& SymbolTable() {
  static const std::string table = [] {
    std::string text = "n ";
    text += kPeriodicSymbols;
    for (int Z = 119; Z <= kMaxZ; ++Z) {
      const auto symbol = LetterDigitSymbol(Z);
      text.append(symbol.begin(), symbol.end());
    }
    return text;
  }();
  return table;
}

}  // namespace

// A view into the static string of SymbolTable, which must therefore never be modified after it is
// built.
const std::string_view gElementSymbols = SymbolTable();

std::array<char, 2> ElementSymbol(int Z) {
  if (Z >= 0 && Z <= kMaxZ) {
    const std::string& table = SymbolTable();
    return {table[2 * Z], table[2 * Z + 1]};
  }
  // Goes on from "K0" at 200: 201 gives "K1", and 213 gives 'K' + 1 = 'L' and '3'. The letters
  // last until "Z9" at 359.
  if (Z > kMaxZ) return {static_cast<char>('K' + (Z - kMaxZ) / 10), static_cast<char>('0' + Z % 10)};
  return {' ', ' '};
}

// The comparison is case-sensitive, which keeps the neutron "n " apart from nitrogen "N ".
int FindElementBySymbol(char first, char second) {
  const std::string& table = SymbolTable();
  for (int Z = 0; Z <= kMaxZ; ++Z)
    if (table[2 * Z] == first && table[2 * Z + 1] == second) return Z;
  return -1;
}

int ElementFromSymbolText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return -1;
  // Only blanks are trimmed; a tab counts as a character of the symbol. The test above ensures
  // that a last non-blank character exists.
  const std::string_view symbol = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  if (symbol.size() > 2) return -1;
  // std::toupper and std::tolower are undefined for negative values other than EOF, which a plain
  // char above 127 can become.
  const auto code = [&](size_t i) { return static_cast<unsigned char>(symbol[i]); };
  // "fe" is looked up as "Fe" and gives 26. "n" turns into "N " and gives nitrogen, 7, so typed
  // text never selects the neutron.
  return FindElementBySymbol(static_cast<char>(std::toupper(code(0))),
                             symbol.size() == 2 ? static_cast<char>(std::tolower(code(1))) : ' ');
}

std::string UnknownElementMessage(std::string_view text) {
  return "Unknown element \"" + std::string(text) + "\"";
}

double AtomicWeight(int Z) {
  if (Z < 0) return kAtomicWeights[0];
  if (Z <= kMaxZ) return kAtomicWeights[Z];
  // Continue the slope of the last decade of the table.
  const double slope = (kAtomicWeights[kMaxZ] - kAtomicWeights[kMaxZ - 10]) / 10.0;
  // The slope is (525 - 497) / 10 = 2.8 u per unit of Z, so Z = 210 gives 525 + 28 = 553.
  return kAtomicWeights[kMaxZ] + slope * (Z - kMaxZ);
}

double SolidDensity(int Z) {
  if (Z >= 0 && Z < static_cast<int>(kSolidDensities.size())) return kSolidDensities[Z];
  return 1.0;
}

// Iron starts at 0.00786 g/cm3, and Z from 100 up at 0.001, since SolidDensity returns 1 there.
std::array<double, kElementCount> gGasDensities = [] {
  std::array<double, kElementCount> densities{};
  for (int Z = 0; Z <= kMaxZ; ++Z) densities[Z] = 0.001 * SolidDensity(Z);
  return densities;
}();

}  // namespace zefa
