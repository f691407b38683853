#include "documents/result_stamp_text.h"

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/block_kinds.h"
#include "deexcitation/fission_barrier_table.h"
#include "foundation/half_lives.h"
#include "foundation/ionization.h"
#include "foundation/chart_tables.h"
#include "foundation/mass_model.h"
#include "foundation/mass_table.h"
#include "foundation/text_digest.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/dbase/dbase.h"
#include "documents/differential_sections.h"
#include "documents/experiment_writer.h"
#include "documents/keys_entering_rates.h"
#include "documents/options_file.h"
#include "settings/databases.h"
#include "settings/program_ini.h"

namespace zefa {

namespace {

// The form of what the stamp holds, to be raised with every change of it. Form
// 1, a bare digest, held the program settings that feed only the decay
// calculators and the Isotopes window too; form 2 lacked the ionization
// potentials and held the physical calculator's equilibrium thickness; form 3
// held the Monte Carlo options. Forms 2 and 3 are still judged.
constexpr int kResultsStampForm = 4;

// A form that is judged: its number, the keys it held and whether it held the
// ionization potentials.
struct JudgedForm {
  int number;
  StampKeys keys;
  bool ionizationPotentials;
};
constexpr JudgedForm kJudgedForms[] = {
    {kResultsStampForm, StampKeys::kThisForm, true}, {3, StampKeys::kForm3, true}, {2, StampKeys::kForm2, false}};

std::string FormPrefix(int form = kResultsStampForm) { return Format("%d:", form); }

std::string UserCrossSectionsText() {
  const CSfile* u = gUserCrossSections;
  if (!u) return {};
  return "[User cross sections]\n" + u->EntriesText() + FormatDifferentialCrossSections();
}

std::string EfficiencyTablesText() {
  std::string out;
  for (BLOCK* b = gStripperBlock ? gStripperBlock->Next() : nullptr; b; b = b->Next()) {
    if (b->GetKind() != kDelayBlock) continue;
    auto* delay = static_cast<BLOCK_Delay*>(b);
    for (int table = 0; table < 3; ++table)
      for (int r = 0; r < kEfficiencyRegionCount; ++r) {
        const EfficiencyFile& file = delay->Region(table, r).file;
        if (!file.HasCurve()) continue;
        out += Format("[Efficiency %s %d %d] %d %d\n", b->GetLabel().c_str(), table, r, file.LogRate() ? 1 : 0,
                      file.LogEfficiency() ? 1 : 0);
        for (const EfficiencyPoint& p : file.Curve()) out += Format("%.17g %.17g\n", p.rate, p.efficiency);
      }
  }
  return out;
}

std::string SettingsStampText(StampKeys form = StampKeys::kThisForm) {
  return RateSettingsText(form) + UserCrossSectionsText() + EfficiencyTablesText() + RateProgramSettingsText();
}

void AddDatabase(TextDigest& digest, const DBF* table) {
  digest.Add(IsDatabaseOpen(table) ? table->table.Serialize() : std::string("closed"));
}

// The table's cells with a value, cell by cell, but those of tag 0: in the
// working masses those are computed from the given ones and the mass code,
// and lookups fill them in as they go (a table that keeps no tags has none).
void AddTableCells(TextDigest& digest, const s_me_table* table) {
  std::string cells;
  for (int Z = 0; table && Z <= kMassTableMaxZ; ++Z)
    for (int A = std::max(Z, 1); A <= Z + kMassTableMaxN; ++A) {
      if (table->GetTagAZ(A, Z) == 0 || !table->HasValue(A, Z)) continue;
      const double cell[] = {static_cast<double>(Z * 1000 + A), table->Value(A, Z)};
      cells.append(reinterpret_cast<const char*>(cell), sizeof cell);
    }
  digest.Add(cells);
}

// The fission barriers of the installation's files, entry by entry.
void AddFissionBarriers(TextDigest& digest) {
  std::string entries;
  for (const s_FB_table& table : gFissionBarrierTables) {
    for (const s_FB_user& entry : table.Entries()) {
      const double values[] = {static_cast<double>(entry.GetZ() * 1000 + entry.GetA()), entry.Inner(), entry.Outer()};
      entries.append(reinterpret_cast<const char*>(values), sizeof values);
    }
    entries += '|';
  }
  digest.Add(entries);
}

// The ionization potentials of the ionization file, entry by entry.
void AddIonizationPotentials(TextDigest& digest) {
  std::string potentials;
  for (int Z = 1; gIonization && Z <= kIonizationMaxZ; ++Z)
    for (int i = 0; i < Z; ++i) {
      const double potential = gIonization->GetEntry(Z, i)->Potential();
      potentials.append(reinterpret_cast<const char*>(&potential), sizeof potential);
    }
  digest.Add(potentials);
}

std::string TableChangesText() {
  return Format("[Tables] masses %u databases %u states %u barriers %u half-lives %u ionization %u\n",
                MassTableChanges(), d_changes(), NuclideStateChanges(), FissionBarrierTableChanges(),
                HalfLifeTableChanges(), IonizationTableChanges());
}

// The form a stamp is of; null for a form not judged (or no stamp).
const JudgedForm* FormOf(std::string_view stamp) {
  for (const JudgedForm& form : kJudgedForms)
    if (stamp.starts_with(FormPrefix(form.number))) return &form;
  return nullptr;
}

// The digest of a form: the keys it held, and the ionization potentials where it held them.
std::string ResultsStampOfForm(const JudgedForm& form) {
  TextDigest digest;
  digest.Add(SettingsStampText(form.keys));
  AddDatabase(digest, gNuclideDatabase);
  AddDatabase(digest, gIsomerDatabase);
  AddTableCells(digest, gMassModel ? &gMassModel->Table(s_mass::kWorkingTable) : nullptr);
  digest.Add(std::string_view(gNuclideStateTable.data(), gNuclideStateTable.size()));
  // The installation's tables, read at start-up: beta and alpha half-lives, fission barriers,
  // ionization potentials.
  for (const int table : {kBetaHalfLifeTable, kAlphaHalfLifeTable}) AddTableCells(digest, gHalfLifeTables[table].get());
  AddFissionBarriers(digest);
  if (form.ionizationPotentials) AddIonizationPotentials(digest);
  return FormPrefix(form.number) + digest.Hex();
}

}  // namespace

std::string ResultStampText() { return SettingsStampText() + TableChangesText(); }

std::string MonteCarloSettingsText() {
  return OptionsText([](const IniKey& key) { return OptionEntersMonteCarlo(key.section, key.key); });
}

std::string ModelSettingsText(ModelSettingsForm form) {
  const ModelSettingsParts parts = PartsOfForm(form);
  return ModelRateSettingsText(parts.beamEnergy, parts.targetThickness, parts.userCrossSections) +
         (parts.userCrossSections ? UserCrossSectionsText() : std::string()) + RateProgramSettingsText() +
         TableChangesText();
}

std::string DocumentResultsStamp() { return ResultsStampOfForm(kJudgedForms[0]); }

std::string ResultsStampInFormOf(std::string_view stamp) {
  const JudgedForm* form = FormOf(stamp);
  return form ? ResultsStampOfForm(*form) : std::string();
}

bool StampFormLacksIonizationPotentials(std::string_view stamp) {
  const JudgedForm* form = FormOf(stamp);
  return form && !form->ionizationPotentials;
}

std::string StaleResultsStamp() { return FormPrefix() + "none"; }

bool IsResultsStampOfAJudgedForm(std::string_view stamp) { return FormOf(stamp) != nullptr; }

}  // namespace zefa
