#pragma once
// Compound materials (plastics, liquids, gases and others) for the compound
// dictionary: the reader of the tab-separated material table and the atomic
// stoichiometry each material is written with.

#include <optional>
#include <string>
#include <vector>

#include "data/evaluated_tables.h"

namespace zefa::data {

// One element of a material: its atoms per formula unit, or its mass fraction.
struct MaterialPart {
  int Z = 0;
  double amount = 0;
};

struct CompoundMaterial {
  int category = 0;  // the dictionary category: 0 others, 1 plastics, 2 liquids, 3 gases
  std::string name;
  double density = 0;  // g/cm3
  bool massFractions = false;
  std::vector<MaterialPart> parts;
  bool deuterated = false;  // its hydrogen is 2H
};

// Lines "category<TAB>name<TAB>density<TAB>form<TAB>composition[<TAB>source<TAB>note]"
// after '#' comment lines. Categories "Others", "Plastic-Polimers", "Liquids" and
// "Gases"; form "atoms" (composition "Z:atoms ...", whole counts 1..1000000) or "mass"
// ("Z:fraction ...", above 0, summing to 1 within 1e-3). A note containing "H is 2H" marks the
// hydrogen as 2H. A line with another category or form, a name that is empty or holds a
// comma, a density that is not a positive number, an element outside Z = 1..103 or
// given twice, or an amount out of its range is a problem and left out.
std::vector<CompoundMaterial> ReadCompoundMaterials(const std::string& text, SourceProblems* problems = nullptr);

// The largest number of atoms the search for whole atom counts tries.
inline constexpr int kMaxFormulaAtoms = 10000;
// How closely whole atom counts must give back each mass fraction (relative).
inline constexpr double kMassFractionTolerance = 0.02;

// Whole atom counts (in the order of the parts) for mass fractions: for N = 1, 2, ...,
// kMaxFormulaAtoms the counts round(N x_i) of the atom fractions x_i, the first that are all
// at least 1 and give every mass fraction within kMassFractionTolerance of its own value
// (with the program's atomic weights); none when no N does.
std::optional<std::vector<int>> AtomCountsOfMassFractions(const std::vector<MaterialPart>& fractions);

// The longest stoichiometry the dictionary reads.
inline constexpr std::size_t kMaxFormulaLength = 21;

// The stoichiometry the material is written with in the dictionary, in Hill order (C, H,
// then the others by symbol; without carbon all by symbol), a count after each symbol
// above 1, blanks between: "C H2", "H2 O". None, with the reason, for a material of more
// than five elements, with 2H (the dictionary names elements only), of mass fractions no
// atom counts give back, or whose text would be longer than kMaxFormulaLength.
std::optional<std::string> DictionaryFormula(const CompoundMaterial& material, std::string* reason);

}  // namespace zefa::data
