#pragma once
// What the mass-formula calculations window shows for one nucleus: the five
// sources of masses it compares (three formulas alone, the nuclide database
// and the user's mass-excess file, each with the current formula behind it)
// and the nine properties computed from the chosen one.

#include <map>
#include <string>
#include <vector>

namespace zefa {

class Celement;

// Statics of the nucleus shown by the database windows.
enum NucleusHeaderControl : int {
  kHeaderA = 16670,
  kHeaderSymbol = 16671,
  kHeaderZ = 16672,
  kHeaderN = 16674,
  kHeaderState = 16675,
};

// The nine property cells (MeV) of the nuclide database and mass-formula windows.
enum MassPropertyCell : int {
  kCellMassExcess = 16684,
  kCellBindingEnergy = 16685,
  kCellBetaMinus = 16686,
  kCellBetaPlus = 16687,
  kCellS2n = 16688,
  kCellS2p = 16689,
  kCellQAlpha = 16690,
  kCellSn = 16691,
  kCellSp = 16692,
};
inline constexpr int kMassPropertyCellCount = 9;

inline constexpr int kMassSourceCount = 5;

// A, Z, N ("%d"), the symbol ("%.2s") and the nuclide state text by control id.
std::map<int, std::string> NucleusHeaderTexts(const Celement& nucleus);

// The entries of the source list under the mass model's current formula.
std::vector<std::string> MassSourceEntries();
// The property code NuclearProperty takes for source 0..4.
int MassSourceCode(int source);
// The nine property cells of the nucleus from the source's masses, "%.4f",
// "---" where a value is absent.
std::map<int, std::string> MassPropertyTexts(const Celement& nucleus, int source);

}  // namespace zefa
