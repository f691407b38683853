#include "documents/experiment_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "deexcitation/af_fissile_region.h"
#include "deexcitation/prefragment_excitation.h"
#include "documents/block_key_table.h"
#include "documents/block_part_reader.h"
#include "documents/data_section_reader.h"
#include "documents/derived_values.h"
#include "documents/differential_sections.h"
#include "documents/document_model.h"
#include "documents/main_key_table.h"
#include "documents/model_keys.h"
#include "documents/new_document.h"
#include "documents/result_stamp_text.h"
#include "documents/results_reader.h"
#include "documents/section_parser.h"
#include "documents/startup_stages.h"
#include "documents/version_repairs.h"
#include "engine/result_registry.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "matter/charge_state_settings.h"
#include "montecarlo/monte_carlo_gate.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "reactions/fragmentation_settings.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {

namespace {

constexpr int kPartialSettingsVersion = 7008108;

// The type code of the keys of the beam's shape words.
constexpr int kBeamShapeKeyType = 72;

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

// Tells the user once which blocks got their defaults because the text holds
// no section of theirs ("K3, D5"), what the text holds that was not read (the
// first lines of it), and that the text may have been cut when its last line
// has no line end (the writer ends every line).
void WarnOfMissingParts(const DocumentText& text, const std::string& blocks, const ReadingNotes& notes) {
  std::string message;
  if (!blocks.empty()) message = "These blocks have no settings in the file and got their defaults: " + blocks + "\n";
  message += ReadingNotesText(notes.lines);
  if (!text.EndsWithLineEnd()) message += "The last line has no line end: the file may have been cut.\n";
  if (!message.empty()) User().MessageBox(message, "Reading the file", mb::kIconWarning);
}

// Notes the beam's shape words (`read`) that the pairing of the coordinates changed.
void NoteBeamShapes(const DocumentText& text, const std::array<std::uint32_t, kPhaseSpaceSize>& read,
                    ReadingNotes& notes) {
  std::vector<std::string> keys;
  for (const ConfigSection& section : BuildMainKeyTable(MainTableMode::kAll))
    if (section.name == "OpticsBeam")
      for (const ConfigKey& key : section.keys)
        if (key.type == kBeamShapeKeyType) keys.push_back(key.name);
  for (int i = 0; i < kPhaseSpaceSize && static_cast<std::size_t>(i) < keys.size(); ++i) {
    const std::uint32_t held = read[static_cast<std::size_t>(i)];
    const std::uint32_t taken = gBeam.Spec(i).Value();
    if (held != taken)
      notes.lines.push_back(KeyNote(text, "OpticsBeam", keys[static_cast<std::size_t>(i)],
                                    Format("holds %u, a shape the beam's coordinates do not take together: %u was "
                                           "taken.", held, taken)));
  }
}

// Everything after the check: the text is known to be sound, and is read
// through the same tables; a fault found now (which the check would have
// missed) is returned, the document then read up to it.
std::optional<std::string> ApplyDocument(const DocumentText& text, bool configOnly, std::vector<std::string>& told) {
  const int versionCode = text.VersionCode();
  const int previousSecondaryPoints = gSecondaryReactionPoints;
  ReadingNotes notes;
  std::optional<std::string> fault = ReadMainPart(text, configOnly, notes);
  std::array<std::uint32_t, kPhaseSpaceSize> shapes{};
  for (int i = 0; i < kPhaseSpaceSize; ++i) shapes[static_cast<std::size_t>(i)] = gBeam.Spec(i).Value();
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
    RepairOldBlock(block, versionCode, text, notes.lines);
    if (!read.found) continue;
    if (DerivesValues(block->GetKind())) NoteDerivedValues(*block, text, notes.lines);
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
  NoteBeamShapes(text, shapes, notes);

  ProgramOptions& o = *gOptions;
  if (gUserCrossSections && gUserCrossSections->storeInExperiment == 0 && !gUserCrossSections->GetFileName().empty())
    gUserCrossSections->Read();
  o.PrimaryBeamScatter = 0;
  gOpticsChanged = 0;
  RepairOldConvolution(versionCode, text, notes.lines);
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
  ApplyPointCountOfChargeStateMode();
  if (gSecondaryReactionPoints != previousSecondaryPoints && gInitStage >= 8) {
    FreeSecondaryDistributions(true);
    CreateSecondaryDistributions(true);
  }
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
  if (IsResultsStampOfAJudgedForm(CalculationsStamp(text)) &&
      (fault = ParseSections(CalculationsTable(), text, false, false).fault))
    return fault;
  return DifferentialSectionsFault(text, DifferentialCountOf(text));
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
