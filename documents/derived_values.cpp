#include "documents/derived_values.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "beamline/block_kind.h"
#include "beamline/block_kinds.h"
#include "beamline/optics_recalculation.h"
#include "beamline/wien_filter_block.h"
#include "documents/block_key_table.h"
#include "documents/section_parser.h"
#include "foundation/number_text.h"
#include "foundation/line_fault.h"
#include "foundation/text_format.h"
#include "foundation/quantity_ranges.h"

namespace zefa {

namespace {

// The keys of a block kind's settings section a value of the section `derivedSection` follows
// from; any key of any section when both are empty.
struct DerivedSource {
  int kind;
  std::string_view derivedSection;
  std::string_view derived;
  std::string_view section;
  std::vector<std::string_view> sources;
};

const std::vector<DerivedSource>& DerivedSources() {
  static const std::vector<std::string_view> kArc = {"Radius", "Angle"};
  static const std::vector<std::string_view> kPlatform = {"L1", "L2", "InclinationAngle", "FaceShape"};
  static const std::vector<DerivedSource> sources = {
      {kWienBlock, "", "", "WienSettings", {"E_F", "B_F", "DiC", "EB_LenEff"}},
      {kElecDipBlock, "ElectricDipoleSettings", "CorrespondErho", "ElectricDipoleSettings", {"E_F", "Radius"}},
      {kGasFSBlock, "Compound", "thickness", "GFS_Settings", {"Radius", "Angle", "Length", "Presure", "Density"}},
      {kRFseparBlock, "KickerSettings", "ElecField", "KickerSettings", {"Voltage", "Gap"}},
      {kRFseparBlock, "KickerSettings", "Voltage", "KickerSettings", {"ElecField", "Gap"}},
      {kRFbuncherBlock, "BuncherSettings", "ElecField", "BuncherSettings", {"Voltage", "Gap"}},
      {kRFbuncherBlock, "BuncherSettings", "Voltage", "BuncherSettings", {"ElecField", "Gap"}},
      // The length of a bend set as an element is its arc; a compensating dipole's bend follows from
      // its platform.
      {kDipoleBlock, "General", "Length", "DipoleSettings", kArc},
      {kElecDipBlock, "General", "Length", "ElectricDipoleSettings", kArc},
      {kGasFSBlock, "General", "Length", "GFS_Settings", kArc},
      {kCompDipBlock, "General", "Length", "D6_Settings", kPlatform},
      {kCompDipBlock, "DipoleSettings", "Radius", "D6_Settings", kPlatform},
  };
  return sources;
}

// The kinds whose element length is the arc of their bend.
bool HasArcLength(int kind) {
  return kind == kDipoleBlock || kind == kElecDipBlock || kind == kGasFSBlock || kind == kCompDipBlock;
}

// ""E_F", "B_F" and "DiC""
std::string KeyList(const std::vector<std::string>& keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) text += i + 1 == keys.size() ? " and " : ", ";
    text += "\"" + keys[i] + "\"";
  }
  return text;
}

std::vector<std::string> SourceKeys(const DerivedSource& source) {
  return {source.sources.begin(), source.sources.end()};
}

// The fault of a value the source's keys in the section `settings` give.
DerivedValueFault SourceFault(const DerivedSource& source, const std::string& settings, const std::string& what,
                              std::optional<WrittenNumberFault> value = std::nullopt) {
  std::vector<std::string> keys = SourceKeys(source);
  return DerivedValueFault{settings, keys.front(), DerivedValueText(keys, settings, what), keys, what, std::move(value)};
}

// The source of the length of a bend set as an element, which is its arc (every kind with an arc has one).
const DerivedSource& ArcSource(int kind) {
  for (const DerivedSource& source : DerivedSources())
    if (source.kind == kind && source.derived == "Length") return source;
  return DerivedSources().front();
}


// A bend set as a section keeps its arc in no key, but its matrices follow from it: it takes the
// range of a block's length, as the length of a bend set as an element does.
std::optional<DerivedValueFault> FindSectionArcFault(BLOCK& block, const std::string& prefix) {
  if (!HasArcLength(block.GetKind()) || static_cast<BLOCK_Optic&>(block).GetSEMethod() == kElementMethod)
    return std::nullopt;
  if (kBlockLengthRange.Contains(static_cast<BLOCK_D&>(block).GeometricLength())) return std::nullopt;
  const DerivedSource& source = ArcSource(block.GetKind());
  return SourceFault(source, prefix + std::string(source.section),
                     "the arc of the bend (" + kBlockLengthRange.Describe() + ")");
}

// The text without its leading and trailing blanks.
std::string_view WithoutOuterBlanks(std::string_view text) {
  text = TrimRight(text);
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  return text;
}

// The numbers of a value's text in order, its units and words left out.
std::vector<double> NumbersOfValue(std::string_view value) {
  std::vector<double> numbers;
  std::size_t i = 0;
  while (i < value.size()) {
    const std::size_t end = std::min(value.find_first_of(", \t", i), value.size());
    if (end > i)
      if (const std::optional<double> number = ReadNumberField(value.substr(i, end - i))) numbers.push_back(*number);
    i = end + 1;
  }
  return numbers;
}

// The value of the line of the key in the section of the text.
std::optional<std::string_view> HeldValue(const DocumentText& text, const std::string& section, std::string_view key) {
  const std::optional<SectionLinesSpan> span = text.Find(section);
  for (std::size_t i = span ? span->begin : 0; span && i < span->end; ++i) {
    const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
    if (parts && !IsBannerLine(text.Line(i)) && WithoutOuterBlanks(parts->key) == key)
      return WithoutOuterBlanks(parts->value);
  }
  return std::nullopt;
}

}  // namespace

std::string DerivedValueText(const std::vector<std::string>& keys, const std::string& section, const std::string& what) {
  if (keys.empty()) return "the settings of the block give " + what;
  return "the values of " + KeyList(keys) + " in [" + section + "] give " + what;
}

std::string DerivedValueLineFault(const DocumentText& text, const DerivedValueFault& fault) {
  return "line " + std::to_string(KeyLineIndex(text, fault.section, fault.key) + 1) + ": " + fault.text +
         " out of its range.";
}

void NoteDerivedValues(BLOCK& block, const DocumentText& text, std::vector<std::string>& notes) {
  const std::string prefix = BlockSectionPrefix(&block, nullptr);
  const KeyTable table = BuildBlockKeyTable(&block, nullptr, true);
  for (const DerivedSource& source : DerivedSources()) {
    if (source.kind != block.GetKind() || source.derived.empty()) continue;
    const std::string section = prefix + std::string(source.derivedSection);
    for (const ConfigSection& written : table) {
      if (written.name != section) continue;
      for (const ConfigKey& key : written.keys) {
        if (key.name != source.derived || !key.write) continue;
        std::string units = key.units;
        const std::optional<std::string> taken = key.write(units);
        const std::optional<std::string_view> held = HeldValue(text, section, key.name);
        if (!taken || !held || NumbersOfValue(*held) == NumbersOfValue(*taken)) continue;
        notes.push_back(KeyNote(text, section, key.name,
                                "holds \"" + std::string(*held) + "\", and " +
                                    DerivedValueText(SourceKeys(source), prefix + std::string(source.section),
                                                     "\"" + std::string(WithoutOuterBlanks(*taken)) + "\"") +
                                    ", which was taken."));
      }
    }
  }
}

bool DerivesValues(int kind) {
  for (const DerivedSource& source : DerivedSources())
    if (source.kind == kind) return true;
  return false;
}

void DeriveValues(BLOCK& block) {
  switch (block.GetKind()) {
    case kElecDipBlock:
    case kRFbuncherBlock: BuildMatricesFromSettings(block); break;
    case kWienBlock: static_cast<BLOCK_Wien&>(block).UpdateDispersion(); break;
    case kCompDipBlock: static_cast<BLOCK_D6&>(block).UpdateGeometry(); break;
    default: break;
  }
  if (HasArcLength(block.GetKind())) static_cast<BLOCK_D&>(block).GeometricLength();
}

std::optional<DerivedValueFault> FindDerivedValueFault(BLOCK& block, const std::string& prefix) {
  if (const std::optional<DerivedValueFault> fault = FindSectionArcFault(block, prefix)) return fault;
  KeyTable table = BuildBlockKeyTable(&block, &block, true);
  const std::size_t own = BlockSectionPrefix(&block, &block).size();
  for (ConfigSection& section : table) section.name = prefix + section.name.substr(own);
  for (const ConfigSection& section : table) {
    const std::optional<WrittenNumberFault> written = FindWrittenNumberFault(KeyTable{section});
    if (!written) continue;
    const std::string fault = "the " + KeyFieldName(written->section, written->key, written->fault.what, written->fault.range);
    for (const DerivedSource& source : DerivedSources()) {
      if (source.kind != block.GetKind()) continue;
      if (!source.derivedSection.empty() && section.name != prefix + std::string(source.derivedSection)) continue;
      if (!source.derived.empty() && fault.find("\"" + std::string(source.derived) + "\"") == std::string::npos) continue;
      return SourceFault(source, prefix + std::string(source.section), fault, written);
    }
    return DerivedValueFault{section.name, {}, DerivedValueText({}, section.name, fault), {}, fault, written};
  }
  return std::nullopt;
}

}  // namespace zefa
