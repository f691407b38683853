#pragma once
// The compound dictionary: ready-made materials in four categories, read from a
// text file. A line starting with '*' opens the next category (lines before the
// first and after a fifth are ignored); an entry line is "name,stoichiometry,density"
// such as "Water,H2O,1.0" or "Air,N2 O1,0.0012".
//
// Stoichiometry: element symbols, a capital letter with an optional small letter,
// each optionally followed by its atom count (missing or 0 means 1); blanks are
// allowed between items; at most five elements.

#include <array>
#include <istream>
#include <string>
#include <vector>

namespace zefa {

class Compound;

inline constexpr int kDictionaryCategoryCount = 4;
// The category whose materials are gases.
inline constexpr int kDictionaryGasCategory = 3;

struct DictionaryComponent {
  int Z = 0;
  int atoms = 1;
};

struct DictionaryEntry {
  std::string name;
  std::string stoichiometry;
  std::vector<DictionaryComponent> components;
  double density = 0;  // g/cm3 as written
};

struct CompoundDictionary {
  std::array<std::vector<DictionaryEntry>, kDictionaryCategoryCount> categories;
  // One text per entry line that was skipped for an unknown element symbol.
  std::vector<std::string> problems;
};

CompoundDictionary ReadCompoundDictionary(std::istream& in);

// The components of a stoichiometry text; false (with the symbol) for an unknown symbol.
bool ParseStoichiometry(const std::string& text, std::vector<DictionaryComponent>& components,
                        std::string* unknownSymbol);

// The list line: the name from column 0, the stoichiometry from column 32 and the
// density from column 54.
std::string DictionaryListText(const DictionaryEntry& entry);

// The material takes the entry's components, state (gas in the gas category) and
// density (not positive becomes 1).
void ApplyDictionaryEntry(const DictionaryEntry& entry, int category, Compound& material);

}  // namespace zefa
