/*
 * Plots fragment cross sections for the fission mechanism chosen in the options. The request
 * dialog's answers pick the regions; one throwaway fragment request per model then builds the
 * cached fission models, and the region functions read those caches for each nucleus plotted.
 * Building comes first so that an interrupted build returns before a window opens. Coulomb fission
 * works on a temporary model, and fusion-fission switches the cached model to unchecked use for
 * the length of the plot. A fusion excitation function leaves this path early and is handed to its
 * own command.
 */
#include "commands/fission_cross_section_plot.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "beamline/matter_blocks.h"
#include "commands/cross_section_plot_command.h"
#include "commands/fission_plot_request.h"
#include "commands/fusion_excitation_command.h"
#include "commands/temporary_coulomb_fission_model.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/fission_fragment_yields.h"
#include "engine/setting_descriptions.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "reactions/fission_model_cache.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// The fragment whose cross section builds a model.
constexpr int kBuildingFragmentA = 20;
// Only the side effect of asking for this fragment matters: the cross section returned is dropped,
// and the model stays cached.
constexpr int kBuildingFragmentZ = 10;
// "DeexcitFunctionPoints" while a fusion-fission plot runs: the cached model taken unchecked.
constexpr int kCachedFusionModelUnchecked = 3;
// Shared by the plot title and the region title, so that both read the same.
constexpr const char* kWeightedAverageTitle = "Abrasion-Fission (Low+Middle+High)";

int CrossSectionDialogOf(int mechanism) {
  switch (mechanism) {
    case kCoulombFission:
      return kCoulombFissionCrossSectionRequest;
    case kFusionFission:
      return kFusionFissionCrossSectionRequest;
    // Takes in all the abrasion-fission regions, which share one dialog.
    default:
      return kAbrasionFissionCrossSectionRequest;
  }
}

std::string AbrasionFissionTitle(int choice) {
  if (choice == kAllListedRegions) return "Abrasion-Fission (all regions)";
  if (choice == kWeightedAverageRegion) return kWeightedAverageTitle;
  // Choices 0 to 2 are offsets from kAbrasionFissionLow in the mechanism names; the clamp keeps
  // the offset within those three.
  return gMechanismNames[kAbrasionFissionLow + std::clamp(choice, 0, 2)];
}

// The regions with their models: the fragment cross sections of the cached
// models, final or (initial) before light-particle emission.
std::vector<CrossSectionRegion> FissionRegions(int mechanism, int choice, bool initial) {
  // Gives mass first and charge second, the order in which the fragment functions take them.
  const auto fragment = [](const Celement& nucleus) {
    return std::pair<double, double>(nucleus.GetA(), nucleus.GetZ());
  };
  if (mechanism == kCoulombFission || mechanism == kFusionFission) {
    const bool coulomb = mechanism == kCoulombFission;
    // One region with an empty name, as there is nothing to tell apart in the labels. The function
    // captures by value because it is called after FissionRegions has returned.
    return {{"", coulomb ? "CoulombFission" : "Fusion-Fission", [=](const Celement& nucleus, int) {
               EPAX epax;
               const auto [A, Z] = fragment(nucleus);
               return coulomb ? CoulombFissionFragmentCS(epax, A, Z, initial)
                              : FusionFissionFragmentCS(epax, A, Z, initial);
             }}};
  }
  std::vector<CrossSectionRegion> regions;
  for (const FissionRegionChoice& region : AbrasionFissionRegionChoices(choice, gOptions->AbrasionFissionRegions)) {
    // The average can be the dialog's choice or one entry among several listed regions, so both
    // the choice and the entry's name are tested.
    const bool average =
        choice == kWeightedAverageRegion || region.name == gAbrasionFissionRegionNames[kWeightedAverageRegion];
    const std::string title =
        average ? kWeightedAverageTitle : gMechanismNames[kAbrasionFissionLow + region.members[0]];
    // The stored function needs its own copy, since the list being looped over ends with the loop.
    const std::vector<int> members = region.members;
    regions.push_back({region.name, title, [=](const Celement& nucleus, int) {
                         EPAX epax;
                         const auto [A, Z] = fragment(nucleus);
                         // A plain sum over the members, not divided by their number: members
                         // giving 2, 3 and 1 mb make 6 mb.
                         double sum = 0;
                         for (int r : members) sum += AbrasionFissionFragmentCS(epax, A, Z, r, initial);
                         return sum;
                       }});
  }
  return regions;
}

// Builds the models with one fragment request each; false when interrupted.
bool BuildFissionCrossSectionModels(int mechanism, int choice) {
  // Clears a stop left from an earlier calculation, which would otherwise make this build count as
  // interrupted.
  gAbortCalculation = 0;
  EPAX epax;
  if (mechanism == kCoulombFission) {
    // Asks for half the projectile: for Z 92 and A 238 that is Z 46 and A 119.
    epax.CrossSection(gProjectile->GetZ() / 2, gProjectile->GetA() / 2, -1, true);
  } else if (mechanism == kFusionFission) {
    FusionFissionFragmentCS(epax, kBuildingFragmentA, kBuildingFragmentZ, false);
  } else {
    std::vector<int> built;
    for (const FissionRegionChoice& region : AbrasionFissionRegionChoices(choice, gOptions->AbrasionFissionRegions))
      for (int r : region.members) {
        // Listed regions can share members, for example a single region and the average, and each
        // member's model needs only one request.
        if (std::find(built.begin(), built.end(), r) != built.end()) continue;
        built.push_back(r);
        AbrasionFissionFragmentCS(epax, kBuildingFragmentA, kBuildingFragmentZ, r, false);
        if (gAbortCalculation) break;
      }
  }
  // The flag is read before it is cleared; clearing it keeps the stop from carrying over into the
  // next calculation.
  const bool interrupted = gAbortCalculation != 0;
  gAbortCalculation = 0;
  return !interrupted;
}

std::string TxeMethodText() {
  // The f value is shown only for method 1: FisF 0.5 gives " (f=0.5000) ", other methods a single
  // blank.
  return gOptions->FisTXEmethod == 1 ? Format(" (f=%.4f) ", gOptions->FisF) : std::string(" ");
}

// Note 1 of Coulomb fission: the model's electromagnetic fission, or the
// differential cross section by hand.
std::string CoulombFissionNote(bool differential, double excitation, double differentialCS) {
  // Without a cached model the note prints zeros instead of following a null pointer.
  const FissionCS* model = gCoulombFissionCS.model.get();
  const double barrier = model != nullptr ? model->Barrier() : 0.0;
  // Here the cross section and excitation are the values typed in the dialog; only the barrier
  // comes from the model.
  if (differential)
    return Format("Diff.fission CS: %.2fmb;     Ex.Energy: %.1fMeV;    Bf: %.1fMeV;   TXE method: %1d%s",
                  differentialCS, excitation, barrier, gOptions->FisTXEmethod, TxeMethodText().c_str());
  const double crossSection = model != nullptr ? model->GetCrossSection() : 0.0;
  const double meanExcitation = model != nullptr ? model->GetExcitationEnergy() : 0.0;
  return Format("EM fission CS: %.1fmb;     <Ex.Energy>: %.1fMeV;     Bf: %.1fMeV;   TXE method: %1d%s", crossSection,
                meanExcitation, barrier, gOptions->FisTXEmethod, TxeMethodText().c_str());
}

// Note 1 of abrasion fission: the fissile nucleus of each shown region with a cross section.
std::string AbrasionFissionNote() {
  std::string note;
  for (int r = 0; r < 3; ++r) {
    // The options hold one bit per region: a value of 5 shows regions 0 and 2 and skips region 1
    // even if its model is cached.
    const FissionCS* model = gAbrasionFissionCS[r].model.get();
    if (model == nullptr || (gOptions->AbrasionFissionRegions & (1 << r)) == 0 || model->GetCrossSection() <= 0)
      continue;
    if (!note.empty()) note += "  ---  ";
    note += Format("%s*   Ex=%.0fMeV  CS=%.1fmb", model->GetText(0).c_str(), model->GetExcitationEnergy(),
                   model->GetCrossSection());
  }
  return note;
}

}  // namespace

std::string FissionSwitchesNote() {
  const std::array<FissionShell, 2>& s = gOptions->FissionShells;
  // Any nonzero switch reads as Yes. A shell prints as N, dU, C, so 82, -2.65 and 0.7 become
  // {82,-2.65,0.70}.
  return Format("Fission => Odd-Even corr.: %s;  Post-scission emission: %s;  Shells: {%d,%.2f,%.2f}&{%d,%.2f,%.2f}",
                gOptions->FisOddEvenCorrections != 0 ? "Yes" : "No",
                gOptions->FisPostScissionEvaporation != 0 ? "Yes" : "No", s[0].N, s[0].dU, s[0].C, s[1].N, s[1].dU,
                s[1].C);
}

TGraph* PlotFissionCrossSections(QWidget* parent, bool directFusion) {
  const int mechanism = gOptions->MainMechanism;
  // Done before the dialog because the excitation-function branch below plots the selected
  // nucleus.
  gSelectedNucleus->SetNucleus(*gSettingNucleus);
  FissionPlotRequest asked;
  if (mechanism == kFusionFission) {
    asked.values = FusionEnergyRangePreset();
    // A direct fusion call presets both answers to 1, which leads to the excitation function
    // unless the user changes them.
    asked.range.energyDependence = asked.range.residualFunction = directFusion ? 1 : 0;
  }
  if (RunFissionPlotDialog(CrossSectionDialogOf(mechanism), parent, asked) != kIdOk) return nullptr;
  // Only mode 1 of Coulomb fission uses the two range fields for a hand-given excitation energy
  // and differential cross section; otherwise both stay 0.
  const bool differential = mechanism == kCoulombFission && asked.mode == 1;
  const double excitation = differential ? asked.values.lower : 0.0;
  const double differentialCS = differential ? asked.values.upper : 0.0;
  if (mechanism == kFusionFission && (asked.range.energyDependence != 0 || asked.range.residualFunction != 0)) {
    PlotExcitationFunctionOfAnswers(parent, asked.range, asked.values, *gSelectedNucleus);
    return nullptr;
  }
  if (gUnattendedRun != 0) gTwoDimensionalPlot = 0;

  // Declared at function level so that the temporary model lasts through the plot and ends on
  // every return path.
  std::optional<TemporaryCoulombFissionModel> coulomb;
  if (mechanism == kCoulombFission) coulomb.emplace(excitation, differentialCS);
  // Sets the option to the value it already has; the purpose is to restore it on exit after the
  // change below.
  const ScopedValue<int> points(gOptions->FisDeexcitFunctionPoints, gOptions->FisDeexcitFunctionPoints);
  const int choice = mechanism >= kAbrasionFissionLow ? asked.mode : 0;
  if (!BuildFissionCrossSectionModels(mechanism, choice)) return nullptr;
  // Has to follow the build, which must still run under the user's own setting.
  if (mechanism == kFusionFission) gOptions->FisDeexcitFunctionPoints = kCachedFusionModelUnchecked;

  CrossSectionPlotRequest request = CrossSectionRequestOf(asked.type, asked.range, mechanism);
  request.regions = FissionRegions(mechanism, choice, asked.initial > 0);
  request.existenceTest = 3;
  request.differential = differential;
  const std::string plotTitle =
      mechanism >= kAbrasionFissionLow ? AbrasionFissionTitle(choice) : std::string(gMechanismNames[mechanism]);
  // Captures locals by reference, so it may be called only while this function is running.
  const auto notes = [&](const CrossSectionPlotRequest& shown, CSfile* userFile) {
    std::array<std::string, 3> lines = CrossSectionNotes(shown, userFile);
    lines[0] = Format("--- %s ---   ", asked.initial > 0 ? "Initial before deexcitation" : "Final CS");
    lines[0] += gProjectile->GetText(1) + " + ";
    if (const auto target = TargetNucleus()) lines[0] += target->GetText(0);
    lines[0] += " ->  " + ChartLineNote(shown);
    // The title joins the note for method 0 alone, and not when that number equals methods.
    if (shown.method != shown.methods && shown.method == 0 && mechanism != kCoulombFission)
      lines[0] += "   " + plotTitle;
    if (mechanism == kCoulombFission) lines[1] = CoulombFissionNote(differential, excitation, differentialCS);
    if (mechanism == kFusionFission) lines[1] = FusionSettingsText(-1, -1, -1);
    if (mechanism >= kAbrasionFissionLow) lines[1] = AbrasionFissionNote();
    lines[2] = FissionSwitchesNote();
    return lines;
  };
  // The first region's function also serves as the plot's model, so regions must hold at least one
  // entry.
  return ShowCrossSectionPlot(parent, request, request.regions.front().model,
                              Format("%sCross sections (%s)", differential ? "Diff." : " ", plotTitle.c_str()), notes);
}

}  // namespace zefa
