#pragma once
// The installation's data files made from the evaluated tables: the nuclide
// and isomer databases, the isomer list, the nuclide-chart state and
// discovery tables, the ionization file, the compound dictionary and the
// mass-excess table.

#include <optional>
#include <string>
#include <vector>

#include "data/compound_materials.h"
#include "data/evaluated_tables.h"
#include "foundation/chart_tables.h"
#include "platform/dbase/dbf_table.h"

namespace zefa::data {

// The nuclide database: one record per nucleus of AME2020 and the NUBASE2020
// ground states (Z < 130), energies in MeV, sorted by Z*1000 + N.
// A record the table refuses is a problem (so are those of MakeIsomerTable).
DbfTable MakeNuclideTable(const AmeTable& ame, const std::vector<NubaseState>& nubase,
                          SourceProblems* problems = nullptr);
// The nuclide-database unit name and value text of a NUBASE half-life.
struct HalfLifeFields {
  std::string value, unit, error;
};
HalfLifeFields HalfLifeFieldsOf(const NubaseState& state);

// The isomer database: one record per NUBASE isomer that decays by isomeric
// transition, its excitation energy taken for the gamma energy.
DbfTable MakeIsomerTable(const std::vector<NubaseState>& nubase, SourceProblems* problems = nullptr);
// The isomer list (at most 499 entries): nuclei with such an isomer living 1 us to 1 ms.
std::string MakeIsomerList(const std::vector<NubaseState>& nubase);

// The nuclide-chart state of a NUBASE ground state.
int ChartStateOf(const NubaseState& state);
ChartTable MakeNuclideStateTable(const std::vector<NubaseState>& nubase);
ChartTable MakeDiscoveryTable(const std::vector<NubaseState>& nubase);

// Lines "Z,q,potential,1,ground shells" with q the number of electrons of the
// ion and its ground-shell configuration as the reference.
std::string MakeIonizationFile(const std::vector<IonizationEnergy>& energies);

// The charge-exchange data file of element Z: one record per occupied shell n of the
// neutral atom, with its Slater charge for both the binding and the Coulomb factor, the
// shell n alone and capture into the projectile shells 1..6.
std::string MakeChargeExchangeFile(int Z);
inline constexpr int kChargeExchangeElements = 103;

// The compound dictionary: four category lines ("*Nuclear physics materials",
// "*Plastic-Polimers", "*Liquids", "*Gases"), each followed by its entries
// "name,stoichiometry,density" (g/cm3): the elemental materials ("name,symbol,density"),
// the solids in the first category and the gases in the last, then the compounds of the
// category in their order. A compound without a dictionary formula is left out and
// named with the reason in leftOut ("Havar: more than five elements").
std::string MakeCompoundDictionary(const std::vector<ElementalMaterial>& elements,
                                   const std::vector<CompoundMaterial>& compounds,
                                   std::vector<std::string>* leftOut = nullptr);

// Writes the mass-excess table (MeV) of the AME2020 nuclei; false when it cannot be written.
bool WriteMassExcessTable(const AmeTable& ame, const std::string& path);

// The share (0..1) of the first of the two decays that the ground state's
// chart state names, from its NUBASE decay intensities; none for a state of
// one decay or without intensities.
std::optional<double> FirstDecayShare(const NubaseState& state);
// Writes the branching-ratio table (A, Z cells of FirstDecayShare); false when it cannot be written.
bool WriteBranchingRatioTable(const std::vector<NubaseState>& nubase, const std::string& path);

// The partial alpha-decay half-life (s) of a ground state: its measured
// half-life over its alpha intensity; none for a half-life or intensity from
// systematics or given as a bound.
std::optional<double> AlphaDecayPartialHalfLife(const NubaseState& state);
// Writes the alpha-decay half-life table (A, Z cells of AlphaDecayPartialHalfLife); false when it cannot be written.
bool WriteAlphaHalfLifeTable(const std::vector<NubaseState>& nubase, const std::string& path);

}  // namespace zefa::data
