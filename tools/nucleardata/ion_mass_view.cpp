/*
 * Formats ion masses, electron binding energies and shell configurations as display texts. The
 * energies and configurations come from the global ionization table, and without it they fall back
 * to 0 and a blank. The mass comes from the nucleus, with the program-wide binding option switched
 * on for the duration of the call.
 */
#include "tools/nucleardata/ion_mass_view.h"

#include <algorithm>
#include <optional>

#include "foundation/constants.h"
#include "foundation/element_names.h"
#include "foundation/element_tables.h"
#include "foundation/ionization.h"
#include "foundation/nucleus.h"
#include "foundation/number_text.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

std::string SymbolText(int Z) {
  const std::array<char, 2> symbol = ElementSymbol(Z);
  std::string text(symbol.data(), symbol.size());
  // One-letter symbols are cut at their padding blank; with no blank, find returns npos and both
  // letters stay.
  return text.substr(0, text.find(' '));
}

}  // namespace

std::string IonTitleLine(const Celement& nucleus) {
  const int Z = nucleus.GetZ();
  return Format("\"%s\"      ----      Z = %d      ----      %s", SymbolText(Z).c_str(), Z,
                std::string(ElementName(Z)).c_str());
}

IonMassRow IonMassRowTexts(const Celement& nucleus, int q) {
  const int Z = nucleus.GetZ();
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
  q = std::clamp(q, 0, std::max(Z, 0));
  IonMassRow row;
  row.configuration = gIonization != nullptr ? gIonization->GetConfiguration(Z, q) : " ";
  row.bindingKeV = Format("%.3f", (gIonization != nullptr ? gIonization->GetTotalBindingEnergy(Z, q) : 0) * 0.001);
  // The optional lives until the function returns, so the flag must be set before
  // GetMassWithCharge and is restored on exit.
  std::optional<ScopedValue<int>> withBinding;
  if (gOptions != nullptr) withBinding.emplace(gOptions->IonizationEnergy, 1);
  const double mass = nucleus.GetMassWithCharge(q);
  row.massAmu = Format("%.5f", mass);
  row.massGeV = Format("%.6f", mass * kAtomicMassUnitMeV * 0.001);
  return row;
}

std::vector<std::string> IonListCells(int Z, int q) {
  const s_ionization* table = gIonization;
  std::string ionization = Format("%.4f", (table != nullptr ? table->GetIonizationEnergy(Z, q) : 0) * 0.001);
  TrimNumberText(ionization);
  // Z - q electrons remain, so carbon with q = 2 shows Be. Unlike IonMassRowTexts, q is used here
  // as given.
  return {Format("%d+", q), SymbolText(Z - q), table != nullptr ? table->GetConfiguration(Z, q) : " ", ionization,
          Format("%.3f", (table != nullptr ? table->GetTotalBindingEnergy(Z, q) : 0) * 0.001)};
}

}  // namespace zefa
