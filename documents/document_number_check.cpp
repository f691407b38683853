#include "documents/document_number_check.h"

#include <array>
#include <map>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/line_copy.h"
#include "beamline/matter_blocks.h"
#include "documents/block_key_table.h"
#include "documents/main_key_table.h"
#include "foundation/line_fault.h"

namespace zefa {

namespace {

using KindCounts = std::array<int, kBlockKindCount>;

std::string RangeFault(std::size_t line, std::string_view section, std::string_view key, std::string_view what,
                       std::string_view range) {
  return LineFaultTail(static_cast<int>(line + 1), KeyFieldName(section, key, what, range));
}

// A value computed and kept in the file: each of its numbers within the document's bound.
std::optional<std::string> CheckComputedValues(std::size_t line, std::string_view section, const KeyLineParts& parts) {
  for (const double number : ValueNumbers(parts.value))
    if (!kDocumentNumberRange.Contains(number))
      return RangeFault(line, section, TrimRight(parts.key), {}, kDocumentNumberRange.Describe());
  return std::nullopt;
}

// The block structure of the text's section "general", as the reader takes it.
std::string BlockStructureOf(const DocumentText& text) {
  std::string structure;
  ConfigSection general{"general", kCommonSection, SectionLines::kKeys, {TextKey({"BlockStructure", 0, "%s"}, &structure)}, nullptr};
  const std::optional<SectionLinesSpan> span = text.Find("general");
  if (!span) return structure;
  for (std::size_t i = span->begin; i < span->end; ++i)
    if (const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i)))
      if (ConfigKey* key = FindLineKey(general, parts->key)) key->read(parts->value);
  return structure;
}

// The names and ranges of the block key table of a kind (which a block's
// settings do not change), its section names without the block's prefix;
// null for the target and the stripper, whose keys the main part holds. Built
// once, for a block of a line of its own that is gone again.
const KeyTable* BlockTableOfKind(int kind) {
  thread_local std::map<int, KeyTable> tables;
  if (kind == kTargetBlock || kind == kStripperBlock) return nullptr;
  if (const auto found = tables.find(kind); found != tables.end()) return &found->second;
  KeyTable table;
  {
    ScopedLine empty{LineAnchors{}};
    BLOCK* block = CreateBlock(kind, nullptr, nullptr);
    if (!block) return nullptr;
    table = BuildBlockKeyTable(block, block, false);
    const std::size_t prefix = BlockSectionPrefix(block, block).size();
    DeleteLine();
    for (ConfigSection& section : table) {
      section.name.erase(0, prefix);
      section.wedge = nullptr;
      for (ConfigKey& key : section.keys) {
        key.read = nullptr;
        key.write = nullptr;
      }
    }
  }
  return &tables.emplace(kind, std::move(table)).first->second;
}

// The block parts of the structure; `counts` holds the blocks of each kind
// before the first of them.
std::optional<std::string> CheckBlockParts(const DocumentText& text, const std::string& structure, KindCounts counts,
                                           bool configOnly) {
  const std::string_view kinds = gBlockKindLetters;
  for (const char letter : structure) {
    const std::size_t kind = kinds.find(letter);
    if (letter == '\0' || kind == std::string_view::npos) continue;
    const int ordinal = ++counts[kind];
    const KeyTable* shape = BlockTableOfKind(static_cast<int>(kind));
    if (!shape) continue;
    KeyTable table = *shape;
    const std::string prefix = std::string(1, letter) + std::to_string(ordinal) + "_";
    for (ConfigSection& section : table) section.name.insert(0, prefix);
    if (std::optional<std::string> fault = CheckTableNumbers(table, text, configOnly)) return fault;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckTableNumbers(KeyTable& table, const DocumentText& text, bool configOnly) {
  for (ConfigSection& section : table) {
    if (section.kind == kCurvedProfileSection || section.kind == kCustomShapeSection) continue;
    if (configOnly && section.kind == kExperimentSection) continue;
    const std::optional<SectionLinesSpan> span = text.Find(section.name);
    if (!span) continue;
    for (std::size_t i = span->begin; i < span->end; ++i) {
      const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
      if (!parts) continue;
      if (section.lines != SectionLines::kKeys) {
        if (std::optional<std::string> fault = CheckComputedValues(i, section.name, *parts)) return fault;
        continue;
      }
      const ConfigKey* key = FindLineKey(section, parts->key);
      if (!key) continue;
      if (const std::optional<KeyNumberFault> fault =
              CheckKeyNumbers(*key, key->keepsSemicolons ? parts->rawValue : parts->value))
        return RangeFault(i, section.name, key->name, fault->what, fault->range);
    }
  }
  return std::nullopt;
}

std::optional<std::string> WrittenNumberOutOfRange(const KeyTable& table) {
  for (const ConfigSection& section : table) {
    if (section.lines != SectionLines::kKeys) continue;
    for (const ConfigKey& key : section.keys) {
      if (key.ranges.empty()) continue;
      std::string units = key.units;
      const std::optional<std::string> value = key.write ? key.write(units) : std::nullopt;
      if (!value) continue;
      if (const std::optional<KeyNumberFault> fault = CheckKeyNumbers(key, *value))
        return "the " + KeyFieldName(section.name, key.name, fault->what, fault->range);
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckDocumentNumbers(const DocumentText& text, bool configOnly) {
  KeyTable main = BuildMainKeyTable(MainTableMode::kAll);
  if (std::optional<std::string> fault = CheckTableNumbers(main, text, configOnly)) return fault;
  // The reader keeps the blocks up to the stripper and creates the structure's behind them.
  KindCounts counts{};
  for (const BLOCK* b = gFirstBlock; b; b = b->Next()) {
    if (IsBlockKind(b->GetKind())) ++counts[b->GetKind()];
    if (b == gStripperBlock) break;
  }
  return CheckBlockParts(text, BlockStructureOf(text), counts, configOnly);
}

std::optional<std::string> CheckAppendedBlockNumbers(const DocumentText& text, const std::string& structure) {
  return CheckBlockParts(text, structure, KindCounts{}, false);
}

}  // namespace zefa
