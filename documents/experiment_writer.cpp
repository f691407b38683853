/*
 * Turns the experiment into section-and-key text, for saving to disk and for settings texts
 * compared for equality. Key tables are built for the main part and for the blocks after the
 * stripper, and AppendSections renders them, putting profile points or cross-section entries in
 * place of keys where a section calls for it. Saving and stamping share this rendering, so a
 * change of format here also changes the settings texts. The keys read shared globals, so
 * FormatExperimentText fills in the document texts and the differential count before it renders
 * any section.
 */
#include "documents/experiment_writer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/file_text.h"
#include "documents/block_key_table.h"
#include "documents/differential_sections.h"
#include "documents/document_model.h"
#include "documents/keys_entering_rates.h"
#include "documents/main_key_table.h"
#include "documents/options_file.h"
#include "documents/result_stamp_text.h"
#include "engine/result_registry.h"
#include "settings/version_number.h"

namespace zefa {

namespace {

// Longest path the "File" key records; a longer one keeps its last 199 characters, so the file
// name survives.
constexpr std::size_t kFileKeyLength = 199;

std::string Banner(const std::string& title) {
  return "{============================= " + title + " ======================================}";
}

// The profile's data lines as it saves them into an open file.
std::string ProfileText(const CurvedProfileBase& profile) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (!stream) return {};
  // Save writes to a FILE, so a memory stream collects the lines it would put into a file.
  profile.Save(" = internal = ", stream);
  // open_memstream guarantees buffer and size only after a flush or close, so the close comes
  // before the string is built. The buffer is malloc memory owned by the caller, hence the free.
  std::fclose(stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// "%-5d %s  = %g %g %d" per entry when the entries are kept inside the document, each number
// with all the digits it needs to read back unchanged; an error that is none (not above 0) as 0,
// as the reader takes it.
void AppendUserCrossSections(std::string& out) {
  CSfile* u = gUserCrossSections;
  // Returning here still leaves the section's heading in the text, with no entries below it.
  if (!u || u->storeInExperiment == 0) return;
  for (int i = 0; i < u->Count(); ++i) {
    const double error = u->GetCrossSectionError(i);
    out += Format("%-5d %s  = %s %s %d\n", i + 1, u->GetItemText(i).c_str(),
                  ExactNumberText("%g", u->GetCrossSection(i)).c_str(), ExactNumberText("%g", error > 0 ? error : 0).c_str(),
                  u->GetMechanism(i));
  }
}

void AppendSections(std::string& out, const KeyTable& table, bool configOnly, bool blockPart) {
  for (const ConfigSection& section : table) {
    // A configuration drops whole experiment sections here; the sections that stay are filtered
    // key by key further down.
    if (configOnly && section.kind == kExperimentSection) continue;
    out += "[" + section.name + "]\n";
    // Entries or profile points replace the keys only where they exist: a profile section whose
    // wedge has no such profile falls through to its ordinary keys.
    if (section.lines == SectionLines::kUserCrossSections) {
      AppendUserCrossSections(out);
    } else if (section.kind == kCurvedProfileSection && section.wedge && section.wedge->GetCurvedProfile()) {
      out += ProfileText(*section.wedge->GetCurvedProfile());
    } else if (section.kind == kCustomShapeSection && section.wedge && section.wedge->GetCustomShape()) {
      out += ProfileText(*section.wedge->GetCustomShape());
    } else {
      for (const ConfigKey& key : section.keys) {
        if (configOnly && LeftOutOfConfiguration(section, key, blockPart)) continue;
        if (const std::optional<std::string> line = FormatConfigKeyLine(key)) out += *line + "\n";
      }
    }
    out += "\n";
  }
}

// The stamp line of the results: the digest of what they were calculated
// from, a stale stamp when the settings or tables in force are no longer those.
void AppendResultsStamp(std::string& out) {
  const bool hold = ResultsStamp() == CurrentResultStamp();
  out += std::string(kResultsStampKey) + " = " + (hold ? DocumentResultsStamp() : StaleResultsStamp()) + "\n";
}

// One line per result: its setting text, then one value per calculation
// column ("%.4e"; 0, 1 and the third value without decimals), each reading
// back exact.
void AppendCalculations(std::string& out, const DocumentResults& results) {
  AppendResultsStamp(out);
  // Without a calculation block there are no columns, and a result's line ends after its "=".
  const int columns = gCalcBlock ? gCalcBlock->Count() : 0;
  for (int r = 0; r < results.Count(); ++r) {
    const Ccalc& result = results.At(r);
    out += result.GetText(4) + " =";
    const int count = std::min(columns, result.GetResultCount());
    for (int i = 0; i < count; ++i) {
      const double v = result.GetResult(i);
      // For example 0.25 prints as 2.5000e-01, while 1 prints as 1.
      const bool plain = v == 0 || v == 1 || i == 2;
      out += (i ? "," : "") + ExactNumberText(plain ? "%.0f" : "%.4e", v);
    }
    out += "\n";
  }
}

// Refreshes the globals behind the "general" keys. The walk starts at the block after
// gStripperBlock, which must exist.
void StampDocumentTexts(const std::string& path) {
  // A path of 250 characters loses its first 51.
  gDocumentTexts.file = path.size() > kFileKeyLength ? path.substr(path.size() - kFileKeyLength) : path;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  gDocumentTexts.date = Format("%02d-%02d-%4d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  gDocumentTexts.time = Format("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  gDocumentTexts.blockStructure.clear();
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) gDocumentTexts.blockStructure += b->Letter();
}

std::string MainPartHeader() { return "Version " + std::string(kProgramVersionText) + "\n\n" + Banner("Main Part") + "\n"; }

}  // namespace

// Stamping with an empty path also clears the file text held in gDocumentTexts, so a later
// rendering needs its own stamp.
std::string MainPartText() {
  StampDocumentTexts(std::string());
  std::string out = MainPartHeader();
  AppendSections(out, BuildMainKeyTable(MainTableMode::kAll), false, false);
  return out;
}

std::string FormatExperimentText(const std::string& path, bool configOnly) {
  DocumentResults* results = gDocumentModel.results;
  if (results) results->Sort();
  // Cross sections kept outside the document go to their own file first. If that write fails, they
  // are switched to being stored inside, so the entries are not lost; this must happen before the
  // "AttachedInside" key and the entries are rendered.
  if (CSfile* u = gUserCrossSections; u && u->storeInExperiment == 0 && u->Write() < 0) u->storeInExperiment = 1;
  // The "UserDiffCS" key prints this global, and the differential part below is written only when
  // it is above 0.
  gDifferentialCrossSectionCount = gUserCrossSections ? gUserCrossSections->Count(-1, 2) : 0;
  StampDocumentTexts(path);

  std::string out = MainPartHeader();
  AppendSections(out, BuildMainKeyTable(MainTableMode::kAll), configOnly, false);
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) {
    out += Format("\n%sBLOCK %c%d - %s%s\n\n", "{============================= ", b->Letter(), b->OrdinalUpTo(nullptr),
                  b->Keyword(), " ======================================}");
    AppendSections(out, BuildBlockKeyTable(b, nullptr, true), configOnly, true);
  }
  if (!configOnly && gDifferentialCrossSectionCount > 0)
    out += "\n" + Banner("Useer Diff CS") + "\n" + FormatDifferentialCrossSections();
  if (configOnly || !results || results->Count() == 0) return out;
  out += "\n" + Banner("Calculations") + "\n\n[Calculations]\n";
  AppendCalculations(out, *results);
  return out;
}

std::string LineSettingsText() {
  std::string out;
  for (BLOCK* b = gStripperBlock ? gStripperBlock->Next() : nullptr; b; b = b->Next()) {
    KeyTable table = BuildBlockKeyTable(b, nullptr, true);
    // A profile kept in its own file enters by the points the block holds, not by the file's name.
    if (auto* w = dynamic_cast<BLOCK_Wedge*>(b)) {
      const std::string prefix = BlockSectionPrefix(b, nullptr);
      // The added section has no keys. Its kind and wedge make AppendSections print the points,
      // and the "File" ending keeps its heading apart from that of an internal profile.
      if (!w->IsProfileInternal() && w->HasCurvedProfile())
        table.push_back(ConfigSection{prefix + "CurvedProfileFile", kCurvedProfileSection, SectionLines::kKeys, {}, w});
      if (!w->IsShapeInternal() && w->HasCustomShape())
        table.push_back(ConfigSection{prefix + "CustomShapeFile", kCustomShapeSection, SectionLines::kKeys, {}, w});
    }
    AppendSections(out, table, false, true);
  }
  return out;
}

std::string ModelRateSettingsText(bool withBeamEnergy, bool withTargetThickness, bool withUserCrossSections,
                                  StampKeys form) {
  // The user cross sections' entries are stamped themselves, not their keeping.
  KeyTable main = BuildMainKeyTable(MainTableMode::kAll);
  // Keys are matched by section and name as the main key table spells them, so renaming one there
  // silently changes what is filtered here.
  for (ConfigSection& section : main)
    std::erase_if(section.keys, [&](const ConfigKey& key) {
      return !DocumentKeyEntersRates(section.name, key.name, form) ||
             (!withBeamEnergy && section.name == "settings" && key.name == "Energy") ||
             (!withTargetThickness && section.name == "target" && key.name == "Target thickness");
    });
  // Runs after the keys are filtered, to drop the headings of sections left empty. The
  // cross-section list never has keys, so it is tested by its line kind instead.
  std::erase_if(main, [&](const ConfigSection& section) {
    return (section.keys.empty() && section.lines == SectionLines::kKeys) ||
           (!withUserCrossSections && section.lines == SectionLines::kUserCrossSections);
  });
  // The active mechanisms as a calculation runs them: the abrasion-fission
  // variants beside the main one change no result.
  for (ConfigSection& section : main)
    for (ConfigKey& key : section.keys)
      if (key.name == "CalcOther")
        key.write = [](std::string&) -> std::optional<std::string> { return std::to_string(CalculatedMechanisms()); };
  std::string out;
  AppendSections(out, main, false, false);
  return out + OptionsText([form](const IniKey& key) { return OptionEntersRates(key.section, key.key, form); });
}

// The form selects keys of the main part and the options file; the line's text is the same for all
// forms.
std::string RateSettingsText(StampKeys form) { return ModelRateSettingsText(true, true, true, form) + LineSettingsText(); }

DocumentWriteResult WriteExperimentFile(const std::string& path, bool configOnly) {
  // Formatting has effects of its own: it sorts the results, restamps the document texts and may
  // write the user cross-section file, even if the replacement below then fails.
  const std::string text = FormatExperimentText(path, configOnly);
  if (ReplaceFileContents(path, text) == FileReplaceResult::kWritten) return {};
  return {-1, "The file could not be written; the previous file is unchanged:\n" + path};
}

}  // namespace zefa
