/*
 * Binds program settings to the variables that hold them, through one table of rows that reading,
 * writing, listing and the rate text share. SettingRows builds the table anew at each call from
 * gOptions and the folder globals, which must therefore be set up first. ReadProgramIni fills the
 * variables row by row, checks the cluster pair, shows the collected notes, reads the texts that
 * have no row and last runs the caller's function. WriteProgramIni sends the variables back
 * through the same rows, so a setting added to the table is read, written and listed without
 * further code.
 */
#include "settings/program_ini.h"

#include <optional>
#include <string>
#include <vector>

#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"
#include "platform/system/profile.h"
#include "platform/system/user_channel.h"
#include "settings/chart_display_settings.h"
#include "settings/global_objects.h"
#include "settings/ini_key.h"
#include "settings/internet_options.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/setting_controls.h"
#include "settings/tool_settings.h"
#include "settings/version_number.h"
#include "settings/worker_count.h"

namespace zefa {

namespace {

using Kind = IniKind;
using SettingKey = IniKey;

// A check box: off or on.
constexpr QuantityRange kBoxRange{0, 1, true, true, "", true};
// Whole numbers from lo to hi.
constexpr QuantityRange WholeRange(int lo, int hi) { return {double(lo), double(hi), true, true, "", true}; }

// A setting with what it feeds.
struct ProgramSettingRow {
  // Only RateProgramSettingsText selects by this, and ProgramSettingValues passes it on; reading
  // and writing treat all rows alike.
  ProgramSettingUse use;
  SettingKey key;
};

// Every setting in the order of the write. A number edited by a control takes the control's
// range (its radio buttons, boxes, list entries, the range of its field; a cluster the nucleus
// chooser's Z and A, A not below Z, see ReadProgramIni); the others any number. What feeds the rates: the mass
// tables and the ionization energy, and the decay models the working
// half-life asks (alpha decay and proton emission). The spontaneous-fission
// model, the cluster settings, the half-life limits and the Isotopes window's
// choices feed only the decay calculators and the Isotopes window (whose
// changes to the nuclide states are stamped as such); the chart's "Show"
// settings are display settings the rate driver also reads: it calculates no
// nucleus they hide, and the results of those nuclei stay.
std::vector<ProgramSettingRow> SettingRows() {
  // The letter decides whether a row enters RateProgramSettingsText. Moving a row to or from R
  // changes that text, and with it whatever is compared by it.
  constexpr ProgramSettingUse R = ProgramSettingUse::kRate;
  constexpr ProgramSettingUse D = ProgramSettingUse::kDisplay;
  constexpr ProgramSettingUse T = ProgramSettingUse::kTool;
  constexpr ProgramSettingUse F = ProgramSettingUse::kFile;
  // The rows hold addresses of members of this object, so gOptions must not be null here, and a
  // list must not be used after the object is replaced. The callers build a fresh list each time
  // and keep none.
  ProgramOptions& o = *gOptions;
  PlotIdentSettings& ident = gChartIdentSettings;
  const std::string workBin = gWorkDir + "bin";
  // A row gives the section, the key, the kind, the number format, the default and the variable it
  // is bound to, then, where needed, the range or the list of choices. In the "ShowFit" row, for
  // example, 1 is the default and o.ShowFit the variable. The order of the rows is also the order
  // of the lines in the rate text, so moving an R row changes that text though no value changed.
  std::vector<ProgramSettingRow> keys = {
      {F, {"DefaultFiles", "Configuration", Kind::kPath, "", 0, PathBinding{&gDefaultConfigFile, gConfigFolder}}},
      {F, {"DefaultFiles", "OptionFile", Kind::kPath, "", 0, PathBinding{&gDefaultOptionsFile, gOptionsFolder}}},
      {T, {"DefaultFiles", "TwinsolFile", Kind::kPath, "", 0, PathBinding{&gTwinsolFile, gFilesFolder}}},
      {T, {"DefaultFiles", "IsolCatcherFile", Kind::kPath, "", 0, PathBinding{&gCatcherFile, gFilesFolder}}},
      {T, {"DefaultFiles", "TableIso25File", Kind::kPath, "", 0, PathBinding{&gNuclideChartFile, workBin}}},
      {T, {"DefaultFiles", "TableIso25ListFile", Kind::kPath, "", 0, PathBinding{&gDecayModeListFile, workBin}}},
      {F, {"DefaultFiles", "UserDBFFile", Kind::kUserDatabase, "", 0, PathBinding{&gUserDatabaseFile, workBin}}},
      {D, {"Display", "3d-animation", Kind::kInt, "%1d", 0, &o.Animation3D, {}, kBoxRange}},
      {D, {"Display", "navigation", Kind::kInt, "%1d", 1, &o.Navigation, {}, kBoxRange}},
      {D, {"Display", "sound", Kind::kInt, "%1d", 0, &o.Sound, {}, kBoxRange}},
      {D, {"Display", "ShowFit", Kind::kInt, "%1d", 1, &o.ShowFit, {}, kBoxRange}},
      {D, {"MatrixEnvelope", "XY", Kind::kInt, "%1d", 2, &o.EnvelopeXY, {}, ChoiceRange(kEnvelopeXYCount)}},
      {D, {"MatrixEnvelope", "L", Kind::kInt, "%1d", 0, &o.EnvelopeL, {}, kBoxRange}},
      {D, {"MatrixEnvelope", "Matrix", Kind::kInt, "%1d", 0, &o.EnvelopeMatrix, {}, ChoiceRange(kEnvelopeMatrixCount)}},
      {D, {"MatrixEnvelope", "Dimension", Kind::kInt, "%1d", 0, &o.EnvelopeDimension, {},
           ChoiceRange(kEnvelopeDimensionCount)}},
      {D, {"MatrixEnvelope", "Diagonal", Kind::kInt, "%1d", 0, &o.EnvelopeDiagonal, {},
           ChoiceRange(kEnvelopeDiagonalCount)}},
      {D, {"MatrixEnvelope", "PlotQuads", Kind::kInt, "%1d", 0, &o.EnvelopePlotQuads, {}, kBoxRange}},
      {D, {"Display", "ShowIsomers", Kind::kInt, "%1d", 1, &o.ShowIsomers, {}, kBoxRange}},
      {D, {"Display", "ShowUnbound", Kind::kInt, "%1d", 0, &o.ShowUnbound, {}, kBoxRange}},
      {D, {"Display", "ShowUnknown", Kind::kInt, "%1d", 1, &o.ShowUnknown, {}, kBoxRange}},
      {D, {"Display", "DiscoveryHistory", Kind::kInt, "%1d", 0, &o.DiscoveryHistory, {}, kBoxRange}},
      {R, {"Mechanism", "MassExcessFile", Kind::kPath, "", 0, PathBinding{&gMassTableFile, workBin}}},
      {R, {"Mechanism", "IsomerDatabaseFile", Kind::kPath, "", 0, PathBinding{&gIsomerDatabaseFile, gBinFolder}}},
      {R, {"Mechanism", "ionization_energy", Kind::kInt, "%d", 1, &o.IonizationEnergy, {}, kBoxRange}},
      {T, {"Calculation", "Tweak", Kind::kDouble, "%.3f", 0.1, &gTweakPercent, {}, kTweakRange}},
      {T, {"Calculation", "Workers", Kind::kInt, "%d", 0, &gWorkerLimit}},
      {D, {"Plot", "NP_fusion_plot", Kind::kInt, "%d", 32, &gFusionPlotPoints, {}, {}, kFusionPointChoices}},
      {D, {"Display", "TOI_background", Kind::kColour, "%u", 15658734, &gChartBackgroundColour}},
      {R, {"ProtonDecay", "Code", Kind::kInt, "%d", 1, &o.ProtonDecayCode, {}, ChoiceRange(kWidthCodeCount)}},
      {R, {"ProtonDecay", "L_1p", Kind::kInt, "%d", 0, &o.ProtonDecayL1p, {}, ChoiceRange(kOrbitalChoiceCount)}},
      {R, {"ProtonDecay", "L_2p", Kind::kInt, "%d", 1, &o.ProtonDecayL2p, {}, ChoiceRange(kOrbitalChoiceCount)}},
      {R, {"ProtonDecay", "Radius", Kind::kDouble, "%.3g", 1.17, &o.ProtonDecayRadius, {}, kRadiusParameterRange}},
      {R, {"ProtonDecay", "Use", Kind::kNumber, "%d", 0, &o.ProtonDecayUse, {}, ChoiceRange(kProtonEmissionUseCount)}},
      {R, {"AlphaDecay", "Model", Kind::kNumber, "%d", 0, &o.AlphaDecayModel, {}, ChoiceRange(kAlphaModelCount)}},
      {T, {"SpontaneousFission", "Model", Kind::kNumber, "%d", 4, &o.SpontaneousFissionModel, {}, ChoiceRange(kFissionModelCount)}},
      {T, {"ClusterEmission", "Code", Kind::kInt, "%d", 1, &o.ClusterEmissionCode, {}, ChoiceRange(kWidthCodeCount)}},
      {T, {"ClusterEmission", "Z_cluster", Kind::kInt, "%d", 6, &o.ZCluster, {}, WholeRange(1, kMostChosenZ)}},
      {T, {"ClusterEmission", "A_cluster", Kind::kNumber, "%d", 12, &o.ACluster, {}, WholeRange(1, kMostChosenA)}},
      {T, {"ClusterEmission", "Radius", Kind::kDouble, "%.3g", 1.02, &o.ClusterEmissionRadius, {}, kRadiusParameterRange}},
      {T, {"Display", "IncludeUnbound", Kind::kInt, "%d", 1, &o.IncludeUnbound, {}, kBoxRange}},
      {T, {"Display", "HalflifeThresholdUnbound", Kind::kDouble, "%.3e", 1e-9, &o.HalflifeThresholdUnbound, {},
           InUnit(kNonNegativeRange, "s")}},
      {T, {"Display", "HalflifeThresholdStable", Kind::kDouble, "%.3e", 1e14, &o.HalflifeThresholdStable, {},
           QuantityRange{kLowestStableThreshold, kHighestStableThreshold, true, true, "s"}}},
      {T, {"Display", "DecayBranchRatio", Kind::kDouble, "%.3f", 5, &o.DecayBranchRatio, {},
           QuantityRange{kLowestBranchRatio, kHighestBranchRatio, true, true, "%"}}},
  };
  // Two sections share the same eight keys and differ only in the record they fill and in their
  // defaults. The defaults stand in the order of the names, fields and ranges below.
  struct StyleGroup {
    const char* section;
    PlotLabelStyle* style;
    std::array<int, 8> defaults;
  } groups[] = {{"RDG_Ident", &ident.labels, {0, 1, 0, 1, 0, 1, 0, 0}},
                {"RDG_Value", &ident.values, {-2, -2, 1, 0, 0, 1, 0, 0}}};
  // Both ends belong to the range, hence the minus one: a lowest change of -2 with 5 choices would
  // give -2 to 2.
  constexpr QuantityRange change = WholeRange(kLowestLabelChange, kLowestLabelChange + kLabelChangeCount - 1);
  // One range for each of the eight keys, by position: the width, the height and, at the end, the
  // vertical shift share the range of the label changes.
  const QuantityRange ranges[] = {change,    change, kBoxRange, kBoxRange, kBoxRange, ChoiceRange(kLabelShowModeCount),
                                  ChoiceRange(kLabelEffectCount), change};
  for (const StyleGroup& g : groups) {
    PlotLabelStyle& s = *g.style;
    // Fields, names, defaults and ranges are matched by index alone, so a key added or moved in
    // one must be added or moved in all four, and the count 8 with them. At i = 0 the "RDG_Value"
    // group gives the key "Width" with default -2, bound to ident.values.width.
    int* fields[] = {&s.width, &s.height, &s.italic, &s.bold, &s.underline, &s.show, &s.colour, &s.vshift};
    const char* names[] = {"Width", "Height", "Italic", "Bold", "Under", "Show", "Color", "VShift"};
    for (int i = 0; i < 8; ++i)
      keys.push_back({D, {g.section, names[i], Kind::kInt, "%d", double(g.defaults[i]), fields[i], {}, ranges[i]}});
  }
  // These share the section "RDG_Value" with the second style group but have no counterpart in
  // "RDG_Ident", so they stand outside the loop.
  keys.insert(keys.end(), {
                              {D, {"RDG_Value", "Dim", Kind::kInt, "%d", 1, &ident.showUnit, {}, kBoxRange}},
                              {D, {"RDG_Value", "Sec", Kind::kInt, "%d", 1, &ident.halfLifeStyle, {}, kBoxRange}},
                              {D, {"RDG_Value", "SecS", Kind::kInt, "%d", 0, &ident.secondStyle, {}, kBoxRange}},
                              {D, {"RDG_Value", "CellBorder", Kind::kInt, "%d", 0, &ident.cellBorders, {}, kBoxRange}},
                              {D, {"RDG_Value", "Grid", Kind::kInt, "%d", 1, &ident.grids, {}, kBoxRange}},
                              {D, {"RDG_Value", "Slits", Kind::kInt, "%d", 1, &ident.projectileLines, {}, kBoxRange}},
                              {D, {"RDG_Value", "BorderColor", Kind::kColour, "%ul", 8302127, &ident.borderColour}},
                          });
  // Each decay mode gives three rows under the same key, told apart by their sections. The mode's
  // table entry supplies the defaults, and the three colour arrays must hold kDecayModeCount
  // elements in the order of that table.
  for (int i = 0; i < kDecayModeCount; ++i) {
    const DecayModeColours& mode = kDecayModeColours[i];
    keys.push_back({D, {"Decay_Font", mode.key, Kind::kColour, "%ul", double(mode.font), &gDecayFontColours[i]}});
    keys.push_back({D, {"Decay_Background", mode.key, Kind::kColour, "%ul", double(mode.background),
                        &gDecayBackgroundColours[i]}});
    keys.push_back({D, {"Decay_Label", mode.key, Kind::kColour, "%ul", double(mode.label), &gDecayLabelColours[i]}});
  }
  // The upper end of "Flags" admits every combination of one bit for each printout item: 9 items
  // would give 0 to 511. "ZEFAfactor_value" has no range, so the number is not limited here.
  keys.insert(keys.end(),
              {
                  {F, {"R2700_printout", "TallumPath", Kind::kPath, "", 0, PathBinding{&gPrintoutFolder, ""}}},
                  {T, {"R2700_printout", "Flags", Kind::kInt, "%d", 507, &gPrintoutApplyMask, {},
                       WholeRange(0, (1 << kPrintoutItemCount) - 1)}},
                  {T, {"R2700_printout", "Factors", Kind::kInt, "%d", 1, &gPrintoutUseFieldFactors, {}, kBoxRange}},
                  {T, {"R2700_printout", "ZEFAfactor_use", Kind::kInt, "%d", 1, &gPrintoutUseManualFactor, {}, kBoxRange}},
                  {T, {"R2700_printout", "ZEFAfactor_value", Kind::kDouble, "%.4f", 0.9707, &gPrintoutManualFactor}},
              });
  return keys;
}

// The cluster as the nucleus chooser gives it, A not below Z: else both rows
// take their defaults, and the note returned names them.
std::optional<std::string> KeepClusterNucleus(const ProfileFile& profile) {
  ProgramOptions& o = *gOptions;
  // Equal numbers pass, as a nucleus without neutrons has A = Z. Each row's own range cannot catch
  // a bad pair: Z 14 and A 12 may both lie in range, yet together they are replaced.
  if (o.ACluster >= o.ZCluster) return std::nullopt;
  // The replacements come from a new ProgramOptions, not from the default column of the rows, so a
  // default changed in one place has to be changed in the other.
  const ProgramOptions fresh;
  // Put together before the assignments below, because it quotes the rejected numbers beside the
  // ones taken. The line number is 0 when the file has no line for "A_cluster".
  const std::string note =
      Format("line %d: \"A_cluster\" %d is below \"Z_cluster\" %d in [ClusterEmission] (a nucleus has A from Z to %d): "
             "%d and %d were taken.",
             profile.LineOf("ClusterEmission", "A_cluster").value_or(0), o.ACluster, o.ZCluster, kMostChosenA,
             fresh.ZCluster, fresh.ACluster);
  o.ZCluster = fresh.ZCluster;
  o.ACluster = fresh.ACluster;
  return note;
}

}  // namespace

std::string RateProgramSettingsText() {
  std::string text;
  // The text comes from the variables in force, not from the file, so a value changed in memory
  // counts before it is written. A new key name or number format changes the text as well.
  for (const auto& [use, key] : SettingRows())
    if (use == ProgramSettingUse::kRate) text += "[" + key.section + "] " + key.key + " = " + IniKeyText(key) + "\n";
  return text;
}

std::vector<ProgramSettingValue> ProgramSettingValues() {
  std::vector<ProgramSettingValue> values;
  // Takes every row whatever it feeds, so this list, unlike the rate text, also shows paths,
  // colours and tool settings.
  for (const auto& [use, key] : SettingRows()) values.push_back({key.section, key.key, key.kind, use, IniKeyText(key), key.range});
  return values;
}

void ReadProgramIni(const std::function<void()>& afterReading) {
  // While the stage stands at 5, SetPointCount resets the blocks but leaves the excitation models
  // and the secondary distributions alone, as these need stages 7 and 8.
  gInitStage = 5;
  const ProfileFile profile(gWorkDir + kSettingsFileName);
  std::vector<std::string> notes;
  // A row gives at most one note. They are gathered so that a file with several bad values brings
  // up one message, not one for each.
  for (const ProgramSettingRow& setting : SettingRows())
    if (std::optional<std::string> note = ReadIniKey(setting.key, profile)) notes.push_back(std::move(*note));
  // Has to follow the loop, since it compares two settings that must both have been read.
  if (std::optional<std::string> note = KeepClusterNucleus(profile)) notes.push_back(std::move(*note));
  if (!notes.empty()) User().MessageBox(IniNotesText(profile.Path(), notes), "Reading the file", mb::kIconWarning);
  // The texts from here to the slideshow have no row in SettingRows: WriteProgramIni does not set
  // them and ProgramSettingValues does not list them. A missing key gives an empty text.
  gDocumentationBase = profile.GetString("Documentation", "Base", "");
  gNuclideChartBase = profile.GetString("Outside pages", "Nuclide chart", "");
  gElementCardBase = profile.GetString("Outside pages", "Element card", "");
  gNuclideDataBase = profile.GetString("Outside pages", "Nuclide data", "");
  gIsotopeTableBase = profile.GetString("Outside pages", "Isotope table", "");
  gEncyclopediaBase = profile.GetString("Outside pages", "Encyclopedia", "");
  gReactionKnowledgeBase = profile.GetString("Outside pages", "Reaction knowledge base", "");
  gDiscoveryAbstractsBase = profile.GetString("Outside pages", "Isotope discovery", "");
  gHfbMassTablesBase = profile.GetString("Outside pages", "HFB mass tables", "");
  gAtomicSpectraBase = profile.GetString("Outside pages", "Atomic spectra", "");
  gContactAddress = profile.GetString("Documentation", "Contact", "");
  // The keys count from 1 and the array from 0: element 0 is read from "Picture 1".
  for (std::size_t i = 0; i < gSlideshowAddresses.size(); ++i)
    gSlideshowAddresses[i] = profile.GetString("Slideshow", Format("Picture %zu", i + 1).c_str(), "");
  if (afterReading) afterReading();
}

bool WriteProgramIni() {
  const std::string programFile = gProgramDir + kSettingsFileName;
  // Both conditions are needed for the program directory: with gWorkInRoot 1 but no right to write
  // there, the settings go to the work directory.
  const std::string file = gProgramDirWritable && gWorkInRoot == 1 ? programFile : gWorkDir + kSettingsFileName;
  ProfileFile profile(file);
  const std::string workInRoot = Format("%1d", gWorkInRoot);
  // The chain stops at the first key that fails, so the version keys after it are not set, but the
  // settings below are still stored.
  bool stored = profile.SetString("Version", "ZEFA", kProgramVersionText) &&
                profile.SetString("Version", "AA", kAbrasionAblationVersion) &&
                profile.SetString("Version", "ZefFus", kFusionEvaporationVersion) &&
                profile.SetString("Version", "Last_revision", kRevisionDate) &&
                profile.SetString("Version", "WorkInROOT", workInRoot);
  // StoreIniKey stands before the "&&" so that it runs for every row: one failed key makes the
  // result false without keeping the later ones from being stored. The Save below is placed first
  // for the same reason.
  for (const ProgramSettingRow& setting : SettingRows())
    stored = StoreIniKey(setting.key, profile) && stored;
  stored = profile.Save() && stored;
  // When the settings went to the program directory its file already has "WorkInROOT" from the
  // version block, so the separate write is needed only for a file elsewhere.
  if (gProgramDirWritable && file != programFile)
    stored = WritePrivateProfileString("Version", "WorkInROOT", workInRoot, programFile) && stored;
  // One message covers a failure at any of the steps above.
  if (!stored) User().MessageBox("Could not write the settings file\n" + file, "Error!", mb::kIconError);
  return stored;
}

}  // namespace zefa
