/*
 * Reads a text of materials into categories, formats entries for a list and applies a chosen entry
 * to a Compound. ReadCompoundDictionary splits each line at its commas and has ParseStoichiometry
 * turn the formula into elements and counts, so stored entries are already parsed.
 * ApplyDictionaryEntry takes the category from its caller, because an entry does not hold it.
 */
#include "foundation/compound_dictionary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "foundation/compound.h"
#include "foundation/element_tables.h"

namespace zefa {

namespace {

constexpr size_t kStoichiometryColumn = 32;
constexpr size_t kDensityColumn = 54;
constexpr size_t kNameWidth = kStoichiometryColumn;
constexpr size_t kStoichiometryWidth = kDensityColumn - kStoichiometryColumn;
constexpr size_t kMaxLineLength = 199;

bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool IsLower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string TrimmedEnd(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// Splits "name,stoichiometry,density" at the first two commas; false for fewer.
bool SplitEntryLine(const std::string& line, DictionaryEntry& entry) {
  const size_t first = line.find(',');
  if (first == std::string::npos) return false;
  const size_t second = line.find(',', first + 1);
  if (second == std::string::npos) return false;
  entry.name = line.substr(0, first);
  entry.stoichiometry = line.substr(first + 1, second - first - 1);
  // The number ends at the first character that cannot belong to it, and text without a number
  // gives 0.
  entry.density = std::atof(line.c_str() + second + 1);
  return true;
}

}  // namespace

// Characters that start no symbol are skipped, so "N2 O1" gives (7, 2) and (8, 1). Case decides
// the split: "Co" is one element, "CO" two. Reading stops after the fifth element, and whatever
// follows is not checked.
bool ParseStoichiometry(const std::string& text, std::vector<DictionaryComponent>& components,
                        std::string* unknownSymbol) {
  components.clear();
  size_t i = 0;
  while (i < text.size() && components.size() < static_cast<size_t>(kMaxComponents)) {
    if (!IsUpper(text[i])) {
      ++i;
      continue;
    }
    const char first = text[i++];
    const char second = i < text.size() && IsLower(text[i]) ? text[i++] : ' ';
    const int Z = FindElementBySymbol(first, second);
    if (Z < 1) {
      if (unknownSymbol != nullptr)
        *unknownSymbol = second == ' ' ? std::string(1, first) : std::string{first, second};
      return false;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    int atoms = 0;
    // Stopping once the count reaches 1000000 keeps it at 9999999 or less, within an int; the next
    // loop drops the remaining digits.
    while (i < text.size() && IsDigit(text[i]) && atoms < kMaxComponentAtoms)
      atoms = atoms * 10 + (text[i++] - '0');
    while (i < text.size() && IsDigit(text[i])) ++i;
    components.push_back({Z, atoms > 0 ? atoms : 1});
  }
  return true;
}

CompoundDictionary ReadCompoundDictionary(std::istream& in) {
  CompoundDictionary dictionary;
  int category = -1;
  int lineNumber = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    line = TrimmedEnd(line);
    if (!line.empty() && line[0] == '*') {
      if (++category >= kDictionaryCategoryCount) break;  // a fifth category line ends the entries
      continue;
    }
    if (category < 0 || category >= kDictionaryCategoryCount) continue;
    DictionaryEntry entry;
    if (!SplitEntryLine(line, entry)) continue;
    std::string unknown;
    if (!ParseStoichiometry(entry.stoichiometry, entry.components, &unknown)) {
      dictionary.problems.push_back("Line " + std::to_string(lineNumber) +
                                    ": unknown element symbol \"" + unknown + "\"");
      continue;
    }
    // An entry without elements would leave the material's old first element in place when
    // applied.
    if (entry.components.empty()) continue;
    dictionary.categories[category].push_back(std::move(entry));
  }
  return dictionary;
}

std::string DictionaryListText(const DictionaryEntry& entry) {
  std::string text(kDensityColumn, ' ');
  // Both lengths are cut to the same width, so the text stays 54 characters long and the density
  // starts in its column.
  text.replace(0, std::min(entry.name.size(), kNameWidth), entry.name, 0, kNameWidth);
  const std::string stoichiometry = entry.stoichiometry.substr(0, kStoichiometryWidth);
  text.replace(kStoichiometryColumn, stoichiometry.size(), stoichiometry);
  char density[32];
  std::snprintf(density, sizeof density, "%g", entry.density);
  return text + density + " ";
}

void ApplyDictionaryEntry(const DictionaryEntry& entry, int category, Compound& material) {
  Compound copy(material);
  if (category == kDictionaryGasCategory)
    copy.SetGas();
  else
    copy.ClearGas();
  // Needed before the loops, since extra slots cannot be switched on without it.
  copy.SetMultiComponent();
  for (int i = 1; i < kMaxComponents; ++i) copy.SetComponentUsed(i, false, false);
  for (size_t c = 0; c < entry.components.size(); ++c) {
    const int i = static_cast<int>(c);
    copy.SetComponentUsed(i, true, false);
    copy.SetComponentZ(i, entry.components[c].Z, false);
    copy.SetComponentAtoms(i, entry.components[c].atoms, false);
  }
  copy.UpdateDensity();
  // Must follow UpdateDensity, which would replace the written density by the calculated one.
  copy.SetDensity(entry.density);
  material.Assign(copy);
}

}  // namespace zefa
