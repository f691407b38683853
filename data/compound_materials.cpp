/*
 * Reads a tab-separated table of materials and turns each composition into a stoichiometry text.
 * Reading goes from line to fields to parts, and each step hands back a problem text that is empty
 * on success, so a bad line is reported and dropped while the rest are kept. DictionaryFormula
 * works later on a material that was read: atom counts are used directly, whereas mass fractions
 * first go through a search for whole counts. Both paths end in FormulaText, and a material that
 * cannot be written is refused with a reason. The later functions lean on what the reader has
 * enforced, such as non-empty parts, distinct elements and positive amounts.
 */
#include "data/compound_materials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <sstream>

#include "foundation/compound.h"
#include "foundation/element_tables.h"
#include "foundation/text_format.h"

namespace zefa::data {

namespace {

// The index found here becomes CompoundMaterial::category, so the order is part of the data
// format: "Gases" gives 3.
constexpr const char* kMaterialCategories[] = {"Others", "Plastic-Polimers", "Liquids", "Gases"};
constexpr int kLargestMaterialZ = 103;  // a material's components end with Lr
constexpr double kMassSumTolerance = 1e-3;
constexpr const char* kDeuteriumNote = "H is 2H";

// Empty fields between two tabs are kept, so later fields do not shift. A tab at the very end adds
// no empty field, so callers must check the size before indexing.
std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  // Lines ending in CR LF leave the CR on the last field, where it would spoil a comparison or a
  // number.
  if (!fields.empty() && !fields.back().empty() && fields.back().back() == '\r') fields.back().pop_back();
  return fields;
}

// A finite number filling the text, above 0.
bool PositiveNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // Comparing end with the end of the text rejects trailing characters such as "1.2x", and
  // isfinite rejects "inf", "nan" and overflow.
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value) && value > 0;
}

// "Z:amount ..." into the parts; the problem text when an item is unsound.
std::string ReadComposition(const std::string& text, bool massFractions, std::vector<MaterialPart>& parts) {
  std::istringstream items(text);
  std::string item;
  while (items >> item) {
    const std::size_t colon = item.find(':');
    char* end = nullptr;
    const long Z = std::strtol(item.c_str(), &end, 10);
    MaterialPart part{static_cast<int>(Z), 0};
    // The missing colon is tested first, since the pointer comparison after it needs a valid
    // position. For "6:2" strtol stops at offset 1, exactly at the colon; for "6a:2" it stops too
    // early and the item is refused.
    if (colon == std::string::npos || end != item.c_str() + colon || Z < 1 || Z > kLargestMaterialZ)
      return "\"" + item + "\" names no element Z = 1.." + std::to_string(kLargestMaterialZ);
    // Atom counts must be whole because DictionaryFormula later casts them to int. A single mass
    // fraction has no upper bound here; the sum check below limits it.
    if (!PositiveNumber(item.substr(colon + 1), part.amount) ||
        (!massFractions && (part.amount != std::floor(part.amount) || part.amount > kMaxComponentAtoms)))
      return "\"" + item + "\" has no " + (massFractions ? "positive mass fraction" : "atom count 1..1000000");
    if (std::any_of(parts.begin(), parts.end(), [&](const MaterialPart& p) { return p.Z == part.Z; }))
      return "element " + std::to_string(part.Z) + " is given twice";
    parts.push_back(part);
  }
  if (parts.empty()) return "no composition";
  const double sum = std::accumulate(parts.begin(), parts.end(), 0.0,
                                     [](double s, const MaterialPart& p) { return s + p.amount; });
  // A sum of 0.9995 passes and 0.998 does not. Small deviations are rounding in the source and are
  // evened out when atom fractions are formed.
  if (massFractions && std::fabs(sum - 1) > kMassSumTolerance) return Format("mass fractions sum to %g", sum);
  return "";
}

// The problem of a data line; empty when the material was read.
std::string ReadMaterialLine(const std::vector<std::string>& fields, CompoundMaterial& material) {
  if (fields.size() < 5) return "fewer than five fields";
  const auto category = std::find(std::begin(kMaterialCategories), std::end(kMaterialCategories), fields[0]);
  if (category == std::end(kMaterialCategories)) return "unknown category \"" + fields[0] + "\"";
  material.category = static_cast<int>(category - std::begin(kMaterialCategories));
  material.name = fields[1];
  if (material.name.empty() || material.name.find(',') != std::string::npos) return "empty name or a comma in it";
  if (!PositiveNumber(fields[2], material.density)) return "density \"" + fields[2] + "\" is no positive number";
  if (fields[3] != "atoms" && fields[3] != "mass") return "unknown form \"" + fields[3] + "\"";
  material.massFractions = fields[3] == "mass";
  // Source and note are optional, so the seventh field is looked at only when it exists.
  material.deuterated = fields.size() > 6 && fields[6].find(kDeuteriumNote) != std::string::npos;
  return ReadComposition(fields[4], material.massFractions, material.parts);
}

double AtomicWeightOf(const MaterialPart& part) { return AtomicWeight(part.Z); }

}  // namespace

std::vector<CompoundMaterial> ReadCompoundMaterials(const std::string& text, SourceProblems* problems) {
  std::vector<CompoundMaterial> materials;
  std::istringstream in(text);
  std::string line;
  // The counter advances on skipped lines too, so a reported number is the position in the text,
  // counted from 1.
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#' || line == "\r") continue;
    CompoundMaterial material;
    const std::string problem = ReadMaterialLine(TabFields(line), material);
    if (problem.empty())
      materials.push_back(std::move(material));
    else if (problems)
      problems->push_back(Format("line %zu: ", number) + problem);
  }
  return materials;
}

// Dividing each mass fraction by its atomic weight gives relative moles, which are scaled to sum
// to 1 and multiplied by growing totals. For water, about 0.112 H and 0.888 O, the atom fractions
// are 0.667 and 0.333. A total of 1 rounds oxygen to 0, a total of 2 gives H1 O1 with far too
// little hydrogen, and 3 gives H2 O1, which fits. The list must not be empty, as the smallest
// count is dereferenced.
std::optional<std::vector<int>> AtomCountsOfMassFractions(const std::vector<MaterialPart>& fractions) {
  std::vector<double> atomFractions;
  for (const MaterialPart& part : fractions) atomFractions.push_back(part.amount / AtomicWeightOf(part));
  const double moles = std::accumulate(atomFractions.begin(), atomFractions.end(), 0.0);
  for (double& x : atomFractions) x /= moles;
  std::vector<int> atoms(fractions.size());
  for (int total = 1; total <= kMaxFormulaAtoms; ++total) {
    double mass = 0;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      atoms[i] = static_cast<int>(std::lround(total * atomFractions[i]));
      mass += atoms[i] * AtomicWeightOf(fractions[i]);
    }
    // A count of 0 would drop an element from the formula, so such a total is passed over before
    // the mass comparison.
    if (*std::min_element(atoms.begin(), atoms.end()) < 1) continue;
    bool close = true;
    // The tolerance is relative to each fraction, so trace elements are held as tightly as main
    // ones: 0.10 accepts 0.098 to 0.102.
    for (std::size_t i = 0; i < atoms.size() && close; ++i)
      close = std::fabs(atoms[i] * AtomicWeightOf(fractions[i]) / mass - fractions[i].amount) <=
              kMassFractionTolerance * fractions[i].amount;
    if (close) return atoms;
  }
  return std::nullopt;
}

namespace {

std::string FormulaText(const std::vector<MaterialPart>& parts, const std::vector<int>& atoms) {
  // Symbol and count travel together, so sorting cannot separate them.
  struct Item {
    std::string symbol;
    int atoms;
  };
  std::vector<Item> items;
  bool carbon = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::array<char, 2> symbol = ElementSymbol(parts[i].Z);
    // One-letter symbols carry a blank as second character, which must go or it would disturb both
    // the comparison with "C" and the spacing.
    items.push_back({symbol[1] == ' ' ? std::string(1, symbol[0]) : std::string{symbol[0], symbol[1]}, atoms[i]});
    carbon = carbon || parts[i].Z == 6;
  }
  // Hill order: with carbon, C and H lead.
  const auto rank = [carbon](const Item& item) {
    return carbon && item.symbol == "C" ? 0 : carbon && item.symbol == "H" ? 1 : 2;
  };
  // Without carbon every item has rank 2, so the symbol alone decides and water comes out as "H2
  // O". With carbon, ethanol becomes "C2 H6 O".
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : a.symbol < b.symbol;
  });
  std::string text;
  for (const Item& item : items) {
    if (!text.empty()) text += ' ';
    text += item.symbol + (item.atoms > 1 ? std::to_string(item.atoms) : "");
  }
  return text;
}

}  // namespace

std::optional<std::string> DictionaryFormula(const CompoundMaterial& material, std::string* reason) {
  // The caller may pass a null reason when only the result matters.
  const auto refuse = [reason](const std::string& why) -> std::optional<std::string> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  if (material.parts.size() > static_cast<std::size_t>(kMaxComponents)) return refuse("more than five elements");
  if (material.deuterated) return refuse("its hydrogen is 2H");
  std::vector<int> atoms;
  if (material.massFractions) {
    const std::optional<std::vector<int>> counts = AtomCountsOfMassFractions(material.parts);
    if (!counts) return refuse("no atom counts give back its mass fractions");
    // The counts come back in the order of the parts, which FormulaText relies on when it pairs
    // them by index.
    atoms = *counts;
  } else {
    for (const MaterialPart& part : material.parts) atoms.push_back(static_cast<int>(part.amount));
  }
  std::string text = FormulaText(material.parts, atoms);
  // The blanks between elements count towards the length, so the limit can be checked only on the
  // finished text.
  if (text.size() > kMaxFormulaLength) return refuse("its stoichiometry \"" + text + "\" is too long");
  return text;
}

}  // namespace zefa::data
