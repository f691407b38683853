/*
 * Turns the controls of the fusion plot dialog into the plot range, the energy limits and the
 * choices remembered between openings. The constructor binds the commands, SetupWindow fills the
 * controls from the remembered globals and then runs the handlers itself, so the enabled state
 * matches the radios from the start. Enabling runs down a chain: PlotKindChanged switches the two
 * control lists, then ResidualChanged and UpdateFileButton narrow the result. The energy quantity,
 * the file flag and the file name are written as soon as they change, while CheckAndAccept stores
 * the rest after the base class has accepted.
 */
#include "plot/window/fusion_plot_dialog.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/file_dialogs.h"
#include "plot/excitation_function_file.h"
#include "plot/window/fission_plot_controls.h"
#include "settings/evaporation_settings.h"
#include "settings/program_paths.h"
#include "settings/tool_settings.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

// The quantity radios have consecutive ids from kEnergyQuantityRadio, 18210 to 18214, and the
// offset of the checked one is stored as range_.energyKind.
constexpr int kEnergyQuantityCount = 5;
// Indexed by that offset, so the texts must stay in the order of the radios.
constexpr std::array<const char*, kEnergyQuantityCount> kEnergyQuantityTexts = {
    "Beam energy, MeV/u", "Beam energy, MeV", "Center of mass energy", "Excitation energy", "Compound recoil energy"};
// Positions in gEvaporationChannels. SetupWindow turns first-chance fission off only when both
// entries are 0.
constexpr int kFissionSwitch = 8;
constexpr int kBreakUpSwitch = 9;

// The controls of an excitation function and those of the reaction's energy.
constexpr std::array<int, 25> kEnergyDependenceControls = {
    kResidualYesRadio, kResidualNoRadio, kResidueButton, kFusionPointsList, kEnergyLowerEdit, kEnergyUpperEdit,
    kOneBarnCheck, kFirstChanceFissionCheck, kExcitationFileCheck, kExcitationFileButton, 18210, 18211, 18212, 18213,
    18214, kEnergyQuantityLabel, kFusionCalculatorButton, 18231, 18232, 18233, 18234, 18235, 18236, 18237, 18238};
// PlotKindChanged switches this list opposite to the one above and after it, so an id put into
// both would keep the state given here.
constexpr std::array<int, 23> kFixedEnergyControls = {
    kLowerLimitEdit, kUpperLimitEdit, 7053, 7054, 7055, 7056, 7057, 7058, 7059, 7060, 7061, 7141,
    7142,           7143,            7144, 7145, kLowerLimitLabel, kUpperLimitLabel, 7191, 7192, 7193,
    kTwoDimensionalRadio, kOneDimensionalRadio};

// The offered point count nearest to a remembered one.
int PointChoiceIndex(int points) {
  // Takes the first choice that is not below the remembered count, in list order. With choices 50,
  // 100 and 200 a remembered 120 would select 200, and a count above every choice selects the last
  // entry.
  const auto it = std::ranges::find_if(kFusionPointChoices, [points](int n) { return n >= points; });
  return it == kFusionPointChoices.end() ? static_cast<int>(kFusionPointChoices.size()) - 1
                                         : static_cast<int>(it - kFusionPointChoices.begin());
}

std::string CrossSectionFolder() { return gPaths[kCrossSectionFolderPath]; }

}  // namespace

// Keeps references to residue and values, so both must outlive the dialog. The resource id alone
// decides whether this is the fusion-fission variant.
TFusionPlotDlg::TFusionPlotDlg(QWidget* parent, Creglage& residue, PlotTypeChoice& type, PlotRangeChoice& range,
                               ModelPlotValues& values, int resourceId)
    : TPlotCSnewDlg(parent, type, range, kFusionResidue, resourceId),
      residue_(residue),
      values_(values),
      fusionFission_(resourceId == kFusionFissionPlotDialog) {
  range_.oneBarn = gFusionPlotOneBarn;
  // Only a 1 is taken over. A 0 leaves the remembered choice alone, so a caller can demand the
  // excitation function but can't demand the fixed energy this way. It must happen before
  // SetupWindow, which sets the radios from these globals.
  if (range_.energyDependence == 1) gFusionPlotEnergyDependence = 1;
  if (range_.residualFunction == 1) gFusionPlotResidual = 1;
  // Wraps a handler so that it does nothing until IsReady, which keeps commands raised while
  // SetupWindow fills the controls from acting on half-filled ones.
  const auto ready = [this](void (TFusionPlotDlg::*handler)()) {
    return [this, handler] {
      if (IsReady()) (this->*handler)();
    };
  };
  for (int id : {kEnergyDependenceRadio, kFixedEnergyRadio}) OnCommand(id, ready(&TFusionPlotDlg::PlotKindChanged));
  for (int id : {kResidualYesRadio, kResidualNoRadio}) OnCommand(id, ready(&TFusionPlotDlg::ResidualChanged));
  OnCommand(kExcitationFileCheck, ready(&TFusionPlotDlg::UpdateFileButton));
  for (int i = 0; i < kEnergyQuantityCount; ++i)
    OnCommand(kEnergyQuantityRadio + i, ready(&TFusionPlotDlg::EnergyQuantityChanged));
  OnCommand(kResidueButton, [this] { CmResidue(); });
  OnCommand(kFusionCalculatorButton, [this] { CmFusionCalculator(); });
  OnCommand(kExcitationFileButton, [this] { CmExcitationFile(); });
}

void TFusionPlotDlg::SetupWindow() {
  TPlotCSnewDlg::SetupWindow();
  // Blocks the guarded handlers while the controls are filled. They are called by hand below, once
  // every control has its value.
  SetReady(false);
  std::vector<std::string> points;
  for (int n : kFusionPointChoices) points.push_back(Format("%i", n));
  FillList(kFusionPointsList, points);
  SelectIndex(kFusionPointsList, PointChoiceIndex(gFusionPlotPoints));
  SetChecked(gFusionPlotEnergyDependence ? kEnergyDependenceRadio : kFixedEnergyRadio);
  SetChecked(gFusionPlotResidual ? kResidualYesRadio : kResidualNoRadio);
  SetChecked(kOneBarnCheck, range_.oneBarn != 0);
  SetText(kEnergyLowerEdit, TidyPlotValue("%.2f", values_.lower));
  SetText(kEnergyUpperEdit, TidyPlotValue("%.2f", values_.upper));
  // Clearing the global here also makes PlotKindChanged keep the check box disabled. One channel
  // other than 0 is enough to leave the remembered choice.
  if (gEvaporationChannels[kFissionSwitch] == 0 && gEvaporationChannels[kBreakUpSwitch] == 0)
    gShowFirstChanceFission = 0;
  SetChecked(kFirstChanceFissionCheck, gShowFirstChanceFission != 0);
  // The check starts off at each opening, so the first UpdateFileButton sets range_.excitationFile
  // to 0.
  SetChecked(kExcitationFileCheck, false);
  // Each opening starts with the center of mass energy, radio 18212, whatever range_ held before.
  range_.energyKind = 2;
  SetChecked(kEnergyQuantityRadio + range_.energyKind);
  // Replaces the stored file name by the default one for the present reaction, so a name chosen in
  // an earlier opening is not kept.
  BuildExcitationFileName();
  SetReady(true);
  PlotKindChanged();
  EnergyQuantityChanged();
  UpdateLimitLabels();
}

// Enables whole lists first and lets the narrower rules follow. The order matters, because a rule
// applied before the loops would be undone by them.
void TFusionPlotDlg::PlotKindChanged() {
  const bool fixedEnergy = IsChecked(kFixedEnergyRadio);
  for (int id : kEnergyDependenceControls) EnableControl(id, !fixedEnergy);
  for (int id : kFixedEnergyControls) EnableControl(id, fixedEnergy);
  if (fixedEnergy) {
    // The family's own rules for the controls just enabled.
    PlotTypeChanged();
    ParityChanged();
  }
  if (fusionFission_)
    for (int id : {kCrossSectionsGroup, kFinalCrossSectionsRadio, kInitialCrossSectionsRadio})
      ShowControl(id, fixedEnergy);
  // The loop has just enabled this check with the others of its list, so it is taken back here.
  if (gShowFirstChanceFission == 0) EnableControl(kFirstChanceFissionCheck, false);
  // Narrows the residue, one-barn and file controls, which the first loop enabled without regard
  // to the residual radios.
  ResidualChanged();
}

// The three controls need both the residual function and the energy dependence, so a Yes left
// checked under the fixed energy doesn't enable them.
void TFusionPlotDlg::ResidualChanged() {
  const bool residual = IsChecked(kResidualYesRadio) && IsChecked(kEnergyDependenceRadio);
  for (int id : {kResidueButton, kOneBarnCheck, kExcitationFileCheck}) EnableControl(id, residual);
  UpdateFileButton();
}

// The file is wanted only when all three choices hold. The result goes into range_ at once,
// without waiting for the dialog to be accepted.
void TFusionPlotDlg::UpdateFileButton() {
  const bool file =
      IsChecked(kResidualYesRadio) && IsChecked(kEnergyDependenceRadio) && IsChecked(kExcitationFileCheck);
  EnableControl(kExcitationFileButton, file);
  range_.excitationFile = file ? 1 : 0;
}

// If no radio is checked, the previous kind stays. Radio 18213, for example, gives kind 3 and the
// label "Excitation energy".
void TFusionPlotDlg::EnergyQuantityChanged() {
  for (int i = 0; i < kEnergyQuantityCount; ++i)
    if (IsChecked(kEnergyQuantityRadio + i)) range_.energyKind = i;
  SetText(kEnergyQuantityLabel, kEnergyQuantityTexts[range_.energyKind]);
}

// A residue accepted here rebuilds the default file name, which replaces a name chosen earlier
// through CmExcitationFile. A cancel leaves name and labels as they are.
void TFusionPlotDlg::CmResidue() {
  if (RunRegisteredDialog(kChooseResidueDialog, this, residue_) == kIdCancel) return;
  BuildExcitationFileName();
  UpdateLimitLabels();
}

// The calculator opens modeless beside the plot dialog.
void TFusionPlotDlg::CmFusionCalculator() { RunRegisteredDialog(kFusionResidueCalculatorDialog, this, residue_); }

void TFusionPlotDlg::CmExcitationFile() {
  const std::string folder = CrossSectionFolder();
  FileDialogData data;
  data.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  data.filter = "Excitation function files (*.zexf)|*.zexf|";
  data.defaultExtension = "zexf";
  data.initialFolder = folder;
  data.fileName = gPaths[kExcitationFunctionFilePath];
  // The path is kept relative to the cross-section folder. It is made absolute for the file dialog
  // and relative again only when a file was chosen.
  MakeAbsolutePath(data.fileName, folder);
  if (ChooseFileToSave(data)) {
    MakeRelativePath(data.fileName, folder);
    gPaths[kExcitationFunctionFilePath] = data.fileName;
  }
  UpdateLimitLabels();
}

void TFusionPlotDlg::UpdateLimitLabels() {
  SetText(kResidueButton, residue_.GetText(0));
  SetText(kExcitationFileButton, ExtractFileName(gPaths[kExcitationFunctionFilePath], true));
}

// Works without a projectile or a target block: the beam or material text is then empty and the
// target mass number is 0.
void TFusionPlotDlg::BuildExcitationFileName() {
  std::string beam, material;
  int targetA = 0;
  // The qualified call takes Celement's own text even if the projectile's class overrides GetText.
  if (gProjectile != nullptr) beam = gProjectile->Celement::GetText(0);
  if (gTargetBlock != nullptr) {
    Compound& target = gTargetBlock->Material();
    material = target.BuildName();
    targetA = target.GetComponentA(0);
  }
  gPaths[kExcitationFunctionFilePath] =
      DefaultExcitationFunctionName(beam, targetA, material, fusionFission_, residue_.GetText(0));
}

// Reads most controls into locals before the base class runs, because the base call may end the
// dialog.
void TFusionPlotDlg::CheckAndAccept() {
  const bool energyDependence = IsChecked(kEnergyDependenceRadio);
  const bool residual = IsChecked(kResidualYesRadio);
  const bool oneBarn = IsChecked(kOneBarnCheck);
  const int pointsIndex = SelectedIndex(kFusionPointsList);
  const double lower = PlotNumberIn(Text(kEnergyLowerEdit));
  const double upper = PlotNumberIn(Text(kEnergyUpperEdit));
  TPlotCSnewDlg::CheckAndAccept();
  // The base class reports a refusal only by leaving the dialog open, so visibility is the test.
  // Nothing below is stored in that case.
  if (isVisible()) return;  // refused
  gFusionPlotEnergyDependence = energyDependence ? 1 : 0;
  gFusionPlotResidual = residual ? 1 : 0;
  gShowFirstChanceFission = IsChecked(kFirstChanceFissionCheck) ? 1 : 0;
  range_.energyDependence = energyDependence ? 1 : 0;
  // The plot gets the residual function only together with the energy dependence, while
  // gFusionPlotResidual remembers the radio by itself for the next opening.
  range_.residualFunction = residual && energyDependence ? 1 : 0;
  range_.oneBarn = gFusionPlotOneBarn = oneBarn ? 1 : 0;
  // The clamp turns an index of -1, as for an empty selection, into the first choice.
  gFusionPlotPoints = kFusionPointChoices[std::clamp(pointsIndex, 0, int(kFusionPointChoices.size()) - 1)];
  values_.lower = lower;
  values_.upper = upper;
}

}  // namespace zefa::ui
