#include "documents/experiment_reader.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/drift_block.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optics_recalculation.h"
#include "deexcitation/af_fissile_region.h"
#include "beamline/wedge_block.h"
#include "deexcitation/prefragment_excitation.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/monte_carlo_gate.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "reactions/fragmentation_settings.h"
#include "settings/secondary_reaction_switch.h"
#include "documents/block_key_table.h"
#include "documents/differential_sections.h"
#include "documents/document_model.h"
#include "documents/document_number_check.h"
#include "settings/global_objects.h"
#include "documents/main_key_table.h"
#include "documents/model_keys.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "documents/startup_stages.h"
#include "matter/charge_state_settings.h"

namespace zefa {

namespace {

constexpr int kPartialSettingsVersion = 7008108;

// The nucleus and values of a line of the calculations.
void ReadCalculationLine(const KeyLineParts& parts) {
  DocumentResults* results = gDocumentModel.results;
  if (!results || results->Count() >= kMaxResults) return;
  auto result = std::make_unique<Ccalc>();
  std::string setting(parts.key);
  result->Parse(setting);
  result->ResizeResults();
  const int count = std::min(result->GetResultCount(), gCalcBlock ? gCalcBlock->Count() : 0);
  std::optional<std::string_view> rest = parts.value;
  for (int i = 0; i < count && rest; ++i) {
    result->SetResult(i, ValueToDouble(*rest));
    rest = AfterComma(*rest);
  }
  results->Add(std::move(result));
}

// "%-5d %s  = cross section, error, mechanism" of the user cross sections; the
// old layout has the nucleus from the fourth character and the cross section alone.
void ReadUserCrossSectionLine(const KeyLineParts& parts, bool oldLayout) {
  if (!gUserCrossSections) return;
  Celement nucleus;
  std::string text(parts.key.substr(std::min<std::size_t>(oldLayout ? 3 : 5, parts.key.size())));
  nucleus.Parse(text);
  const std::string value(parts.value);
  double crossSection = ValueToDouble(value);
  double error = 0;
  int mechanism = kAbsent;
  if (!oldLayout) {
    const char* p = ReadDoubleToken(crossSection, value.c_str());
    if (p) p = ReadDoubleToken(error, p);
    if (p) ReadIntToken(mechanism, p);
  }
  if (crossSection < 0) return;  // absent, not a number or not finite
  if (error < 0) error = 0;
  if (mechanism < 0 || mechanism >= kMechanismCount) mechanism = gOptions->MainMechanism;
  gUserCrossSections->SetCrossSection(nucleus, crossSection, error, mechanism);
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
    if (result > 0) profile->ScaleToThickness(wedge->Thickness());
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

// Applies one line of a key section to the key it names.
void ApplyKeyLine(ConfigSection& section, const KeyLineParts& parts) {
  ConfigKey* match = FindLineKey(section, parts.key);
  if (match && match->read) match->read(match->keepsSemicolons ? parts.rawValue : parts.value);
}

// The integer at the start of the key text is at least 1.
bool StartsWithCount(std::string_view key) { return ValueToInt(key) >= 1; }

void CreateBlocksFromStructure(const std::string& letters) {
  const std::string_view kinds = gBlockKindLetters;
  for (const char letter : letters) {
    const std::size_t kind = kinds.find(letter);
    if (letter != '\0' && kind != std::string_view::npos) CreateBlock(static_cast<int>(kind), nullptr, nullptr);
  }
}

// Matrices that follow from the block's settings are rebuilt from them (a
// cut document may hold a matrix but not the settings); then what older
// programs wrote differently in a block's part; a drift keeps its quadrupole
// field as loaded.
void RepairOldBlock(BLOCK* block, int versionCode) {
  if (block->GetKind() == kElecDipBlock || block->GetKind() == kRFbuncherBlock)
    static_cast<BLOCK_Optic*>(block)->RecomputeMatrices(0);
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

// The document's calculations replace the registry's.
void ReadCalculations(const DocumentText& text) {
  if (gDocumentModel.results) gDocumentModel.results->Clear();
  gResultRateSum = 0;
  KeyTable table{ConfigSection{"Calculations", kExperimentSection, SectionLines::kCalculations, {}, nullptr}};
  ParseSections(table, text, false);
}

// Tells the user once which blocks got their defaults because the text holds
// no section of theirs ("K3, D5"), and that the text may have been cut when its
// last line has no line end (the writer ends every line).
void WarnOfMissingParts(const DocumentText& text, const std::string& blocks) {
  std::string message;
  if (!blocks.empty()) message = "These blocks have no settings in the file and got their defaults: " + blocks + "\n";
  if (!text.EndsWithLineEnd()) message += "The last line has no line end: the file may have been cut.\n";
  if (!message.empty()) User().MessageBox(message, "Reading the file", mb::kIconWarning);
}

// Everything after the check: the text is known to be sound.
void ApplyDocument(const DocumentText& text, bool configOnly) {
  const int versionCode = text.VersionCode();
  gReadVersionCode = versionCode;
  const int previousSecondaryPoints = gSecondaryReactionPoints;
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
  KeyTable main = BuildMainKeyTable(MainTableMode::kAll);
  ParseSections(main, text, configOnly);
  if (gMassModel) gMassModel->ApplyCode();
  if (!configOnly) EnsureMainMechanismActive();

  DeleteBlocksAfterStripper();
  ApplyPointCounts(previousSecondaryPoints);
  CreateBlocksFromStructure(gDocumentTexts.blockStructure);
  std::string blocksWithoutSection;
  for (BLOCK* block = gStripperBlock->Next(); block; block = block->Next()) {
    if (!ReadBlockPart(block, nullptr, text, configOnly))
      blocksWithoutSection +=
          Format("%s%c%d", blocksWithoutSection.empty() ? "" : ", ", block->Letter(), block->Ordinal());
    RepairOldBlock(block, versionCode);
  }
  if (configOnly)
    ValidateMonteCarloGates();
  else
    ResolveMonteCarloGates();
  WarnOfMissingParts(text, blocksWithoutSection);
  if (gDocumentModel.resetAndRefreshAll) gDocumentModel.resetAndRefreshAll();
  gBeam.CheckLinks();

  ProgramOptions& o = *gOptions;
  if (o.CrossSectionMethod >= 6) o.CrossSectionMethod = 2;
  if (gUserCrossSections && gUserCrossSections->storeInExperiment == 0 && !gUserCrossSections->GetFileName().empty())
    gUserCrossSections->Read();
  o.PrimaryBeamScatter = 0;
  gOpticsChanged = 0;
  if (gFireballSettings.thermalizationTime < 1e-20) gFireballSettings.thermalizationTime *= 1e22;
  RepairOldConvolution(versionCode);
  gReadVersionCode = kCurrentDocumentVersion;
  if (configOnly) return;
  if (gAfFissileRegion) {
    if (!gAfFissileRegion->AnyDefault()) gAfFissileRegion->CaptureBeam();
    gAfFissileRegion->Update(gOptions);
  }
  ReadCalculations(text);
  if (gDifferentialCrossSectionCount > 0) ReadDifferentialCrossSections(text, gDifferentialCrossSectionCount);
}

}  // namespace

void DeleteBlocksAfterStripper() {
  while (gLastBlock && gLastBlock != gStripperBlock && gLastBlock != gTargetBlock) delete gLastBlock;
}

void ResetExperimentDefaults(int pointCount, int chargeStatePointCount) {
  ProgramOptions& o = *gOptions;
  o.MainMechanism = 0;
  gActiveMechanisms = 0;
  gTargetBlock->Material().Assign(Compound());
  gStripperBlock->Material().Assign(Compound());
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

bool ReadBlockPart(BLOCK* block, const BLOCK* first, const DocumentText& text, bool configOnly) {
  KeyTable table = BuildBlockKeyTable(block, first, false);
  const bool found = ParseSections(table, text, configOnly);
  if (block->GetKind() != kWedgeBlock) return found;
  auto* wedge = static_cast<BLOCK_Wedge*>(block);
  if (!wedge->IsProfileInternal() && !wedge->GetProfileFileName().empty()) LoadWedgeProfile(wedge, false, text, 0);
  if (!wedge->IsShapeInternal() && !wedge->GetShapeFileName().empty()) LoadWedgeProfile(wedge, true, text, 0);
  return found;
}

bool ParseSections(KeyTable& table, const DocumentText& text, bool configOnly) {
  bool found = false;
  for (ConfigSection& section : table) {
    const std::optional<SectionLinesSpan> span = text.Find(section.name);
    if (!span) continue;
    found = true;
    if (configOnly && section.kind == kExperimentSection) continue;
    if (section.kind == kCurvedProfileSection || section.kind == kCustomShapeSection) {
      BLOCK_Wedge* wedge = section.wedge;
      const bool custom = section.kind == kCustomShapeSection;
      if (wedge && (custom ? wedge->IsShapeInternal() : wedge->IsProfileInternal()) &&
          (custom ? wedge->HasShapeObject() : wedge->HasProfileObject()))
        LoadWedgeProfile(wedge, custom, text, span->begin);
      continue;
    }
    for (std::size_t i = span->begin; i < span->end; ++i) {
      const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
      if (!parts) continue;
      switch (section.lines) {
        case SectionLines::kCalculations:
          if (StartsWithCount(parts->key)) ReadCalculationLine(*parts);
          break;
        case SectionLines::kUserCrossSections:
        case SectionLines::kOldUserCrossSections:
          if (StartsWithCount(parts->key))
            ReadUserCrossSectionLine(*parts, section.lines == SectionLines::kOldUserCrossSections);
          break;
        case SectionLines::kKeys:
          ApplyKeyLine(section, *parts);
          break;
      }
    }
    if (span->reachesEnd) return true;
  }
  return found;
}

DocumentReadResult ReadExperimentText(std::string text, bool configOnly) {
  const DocumentText document(std::move(text));
  if (const std::optional<std::string> error = document.Check()) return {-1, *error};
  if (const std::optional<std::string> error = CheckDocumentNumbers(document, configOnly)) return {-1, *error};
  ApplyDocument(document, configOnly);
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

int ReadPartialSettings(const std::string& path) {
  std::optional<std::string> text = ReadFileText(path);
  if (!text) return -1;
  const DocumentText document(std::move(*text));
  if (document.Check()) return -1;
  KeyTable table = BuildMainKeyTable(MainTableMode::kPartialModels);
  if (CheckTableNumbers(table, document, false)) return -1;
  gReadVersionCode = kPartialSettingsVersion;
  ParseSections(table, document, false);
  gReadVersionCode = kCurrentDocumentVersion;
  return 1;
}

}  // namespace zefa
