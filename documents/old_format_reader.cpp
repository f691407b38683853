#include "documents/old_format_reader.h"

#include <algorithm>
#include <array>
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

// The blocks of the old line and what the old sections hold only for a while.
struct OldLine {
  BLOCK_D* dipole1 = nullptr;
  BLOCK_Wedge* wedge = nullptr;
  BLOCK_D* dipole2 = nullptr;
  BLOCK_Wien* wien = nullptr;
  std::array<BLOCK_M*, kDetectorCount> detectors{};
  int targetCharge = -1;  // "Target Q": Z - Q at the first dipole
  int wedgeCharge = -1;   // "Wedge  Q": Z - Q at the second dipole and the Wien filter
  int dipole2Used = 1;
  int crossSectionMethod = -1;    // "Cross Section", the fragmentation cross-section method
  double momentumAcceptance = 0;  // "Maximal momentum accept", %
  std::array<OldSlitPair, kOldSlitPairs> slits{};
};

const std::array<const char*, kOldSlitPairs> kOldSlitKeys{"Slits before target", "Slits intermediate",
                                                          "Slits first focus(wedge)", "Slits second focus(wien)"};

// The old layout's keys are found as its reader found them: by a key text that contains the name.
ConfigSection Section(const char* name, int kind, std::vector<ConfigKey> keys = {}) {
  return ConfigSection{name, kind, SectionLines::kKeys, std::move(keys), nullptr, KeyNaming::kContained};
}

// The keys of the named sections of the current main table.
std::vector<ConfigKey> KeysOf(KeyTable& main, std::initializer_list<std::string_view> names) {
  std::vector<ConfigKey> keys;
  for (ConfigSection& section : main)
    if (std::find(names.begin(), names.end(), section.name) != names.end())
      for (ConfigKey& key : section.keys) keys.push_back(key);
  return keys;
}

ConfigKey TemporaryInt(const char* name, int* value) { return IntKey({name, 1, "%d"}, value); }

// Old type 13: the unit flag even without a comma, then the defect.
ConfigKey OldDefectKey(const std::string& name, Compound* material) {
  ConfigKey key = DefectKey({name, 13}, material);
  key.read = [material](ValueReader& in) -> KeyChange {
    const int microns = in.Whole();
    const bool withDefect = !in.AtEnd();
    const double defect = withDefect ? in.Number() : 0;
    in.End();
    return [material, microns, withDefect, defect] {
      material->SetDefectInMicrons(microns != 0);
      if (withDefect) material->SetDefect(defect, microns ? 1 : 0);
    };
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

// The first-order elements the old layout keeps of a dipole, (row, column).
void AddDipoleMatrix(std::vector<ConfigKey>& keys, BLOCK_D* dipole, const std::array<const char*, 10>& names) {
  static const int kElements[10][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 2}, {3, 2}, {3, 3}, {0, 5}, {1, 5}, {0, 1}, {2, 3}};
  for (int i = 0; i < 10; ++i) {
    const int row = kElements[i][0];
    const int column = kElements[i][1];
    ConfigKey element = NumberKey({names[i], 2, "%f"}, [dipole, row, column] { return dipole->OwnMatrix()(row, column); },
                                  [dipole, row, column](double v) { dipole->OwnMatrix()(row, column) = v; });
    keys.push_back(WithRanges(std::move(element), {kMatrixElementRange}));
  }
}

ConfigKey LengthKey(const char* name, BLOCK* block) {
  return WithRanges(NumberKey({name, 22, "%.2f"}, [block] { return block->GetLength(true); },
                              [block](double v) { block->SetLength(v, true); }),
                    {kNonNegativeRange});
}

ConfigKey AcceptanceKey(const char* name, BLOCK* block, int plane) {
  return DoubleKey({name, 2, "%f"}, &block->Plane(plane).angularAcceptance);
}

KeyTable OldOptionsTable(KeyTable& main, OldLine& line) {
  std::vector<ConfigKey> keys = KeysOf(main, {"options", "sec_reactions", "mechanism"});
  keys.push_back(TemporaryInt("Target Q", &line.targetCharge));
  keys.push_back(TemporaryInt("Wedge  Q", &line.wedgeCharge));
  keys.push_back(IntKey({"Cross Section", 1, "%d"}, &line.crossSectionMethod,
                        QuantityRange{0, kInfinite, true, true, "", true}));
  KeyTable table;
  table.push_back(Section("options", kExperimentSection, std::move(keys)));
  return table;
}

std::vector<ConfigKey> MaterialKeys(const std::string& prefix, Compound* material) {
  std::vector<ConfigKey> keys;
  for (int i = 0; i < kMaxComponents; ++i)
    keys.push_back(MaterialComponentKey({prefix + " contents", 10, Format("%d", i).c_str()}, i, material));
  keys.push_back(ThicknessKey({prefix + " thickness", 11}, material, true));
  return keys;
}

KeyTable OldMainTable(KeyTable& main, OldLine& line) {
  KeyTable table;
  table.push_back(Section("general", kCommonSection, KeysOf(main, {"general"})));
  table.push_back(Section("beam", kExperimentSection, KeysOf(main, {"settings"})));

  std::vector<ConfigKey> matter = MaterialKeys("Target", &gTargetBlock->Material());
  for (ConfigKey& key : MaterialKeys("Degrader", &gStripperBlock->Material())) matter.push_back(std::move(key));
  for (ConfigKey& key : MaterialKeys("Wedge", &line.wedge->Material())) matter.push_back(std::move(key));
  matter.push_back(OldDefectKey("Defect of Wedge", &line.wedge->Material()));
  BLOCK_Wedge* wedge = line.wedge;
  matter.push_back(WithRanges(NumberKey({"Angle Instr.Wedge", 41, "%.6f"}, [wedge] { return wedge->GetWedgeAngle(); },
                                        [wedge](double v) { wedge->SetWedgeAngle(v); }),
                              {kWedgeAngleRange}));
  table.push_back(Section("target&wedge", kExperimentSection, std::move(matter)));

  std::vector<ConfigKey> settings = KeysOf(main, {"settings"});
  for (auto [name, dipole] : {std::pair{"Brho1", line.dipole1}, std::pair{"Brho2", line.dipole2}})
    settings.push_back(WithRanges(NumberKey({name, 16, "%.4f"}, [dipole] { return dipole->MainField(); },
                                            [dipole](double v) { dipole->SetField(v); }),
                                  {kBlockRigidityRange}));
  table.push_back(Section("settings", kExperimentSection, std::move(settings)));
  table.push_back(Section("mechanism", kExperimentSection, KeysOf(main, {"mechanism"})));
  table.push_back(Section("convolution", kExperimentSection, KeysOf(main, {"convolution"})));
  table.push_back(Section("evaporation", kExperimentSection, KeysOf(main, {"evaporation", "excitation_energy"})));
  table.push_back(Section("evapauto", kExperimentSection, KeysOf(main, {"evapauto"})));

  const std::array<BLOCK*, kOldSlitPairs> slitBlocks{gTargetBlock, line.dipole1, line.dipole2, line.wien};
  std::vector<ConfigKey> slits;
  for (int i = 0; i < kOldSlitPairs; ++i) slits.push_back(OldSlitKey(kOldSlitKeys[i], slitBlocks[i], &line.slits[i]));
  table.push_back(Section("slits", kCommonSection, std::move(slits)));
  table.push_back(Section("acceptances", kCommonSection,
                          {DoubleKey({"Maximal momentum accept", 2, "%f"}, &line.momentumAcceptance),
                           AcceptanceKey("Theta target acceptance", line.dipole1, 0),
                           AcceptanceKey("Phi target acceptance", line.dipole1, 1),
                           AcceptanceKey("Theta wedge  acceptance", line.dipole2, 0),
                           AcceptanceKey("Phi wedge  acceptance", line.dipole2, 1),
                           AcceptanceKey("Theta wien acceptance", line.wien, 0),
                           AcceptanceKey("Phi wien acceptance", line.wien, 1)}));

  std::vector<ConfigKey> optics;
  const std::pair<const char*, int> emittance[] = {{"BX", 0}, {"BT", 1}, {"BY", 2}, {"BF", 3}, {"BD", 5}};
  for (const auto& [name, i] : emittance)
    optics.push_back(WithRanges(DoubleKey({name, 2, "%f"}, &gBeam[i]), {kBeamHalfWidthRange}));
  optics.push_back(TemporaryInt("Dipole2", &line.dipole2Used));
  optics.push_back(WithRanges(DoubleKey({"Angle", 2, "%f"}, &gBeamOffset[0]), {kBeamOffsetRange}));
  for (auto [name, dipole] : {std::pair{"Ra1", line.dipole1}, std::pair{"Ra2", line.dipole2}})
    optics.push_back(WithRanges(NumberKey({name, 2, "%f"}, [dipole] { return dipole->Radius(); },
                                          [dipole](double v) { dipole->SetRadius(v); }),
                                {kBendRadiusRange}));
  optics.push_back(LengthKey("L target-wedge", line.dipole1));
  optics.push_back(LengthKey("L wedge-detector#1", line.dipole2));
  AddDipoleMatrix(optics, line.dipole1, {"M1X", "ThX", "M1T", "M1Y", "PhY", "M1P", "D1X", "D1T", "X1T", "Y1P"});
  AddDipoleMatrix(optics, line.dipole2, {"M2X", "T2X", "M2T", "M2Y", "P2Y", "M2P", "D2X", "D2T", "X2T", "Y2P"});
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
  wienKeys.push_back(NumberKey({"E_F", 2, "%f"}, [wien] { return wien->ElectricField(); },
                               [wien](double v) { wien->SetElectricField(v); }));
  wienKeys.push_back(NumberKey({"B_F", 2, "%f"}, [wien] { return wien->MagneticField(); },
                               [wien](double v) { wien->SetMagneticField(v); }));
  wienKeys.push_back(NumberKey({"DiC", 2, "%.7e"}, [wien] { return wien->DispersionCoefficient(); },
                               [wien](double v) { wien->SetDispersionCoefficient(v); }));
  table.push_back(Section("wien_filter", kCommonSection, std::move(wienKeys)));

  std::vector<ConfigKey> plot = KeysOf(main, {"plot"});
  for (ConfigKey& key : KeysOf(main, {"settings"}))
    if (key.name == "RF frequency") plot.push_back(key);
  table.push_back(Section("plot", kExperimentSection, std::move(plot)));

  std::vector<ConfigKey> materials;
  for (int j = 0; j < kDetectorCount; ++j) {
    Compound* material = &line.detectors[j]->Material();
    for (int i = 0; i < kMaxComponents; ++i)
      materials.push_back(MaterialComponentKey({Format("#%02d material Cont.", j + 1), 10}, i, material));
    materials.push_back(ThicknessKey({Format("#%02d thickness", j + 1), 11}, material, true));
    materials.push_back(OldDefectKey(Format("#%02d defect", j + 1), material));
  }
  table.push_back(Section("materials", kExperimentSection, std::move(materials)));
  table.push_back(ConfigSection{"cross sections", kExperimentSection, SectionLines::kOldUserCrossSections, {}, nullptr});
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

// The numbers of the old text against the ranges of the keys that read them (the one check of
// documents), the keys bound to a copy of the line so that the experiment stays as it is.
std::optional<std::string> CheckOldNumbers(const DocumentText& document, bool configOnly) {
  const LineAnchors current = CurrentLine();
  const ScopedLine scratch{LineAnchors{}};
  AppendLineCopy(current);
  OldLine line;
  CreateOldBlocks(line);
  KeyTable main = BuildMainKeyTable(MainTableMode::kAll);
  KeyTable options = OldOptionsTable(main, line);
  KeyTable old = OldMainTable(main, line);
  std::optional<std::string> fault = ParseSections(options, document, configOnly, false).fault;
  if (!fault) fault = ParseSections(old, document, configOnly, false).fault;
  DeleteLine();
  return fault;
}

void BuildOldLine(OldLine& line) {
  CreateOldBlocks(line);
  if (gDocumentModel.resetAndRefreshAll) gDocumentModel.resetAndRefreshAll();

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
  gBeam[4] = 0;
  for (int i = 0; i < 4; ++i) gBeamOffset[i] = 0;
  gOpticsChanged = 1;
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

void FinishOldLine(const OldLine& line, const DocumentText& text, std::vector<std::string>& notes) {
  if (line.targetCharge >= 0) line.dipole1->SetChargeChange(line.targetCharge);
  if (line.wedgeCharge >= 0) {
    line.dipole2->SetChargeChange(line.wedgeCharge);
    line.wien->SetChargeChange(line.wedgeCharge);
  }
  if (line.dipole2Used == 0) line.dipole2->SetEnabled(false);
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
  if (const std::optional<std::string> error = CheckOldNumbers(document, configOnly)) return {-1, *error};
  const int previousSecondaryPoints = gSecondaryReactionPoints;
  if (!configOnly) {
    ResetExperimentDefaults(128, 128);
    gOptions->PrimaryBeamScatter = 1;
  }

  OldLine line;
  ReadingNotes notes;
  KeyTable main = BuildMainKeyTable(MainTableMode::kAll);
  KeyTable options = OldOptionsTable(main, line);
  ParseSections(options, document, configOnly, true, {}, &notes);

  ApplyPointCounts(previousSecondaryPoints);
  BuildOldLine(line);
  KeyTable old = OldMainTable(main, line);
  ParseSections(old, document, configOnly, true, {}, &notes);
  if (!configOnly) EnsureMainMechanismActive();
  if (std::ranges::any_of(line.slits, &OldSlitPair::read)) CentreOldSlits(line, document, notes.lines);
  gDocumentTexts.blockStructure = kOldLayoutBlocks;
  FinishOldLine(line, document, notes.lines);
  if (!notes.lines.empty()) User().MessageBox(ReadingNotesText(notes.lines), "Reading the file", mb::kIconWarning);
  CompareMomentumAcceptance(line);
  if (told) *told = std::move(notes.lines);
  return {};
}

}  // namespace zefa
