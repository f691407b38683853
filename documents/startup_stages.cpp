/*
 * Builds the program-wide objects in stages and takes them down again. Data flows through globals:
 * the default line and option records come first, then the nuclide tables, the settings with the
 * mass and barrier tables, the options file with the working nuclei, and last the samplers,
 * transmissions and switch labels, which read what the earlier stages set. gInitStage records how
 * far this got, and FreeGlobalObjects uses it to choose which groups to release, later stages
 * before earlier ones. The same create and free functions for stages 7 and 8 also serve a change
 * of the point count, through StartupDependents.
 */
#include "documents/startup_stages.h"

#include <array>
#include <memory>
#include <string>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "beamline/calc_block.h"
#include "beamline/dipole_block.h"
#include "beamline/line_calculations.h"
#include "beamline/line_copy.h"
#include "beamline/matrix.h"
#include "beamline/matter_blocks.h"
#include "beamline/optics_recalculation.h"
#include "beamline/wedge_block.h"
#include "beamline/wien_filter_block.h"
#include "deexcitation/af_fissile_region.h"
#include "deexcitation/fireball.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_barrier_table.h"
#include "deexcitation/prefragment_excitation.h"
#include "matter/charge_state_cache.h"
#include "matter/range_table.h"
#include "documents/new_document.h"
#include "documents/document_results.h"
#include "documents/line_document_ranges.h"
#include "documents/result_stamp_text.h"
#include "engine/engine_transport_services.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "matter/straggling_shapes.h"
#include "foundation/shared_models.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/element_tables.h"
#include "foundation/half_lives.h"
#include "foundation/mechanisms.h"
#include "foundation/ionization.h"
#include "foundation/mass_model.h"
#include "foundation/projectile.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/monte_carlo_gate.h"
#include "numerics/random_sampler.h"
#include "platform/energyloss/element_data.h"
#include "reactions/fusion_compound.h"
#include "reactions/parallel_momentum.h"
#include "reactions/secondary_reactions.h"
#include "reactions/secondary_transmissions.h"
#include "settings/global_objects.h"
#include "settings/model_settings_digest.h"
#include "settings/option_groups.h"
#include "platform/system/user_channel.h"
#include "documents/options_file.h"
#include "settings/plot_options.h"
#include "settings/point_count.h"
#include "settings/program_ini.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/resolution_defaults.h"
#include "settings/scheme_options.h"
#include "settings/secondary_target_options.h"
#include "settings/switch_label.h"
#include "settings/version_number.h"
#include "tools/nucleardata/proton_levels.h"

namespace zefa {

namespace {

// What SetPointCount rebuilds, once start-up has made it.
class StartupDependents : public PointCountDependents {
 public:
  // The zefa:: qualifier is needed in these forwarders: an unqualified call would find the member
  // of the same name and recurse without end.
  void ResetBlocks() override { zefa::ResetBlocks(); }
  void FreeExcitationModels() override { zefa::FreeExcitationModels(); }
  void CreateExcitationModels() override { zefa::CreateExcitationModels(); }
  void FreeSecondaryDistributions(bool withModels) override { zefa::FreeSecondaryDistributions(withModels); }
  void CreateSecondaryDistributions(bool withModels) override { zefa::CreateSecondaryDistributions(withModels); }
};

// Lives for the whole run because CreateGlobalObjects installs its address; teardown installs
// nullptr in its place before the blocks are deleted.
StartupDependents gStartupDependents;

// Slit half-widths (mm) and angular acceptances (mrad) of the x and y planes.
void SetPlanes(BLOCK* block, double slitX, double slitY, double acceptanceX, double acceptanceY) {
  block->X().slits.SetHalfWidth(slitX, kSwapInverted);
  block->Y().slits.SetHalfWidth(slitY, kSwapInverted);
  block->X().angularAcceptance = acceptanceX;
  block->Y().angularAcceptance = acceptanceY;
}

// A dipole of the default line: first-order elements in the order (x|x),
// (x|a), (x|d), (a|x), (a|a), (a|d), (y|y), (y|b), (b|y), (b|b).
struct DefaultDipole {
  // Lengths and radius are in metres, while the slits and acceptances go on to SetPlanes as {x, y}
  // pairs in mm and mrad.
  double length;  // m
  std::array<double, 2> slits;
  std::array<double, 2> acceptances;
  double radius;  // m
  double rigidity;  // Tm
  std::array<double, 10> matrix;
};

// Row and column for each entry of DefaultDipole::matrix, matched by index, so both arrays must
// keep the same order. Entry 2 is (kX, kDelta): the first dipole's 17.3 lands there.
constexpr std::array<std::array<int, 2>, 10> kDipoleElements = {{
    {kX, kX}, {kX, kA}, {kX, kDelta}, {kA, kX}, {kA, kA}, {kA, kDelta}, {kY, kY}, {kY, kB}, {kB, kY}, {kB, kB}}};

// Builds the dipole behind the given block and fills it from the record. The callers ignore the
// returned pointer, since the block is reached through the line afterwards.
BLOCK* AppendDipole(const DefaultDipole& values, BLOCK* after) {
  auto* dipole = new BLOCK_D(nullptr, after);
  dipole->SetLength(values.length, true);
  SetPlanes(dipole, values.slits[0], values.slits[1], values.acceptances[0], values.acceptances[1]);
  dipole->SetRadius(values.radius);
  dipole->SetField(values.rigidity);
  OPTICAL_MATRIX& matrix = dipole->OwnMatrix();
  // Writes just the ten listed elements; the others stay as the constructor and the setters above
  // left them.
  for (size_t i = 0; i < kDipoleElements.size(); ++i)
    matrix(kDipoleElements[i][0], kDipoleElements[i][1]) = values.matrix[i];
  return dipole;
}

// Read against kDipoleElements, entry 1 is (x|a) = 0, so to first order the exit position does not
// depend on the entry angle; the second dipole has the same zero.
constexpr DefaultDipole kFirstDipole = {
    8, {40, 20}, {17.453, 17.453}, 2.6, 2.2, {-0.783, 0, 17.3, 0.267, -1.284, 3.51, -4.26, 0, -0.858, -0.273}};
constexpr DefaultDipole kSecondDipole = {
    10, {10, 10}, {20.265, 6.0}, 2.003, 2.2, {-2.561, 0, 44.3, 0.4, -0.389, -5.56, -0.432, 0, -0.32, -2.4}};
// The seven M at the end of "DWDNMMMMMMM".
constexpr int kDefaultMaterialBlocks = 7;

// Half-widths of the beam entering the line: x (mm), a (mrad), y (mm), b (mrad), l (mm), delta (%).
constexpr std::array<double, kPhaseSpaceSize> kDefaultBeam = {1.5, 3.3, 1.5, 3.3, 0, 0.15};
// The same for the beam the optics start from.
constexpr std::array<double, kPhaseSpaceSize> kDefaultOpticsBeam = {1, 30, 1, 30, 0, 1.5};

// Silicon layers (micron) of the physics calculators.
constexpr int kCalculatorLayerZ = 14;
constexpr double kCalculatorLayerThickness = 100;

// Target, stripper and "DWDNMMMMMMM"; every block links itself in behind the last.
void BuildDefaultLine() {
  gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
  gTargetBlock->SetThickness(180, kMgPerCm2);
  gTargetBlock->SetDefect(0.1, 0);
  // Passing gLastBlock relies on the target's constructor having made the target the last block,
  // and the later calls rely on it in the same way; reordering these statements reorders the line.
  gStripperBlock = new BLOCK_Stripper("Stripper", 6, gLastBlock);
  gStripperBlock->SetDefect(0.1, 0);
  AppendDipole(kFirstDipole, gLastBlock);
  new BLOCK_Wedge("Wedge", 13, gLastBlock);
  AppendDipole(kSecondDipole, gLastBlock);
  auto* wien = new BLOCK_Wien("Wien", gLastBlock);
  wien->SetEnabled(true);
  SetPlanes(wien, 10, 10, 40, 40);
  for (int i = 0; i < kDefaultMaterialBlocks; ++i) {
    auto* material = new BLOCK_M(kMaterialBlock, nullptr, 14, gLastBlock);
    // The first of the seven material blocks alone gets a thickness of 300 here; the other six
    // keep what their constructor gives.
    if (i == 0) material->SetThicknessValue(300);
  }
}

// Densities of gases: 0.001 x the element's density, then the eight gaseous
// elements from the stopping-power data.
void FillGasDensities() {
  constexpr int kStoppingDataMaxZ = 103;
  for (int z = 0; z <= kMaxZ; ++z) {
    // The stopping-power data are asked for Z from 1 to 103; Z = 0 and anything above 103 take
    // SolidDensity instead, so Get_SCOEF is not called outside that range.
    const double density = z >= 1 && z <= kStoppingDataMaxZ ? Get_SCOEF(z, 5) : SolidDensity(z);
    gGasDensities[z] = density * 0.001;
  }
  constexpr int kGasCount = 8;
  // Must follow the loop above, because it overwrites eight of its entries. Column 1 of the gas
  // table gives the Z used as index, column 2 the density, which is stored without the factor
  // 0.001.
  for (int j = 1; j <= kGasCount; ++j) gGasDensities[static_cast<int>(Get_SCOEFGAS(j, 1))] = Get_SCOEFGAS(j, 2);
}

// Takes the pointer by reference so that the global itself becomes null. Deleting null does
// nothing, so an object that was never made, or is already freed, passes through unharmed.
template <typename T>
void Delete(T*& object) {
  delete object;
  object = nullptr;
}

// Passed to ReadProgramIni as a callback instead of being called directly, because the table paths
// come from the settings being read.
void LoadMassAndBarrierTables() {
  gMassModel = new s_mass(0, 0, 2);
  LoadFissionBarrierTables();
  LoadHalfLifeTables();
}

}  // namespace

// The option records are made before the line and the calculation objects, and the providers are
// installed at the end, when the objects made here exist.
void CreateGlobalObjects() {
  gConfigurationFileName = "*";
  gOptionsFileName.clear();
  gSpareFileName.clear();
  gOptions = new ProgramOptions();
  gOptions->ChargeStateElectrons.clear();
  gOptions->ChargeStateMode = 0;
  gOptions->AbrasionFissionRegions = 7;
  gSchemeOptions.angle = 0;
  gOptions->AAFast = 0;
  gSecondaryTargetOptions = SecondaryTargetOptions();
  gProtonLevels = new Shell();
  gPlotOptions = new PlotOptions();
  gResolutionDefaults = ResolutionDefaults();
  gMsp144Material = new Compound(13);
  gAbrasionAblationModelName = "0 - Abrasion/Ablation v." + std::string(kAbrasionAblationVersion);
  gFusionEvaporationModelName = "ZefFus v." + std::string(kFusionEvaporationVersion);

  // Nulled before BuildDefaultLine, which starts a new line with the target and then chains each
  // block to gLastBlock.
  gFirstBlock = gLastBlock = nullptr;
  gTargetBlock = nullptr;
  gStripperBlock = nullptr;
  // From here on FreeGlobalObjects enters its stage 1 branch.
  gInitStage = 1;
  // CreateExcitationModels later takes this global, as it then stands, for the interval count of
  // the plateau sampler.
  gDefaultBinCount = 64;
  BuildDefaultLine();
  AssignChargeStateSteps();

  gCalcBlock = new CalcBlock();
  gCalc = new Ccalc(14, 14);
  gCalcSaved = new Ccalc(14, 14);
  gUserCrossSections = new CSfile();
  // Comes after the default line is built, since the dependents' ResetBlocks works on blocks.
  InstallPointCountDependents(&gStartupDependents);
  UseEngineTransportServices();
  UseFissionBarrierThresholds();
  // This source and the tuned-line check below are withdrawn first thing in FreeGlobalObjects,
  // whatever stage was reached.
  UseModelSettingsSource(ModelSettingsText);
  UseTunedLineCheck(LineValueOutsideDocumentRange);
}

int LoadNuclideTables() {
  AllocateChartTables();
  // Recorded before the tables are read, so that after a return of -1 teardown still releases the
  // tables allocated above.
  gInitStage = 2;
  if (ReadNuclideStateTable() < 0) return -1;
  ReadDiscoveryTable();
  return 1;
}

void LoadProgramSettings() { ReadProgramIni(LoadMassAndBarrierTables); }

void LoadOptionsAndStoppingTables() {
  ClearResults();
  ClearAuxResults();
  InstallRegistryInDocuments();

  // A failed read does not stop start-up: the user is told and the stage goes on with the
  // defaults.
  if (!ReadOptionsFile(gDefaultOptionsFile))
    User().MessageBox("The options file cannot be read:\n" + OptionsFilePath(gDefaultOptionsFile) +
                          "\nThe program keeps its default options.",
                      "Options", mb::kIconError);
  // Cleared after the read, so that the masks start empty and hold just the changes made from here
  // on, which teardown writes out.
  gChangedOptionGroups = 0;
  gChangedOptionGroups2 = 0;

  FillGasDensities();

  // The read has applied the point count of the mode in force; in charge-state
  // mode that is "NPcharge_states", which stays.
  gOpticsChanged = 1;

  // Set after the options file is read, so these values replace whatever the file held for the
  // same fields.
  gOptions->CutEdgeEffect = 1;
  gOptions->CalculatorDefault = 2;
  gOptions->DeltaPeak = 0;
  // Stage 1 emptied this list, so element 0 exists only if something has filled it since; indexing
  // an empty list would be undefined.
  if (!gOptions->ChargeStateElectrons.empty()) gOptions->ChargeStateElectrons[0] = 0;
  gPlotOptions->stragglingDecrease = 1.0;
  gPlotOptions->ResetDetectors();

  gProjectile = new Cproj(20, 28, 20, 140, 1, 1);
  // Dereferences the projectile made on the line before and takes the material of the stage 1
  // target, so it cannot move above either.
  gFusionCompound = new C_fusion_compound(*gProjectile, gTargetBlock->Material());
  gSettingNucleus = new Creglage(16, 26);
  gSelectedNucleus = new Creglage(16, 26);

  // The loop variable is a reference to the pointer, so the new layers are stored in the array
  // itself, where teardown finds them.
  for (Compound*& layer : gCalculatorLayers) layer = new Compound(kCalculatorLayerZ, kCalculatorLayerThickness);
  gLastCalculatorBrho = 0;
  gScanNucleus = new Celement(18, 21);
  gMonteCarloNucleus = new Celement(18, 10);
  gNavigationNucleus = new Celement(20, 20);
  ResetRangeTables();

  // Changes the target's slits to 15 mm half-width in both planes; the acceptances are read from
  // the block and handed back unchanged.
  SetPlanes(gTargetBlock, 15, 15, gTargetBlock->X().angularAcceptance, gTargetBlock->Y().angularAcceptance);
  // Both beams and the offset are filled before RecalculateOptics runs, so that it works from the
  // defaults and not from earlier contents.
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    gBeam[i] = kDefaultBeam[i];
    gOpticsBeam[i] = kDefaultOpticsBeam[i];
  }
  gBeamOffset = BeamOffset();  // on the spectrometer axis
  RecalculateOptics();

  // Replaces the 0 set in stage 1.
  gSchemeOptions.angle = 270;
  // Cleared after the defaults are in place, so the starting document counts as unmodified.
  gDocumentModified = 0;
  gTabChargeBase = new TabChargeBase();
  gAfFissileRegion = new AF_FissileRegion();
  gInitStage = 6;
}

void CreateExcitationModels() {
  // Must precede the making of gFireball2, which is given the address of this record.
  gFireballSettings2 = kSecondFireballSettings;
  gLandauSampler = std::make_unique<distribution2P>(kLandauSamplerIntervals);
  // Sized by the point count, unlike the Landau sampler with its fixed interval count; a change of
  // the count therefore needs this function run again after FreeExcitationModels.
  gPlateauSampler = std::make_unique<distribution2P>(gDefaultBinCount);
  BuildLandauSampler();
  BuildPlateauSampler();
  CreateParallelMomentumDistribution();
  gFireball = new Fireball(&gFireballSettings);
  gFireball2 = new Fireball(&gFireballSettings2);
  gInitStage = 7;
}

void FreeExcitationModels() {
  gLandauSampler.reset();
  gPlateauSampler.reset();
  FreeParallelMomentumDistribution();
  Delete(gFireball);
  Delete(gFireball2);
}

// Without the models the two reaction stores stay as they are and the transmissions alone are made
// anew. A charge-state point count of 32 gives 16 here.
void CreateSecondaryDistributions(bool withModels) {
  if (withModels) {
    gSecondaryReactions1 = std::make_unique<Base_SR>(1);
    gSecondaryReactions0 = std::make_unique<Base_SR>(0);
  }
  CreateSecondaryTransmissions(gChargeStatePointCount / 2);
  gInitStage = 8;
}

void FreeSecondaryDistributions(bool withModels) {
  if (withModels) {
    gSecondaryReactions1.reset();
    gSecondaryReactions0.reset();
  }
  // Empties the slots but keeps the array, which CreateSecondaryTransmissions can then fill again.
  for (SecondaryTransmissionSet& set : gSecondaryTransmissions)
    for (std::unique_ptr<distribution>& d : set) d.reset();
}

void CreateSwitchLabels() {
  // The labels keep addresses of fields inside gOptions and gPlotOptions, so they must go before
  // those records do; teardown resets them in its first branch. The two texts of each label are
  // padded to equal length.
  gChargeStateSwitch.reset(new SwitchLabel{&gOptions->ChargeStateMode, 0, 1, "No ", "Yes"});
  gFitFileSwitch.reset(new SwitchLabel{&gOptions->CrossSectionFitFile, 0, 1, "Fit ", "File"});
  gAcquisitionSwitch.reset(new SwitchLabel{&gPlotOptions->acquisitionStart, 0, 1, "Detector", "RF      "});
  for (std::unique_ptr<o_gate>& gate : gMCGates) gate = std::make_unique<o_gate>();
  gInitStage = 9;
  // Skipped unless the projectile, setting nucleus, target and stripper all exist, as they do
  // after stages 1 and 6.
  if (gProjectile && gSettingNucleus && gTargetBlock && gStripperBlock) RememberNewDocument();
}

void FreeGlobalObjects() {
  // Works on the stage found at entry, so the calls below cannot change which branches run. The
  // tests cascade: a stage of 6 skips the first three groups and runs those for 6, 5, 2 and 1.
  const int stage = gInitStage;
  UseModelSettingsSource({});
  UseTunedLineCheck({});
  ForgetNewDocument();
  if (stage >= 9) {
    // Comes first because the option records it saves are deleted in the last branch.
    WriteOptionsFile("", false);
    ClearResults();
    ClearAuxResults();
    ClearIsomerEntries();
    gChargeStateSwitch.reset();
    gFitFileSwitch.reset();
    gAcquisitionSwitch.reset();
    for (std::unique_ptr<o_gate>& gate : gMCGates) gate.reset();
  }
  if (stage >= 8) FreeSecondaryDistributions(true);
  if (stage >= 7) {
    FreeModelCaches();
    FreeExcitationModels();
  }
  if (stage >= 6) {
    Delete(gFusionCompound);
    Delete(gProjectile);
    Delete(gSettingNucleus);
    Delete(gSelectedNucleus);
    for (Compound*& layer : gCalculatorLayers) Delete(layer);
    Delete(gScanNucleus);
    Delete(gMonteCarloNucleus);
    Delete(gNavigationNucleus);
    ResetRangeTables();
    Delete(gTabChargeBase);
    Delete(gAfFissileRegion);
  }
  if (stage >= 5) {
    Delete(gMassModel);
    FreeFissionBarrierTables();
    FreeHalfLifeTables();
    Delete(gIonization);
  }
  if (stage >= 2)
    for (ChartTable* table : {&gNuclideStateTable, &gDiscoveryTable, &gRateStateTable}) ChartTable().swap(*table);
  if (stage >= 1) {
    // Uninstalled before the line is deleted, so a later point-count change cannot reach freed
    // blocks through it.
    InstallPointCountDependents(nullptr);
    Delete(gCalcBlock);
    DeleteLine();
    Delete(gCalc);
    Delete(gCalcSaved);
    Delete(gUserCrossSections);
    Delete(gMsp144Material);
    Delete(gPlotOptions);
    Delete(gProtonLevels);
    Delete(gOptions);
    gConfigurationFileName.clear();
    gOptionsFileName.clear();
    gSpareFileName.clear();
  }
}

}  // namespace zefa
