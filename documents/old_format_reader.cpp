#include "documents/old_format_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/line_calculations.h"
#include "beamline/line_copy.h"
#include "beamline/matter_blocks.h"
#include "beamline/optics_recalculation.h"
#include "beamline/wedge_block.h"
#include "matter/charge_state_settings.h"
#include "foundation/length_ranges.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "reactions/fragmentation_settings.h"
#include "settings/secondary_reaction_switch.h"
#include "documents/block_key_table.h"
#include "documents/derived_values.h"
#include "documents/document_model.h"
#include "documents/experiment_reader.h"
#include "settings/global_objects.h"
#include "documents/main_key_table.h"
#include "documents/model_keys.h"
#include "documents/section_parser.h"
#include "foundation/number_text.h"
#include "settings/point_count.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"
#include "documents/startup_stages.h"

namespace zefa {

namespace {

constexpr int kDetectorCount = 7;
constexpr int kOldSlitPairs = 4;  // before the target, intermediate, first focus, second focus (the Wien filter's)
// The highest fragmentation cross-section method the old layout's files carry over.
constexpr int kHighestOldCrossSectionMethod = 2;
constexpr double kTargetSlitBound = 50;
constexpr double kSeparatorSlitBound = 500;

// A slit pair as its line gave it.
struct OldSlitPair {
  bool read = false;
  double left = 0;
  double right = 0;
  double height = 0;
};

// An old key that sets a value of a block of the old line, and the key of the block's part
// (section without the block's prefix) that reads that value now.
struct MappedKey {
  const BLOCK* block;
  std::string section;
  std::string key;
  std::string oldSection;
  std::string oldKey;
};

// The blocks of the old line and what the old sections hold only for a while.
struct OldLine {
  BLOCK_D* dipole1 = nullptr;
  BLOCK_Wedge* wedge = nullptr;
  BLOCK_D* dipole2 = nullptr;
  BLOCK_Wien* wien = nullptr;
  std::array<BLOCK_M*, kDetectorCount> detectors{};
  // Made once the old line is read: "Target Q" (Z - Q at the first dipole), "Wedge  Q" (at the
  // second dipole and the Wien filter), "Dipole2".
  KeyChange targetCharge;
  KeyChange wedgeCharge;
  KeyChange dipole2Used;
  int crossSectionMethod = -1;    // "Cross Section", the fragmentation cross-section method
  double momentumAcceptance = 0;  // "Maximal momentum accept", %
  std::array<OldSlitPair, kOldSlitPairs> slits{};
  std::vector<MappedKey> mapped;
  std::map<const BLOCK*, KeyTable> parts;  // the reading tables of the blocks
};

const std::array<const char*, kOldSlitPairs> kOldSlitKeys{"Slits before target", "Slits intermediate",
                                                          "Slits first focus(wedge)", "Slits second focus(wien)"};

// The sections of the current main table; none when only the block values are read.
const KeyTable& MainSections(const KeyTable* main) {
  static const KeyTable kNone;
  return main ? *main : kNone;
}

// The old layout's keys are found as its reader found them: by a key text that contains the name.
ConfigSection Section(const char* name, int kind, std::vector<ConfigKey> keys = {}) {
  return ConfigSection{name, kind, SectionLines::kKeys, std::move(keys), nullptr, KeyNaming::kContained};
}

// The keys of the named sections of the current main table; none without the table (the
// block values alone are read).
std::vector<ConfigKey> KeysOf(const KeyTable* main, std::initializer_list<std::string_view> names) {
  std::vector<ConfigKey> keys;
  for (const ConfigSection& section : MainSections(main))
    if (std::find(names.begin(), names.end(), section.name) != names.end())
      for (const ConfigKey& key : section.keys) keys.push_back(key);
  return keys;
}

// The key of the current main table's section, named as the old line names it.
void AddMainKey(std::vector<ConfigKey>& keys, const KeyTable* main, std::string_view section, std::string_view key,
                const char* oldKey) {
  for (const ConfigSection& s : MainSections(main))
    if (s.name == section)
      for (const ConfigKey& k : s.keys)
        if (k.name == key) {
          keys.push_back(k);
          keys.back().name = oldKey;
          return;
        }
}

// The key of the block's part that takes the value of the old key now, the old key noted for the
// faults of the values the block derives from it.
ConfigKey PartKey(OldLine& line, BLOCK* block, std::string_view section, std::string_view key,
                  const char* oldSection, const std::string& oldKey) {
  line.mapped.push_back({block, std::string(section), std::string(key), oldSection, oldKey});
  KeyTable& part = line.parts[block];
  if (part.empty()) part = BuildBlockKeyTable(block, block, false);
  const std::string name = BlockSectionPrefix(block, block) + std::string(section);
  for (const ConfigSection& s : part)
    if (s.name == name)
      for (const ConfigKey& k : s.keys)
        if (k.name == key) return k;
  return {};
}

// The old key read as the key of the block's part that takes its value now: read, checked against
// its range and noted as that key's value.
ConfigKey Mapped(OldLine& line, BLOCK* block, std::string_view section, std::string_view key,
                 const char* oldSection, const std::string& oldKey) {
  ConfigKey mapped = PartKey(line, block, section, key, oldSection, oldKey);
  mapped.name = oldKey;
  return mapped;
}

// The key's change made once the old line is read, into `made`.
ConfigKey MadeAtTheEnd(ConfigKey key, KeyChange* made) {
  key.read = [read = std::move(key.read), made](ValueReader& in) -> KeyChange {
    return [made, change = read(in)] { *made = change; };
  };
  return key;
}

// "Dipole2": the second dipole is out of use only for 0; any other whole number puts it in use,
// noted where it is not 1.
ConfigKey OldDipole2Key(OldLine& line) {
  ConfigKey key = Mapped(line, line.dipole2, "General", "Available", "optics", "Dipole2");
  key.read = [read = std::move(key.read)](ValueReader& in) -> KeyChange {
    in.TakeEarlier({0, kDocumentWholeNumberRange, 1, 1, "the second dipole in use"});
    return read(in);
  };
  return key;
}

// "Target Q" or "Wedge  Q": Z - Q of the blocks, read as their "ZmQ" reads it. A negative charge
// is not applied: the blocks keep their own.
ConfigKey OldChargeKey(OldLine& line, const char* name, std::initializer_list<BLOCK*> blocks, KeyChange* made) {
  std::vector<ConfigKey> charges;
  for (BLOCK* block : blocks) charges.push_back(Mapped(line, block, "General", "ZmQ", "options", name));
  ConfigKey key = charges.front();
  key.read = [charges](ValueReader& in) -> KeyChange {
    ValueReader copy = in;
    ValueReader sign(copy.Rest(), {kDocumentWholeNumberRange});
    const double charge = sign.Number();
    sign.End();
    if (!sign.Fault() && charge < 0) {
      in.Rest();
      return [] {};
    }
    std::vector<KeyChange> changes;
    for (std::size_t i = 1; i < charges.size(); ++i) {
      ValueReader each = in;
      changes.push_back(charges[i].read(each));
    }
    changes.push_back(charges.front().read(in));
    return [changes] {
      for (const KeyChange& change : changes)
        if (change) change();
    };
  };
  return MadeAtTheEnd(std::move(key), made);
}

// Old type 13: the unit flag alone, or the unit flag and the defect as the current key reads them.
ConfigKey OldDefectKey(const std::string& name, Compound* material, std::shared_ptr<LayerReading> layer) {
  ConfigKey key = DefectKey({name, 13}, material, std::move(layer));
  key.read = [material, read = key.read](ValueReader& in) -> KeyChange {
    ValueReader flag = in;
    const int microns = flag.Whole();
    if (flag.Fault() || !flag.AtEnd()) return read(in);
    in.Whole();
    in.End();
    return [material, microns] { material->SetDefectInMicrons(microns != 0); };
  };
  return key;
}

// Old type 15: "left, right, height" of a slit pair.
ConfigKey OldSlitKey(const char* name, BLOCK* block, OldSlitPair* pair) {
  ConfigKey key{name, 15, "", "", "", nullptr, nullptr, false, {kSlitEdgeRange, kSlitEdgeRange, kSlitEdgeRange}};
  key.read = [block, pair](ValueReader& in) -> KeyChange {
    const double left = in.Number();
    const double right = in.Number();
    const double height = in.Number();
    in.End();
    return [block, pair, left, right, height] {
      *pair = {true, left, right, height};
      block->X().slits.SetLimits(left, right, false, kKeepAsGiven);
      if (height > 0) block->Y().slits.SetHalfWidth(height, kKeepAsGiven);
    };
  };
  return key;
}

// The first-order elements the old layout keeps of a dipole, (row, column), each in the range
// of its number in the dipole's matrix row.
void AddDipoleMatrix(std::vector<ConfigKey>& keys, OldLine& line, BLOCK_D* dipole,
                     const std::array<const char*, 10>& names) {
  static const int kElements[10][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 2}, {3, 2}, {3, 3}, {0, 5}, {1, 5}, {0, 1}, {2, 3}};
  for (int i = 0; i < 10; ++i) {
    const int row = kElements[i][0];
    const int column = kElements[i][1];
    const ConfigKey matrixRow = PartKey(line, dipole, "optics", Format("row%d", row + 1), "optics", names[i]);
    ConfigKey element = NumberKey({names[i], 2, "%f"}, [dipole, row, column] { return dipole->OwnMatrix()(row, column); },
                                  [dipole, row, column](double v) { dipole->OwnMatrix()(row, column) = v; });
    keys.push_back(WithRanges(std::move(element), {PlaceRange(matrixRow.ranges, static_cast<std::size_t>(column))}));
  }
}

// Old type 22: the length set without recomputation, in the range of the block's "Length".
ConfigKey LengthKey(OldLine& line, const char* name, BLOCK* block) {
  return WithRanges(NumberKey({name, 22, "%.2f"}, [block] { return block->GetLength(true); },
                              [block](double v) { block->SetLength(v, true); }),
                    PartKey(line, block, "General", "Length", "optics", name).ranges);
}

KeyTable OldOptionsTable(const KeyTable* main, OldLine& line) {
  std::vector<ConfigKey> keys = KeysOf(main, {"options", "sec_reactions", "mechanism"});
  keys.push_back(OldChargeKey(line, "Target Q", {line.dipole1}, &line.targetCharge));
  keys.push_back(OldChargeKey(line, "Wedge  Q", {line.dipole2, line.wien}, &line.wedgeCharge));
  keys.push_back(IntKey({"Cross Section", 1, "%d"}, &line.crossSectionMethod,
                        QuantityRange{0, kInfinite, true, true, "", true}));
  KeyTable table;
  table.push_back(Section("options", kExperimentSection, std::move(keys)));
  return table;
}

// The thickness and defect lines of one material share what they read, so that a defect in
// microns is checked against the layer as the current reader checks it.
std::vector<ConfigKey> MaterialKeys(const std::string& prefix, Compound* material,
                                    const std::shared_ptr<LayerReading>& layer = nullptr) {
  std::vector<ConfigKey> keys;
  for (int i = 0; i < kMaxComponents; ++i)
    keys.push_back(MaterialComponentKey({prefix + " contents", 10, Format("%d", i).c_str()}, i, material));
  keys.push_back(ThicknessKey({prefix + " thickness", 11}, material, true, layer));
  return keys;
}

// The old main table; without the current main table, only the keys of the old line's blocks.
KeyTable OldMainTable(const KeyTable* main, OldLine& line) {
  KeyTable table;
  table.push_back(Section("general", kCommonSection, KeysOf(main, {"general"})));
  table.push_back(Section("beam", kExperimentSection, KeysOf(main, {"settings"})));

  std::vector<ConfigKey> matter;
  if (main) {
    matter = MaterialKeys("Target", &gTargetBlock->Material());
    for (ConfigKey& key : MaterialKeys("Degrader", &gStripperBlock->Material())) matter.push_back(std::move(key));
  }
  const std::shared_ptr<LayerReading> wedgeLayer = NewLayerReading();
  for (ConfigKey& key : MaterialKeys("Wedge", &line.wedge->Material(), wedgeLayer)) matter.push_back(std::move(key));
  matter.push_back(OldDefectKey("Defect of Wedge", &line.wedge->Material(), wedgeLayer));
  matter.push_back(Mapped(line, line.wedge, "WedgeSettings", "Angle", "target&wedge", "Angle Instr.Wedge"));
  table.push_back(Section("target&wedge", kExperimentSection, std::move(matter)));

  std::vector<ConfigKey> settings = KeysOf(main, {"settings"});
  settings.push_back(Mapped(line, line.dipole1, "DipoleSettings", "Brho", "settings", "Brho1"));
  settings.push_back(Mapped(line, line.dipole2, "DipoleSettings", "Brho", "settings", "Brho2"));
  table.push_back(Section("settings", kExperimentSection, std::move(settings)));
  table.push_back(Section("mechanism", kExperimentSection, KeysOf(main, {"mechanism"})));
  table.push_back(Section("convolution", kExperimentSection, KeysOf(main, {"convolution"})));
  table.push_back(Section("evaporation", kExperimentSection, KeysOf(main, {"evaporation", "excitation_energy"})));
  table.push_back(Section("evapauto", kExperimentSection, KeysOf(main, {"evapauto"})));

  const std::array<BLOCK*, kOldSlitPairs> slitBlocks{gTargetBlock, line.dipole1, line.dipole2, line.wien};
  std::vector<ConfigKey> slits;
  for (int i = 0; i < kOldSlitPairs; ++i) slits.push_back(OldSlitKey(kOldSlitKeys[i], slitBlocks[i], &line.slits[i]));
  table.push_back(Section("slits", kCommonSection, std::move(slits)));
  std::vector<ConfigKey> acceptances{DoubleKey({"Maximal momentum accept", 2, "%f"}, &line.momentumAcceptance)};
  const std::pair<const char*, BLOCK*> acceptanceBlocks[] = {
      {"target", line.dipole1}, {"wedge ", line.dipole2}, {"wien", line.wien}};
  for (const auto& [place, block] : acceptanceBlocks) {
    acceptances.push_back(
        Mapped(line, block, "AngAcceptance", "X-Value", "acceptances", Format("Theta %s acceptance", place)));
    acceptances.push_back(
        Mapped(line, block, "AngAcceptance", "Y-Value", "acceptances", Format("Phi %s acceptance", place)));
  }
  table.push_back(Section("acceptances", kCommonSection, std::move(acceptances)));

  std::vector<ConfigKey> optics;
  for (const char* name : {"BX", "BT", "BY", "BF", "BD"}) AddMainKey(optics, main, "OpticsBeam", name, name);
  optics.push_back(MadeAtTheEnd(OldDipole2Key(line), &line.dipole2Used));
  AddMainKey(optics, main, "OpticsBeam", "ShiftX", "Angle");
  optics.push_back(Mapped(line, line.dipole1, "DipoleSettings", "Radius", "optics", "Ra1"));
  optics.push_back(Mapped(line, line.dipole2, "DipoleSettings", "Radius", "optics", "Ra2"));
  optics.push_back(LengthKey(line, "L target-wedge", line.dipole1));
  optics.push_back(LengthKey(line, "L wedge-detector#1", line.dipole2));
  AddDipoleMatrix(optics, line, line.dipole1, {"M1X", "ThX", "M1T", "M1Y", "PhY", "M1P", "D1X", "D1T", "X1T", "Y1P"});
  AddDipoleMatrix(optics, line, line.dipole2, {"M2X", "T2X", "M2T", "M2Y", "P2Y", "M2P", "D2X", "D2T", "X2T", "Y2P"});
  table.push_back(Section("optics", kCommonSection, std::move(optics)));

  BLOCK_Wien* wien = line.wien;
  ConfigKey enabled{"Wien filter", 26, "", "", "", nullptr, nullptr, false, {}};
  enabled.read = [wien](ValueReader& in) -> KeyChange {
    return [wien, enable = in.Rest().starts_with("Enable")] { wien->SetEnabled(enable); };
  };
  ConfigKey plane{"Selection plane", 27, "", "", "", nullptr, nullptr, false, {}};
  plane.read = [wien](ValueReader& in) -> KeyChange {
    return [wien, plane = in.Rest().starts_with("X") ? 0 : 1] { wien->SetSelectionPlane(plane); };
  };
  std::vector<ConfigKey> wienKeys{std::move(enabled), std::move(plane)};
  for (const char* name : {"E_F", "B_F", "DiC"})
    wienKeys.push_back(Mapped(line, wien, "WienSettings", name, "wien_filter", name));
  table.push_back(Section("wien_filter", kCommonSection, std::move(wienKeys)));

  std::vector<ConfigKey> plot = KeysOf(main, {"plot"});
  AddMainKey(plot, main, "settings", "RF frequency", "RF frequency");
  table.push_back(Section("plot", kExperimentSection, std::move(plot)));

  std::vector<ConfigKey> materials;
  for (int j = 0; j < kDetectorCount; ++j) {
    Compound* material = &line.detectors[j]->Material();
    const std::shared_ptr<LayerReading> layer = NewLayerReading();
    for (int i = 0; i < kMaxComponents; ++i)
      materials.push_back(MaterialComponentKey({Format("#%02d material Cont.", j + 1), 10}, i, material));
    materials.push_back(ThicknessKey({Format("#%02d thickness", j + 1), 11}, material, true, layer));
    materials.push_back(OldDefectKey(Format("#%02d defect", j + 1), material, layer));
  }
  table.push_back(Section("materials", kExperimentSection, std::move(materials)));
  if (main)
    table.push_back(
        ConfigSection{"cross sections", kExperimentSection, SectionLines::kOldUserCrossSections, {}, nullptr});
  return table;
}

// The blocks of the old layout behind the stripper of the current line, in place of those there.
void CreateOldBlocks(OldLine& line) {
  DeleteBlocksAfterStripper();
  const std::string_view kinds = gBlockKindLetters;
  for (const char letter : std::string_view(kOldLayoutBlocks))
    CreateBlock(static_cast<int>(kinds.find(letter)), nullptr, nullptr);
  BLOCK* b = gStripperBlock->Next();
  line.dipole1 = static_cast<BLOCK_D*>(b);
  line.wedge = static_cast<BLOCK_Wedge*>(b = b->Next());
  line.dipole2 = static_cast<BLOCK_D*>(b = b->Next());
  line.wien = static_cast<BLOCK_Wien*>(b = b->Next());
  for (BLOCK_M*& detector : line.detectors) detector = static_cast<BLOCK_M*>(b = b->Next());
}

// The blocks of the old line as the old layout sets them before its sections are read.
void PrepareOldBlocks(const OldLine& line) {
  line.wedge->SetShape(kWedgeShape);
  line.wedge->wantedProfile = 2;
  line.wedge->plane = 0;
  static_cast<BLOCK*>(line.wedge)->SetLabel("Wedge", true);
  line.wien->SetLabel("Wien", true);
  for (int plane = 0; plane < 2; ++plane) {
    SlitRange& target = gTargetBlock->Plane(plane).slits;
    target.SetEnabled(true);
    target.SetShown(false);
    target.SetSymmetricBounds(kTargetSlitBound, kKeepAsGiven);
    for (BLOCK* separator : {static_cast<BLOCK*>(line.dipole1), static_cast<BLOCK*>(line.dipole2),
                             static_cast<BLOCK*>(line.wien)})
      separator->Plane(plane).slits.SetSymmetricBounds(kSeparatorSlitBound, kKeepAsGiven);
  }
}

// After the slits section: the X slits of the old separator centred on the
// axis, the Wien filter's Y slits as wide as its X slits; each slit line
// whose edges or height this moves is noted.
void CentreOldSlits(const OldLine& line, const DocumentText& text, std::vector<std::string>& notes) {
  const std::array<BLOCK*, kOldSlitPairs> blocks{gTargetBlock, line.dipole1, line.dipole2, line.wien};
  for (int i = 0; i < kOldSlitPairs; ++i) {
    SlitRange& x = blocks[i]->X().slits;
    const double left = x.Lower();
    const double right = x.Upper();
    x.SetHalfWidth(x.HalfWidth(), kKeepAsGiven);
    const OldSlitPair& read = line.slits[i];
    if (read.read && (x.Lower() != left || x.Upper() != right))
      notes.push_back(KeyNote(text, "slits", kOldSlitKeys[i],
                              Format("holds the edges %s and %s, which the old separator centred on the axis: %s and "
                                     "%s were taken.", NoteNumberText(read.left).c_str(),
                                     NoteNumberText(read.right).c_str(), NoteNumberText(x.Lower()).c_str(),
                                     NoteNumberText(x.Upper()).c_str())));
  }
  SlitRange& wienY = line.wien->Y().slits;
  const double height = wienY.HalfWidth();
  wienY.SetHalfWidth(line.wien->X().slits.HalfWidth(), kKeepAsGiven);
  const OldSlitPair& wien = line.slits[kOldSlitPairs - 1];
  if (wien.read && wien.height > 0 && wienY.HalfWidth() != height)
    notes.push_back(KeyNote(text, "slits", kOldSlitKeys[kOldSlitPairs - 1],
                            Format("holds the height %s, where the old separator's Wien filter took the half-width of "
                                   "its X slits: %s was taken.", NoteNumberText(wien.height).c_str(),
                                   NoteNumberText(wienY.HalfWidth()).c_str())));
}

// What the old layout sets of its blocks once its line is read: the slits centred, the charges,
// the second dipole in use.
void FinishOldBlocks(const OldLine& line, const DocumentText& text, std::vector<std::string>& notes) {
  if (std::ranges::any_of(line.slits, &OldSlitPair::read)) CentreOldSlits(line, text, notes);
  for (const KeyChange* change : {&line.targetCharge, &line.wedgeCharge, &line.dipole2Used})
    if (*change) (*change)();
}

// A value a block of the old line derives from its keys out of the range of the key holding it,
// named with the old keys it follows from.
std::optional<std::string> OldDerivedValueFault(const DocumentText& text, const OldLine& line, const BLOCK* block,
                                                const std::string& prefix, const DerivedValueFault& fault) {
  std::vector<std::string> keys;
  std::string section;
  const auto held = [&text](const MappedKey& m) { return FindKeyLine(text, m.oldSection, m.oldKey).has_value(); };
  for (const std::string& key : fault.keys)
    for (const MappedKey& m : line.mapped)
      if (m.block == block && prefix + m.section == fault.section && m.key == key && held(m) &&
          (section.empty() || section == m.oldSection) && std::ranges::find(keys, m.oldKey) == keys.end()) {
        section = m.oldSection;
        keys.push_back(m.oldKey);
      }
  std::string key = keys.empty() ? std::string() : keys.front();
  if (keys.empty())
    for (const MappedKey& m : line.mapped)
      if (m.block == block && held(m)) {
        section = m.oldSection;
        key = m.oldKey;
        break;
      }
  return DerivedValueLineFault(
      text, {section, key, DerivedValueText(keys, section, fault.what), keys, fault.what, std::nullopt});
}

// The values the blocks of the old line derive from the old text, each against the range of the
// key holding it: the text's block values read into the line's blocks, the setting fragment as the
// text holds it.
std::optional<std::string> CheckOldDerivedValues(const DocumentText& text, bool configOnly, OldLine& line) {
  PrepareOldBlocks(line);
  ParseSections(OldOptionsTable(nullptr, line), text, configOnly, true);
  ParseSections(OldMainTable(nullptr, line), text, configOnly, true);
  std::vector<std::string> notes;
  FinishOldBlocks(line, text, notes);
  Creglage setting = *gSettingNucleus;
  if (!configOnly)
    ParseSections({Section("settings", kExperimentSection, {SettingNucleusKey({"Settings on A,Z", 33}, &setting)})},
                  text, false, true);
  Creglage* const current = gSettingNucleus;
  gSettingNucleus = &setting;
  std::optional<std::string> found;
  for (BLOCK* block = gStripperBlock->Next(); block && !found; block = block->Next()) {
    if (!DerivesValues(block->GetKind())) continue;
    const std::string prefix = BlockSectionPrefix(block, nullptr);
    DeriveValues(*block);
    if (const std::optional<DerivedValueFault> fault = FindDerivedValueFault(*block, prefix))
      found = OldDerivedValueFault(text, line, block, prefix, *fault);
  }
  gSettingNucleus = current;
  return found;
}

// The old text read as it would be, into a copy of the line so that the experiment stays as it
// is: its numbers against the ranges of the keys that read them (the one check of documents),
// then the values its blocks derive, as the reader checks the parts of blocks of those kinds.
std::optional<std::string> CheckOldText(const DocumentText& document, bool configOnly, const KeyTable& main) {
  const LineAnchors current = CurrentLine();
  const ScopedLine scratch{LineAnchors{}};
  AppendLineCopy(current);
  std::optional<std::string> fault;
  {
    OldLine line;
    CreateOldBlocks(line);
    fault = ParseSections(OldOptionsTable(&main, line), document, configOnly, false).fault;
    if (!fault) fault = ParseSections(OldMainTable(&main, line), document, configOnly, false).fault;
    if (!fault) fault = CheckOldDerivedValues(document, configOnly, line);
  }
  DeleteLine();
  return fault;
}

void BuildOldLine(const OldLine& line) {
  if (gDocumentModel.resetAndRefreshAll) gDocumentModel.resetAndRefreshAll();
  PrepareOldBlocks(line);
  gBeam[4] = 0;
  for (int i = 0; i < 4; ++i) gBeamOffset[i] = 0;
  gOpticsChanged = 1;
}

void FinishOldLine(const OldLine& line, const DocumentText& text, std::vector<std::string>& notes) {
  FinishOldBlocks(line, text, notes);
  if (line.crossSectionMethod >= 0) {
    gOptions->CrossSectionMethod = std::min(line.crossSectionMethod, kHighestOldCrossSectionMethod);
    if (line.crossSectionMethod > kHighestOldCrossSectionMethod)
      notes.push_back(KeyNote(text, "options", "Cross Section",
                              Format("holds %d, a method the old layout's files do not carry over: %d was taken.",
                                     line.crossSectionMethod, kHighestOldCrossSectionMethod)));
  }
  if (gDocumentModel.resetAndRefreshAll) gDocumentModel.resetAndRefreshAll();
}

// The old momentum acceptance against the new line's, told when the new one is larger.
void CompareMomentumAcceptance(const OldLine& line) {
  const double oldAcceptance = 2 * line.momentumAcceptance;
  const double newAcceptance = MomentumAcceptance();
  if (oldAcceptance < newAcceptance)
    User().MessageBox(Format("The new momentum acceptance\n\ris equal to %.2f%% instead\n\rof %.2f%% (old value).\n\r"
                             "Please check momentum slits!",
                             newAcceptance, oldAcceptance),
                      "Converting old format file", mb::kIconInformation);
}

}  // namespace

DocumentReadResult ReadOldFormatText(std::string text, bool configOnly, std::vector<std::string>* told) {
  const DocumentText document(std::move(text));
  if (const std::optional<std::string> error = document.Check(true)) return {-1, *error};
  const KeyTable main = BuildMainKeyTable(MainTableMode::kAll);
  if (const std::optional<std::string> error = CheckOldText(document, configOnly, main)) return {-1, *error};
  const int previousSecondaryPoints = gSecondaryReactionPoints;
  if (!configOnly) {
    ResetExperimentDefaults(128, 128);
    gOptions->PrimaryBeamScatter = 1;
  }

  // The old line first: the keys of its blocks read the old values.
  OldLine line;
  CreateOldBlocks(line);
  ReadingNotes notes;
  ParseSections(OldOptionsTable(&main, line), document, configOnly, true, {}, &notes);

  ApplyPointCounts(previousSecondaryPoints);
  BuildOldLine(line);
  ParseSections(OldMainTable(&main, line), document, configOnly, true, {}, &notes);
  if (!configOnly) EnsureMainMechanismActive();
  gDocumentTexts.blockStructure = kOldLayoutBlocks;
  FinishOldLine(line, document, notes.lines);
  NoteUnreadSections(document, notes, false);
  if (!notes.lines.empty()) User().MessageBox(ReadingNotesText(notes.lines), "Reading the file", mb::kIconWarning);
  CompareMomentumAcceptance(line);
  if (told) *told = std::move(notes.lines);
  return {};
}

}  // namespace zefa
