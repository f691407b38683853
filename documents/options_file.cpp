/*
 * Reads, writes and lists the options file through one table of rows, each tying a key to a live
 * setting. OptionKeys builds the table from the current settings and gives number keys the ranges
 * of the document keys for the same settings. ReadOptionsFile takes the values row by row and,
 * part way through, applies the rules that plain assignment cannot express; WriteOptionsFile
 * stores the rows of the groups marked as changed, or all of them. Mass-model keys pass through
 * gMassKeys, which is filled when the table is built and applied after reading.
 */
#include "documents/options_file.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>
#include <variant>

#include "deexcitation/fission_barrier.h"
#include "deexcitation/prefragment_excitation.h"
#include "matter/charge_state_settings.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/ray_file_settings.h"
#include "platform/system/profile.h"
#include "platform/system/user_channel.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/fragmentation_parametrisations.h"
#include "reactions/secondary_reaction_filter.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/calendar_date.h"
#include "documents/document_text.h"
#include "documents/main_key_table.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/option_groups.h"
#include "settings/plot_options.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/resolution_defaults.h"
#include "settings/scheme_options.h"
#include "settings/secondary_target_options.h"
#include "tools/fitting/fit_settings.h"
#include "tools/nucleardata/gamma_detection.h"
#include "tools/nucleardata/radiation_settings.h"
#include "tools/setup/msp144_settings.h"
#include "documents/option_key_rows.h"

namespace zefa {

MassModelKeys gMassKeys;

namespace {

// The next check date when the file holds none: one period after tomorrow.
std::string DefaultCheckingDate() {
  // The periodicity may have just come from the file and lie outside the table, so it is clamped
  // first: -1 uses entry 0.
  const int period = gCheckPeriodDays[std::clamp(gCheckPeriodicity, 0, kCheckPeriodCount - 1)];
  CalendarDate date = Today();
  AddDays(date, period, true);
  return FormatDate(date);
}

// The note of a value not taken.
std::optional<std::string> ReadKey(const OptionKey& row, const ProfileFile& profile) {
  switch (row.read) {
    case Read::kValue:
      return ReadIniKey(row.key, profile);
    case Read::kNotRead:
      break;
    case Read::kSetDefault:
      SetIniKeyDefault(row.key);
      break;
    case Read::kCheckingDate: {
      IniKey key = row.key;
      key.textDefault = DefaultCheckingDate();
      return ReadIniKey(key, profile);
    }
  }
  return std::nullopt;
}

// The address of the variable an options key sets.
const void* TargetAddress(const IniTarget& target) {
  return std::visit(
      [](const auto& field) -> const void* {
        if constexpr (std::is_pointer_v<std::decay_t<decltype(field)>>) return field;
        else return nullptr;
      },
      target);
}

// Keys that set what a document key sets through no variable of its own: the
// mass model's parts, which the file's keys hold until they are applied together.
struct SameSetting {
  const void* target;
  const char* section;
  // The document's spelling, which may differ from the options file: "Mass formula" here is
  // MassFormula there.
  const char* key;
};
const SameSetting kSameSettings[] = {{&gMassKeys.method, "mechanism", "MassMethod"},
                                     {&gMassKeys.database, "mechanism", "MassDataBase"},
                                     {&gMassKeys.formula, "mechanism", "Mass formula"}};

// A key that sets a variable a document key holds, or what it sets, takes the
// document's range for it, so that no value read makes a document the reader
// refuses or changes.
void TakeDocumentRanges(std::vector<OptionKey>& rows) {
  std::map<const void*, QuantityRange> ranges;
  for (const ConfigSection& section : BuildMainKeyTable(MainTableMode::kSettings))
    for (const ConfigKey& key : section.keys) {
      // emplace keeps the first range found for a variable, so a later document key with the same
      // address changes nothing.
      if (key.field) ranges.emplace(key.field, PlaceRange(key.ranges, 0));
      for (const SameSetting& same : kSameSettings)
        if (section.name == same.section && key.name == same.key) ranges.emplace(same.target, PlaceRange(key.ranges, 0));
    }
  for (OptionKey& row : rows) {
    if (row.key.kind != IniKind::kInt && row.key.kind != IniKind::kNumber && row.key.kind != IniKind::kDouble)
      continue;
    const auto found = ranges.find(TargetAddress(row.key.target));
    if (found == ranges.end()) continue;
    // A range set by Within is combined with the document's and not replaced, so the row's own
    // limit still counts.
    row.key.range = row.key.range ? CommonRange(*row.key.range, found->second) : found->second;
  }
}

// The rules that are not plain assignments, once the keys up to [Levmar] are read.
void ApplyReadRules(std::vector<std::string>& notes) {
  ProgramOptions& o = *gOptions;
  o.AAShowOnce = 0;
  o.PlotReactionFlag = 1;
  // As a document read makes it: the main mechanism is one of the active ones.
  EnsureMainMechanismActive();
  gUseAblation = 1;
  FireballSettings& f = gFireballSettings;
  // A time in seconds becomes one in 1e-22 s (the key's range holds only the times that scale into it).
  const double held = f.thermalizationTime;
  f.thermalizationTime = ThermalizationTimeOfFile(held);
  if (f.thermalizationTime != held) {
    notes.push_back(Format("\"ThermaTimeCoef\" in [Excitation] holds %s, a time in seconds as earlier versions "
                           "held it: %s was taken.",
                           NoteNumberText(held).c_str(), NoteNumberText(f.thermalizationTime).c_str()));
  }
  // SetCode takes method, database and formula, the reverse of the order in MassModelKeys. All
  // three are ints, so a swap would compile unnoticed.
  if (gMassModel) {
    gMassModel->SetCode(gMassKeys.method, gMassKeys.database, gMassKeys.formula);
    gMassModel->ApplyCode();
  }
  gSchemeOptions.width = std::max(gSchemeOptions.width, 1);
  gSchemeOptions.height = std::max(gSchemeOptions.height, 1);
  gTargetWedgeSettings.ResetUnstored();
  BringPlotOptionsIntoRange();
}

// The two fields set directly here have no row in the table, so each read puts them back to 3 and
// 1.
void ApplyPointCount() {
  ProgramOptions& o = *gOptions;
  ApplyPointCountOfChargeStateMode();
  o.ChargeDistributionOrder = 3;
  o.ChargeDistributionFlag = 1;
}

// Each group is one bit: group 5 is bit 5 of the first mask, value 32, and kSecondMaskGroup + 1 is
// bit 1 of the second, value 2.
bool IsMarked(int group) {
  if (group < kSecondMaskGroup) return (gChangedOptionGroups >> group) & 1u;
  return (gChangedOptionGroups2 >> (group - kSecondMaskGroup)) & 1u;
}

}  // namespace

// Overwrites gMassKeys with the model's current choice, so building a table between reading the
// mass keys and ApplyReadRules would lose them.
std::vector<OptionKey> OptionKeys() {
  if (gMassModel) {
    gMassKeys = {gMassModel->GetMassFormula(), gMassModel->GetMassDatabase(), gMassModel->GetMassMethod()};
  }
  OptionKeyTable table;
  AddGroupsZeroToNine(table);
  AddGroupsTenToThirty(table);
  AddSecondMask(table);
  std::vector<OptionKey> rows = table.Take();
  TakeDocumentRanges(rows);
  return rows;
}

// An empty keep function lets each row with a key through. A line looks like "[Scheme] Width = 8".
std::string OptionsText(const std::function<bool(const IniKey&)>& keep) {
  std::string out;
  for (const OptionKey& row : OptionKeys())
    if (row.key.kind != IniKind::kMaterial && (!keep || keep(row.key)))
      out += "[" + row.key.section + "] " + row.key.key + " = " + IniKeyText(row.key) + "\n";
  return out;
}

std::string OptionsFilePath(std::string name) { return KeptNamePath(name, gOptionsFolder); }

// False means only that the file could not be read. Values not taken are gathered into one
// warning, and the result is still true.
bool ReadOptionsFile(const std::string& fileName) {
  const ProfileFile profile(OptionsFilePath(fileName));
  if (!profile.IsReadable()) return false;
  bool pointCountApplied = false;
  std::vector<std::string> notes;
  for (const OptionKey& row : OptionKeys()) {
    // The rules run once, at the first row beyond [Levmar], when the values they work on are in
    // place. If no such row followed, they would not run at all.
    if (!pointCountApplied && row.group > kSecondMaskGroup) {
      ApplyReadRules(notes);
      ApplyPointCount();
      pointCountApplied = true;
    }
    if (std::optional<std::string> note = ReadKey(row, profile)) notes.push_back(std::move(*note));
  }
  if (!notes.empty()) User().MessageBox(IniNotesText(profile.Path(), notes), "Reading the file", mb::kIconWarning);
  return true;
}

// A given fileName is used as the path itself, while an empty one means gOptionsFileName, resolved
// by OptionsFilePath. A name starting with '?' counts as success, with nothing written and the
// marks kept.
bool WriteOptionsFile(const std::string& fileName, bool full) {
  const std::string& name = fileName.empty() ? gOptionsFileName : fileName;
  if (name.starts_with('?')) return true;
  const std::string path = fileName.empty() ? OptionsFilePath(name) : name;
  ProfileFile profile(path);
  bool stored = true;
  bool any = false;
  for (const OptionKey& row : OptionKeys()) {
    if (!full && !IsMarked(row.group)) continue;
    any = true;
    if (row.key.kind == IniKind::kMaterial || !row.tidy) {
      // The store call stands left of && so that it still runs after an earlier row has failed;
      // the other order would skip the remaining rows.
      stored = StoreIniKey(row.key, profile) && stored;
      continue;
    }
    std::string text = IniKeyText(row.key);
    TrimNumberText(text);
    stored = profile.SetString(row.key.section, row.key.key, text) && stored;
  }
  if (any) stored = profile.Save() && stored;
  if (!stored) {
    User().MessageBox("Could not write the options file\n" + path, "Error!", mb::kIconError);
    return false;
  }
  // Marks are cleared only after a partial write succeeded, so a failed write can be tried again
  // with the same groups.
  if (!full) gChangedOptionGroups = gChangedOptionGroups2 = 0;
  return true;
}

}  // namespace zefa
