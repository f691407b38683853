#include "documents/block_part_reader.h"

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/block_kinds.h"
#include "beamline/line_copy.h"
#include "beamline/optics_recalculation.h"
#include "beamline/wedge_block.h"
#include "documents/block_key_table.h"
#include "documents/derived_values.h"
#include "documents/section_parser.h"
#include "foundation/followed_table_files.h"
#include "foundation/matter_layer.h"
#include "foundation/paths.h"
#include "foundation/shared_models.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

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
  return DerivedValueLineFault(text, *fault);
}

// Each file a block of the thread's line holds the contents of, with the path
// its name leads to (made when asked) and whether its contents are in force
// (the shape that uses the profile, the table in use); a profile kept inside
// the document is no file's.
template <class Visit>
void ForEachAttachedFile(Visit visit) {
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) {
    if (b->GetKind() == kWedgeBlock) {
      auto* wedge = static_cast<BLOCK_Wedge*>(b);
      if (CurvedProfile* profile = wedge->GetCurvedProfile(); profile && !wedge->IsProfileInternal())
        visit(*profile, [wedge] { return WedgeProfilePath(wedge->GetProfileFileName()); },
              wedge->Shape() == kCurvedShape, wedge);
      if (CustomShape* shape = wedge->GetCustomShape(); shape && !wedge->IsShapeInternal())
        visit(*shape, [wedge] { return WedgeProfilePath(wedge->GetShapeFileName()); },
              wedge->Shape() == kCustomShape, wedge);
    } else if (b->GetKind() == kDelayBlock) {
      auto* delay = static_cast<BLOCK_Delay*>(b);
      for (int table = 0; table < 3; ++table)
        for (int r = 0; r < kEfficiencyRegionCount; ++r) {
          EfficiencyFile& file = delay->Region(table, r).file;
          visit(file, [&file] { return EfficiencyFilePath(file.Name()); }, delay->IsAvailable(table), nullptr);
        }
    }
  }
}

// The main thread's line only: a worker's copy of a block follows nothing,
// it holds what the line held when it was copied. A profile read again is
// scaled to its wedge's thickness, as a reader scales it.
bool FollowAttachedFiles() {
  if (gSharedModelsReadOnly) return false;
  bool changed = false;
  ForEachAttachedFile([&changed](auto& holder, const std::function<std::string()>& path, bool,
                                 const BLOCK_Wedge* wedge) {
    if constexpr (std::is_same_v<std::decay_t<decltype(holder)>, EfficiencyFile>)
      changed = holder.FollowFile(path) || changed;
    else
      changed = holder.FollowFile(path, wedge->GetThickness(kMicronEffective)) || changed;
  });
  return changed;
}

void NameUnreadableAttachedFiles(std::vector<std::string>& names) {
  if (gSharedModelsReadOnly) return;
  ForEachAttachedFile([&names](auto& holder, const std::function<std::string()>& path, bool inForce,
                               const BLOCK_Wedge*) { holder.NameUnreadableFile(path, inForce, names); });
}

const TableFileFollower kAttachedFiles(FollowAttachedFiles, NameUnreadableAttachedFiles);

}  // namespace

std::string WedgeProfilePath(const std::string& name) { return PathInsideFolder(name, gDegraderFolder); }

std::string EfficiencyFilePath(const std::string& name) {
  return KeptNamePath(name, JoinPath(gWorkDir, "calibrations"));
}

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
    result = profile->Load(WedgeProfilePath(name));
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

}  // namespace zefa
