/*
 * Builds the texts of the mass-formula window as maps from control id to text, and the list of
 * mass sources to choose from. MassPropertyTexts turns a source index into a code through
 * MassSourceCode and asks NuclearProperty for each cell of kPropertyCells with that code. The
 * entries of MassSourceEntries and the codes of kMassSourceCodes have to keep the same order,
 * since one index serves both.
 */
#include "tools/nucleardata/mass_formula_view.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/mass_model.h"
#include "foundation/mass_source_text.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

constexpr std::array<int, kMassSourceCount> kMassSourceCodes = {100000, 100001, 100002, 0, 100};

struct PropertyCell {
  int control;
  int property;
};

// A list shorter than the declared count would still compile and leave entries with control 0.
constexpr std::array<PropertyCell, kMassPropertyCellCount> kPropertyCells = {{
    {kCellMassExcess, kMassExcessProperty},
    {kCellSn, kSn},
    {kCellS2n, kS2n},
    {kCellSp, kSp},
    {kCellS2p, kS2p},
    {kCellQAlpha, kQAlpha},
    {kCellBindingEnergy, kBindingEnergyProperty},
    {kCellBetaMinus, kQBetaMinus},
    {kCellBetaPlus, kQBetaPlus},
}};

}  // namespace

std::map<int, std::string> NucleusHeaderTexts(const Celement& nucleus) {
  // The two characters have no terminating null, so the string is built from pointer and length.
  const std::array<char, 2> symbol = nucleus.GetSymbol();
  return {
      {kHeaderA, Format("%d", nucleus.GetA())},
      {kHeaderSymbol, std::string(symbol.data(), symbol.size())},
      {kHeaderZ, Format("%d", nucleus.GetZ())},
      {kHeaderN, Format("%d", nucleus.GetN())},
      {kHeaderState, gNuclideStateText[std::clamp(GetNuclideState(nucleus), 0, kNuclideStateCount - 1)]},
  };
}

std::vector<std::string> MassSourceEntries() {
  std::vector<std::string> entries;
  for (const char* label : kMassFormulaLabels) entries.push_back(std::string("LDM") + label);
  // Without a mass model the entries are still made, with formula 0 and an empty file name.
  const int formula = gMassModel != nullptr ? gMassModel->GetMassFormula() : 0;
  const std::string userFile =
      gMassModel != nullptr ? std::filesystem::path(gMassModel->Path()).stem().string() : std::string();
  entries.push_back(Format("3 %s (database) + LDM%d", std::string(kMassEvaluationName).c_str(), formula));
  entries.push_back(Format("4 %s (%s) + LDM%d", "User's ME file", userFile.c_str(), formula));
  return entries;
}

// An index out of range takes the nearest source: -1 gives 100000, 7 gives 100.
int MassSourceCode(int source) { return kMassSourceCodes[std::clamp(source, 0, kMassSourceCount - 1)]; }

std::map<int, std::string> MassPropertyTexts(const Celement& nucleus, int source) {
  const int code = MassSourceCode(source);
  std::map<int, std::string> texts;
  for (const PropertyCell& cell : kPropertyCells) {
    const double value = NuclearProperty(nucleus, cell.property, nullptr, code);
    texts[cell.control] = value == kAbsentValue ? "---" : Format("%.4f", value);
  }
  return texts;
}

}  // namespace zefa
