#include "documents/experiment_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "beamline/beam.h"
#include "beamline/block_kind.h"
#include "beamline/beam_offset.h"
#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/drift_block.h"
#include "beamline/line_copy.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "deexcitation/af_fissile_region.h"
#include "beamline/wedge_block.h"
#include "deexcitation/prefragment_excitation.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/line_fault.h"
#include "foundation/mass_model.h"
#include "foundation/document_range.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/monte_carlo_gate.h"
#include "platform/system/file_text.h"
#include "platform/system/number_conversion.h"
#include "platform/system/user_channel.h"
#include "reactions/fragmentation_settings.h"
#include "settings/secondary_reaction_switch.h"
#include "documents/block_key_table.h"
#include "documents/derived_values.h"
#include "documents/differential_sections.h"
#include "documents/profile_sections.h"
#include "documents/document_model.h"
#include "settings/global_objects.h"
#include "documents/main_key_table.h"
#include "documents/model_keys.h"
#include "documents/new_document.h"
#include "documents/result_stamp_text.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "documents/startup_stages.h"
#include "matter/charge_state_settings.h"

namespace zefa {

namespace {

constexpr int kPartialSettingsVersion = 7008108;

// The integer at the start of the key text is at least 1.
bool StartsWithCount(std::string_view key) { return ValueToInt(key) >= 1; }

// The values computed and kept in a line of the calculations, separated by commas: each a finite number.
std::vector<double> ReadDataValues(ValueReader& in) {
  std::vector<double> values;
  while (!in.Fault() && !in.AtEnd()) values.push_back(in.Number(','));
  return values;
}

// The nucleus and values of a line of the calculations.
void ReadCalculationLine(const KeyLineParts& parts, const std::vector<double>& values) {
  DocumentResults* results = gDocumentModel.results;
  if (!results || results->Count() >= kMaxResults) return;
  auto result = std::make_unique<Ccalc>();
  std::string setting(parts.key);
  result->Parse(setting);
  result->ResizeResults();
  const int count = std::min({result->GetResultCount(), gCalcBlock ? gCalcBlock->Count() : 0,
                              static_cast<int>(values.size())});
  for (int i = 0; i < count; ++i) result->SetResult(i, values[i]);
  results->Add(std::move(result));
}

// The ranges of the numbers of a user cross-section line ("%-5d %s  = cross section error
// mechanism"): the old layout has the cross section alone.
std::vector<QuantityRange> UserCrossSectionRanges(bool oldLayout) {
  if (oldLayout) return {kUserCrossSectionRange};
  return {kUserCrossSectionRange, kUserCrossSectionRange, ChoiceRange(kMechanismCount)};
}

// The numbers of a user cross-section line, each in its range; an error below 0, as earlier
// writers wrote "none" (-777), is taken as 0, which means none too, with a note.
std::vector<double> ReadUserCrossSectionValues(ValueReader& in, bool oldLayout) {
  if (!oldLayout) in.TakeEarlier({1, {-kInfinite, 0, true, false, ""}, 0, 0, "no error"});
  std::vector<double> values;
  for (std::size_t i = 0; i < UserCrossSectionRanges(oldLayout).size(); ++i) values.push_back(in.Number(' '));
  in.End();
  return values;
}

// The nucleus of a user cross-section line, from the sixth character (the fourth in the old layout).
void ApplyUserCrossSectionLine(const KeyLineParts& parts, const std::vector<double>& values, bool oldLayout) {
  if (!gUserCrossSections) return;
  Celement nucleus;
  std::string text(parts.key.substr(std::min<std::size_t>(oldLayout ? 3 : 5, parts.key.size())));
  nucleus.Parse(text);
  if (oldLayout)
    gUserCrossSections->SetCrossSection(nucleus, values[0], 0, gOptions->MainMechanism);
  else
    gUserCrossSections->SetCrossSection(nucleus, values[0], values[1], static_cast<int>(values[2]));
}

// The text from the line to the end of the document, as a stream.
struct MemoryStream {
  std::string text;
  std::FILE* file = nullptr;
  MemoryStream(const DocumentText& document, std::size_t from) {
    for (std::size_t i = from; i < document.LineCount(); ++i) {
      text.append(document.Line(i));
      text += '\n';
    }
    if (!text.empty()) file = fmemopen(text.data(), text.size(), "r");
  }
  ~MemoryStream() {
    if (file) std::fclose(file);
  }
};

// Loads the wedge's curved profile or custom shape: from the document when it
// is kept inside, else from its file in the degrader folder. On a failure the
// wedge becomes homogeneous and the user is told why.
int LoadWedgeProfile(BLOCK_Wedge* wedge, bool customShape, const DocumentText& document, std::size_t from) {
  const bool inside = customShape ? wedge->IsShapeInternal() : wedge->IsProfileInternal();
  const std::string& name = customShape ? wedge->GetShapeFileName() : wedge->GetProfileFileName();
  CurvedProfileBase* profile = customShape ? static_cast<CurvedProfileBase*>(wedge->GetCustomShape())
                                           : static_cast<CurvedProfileBase*>(wedge->GetCurvedProfile());
  if (!profile) {
    if (customShape)
      wedge->SetCustomShape(std::make_unique<CustomShape>());
    else
      wedge->SetCurvedProfile(std::make_unique<CurvedProfile>());
    profile = customShape ? static_cast<CurvedProfileBase*>(wedge->GetCustomShape())
                          : static_cast<CurvedProfileBase*>(wedge->GetCurvedProfile());
  }
  int result = -1001;
  if (inside) {
    MemoryStream stream(document, from);
    result = stream.file ? profile->Load(" = internal = ", stream.file) : -1;
  } else if (!name.empty()) {
    result = profile->Load(PathInsideFolder(name, gDegraderFolder));
    if (result > 0) profile->ScaleToThickness(wedge->GetThickness(kMicronEffective));
  }
  if (result >= 0) return result;
  std::string caption = Format("Block: %s", wedge->GetLabel().c_str());
  if (result < -2) caption += Format("   Error = %d", result);
  const std::string text =
      (result == -1001 ? std::string("The Wedge profile\n\rdoesn't have a filename.\n\r")
                       : Format("Wedge file \"%s\"\n\ris not found or corrupted!\n\r",
                                inside ? " = internal = " : name.c_str())) +
      "The code will use\n\rHomogeneous profile!";
  User().MessageBox(text, caption, mb::kIconInformation);
  wedge->SetShape(kHomogeneousShape);
  if (customShape)
    wedge->SetCustomShape(nullptr);
  else
    wedge->SetCurvedProfile(nullptr);
  return result;
}

// The characters of a refused value the message quotes.
constexpr std::size_t kQuotedValueLength = 60;

// "line 12: the number 3 of the value of "row1" in [D1_optics] (from -1e+10 to 1e+10) is missing or out of
// range. The line holds "1,2,3e12"."
std::string LineFault(std::size_t line, std::string_view section, std::string_view key, const KeyNumberFault& fault,
                      std::string_view value) {
  value = TrimRight(value);
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  return LineFaultTail(static_cast<int>(line + 1), KeyFieldName(section, key, fault.what, fault.range)) +
         Format(" The line holds \"%.*s\".", static_cast<int>(std::min(value.size(), kQuotedValueLength)), value.data());
}

// Reads one line of a section; applies it when `apply`. The fault of the line, if any.
std::optional<std::string> ReadSectionLine(const ConfigSection& section, std::string_view name, std::size_t line,
                                           const KeyLineParts& parts, bool apply, ReadingNotes* notes) {
  std::string_view text = TrimRight(parts.key);
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  // The stamp line of the calculations is read by CalculationsStamp.
  if (section.lines == SectionLines::kCalculations && text == kResultsStampKey) return std::nullopt;
  const auto noteUnread = [&] {
    if (!notes) return;
    notes->lines.push_back(Format("line %zu: \"%.*s\" is no key of [%.*s] and was not read.", line + 1,
                                  static_cast<int>(text.size()), text.data(), static_cast<int>(name.size()),
                                  name.data()));
  };
  const auto noteTaken = [&](std::string_view key, const std::optional<std::string>& taken) {
    if (!notes || !taken) return;
    notes->lines.push_back(Format("line %zu: the value of \"%.*s\" in [%.*s] %s", line + 1, static_cast<int>(key.size()),
                                  key.data(), static_cast<int>(name.size()), name.data(), taken->c_str()));
  };
  if (section.lines == SectionLines::kKeys) {
    const ConfigKey* key = FindLineKey(section, parts.key);
    if (!key) {
      noteUnread();
      return std::nullopt;
    }
    const std::size_t column = static_cast<std::size_t>(parts.value.data() - parts.key.data());
    KeyValueRead read = ReadKeyValue(*key, key->keepsSemicolons ? parts.rawValue : parts.value, column);
    if (read.fault) return LineFault(line, name, key->name, *read.fault, parts.value);
    if (apply && read.change) read.change();
    noteTaken(key->name, read.taken);
    return std::nullopt;
  }
  if (!StartsWithCount(parts.key)) {
    noteUnread();
    return std::nullopt;
  }
  if (section.lines == SectionLines::kCalculations) {
    ValueReader in = ValueReader::Computed(parts.value);
    const std::vector<double> values = ReadDataValues(in);
    if (in.Fault()) return LineFault(line, name, TrimRight(parts.key), KeyNumberFault{{}, "a finite number"}, parts.value);
    if (apply) ReadCalculationLine(parts, values);
    return std::nullopt;
  }
  const bool oldLayout = section.lines == SectionLines::kOldUserCrossSections;
  ValueReader in(parts.value, UserCrossSectionRanges(oldLayout));
  const std::vector<double> values = ReadUserCrossSectionValues(in, oldLayout);
  if (in.Fault()) return LineFault(line, name, TrimRight(parts.key), *in.Fault(), parts.value);
  noteTaken(TrimRight(parts.key), in.Taken());
  if (apply) ApplyUserCrossSectionLine(parts, values, oldLayout);
  return std::nullopt;
}



// Notes a key line whose key an earlier line of the section holds: the later value is in force.
// Keys the table holds several of (a material's components) take one line each.
void NoteRepeatedKey(std::map<std::string_view, std::size_t>& keyLines, const ConfigSection& table,
                     std::string_view section, std::size_t line, const KeyLineParts& parts, ReadingNotes& notes) {
  const ConfigKey* found = FindLineKey(table, parts.key);
  if (!found || std::count_if(table.keys.begin(), table.keys.end(),
                              [found](const ConfigKey& key) { return key.name == found->name; }) > 1)
    return;
  std::string_view key = TrimRight(parts.key);
  key.remove_prefix(std::min(key.find_first_not_of(' '), key.size()));
  const auto [earlier, first] = keyLines.emplace(key, line);
  if (first) return;
  notes.lines.push_back(Format("line %zu: \"%.*s\" in [%.*s] repeats line %zu: the later value was taken.", line + 1,
                               static_cast<int>(key.size()), key.data(), static_cast<int>(section.size()),
                               section.data(), earlier->second + 1));
  earlier->second = line;
}

// The reading table of the block, its section names without the block's prefix.
KeyTable UnprefixedReadingTable(BLOCK* block) {
  KeyTable table = BuildBlockKeyTable(block, block, false);
  const std::size_t prefix = BlockSectionPrefix(block, block).size();
  for (ConfigSection& section : table) section.name.erase(0, prefix);
  return table;
}

// The reading table of a block of the kind, its section names without the
// block's prefix (a target or stripper behind the stripper has a part of its
// own too). Built once, for a block of a line of its own that is gone
// again: reading a value only parses it, and the change it returns, which
// would reach the block, is never made.
const KeyTable* BlockTableOfKind(int kind) {
  thread_local std::map<int, KeyTable> tables;
  if (const auto found = tables.find(kind); found != tables.end()) return &found->second;
  KeyTable table;
  {
    const ScopedLine own{LineAnchors{}};
    BLOCK* block = CreateBlock(kind, nullptr, nullptr);
    if (!block) return nullptr;
    table = UnprefixedReadingTable(block);
    DeleteLine();
    for (ConfigSection& section : table) {
      section.wedge = nullptr;
      for (ConfigKey& key : section.keys) key.write = nullptr;
    }
  }
  return &tables.emplace(kind, std::move(table)).first->second;
}

// The index of the line of the key in the section of the text; the section's first line when
// the key has none.
std::size_t KeyLineIndex(const DocumentText& text, const std::string& section, std::string_view key) {
  const std::optional<SectionLinesSpan> span = text.Find(section);
  if (!span) return 0;
  for (std::size_t i = span->begin; i < span->end; ++i) {
    const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
    if (!parts) continue;
    std::string_view name = TrimRight(parts->key);
    name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
    if (name == key) return i;
  }
  return span->begin;
}

// The fault of a value the part of a block of the kind (its sections named with `prefix`)
// derives from several keys: the part is read into a block of a line of its own, which is
// gone again.
std::optional<std::string> DerivedValueFaultOfPart(int kind, const DocumentText& text, const std::string& prefix,
                                                   bool configOnly) {
  std::optional<DerivedValueFault> fault;
  {
    const ScopedLine scratch{LineAnchors{}};
    BLOCK* block = CreateBlock(kind, nullptr, nullptr);
    if (!block) return std::nullopt;
    ParseSections(UnprefixedReadingTable(block), text, configOnly, true, prefix);
    DeriveValues(*block);
    fault = FindDerivedValueFault(*block, prefix);
    DeleteLine();
  }
  if (!fault) return std::nullopt;
  return "line " + std::to_string(KeyLineIndex(text, fault->section, fault->key) + 1) + ": " + fault->text +
         " out of its range.";
}

// Matrices that follow from the block's settings are rebuilt from them (a
// cut document may hold a matrix but not the settings); then what older
// programs wrote differently in a block's part; a drift keeps its quadrupole
// field as loaded.
void RepairOldBlock(BLOCK* block, int versionCode) {
  BuildMatricesFromSettings(*block);
  if (block->GetKind() != kDriftBlock) return;
  auto* drift = static_cast<BLOCK_Drift*>(block);
  if (versionCode < kOldDriftTypesBefore) {
    if (drift->DriftType() == 4) {
      drift->SetDriftType(kElectricQuadrupole);
    } else if (drift->DriftType() == kElectricQuadrupole) {
      const double field = drift->QuadrupoleField();
      const double radius = drift->QuadrupoleAperture();
      drift->SetDriftType(kMagneticMultipole);
      drift->SetSextupole(radius, field);
      drift->SetQuadrupole(radius, 0);
    }
  }
  drift->SetInitialQuadField(drift->QuadrupoleField());
}

void RepairOldConvolution(int versionCode) {
  if (versionCode >= kOldConvolutionBefore) return;
  ProgramOptions& o = *gOptions;
  if (o.ConvolutionCoef[2] > 2.93 && o.ConvolutionCoef[2] < 2.94) o.ConvolutionCoef[2] = 1.0;
  if (o.ConvolutionShift[2] > 0.152 && o.ConvolutionShift[2] < 0.154) o.ConvolutionShift[2] = -1.0;
  if (o.ConvolutionMethod == 2) o.ConvolutionMethod = 1;
}

KeyTable CalculationsTable() {
  return {ConfigSection{"Calculations", kExperimentSection, SectionLines::kCalculations, {}, nullptr}};
}

// The value of the stamp line of the calculations; empty when there is none.
std::string CalculationsStamp(const DocumentText& text) {
  const std::optional<SectionLinesSpan> span = text.Find("Calculations");
  if (!span) return {};
  for (std::size_t i = span->begin; i < span->end; ++i) {
    const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
    if (!parts) continue;
    std::string_view key = TrimRight(parts->key);
    key.remove_prefix(std::min(key.find_first_not_of(' '), key.size()));
    if (key != kResultsStampKey) continue;
    std::string_view value = TrimRight(parts->value);
    value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
    return std::string(value);
  }
  return {};
}

// Whether the text's calculations hold a result line.
bool HoldsResultLines(const DocumentText& text) {
  const std::optional<SectionLinesSpan> span = text.Find("Calculations");
  for (std::size_t i = span ? span->begin : 0; span && i < span->end; ++i) {
    const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
    if (parts && !IsBannerLine(text.Line(i)) && StartsWithCount(parts->key)) return true;
  }
  return false;
}

// The document's calculations replace the registry's. Results whose stamp is
// not of this program's form are dropped unjudged once opened: they are read
// up to the first line that does not read, and that line refuses nothing.
void ReadCalculations(const DocumentText& text, ReadingNotes& notes) {
  if (gDocumentModel.results) gDocumentModel.results->Clear();
  gDocumentModel.resultsStamp = CalculationsStamp(text);
  gDocumentModel.unjudgedResults = !IsResultsStampOfThisForm(gDocumentModel.resultsStamp) && HoldsResultLines(text);
  ParseSections(CalculationsTable(), text, false, true, {}, &notes);
}

// The number of differential cross sections the text's section "cs_file" announces.
int DifferentialCountOf(const DocumentText& text) {
  int count = 0;
  KeyTable table{ConfigSection{"cs_file", kExperimentSection, SectionLines::kKeys,
                               {IntKey({"UserDiffCS", 74, "%d"}, &count)}, nullptr}};
  ParseSections(table, text, false, true);
  return count;
}

constexpr std::size_t kMaxNotesTold = 20;

// The names of the sections of the table the writer writes that the text lacks ("[mechanism]"),
// each noted with what its settings are.
std::set<std::string> MissingSections(const KeyTable& written, const DocumentText& text, bool configOnly,
                                      const char* settings, ReadingNotes& notes) {
  std::set<std::string> missing;
  for (const ConfigSection& section : written)
    if (!(configOnly && section.kind == kExperimentSection) && !text.Find(section.name)) {
      notes.lines.push_back("[" + section.name + "] is not in the file: its settings are " + settings + ".");
      missing.insert(section.name);
    }
  return missing;
}

// Key names by section name.
using SectionKeys = std::map<std::string, std::set<std::string>, std::less<>>;

// The type code of a high-order line: the lines are counted against "ThirdOrder" instead.
constexpr int kHighOrderLineType = 64;

// The keys of the sections the text holds that the writer writes now, as the
// model stands after reading, and no line of the text's section names, each
// noted with what its value is; the keys the writer leaves out now (a
// material's unused components, a configuration's file names) are none.
SectionKeys MissingKeys(const KeyTable& written, const DocumentText& text, bool configOnly, bool blockPart,
                        const char* value, ReadingNotes& notes) {
  SectionKeys missing;
  for (const ConfigSection& section : written) {
    if (section.lines != SectionLines::kKeys || (configOnly && section.kind == kExperimentSection)) continue;
    const std::optional<SectionLinesSpan> span = text.Find(section.name);
    if (!span) continue;
    // By name: the keys of a material's components share theirs.
    std::set<std::string, std::less<>> named;
    for (std::size_t i = span->begin; i < span->end; ++i)
      if (const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i)); parts && !IsBannerLine(text.Line(i)))
        if (const ConfigKey* key = FindLineKey(section, parts->key)) named.insert(key->name);
    for (const ConfigKey& key : section.keys) {
      if (named.contains(key.name) || key.type == kHighOrderLineType ||
          (configOnly && LeftOutOfConfiguration(section, key, blockPart)) || !FormatConfigKeyLine(key) ||
          !missing[section.name].insert(key.name).second)
        continue;
      notes.lines.push_back("\"" + key.name + "\" is not in [" + section.name + "]: its value is " + value + ".");
    }
  }
  std::erase_if(missing, [](const auto& section) { return section.second.empty(); });
  return missing;
}

// The table's sections of `sections` whole, and of the others the keys `keys` names.
KeyTable TablePart(KeyTable table, const std::set<std::string>& sections, const SectionKeys& keys) {
  std::erase_if(table, [&](ConfigSection& section) {
    if (sections.contains(section.name)) return false;
    const auto found = keys.find(section.name);
    if (found == keys.end()) return true;
    std::erase_if(section.keys, [&](const ConfigKey& key) { return !found->second.contains(key.name); });
    return false;
  });
  return table;
}

// The state a document's main part is read over: what the text's lines do not
// set stays as this leaves it.
void ResetBeforeMainPart(const DocumentText& text, bool configOnly) {
  gReadVersionCode = text.VersionCode();
  if (gOptions->CheckCfgFiles) gConfigurationFileName = "???";
  if (!configOnly) {
    ResetExperimentDefaults(64, 32);
    for (int i = 0; i < 4; ++i) gBeamOffset[i] = 0;
    if (gMassModel) gMassModel->SetCode(0, 0, 2);
    if (gUserCrossSections) {
      gUserCrossSections->Clear();
      gUserCrossSections->FreeNames();
    }
    gOptions->VelocitySymmetry = 1;
    gOptions->Pfaff = 1;
    gOptions->ChargeExchangePfaff = 1;
    gDifferentialCrossSectionCount = 0;
  }
  gBeam.ResetSpecs();
  gDocumentTexts.blockStructure.clear();
  // Region nuclei the document does not hold stay defaults, rebuilt for its beam when used.
  if (!configOnly && gAfFissileRegion) gAfFissileRegion->SetDefaults();
}

// Reads the main part. A section or key line the text lacks takes a new
// document's value and is noted: the part is then read again, over the new
// document's values of what it lacks, so that the text's lines act on them
// as on any value.
std::optional<std::string> ReadMainPart(const DocumentText& text, bool configOnly, ReadingNotes& notes) {
  ResetBeforeMainPart(text, configOnly);
  std::optional<std::string> fault =
      ParseSections(BuildMainKeyTable(MainTableMode::kAll), text, configOnly, true, {}, &notes).fault;
  const DocumentText* fresh = NewDocument();
  const KeyTable written = BuildMainKeyTable(MainTableMode::kAll);
  const std::set<std::string> sections =
      MissingSections(written, text, configOnly, fresh ? "those of a new document" : "those it had before", notes);
  const SectionKeys keys =
      MissingKeys(written, text, configOnly, false, fresh ? "that of a new document" : "the one it had before", notes);
  if (!fresh || (sections.empty() && keys.empty())) return fault;
  ResetBeforeMainPart(text, configOnly);
  ParseSections(TablePart(BuildMainKeyTable(MainTableMode::kAll), sections, keys), *fresh, configOnly, true);
  return ParseSections(BuildMainKeyTable(MainTableMode::kAll), text, configOnly, true).fault;
}

// The lines of the section of the text; 0 when it has none.
std::size_t KeyLineCount(const DocumentText& text, const std::string& section) {
  const std::optional<SectionLinesSpan> span = text.Find(section);
  std::size_t count = 0;
  for (std::size_t i = span ? span->begin : 0; span && i < span->end; ++i)
    if (SplitKeyLine(text.Line(i)) && !IsBannerLine(text.Line(i))) ++count;
  return count;
}

// The block's data sections its switches and counts announce and the text does
// not hold as announced: noted, the switch or count following what was read
// (the block keeps the third-order lines read, a wedge without its profile's
// section no profile, and becomes homogeneous when it was to use it).
void NoteMissingData(BLOCK* block, const DocumentText& text, ReadingNotes& notes) {
  const std::string prefix = BlockSectionPrefix(block, nullptr);
  if (auto* optic = dynamic_cast<BLOCK_Optic*>(block)) {
    int announced = 0;
    const KeyTable general{ConfigSection{prefix + "General", kCommonSection, SectionLines::kKeys,
                                         {IntKey({"ThirdOrder", 63, "%d"}, &announced)}, nullptr}};
    ParseSections(general, text, false, true);
    const std::string section = prefix + "optics3";
    const std::size_t held = KeyLineCount(text, section);
    const int read = optic->HighOrderTerms().GetCount();
    optic->SetThirdOrder(read > 0);
    if (held == static_cast<std::size_t>(std::max(announced, 0))) return;
    notes.lines.push_back(
        held == 0 ? Format("[%s] is not in the file: the block has none of the %d third-order lines \"ThirdOrder\" "
                           "announces.", section.c_str(), announced)
                  : Format("[%s] holds %zu third-order lines, \"ThirdOrder\" announces %d: the block has the %d read.",
                           section.c_str(), held, announced, read));
    return;
  }
  auto* wedge = dynamic_cast<BLOCK_Wedge*>(block);
  if (!wedge) return;
  for (const bool custom : {false, true}) {
    const std::string section = prefix + (custom ? "CustomShape" : "CurvedProfile");
    if (!(custom ? wedge->IsShapeInternal() && wedge->HasShapeObject()
                 : wedge->IsProfileInternal() && wedge->HasProfileObject()) ||
        text.Find(section))
      continue;
    if (custom)
      wedge->SetCustomShape(nullptr);
    else
      wedge->SetCurvedProfile(nullptr);
    const int shape = custom ? kCustomShape : kCurvedShape;
    const bool used = wedge->Shape() == shape;
    if (used) wedge->SetShape(kHomogeneousShape);
    notes.lines.push_back("[" + section + "] is not in the file: the wedge has no " +
                          (custom ? "custom shape" : "curved profile") + (used ? " and is homogeneous." : "."));
  }
}

// Attaches the differential cross sections the text's count announces; the
// count follows how many were attached, and each section missing or attached to
// no entry is noted.
void ReadDifferentialSections(const DocumentText& text, ReadingNotes& notes) {
  for (int i = 0; i < gDifferentialCrossSectionCount; ++i)
    if (const std::string name = Format("DiffCS%04d", i); !text.Find(name))
      notes.lines.push_back("[" + name + "] is not in the file: its differential cross section is not attached.");
  gDifferentialCrossSectionCount = ReadDifferentialCrossSections(text, gDifferentialCrossSectionCount, notes.lines);
}

// Notes the sections of the text no table sought, and those whose name an
// earlier header has: neither was read.
void NoteUnreadSections(const DocumentText& text, ReadingNotes& notes) {
  std::set<std::string_view> seen;
  for (const DocumentText::Header& header : text.Headers()) {
    const std::string name(header.name);
    if (!seen.insert(header.name).second)
      notes.lines.push_back(Format("line %zu: [%s] repeats a section and was not read.", header.line + 1, name.c_str()));
    else if (!notes.sought.contains(name))
      notes.lines.push_back(Format("line %zu: [%s] is no section of the file and was not read.", header.line + 1,
                                   name.c_str()));
  }
}

// Tells the user once which blocks got their defaults because the text holds
// no section of theirs ("K3, D5"), what the text holds that was not read (the
// first lines of it), and that the text may have been cut when its last line
// has no line end (the writer ends every line).
void WarnOfMissingParts(const DocumentText& text, const std::string& blocks, const ReadingNotes& notes) {
  std::string message;
  if (!blocks.empty()) message = "These blocks have no settings in the file and got their defaults: " + blocks + "\n";
  for (std::size_t i = 0; i < std::min(notes.lines.size(), kMaxNotesTold); ++i) message += notes.lines[i] + "\n";
  if (notes.lines.size() > kMaxNotesTold)
    message += Format("... and %zu more such lines.\n", notes.lines.size() - kMaxNotesTold);
  if (!text.EndsWithLineEnd()) message += "The last line has no line end: the file may have been cut.\n";
  if (!message.empty()) User().MessageBox(message, "Reading the file", mb::kIconWarning);
}

// Everything after the check: the text is known to be sound, and is read
// through the same tables; a fault found now (which the check would have
// missed) is returned, the document then read up to it.
std::optional<std::string> ApplyDocument(const DocumentText& text, bool configOnly, std::vector<std::string>& told) {
  const int versionCode = text.VersionCode();
  const int previousSecondaryPoints = gSecondaryReactionPoints;
  ReadingNotes notes;
  std::optional<std::string> fault = ReadMainPart(text, configOnly, notes);
  if (gMassModel) gMassModel->ApplyCode();
  if (!configOnly) EnsureMainMechanismActive();

  DeleteBlocksAfterStripper();
  ApplyPointCounts(previousSecondaryPoints);
  CreateStructureBlocks(gDocumentTexts.blockStructure, nullptr);
  std::string blocksWithoutSection;
  for (BLOCK* block = gStripperBlock->Next(); block; block = block->Next()) {
    const SectionsRead read = ReadBlockPart(block, nullptr, text, configOnly, true, &notes);
    if (!fault) fault = read.fault;
    if (!read.found)
      blocksWithoutSection +=
          Format("%s%c%d", blocksWithoutSection.empty() ? "" : ", ", block->Letter(), block->Ordinal());
    RepairOldBlock(block, versionCode);
    if (!read.found) continue;
    NoteMissingData(block, text, notes);
    const KeyTable written = BuildBlockKeyTable(block, nullptr, true);
    MissingSections(written, text, configOnly, "those of a new block", notes);
    MissingKeys(written, text, configOnly, true, "that of a new block", notes);
  }
  if (configOnly)
    ValidateMonteCarloGates();
  else
    ResolveMonteCarloGates();
  notes.sought.insert("Calculations");
  // A configuration passes over the differential cross sections as over every experiment section.
  const int differentialSections = configOnly ? DifferentialCountOf(text) : gDifferentialCrossSectionCount;
  for (int i = 0; i < differentialSections; ++i) notes.sought.insert(Format("DiffCS%04d", i));
  // The region nuclei read belong to the beam and target read, before the reset
  // derives the regions for the beam in force.
  if (!configOnly && gAfFissileRegion && !gAfFissileRegion->AnyDefault()) gAfFissileRegion->CaptureBeam();
  if (gDocumentModel.resetAndRefreshAll) gDocumentModel.resetAndRefreshAll();
  gBeam.CheckLinks();

  ProgramOptions& o = *gOptions;
  if (gUserCrossSections && gUserCrossSections->storeInExperiment == 0 && !gUserCrossSections->GetFileName().empty())
    gUserCrossSections->Read();
  o.PrimaryBeamScatter = 0;
  gOpticsChanged = 0;
  RepairOldConvolution(versionCode);
  gReadVersionCode = kCurrentDocumentVersion;
  if (!configOnly) {
    if (gAfFissileRegion) gAfFissileRegion->Update(gOptions);
    ReadCalculations(text, notes);
    ReadDifferentialSections(text, notes);
  }
  NoteUnreadSections(text, notes);
  WarnOfMissingParts(text, blocksWithoutSection, notes);
  told = std::move(notes.lines);
  return fault;
}

}  // namespace

void DeleteBlocksAfterStripper() {
  while (gLastBlock && gLastBlock != gStripperBlock && gLastBlock != gTargetBlock) delete gLastBlock;
}

void ResetExperimentDefaults(int pointCount, int chargeStatePointCount) {
  ProgramOptions& o = *gOptions;
  o.MainMechanism = 0;
  gActiveMechanisms = 0;
  // Exactly: a mixture's molar mass, which no line holds when there is none, goes too.
  gTargetBlock->Material().CopyExactly(Compound());
  gStripperBlock->Material().CopyExactly(Compound());
  gSimplePointCount = pointCount;
  gChargeStatePointCount = chargeStatePointCount;
  gFragmentationSettings.bindingEnergy = 8.0;
  gLeonCoefficients.width = 1.0;
  gLeonCoefficients.correction = 1.0;
  gFragmentationSettings.velocityShift = 0;
  gUseSecondaryReactions = 0;
  o.PrimaryBeamScatter = 0;
  o.DeltaPeak = 0;
  if (o.CheckOptFiles) gOptionsFileName = "???";
}

void ApplyPointCounts(int previousSecondaryPoints) {
  const int count = gOptions->ChargeStateMode ? gChargeStatePointCount : gSimplePointCount;
  if (count != gDefaultBinCount) SetPointCount(count);
  if (gSecondaryReactionPoints != previousSecondaryPoints && gInitStage >= 8) {
    FreeSecondaryDistributions(true);
    CreateSecondaryDistributions(true);
  }
}

SectionsRead ReadBlockPart(BLOCK* block, const BLOCK* first, const DocumentText& text, bool configOnly, bool apply,
                           ReadingNotes* notes) {
  KeyTable table = BuildBlockKeyTable(block, first, false);
  const SectionsRead read = ParseSections(table, text, configOnly, apply, {}, notes);
  if (!apply || block->GetKind() != kWedgeBlock) return read;
  auto* wedge = static_cast<BLOCK_Wedge*>(block);
  if (!wedge->IsProfileInternal() && !wedge->GetProfileFileName().empty()) LoadWedgeProfile(wedge, false, text, 0);
  if (!wedge->IsShapeInternal() && !wedge->GetShapeFileName().empty()) LoadWedgeProfile(wedge, true, text, 0);
  return read;
}

SectionsRead ParseSections(const KeyTable& table, const DocumentText& text, bool configOnly, bool apply,
                           std::string_view prefix, ReadingNotes* notes) {
  SectionsRead read;
  for (const ConfigSection& section : table) {
    const std::string name = std::string(prefix) + section.name;
    if (notes) notes->sought.insert(name);
    const std::optional<SectionLinesSpan> span = text.Find(name);
    if (!span) continue;
    read.found = true;
    if (configOnly && section.kind == kExperimentSection) continue;
    if (section.entered) section.entered();
    if (section.kind == kCurvedProfileSection || section.kind == kCustomShapeSection) {
      if (!apply) {
        if ((read.fault = ProfileSectionFault(text, *span, name))) return read;
        continue;
      }
      BLOCK_Wedge* wedge = section.wedge;
      const bool custom = section.kind == kCustomShapeSection;
      if (apply && wedge && (custom ? wedge->IsShapeInternal() : wedge->IsProfileInternal()) &&
          (custom ? wedge->HasShapeObject() : wedge->HasProfileObject()))
        LoadWedgeProfile(wedge, custom, text, span->begin);
      continue;
    }
    std::map<std::string_view, std::size_t> keyLines;
    for (std::size_t i = span->begin; i < span->end; ++i) {
      const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
      if (!parts || IsBannerLine(text.Line(i))) continue;
      if ((read.fault = ReadSectionLine(section, name, i, *parts, apply, notes))) return read;
      if (notes && section.lines == SectionLines::kKeys) NoteRepeatedKey(keyLines, section, name, i, *parts, *notes);
    }
  }
  return read;
}

std::optional<std::string> CheckBlockParts(const DocumentText& text, const std::string& structure,
                                           const BLOCK* before, bool configOnly) {
  std::array<int, kBlockKindCount> ordinals{};
  for (const BLOCK* b = before ? gFirstBlock : nullptr; b; b = b->Next()) {
    if (IsBlockKind(b->GetKind())) ++ordinals[b->GetKind()];
    if (b == before) break;
  }
  const std::string_view kinds = gBlockKindLetters;
  std::vector<std::pair<int, std::string>> deriving;
  for (const char letter : structure) {
    const std::size_t kind = kinds.find(letter);
    if (letter == '\0' || kind == std::string_view::npos) continue;
    const int ordinal = ++ordinals[kind];
    const KeyTable* table = BlockTableOfKind(static_cast<int>(kind));
    const std::string prefix = std::string(1, letter) + std::to_string(ordinal) + "_";
    if (!table) continue;
    if (std::optional<std::string> fault = ParseSections(*table, text, configOnly, false, prefix).fault) return fault;
    if (DerivesValues(static_cast<int>(kind))) deriving.emplace_back(static_cast<int>(kind), prefix);
  }
  // Once every part reads, those that derive values are read into blocks.
  for (const auto& [kind, prefix] : deriving)
    if (std::optional<std::string> fault = DerivedValueFaultOfPart(kind, text, prefix, configOnly)) return fault;
  return std::nullopt;
}

std::optional<std::string> CheckDocument(const DocumentText& text, bool configOnly) {
  KeyTable main = BuildMainKeyTable(MainTableMode::kAll);
  if (std::optional<std::string> fault = ParseSections(main, text, configOnly, false).fault) return fault;
  // The blocks up to the stripper stay; the structure's are created behind them. Their derived
  // values follow the setting fragment the text holds.
  Creglage setting = *gSettingNucleus;
  if (!configOnly) {
    const KeyTable settings{ConfigSection{"settings", kExperimentSection, SectionLines::kKeys,
                                          {SettingNucleusKey({"Settings on A,Z", 33}, &setting)}, nullptr}};
    ParseSections(settings, text, false, true);
  }
  Creglage* const current = gSettingNucleus;
  gSettingNucleus = &setting;
  std::optional<std::string> fault = CheckBlockParts(text, BlockStructureOf(text), gStripperBlock, configOnly);
  gSettingNucleus = current;
  if (fault || configOnly) return fault;
  if (IsResultsStampOfThisForm(CalculationsStamp(text)) &&
      (fault = ParseSections(CalculationsTable(), text, false, false).fault))
    return fault;
  return DifferentialSectionsFault(text, DifferentialCountOf(text));
}

BLOCK* CreateStructureBlocks(const std::string& structure, BLOCK* after) {
  const std::string_view kinds = gBlockKindLetters;
  for (const char letter : structure) {
    const std::size_t kind = kinds.find(letter);
    if (letter == '\0' || kind == std::string_view::npos) continue;
    if (BLOCK* created = CreateBlock(static_cast<int>(kind), nullptr, after)) after = created;
  }
  return after;
}

std::string BlockStructureOf(const DocumentText& text) {
  std::string structure;
  KeyTable table{ConfigSection{"general", kCommonSection, SectionLines::kKeys,
                               {TextKey({"BlockStructure", 0, "%s"}, &structure)}, nullptr}};
  ParseSections(table, text, false, true);
  return structure;
}

bool DocumentKeepsMatrices(const BLOCK& block) {
  return HoldsMatrices(block.GetKind()) && !MatricesFollowSettings(block);
}

DocumentReadResult ReadExperimentText(std::string text, bool configOnly, std::vector<std::string>* notes) {
  const DocumentText document(std::move(text));
  if (const std::optional<std::string> error = document.Check()) return {-1, *error};
  gReadVersionCode = document.VersionCode();
  const std::optional<std::string> error = CheckDocument(document, configOnly);
  gReadVersionCode = kCurrentDocumentVersion;
  if (error) return {-1, *error};
  std::vector<std::string> told;
  const std::optional<std::string> fault = ApplyDocument(document, configOnly, told);
  if (notes) *notes = std::move(told);
  if (fault) return {-1, *fault + " The file was read up to this line."};
  return {};
}

DocumentReadResult ReadExperimentFile(const std::string& path, bool configOnly) {
  std::string why;
  std::optional<std::string> text = ReadFileText(path, kMaxReadFileBytes, &why);
  if (!text) return {-2, "The file cannot be read: " + why};
  DocumentReadResult result = ReadExperimentText(std::move(*text), configOnly);
  if (result.code < 0) result.error = path + ", " + result.error;
  return result;
}

DocumentReadResult ReadPartialSettings(const std::string& path) {
  std::string why;
  std::optional<std::string> text = ReadFileText(path, kMaxReadFileBytes, &why);
  if (!text) return {-2, "The file cannot be read: " + why};
  const DocumentText document(std::move(*text));
  if (std::optional<std::string> error = document.Check()) return {-1, *error};
  KeyTable table = BuildMainKeyTable(MainTableMode::kPartialModels);
  if (const SectionsRead read = ParseSections(table, document, false, false); read.fault) return {-1, *read.fault};
  gReadVersionCode = kPartialSettingsVersion;
  ParseSections(table, document, false, true);
  gReadVersionCode = kCurrentDocumentVersion;
  return {};
}

}  // namespace zefa
