/*
 * Lets the user choose the main reaction mechanism, the further active mechanisms and the
 * energy-loss, straggling, charge-state and mass settings. The main mechanism, the activity mask
 * and the database paths change in the globals while the dialog is open, so done() puts them back
 * on any result but OK. The other cells stay in the controls until CmOk checks and stores them. A
 * new main mechanism goes first to gOptions, then to the extra boxes, and from the boxes back into
 * the mask. The saved copies must be taken before the user can change anything: the paths in the
 * constructor, the mechanism and mask in SetupWindow.
 */
#include "editors/mechanisms/mechanism_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>

#include "platform/ui/command_ids.h"
#include "engine/program_databases.h"
#include "deexcitation/data_set_labels.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/checked_number.h"
#include "editors/mechanisms/reaction_text.h"
#include "matter/charge_state_cache.h"
#include "matter/charge_state_settings.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_ini.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// The mechanism radio buttons in index order; index 4 stands for the three abrasion-fission variants.
constexpr int kMechanismRadios[] = {7100, 7101, 7102, 7103, 7104, 7107, 7108};
constexpr int kChosenAbrasionFission = 4;
constexpr int kChosenIsol = 6;
// The mechanism of each extra-mechanism box; -1 the abrasion-fission family.
constexpr int kExtraBoxMechanisms[] = {kProjectileFragmentation, kFusionResidue, kFusionFission,
                                       kCoulombFission, -1, kTwoBodyReaction};
// Indexed like the first five mechanism radios. Indices 1 and 2 open the same fusion dialog.
constexpr int kSettingsDialogs[] = {kFragmentationModelDialog, kFusionDialog, kFusionDialog,
                                    kCoulombFissionDialog, kAbrasionFissionDialog};
constexpr int kHiddenControls[] = {7105, 7106, 7116, 7117, 7118, 7119};
constexpr int kMechanismOptionGroup = 6;
constexpr const char* kMechanismAttention = "\"ZEFA++\" -  Attention!";
constexpr const char* kMechanismHelpTopic = "help/production_mechanism.html";

bool IsFissionFamily(int mechanism) { return mechanism >= kAbrasionFissionLow && mechanism <= kAbrasionFissionHigh; }

// The chosen radio index of a main mechanism id and back.
int IndexOfMechanism(int mechanism) {
  // The three variants share one radio, so later ids move down by two: 7 becomes index 5 and 8
  // becomes index 6. This holds only while the variants are the consecutive ids 4 to 6.
  if (IsFissionFamily(mechanism)) return kChosenAbrasionFission;
  return mechanism > kAbrasionFissionHigh ? mechanism - 2 : mechanism;
}
// The variant counts only for index 4; with variant 2 it gives the third abrasion-fission id.
// Index 5 goes back to id 7 and index 6 to id 8.
int MechanismOfIndex(int index, int variant) {
  if (index == kChosenAbrasionFission) return kAbrasionFissionLow + variant;
  return index > kChosenAbrasionFission ? index + 2 : index;
}

// The lowest abrasion-fission variant of AbrasionFission/HML, 0 when none.
int LowestWantedVariant() {
  // Bit k of the regions stands for variant k, so a value of 6 (bits 1 and 2) returns 1. A result
  // of 0 can mean either variant 0 or no bit set.
  for (int k = 0; k < 3; ++k)
    if (gOptions->AbrasionFissionRegions & (1 << k)) return k;
  return 0;
}

}  // namespace

TMechanismDlg::TMechanismDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  gMechanismDialogOpen = true;
  const std::string workBin = JoinPath(gWorkDir, "bin");
  const std::string programBin = JoinPath(gProgramDir, "bin");
  // The order is fixed: 0 is the mass table, 1 the isomer database and 2 the user database. The
  // browse buttons and StoreMassModelAndDatabases address the entries by these indices.
  files_ = {{
      {kMassTableFilePath, kMassFileText, workBin, "User's MassExcess File (*.zme)|*.zme|", "zme", {}},
      {kIsomerDatabaseFilePath, kIsomerFileText, programBin, "Isomer database file (*.dbf)|*.dbf|", "dbf", {}},
      {kUserDatabaseFilePath, kUserDatabaseText, workBin, "User database file (*.dbf)|*.dbf|", "dbf", {}},
  }};
  // Kept for two uses: Restore puts these paths back, and OK compares against them to find out
  // which file was changed.
  for (DatabaseFile& file : files_) file.saved = gPaths[file.path];

  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  SetNumberField(kStragglingSlope, "Straggling slope", kAnyNumber);
  SetNumberField(kStragglingFreeMember, "Straggling free member", kAnyNumber);
  SetNumberField(kChargeAutoEnergy, "Energy of the automatic charge states", InUnit(kNonNegativeRange, "MeV/u"));
  SetNumberField(kLeonWidth, "Leon width", kLeonCoefficientRange);
  SetNumberField(kLeonCorrection, "Leon correction", kLeonCoefficientRange);
  SetNumberField(kLeonPower, "Leon power", kLeonPowerRange);
  SetNumberField(kGlobalUpperBoundary, "Upper boundary of Global", {35, 200, true, true, "", true});
  SetNumberField(kGlobalMinZ, "Minimum Z of Global", {2, 200, true, true, "", true});
  // At most one electron fewer than the projectile's Z: Z = 20 allows 0 to 19. The max keeps the
  // range from turning negative for Z = 0. The projectile must exist before this dialog is built.
  SetNumberField(kZmQAfterReaction, "Electrons after the reaction",
                 {0, static_cast<double>(std::max(0, gProjectile->GetZ() - 1)), true, true, "", true});

  for (int i = 0; i < static_cast<int>(std::size(kMechanismRadios)); ++i)
    OnCommand(kMechanismRadios[i], [this, i] { MechanismChosen(i); });
  for (int k = 0; k < 6; ++k) OnCommand(kExtraMechanismFirst + k, [this] { MaskFromBoxes(); });
  for (int i = 0; i < 5; ++i) OnCommand(kSettingsButtonFirst + i, [this, i] { RunModelDialog(kSettingsDialogs[i]); });
  OnCommand(kPrefragmentButton, [this] { RunModelDialog(kPrefragmentSettingsDialog); });
  OnCommand(kChargeSuppressionButton, [this] { RunModelDialog(kChargeSuppressionDialog); });
  // A dialog opened from here reports its change to its parent, and this passes the news on to the
  // main window.
  OnCommand(kCmChildDialogChanged, [this] { NotifyMainWindow(); });
  OnChange(kChargeMethodCombo, [this] { ChargeMethodChanged(); });
  OnChange(kEnergyStragglingCombo, [this] { StragglingModelChanged(); });
  for (int id : {kMassDatabaseAndCalculation, kMassCalculationOnly})
    OnCommand(id, [this] { MassMethodChanged(); });
  for (int k = 0; k < 3; ++k) OnCommand(kChargeForEnergyFirst + k, [this] { ChargeForEnergyChanged(); });
  OnCommand(kMassFileBrowse, [this] { Browse(files_[0]); });
  OnCommand(kIsomerFileBrowse, [this] { Browse(files_[1]); });
  OnCommand(kUserDatabaseBrowse, [this] { Browse(files_[2]); });
  for (int id : {kLeonHelp, kChargeHelp}) OnCommand(id, [this] { CmHelp(); });
}

// Repeats what done() does, so the flag is also cleared when the dialog is destroyed without
// having been closed through done().
TMechanismDlg::~TMechanismDlg() { gMechanismDialogOpen = false; }

void TMechanismDlg::SetupWindow() {
  const ProgramOptions& o = *gOptions;
  SetText(kReactionLine, ReactionLineText());

  FillControls();
  // Mechanism and mask are saved before SyncExtraMechanismBoxes below, which can already change
  // the mask.
  savedMechanism_ = o.MainMechanism;
  savedMask_ = gActiveMechanisms;
  chosen_ = IndexOfMechanism(o.MainMechanism);
  // With an abrasion-fission main mechanism the variant comes from its id. Otherwise the lowest
  // wanted one is held ready for the moment the user picks that radio.
  variant_ = IsFissionFamily(o.MainMechanism) ? o.MainMechanism - kAbrasionFissionLow : LowestWantedVariant();
  for (int id : kHiddenControls) {
    EnableControl(id, false);
    ShowControl(id, false);
  }
  SetChecked(kMechanismRadios[chosen_]);

  // Only after the controls are filled, because MechanismChosen and MaskFromBoxes ignore calls
  // until now. It must also come before SyncExtraMechanismBoxes, whose last step is MaskFromBoxes.
  SetReady(true);
  ShowPictures();
  ChargeForEnergyChanged();
  ChargeMethodChanged();
  StragglingModelChanged();
  UpdateSettingsButtons();
  MassMethodChanged();
  SyncExtraMechanismBoxes();
  if (auto* tabs = Control<QTabWidget>(16665)) {
    tabs->setCurrentIndex(0);
    // The pictures and the help button depend on the current page, so each page change has to set
    // their visibility again.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { ShowPictures(); });
  }
}

// OK reads these texts back as numbers, so the formats here decide how many decimals survive a
// round trip. Leon's power gets six, the other fractional cells three.
void TMechanismDlg::FillControls() {
  const ProgramOptions& o = *gOptions;
  SelectIndex(kEnergyLossCombo, o.EnergyLoss);
  SelectIndex(kEnergyStragglingCombo, o.EnergyStraggling);
  SelectIndex(kAngularStragglingCombo, o.AngularStraggling);
  SetChecked(o.EnerStragMethod == 1 ? kStragglingIntegration : kStragglingInterpolation);
  SetChecked(o.EnerStragShape == 0 ? kStragglingGaussian : kStragglingMoyal);
  SetText(kStragglingSlope, TidyNumber("%.3f", gStragglingCoefficientK1));
  SetText(kStragglingFreeMember, TidyNumber("%.3f", gStragglingCoefficientK2));

  SelectIndex(kChargeMethodCombo, o.ChargeStateMethod);
  // A stored value outside 0 to 2 still checks a button: 5 selects the third one.
  SetChecked(kChargeForEnergyFirst + std::clamp(o.UseChargeForEnergy, 0, 2));
  SetText(kChargeAutoEnergy, TidyNumber("%.3f", o.EnergyValueForChargeAuto));
  SetText(kLeonWidth, TidyNumber("%.3f", gLeonCoefficients.width));
  SetText(kLeonCorrection, TidyNumber("%.3f", gLeonCoefficients.correction));
  SetText(kLeonPower, TidyNumber("%.6f", gLeonCoefficients.power));
  SetChecked(o.EquilibriumMode == 0 ? kGlobalEquilibrium : kGlobalNonEquilibrium);
  SetText(kGlobalUpperBoundary, TidyNumber("%.3f", o.UBGlobal));
  SetText(kGlobalMinZ, TidyNumber("%d", o.MinZGlobal));
  SelectIndex(kEquilibriumThicknessCombo, o.EquilThickness);
  SetChecked(kChargeStateOptimisation, o.ChargeStateOptimization != 0);
  SetText(kZmQAfterReaction, TidyNumber("%d", o.ZmQAfterReaction));

  SetChecked(gMassModel->GetMassMethod() == 0 ? kMassDatabaseAndCalculation : kMassCalculationOnly);
  FillList(kMassDatabaseCombo, {gMassModelLabels[0], gMassModelLabels[1]});
  // The list has just two entries, so any higher database index is shown as the second one.
  SelectIndex(kMassDatabaseCombo, std::min(gMassModel->GetMassDatabase(), 1));
  SelectIndex(kMassFormulaCombo, gMassModel->GetMassFormula());
  for (const DatabaseFile& file : files_) ShowPath(file);
  SetChecked(kIonizationEnergy, o.IonizationEnergy != 0);
}

// Runs for a radio that has just been checked; a call for an unchecked one, or one during setup,
// is dropped. The option is written first because SyncExtraMechanismBoxes reads the main mechanism
// from gOptions.
void TMechanismDlg::MechanismChosen(int index) {
  if (!IsReady() || !IsChecked(kMechanismRadios[index])) return;
  chosen_ = index;
  gOptions->MainMechanism = MechanismOfIndex(chosen_, variant_);
  ShowPictures();
  SyncExtraMechanismBoxes();
  UpdateSettingsButtons();
}

void TMechanismDlg::ShowPictures() {
  const auto* tabs = Control<QTabWidget>(16665);
  const bool firstPage = tabs == nullptr || tabs->currentIndex() == 0;
  // The pictures follow the radio order without ISOL: two-body is picture 5.
  const int shown = chosen_ == kChosenIsol ? -1 : chosen_;
  for (int i = 0; i < 6; ++i) {
    // Each picture is loaded the first time this loop meets its empty label and is kept from then
    // on.
    const int id = kMechanismPictureFirst + i;
    if (auto* picture = Control<QLabel>(id); picture != nullptr && picture->pixmap().isNull())
      picture->setPixmap(SharpPixmap(12761 + i, 220, 150));
    // With ISOL chosen the wanted index is -1, which matches no picture, so all six are hidden.
    ShowControl(id, firstPage && i == shown);
  }
  ShowControl(kIdHelp, firstPage);
}

// Only the button beside the checked radio is usable. Two-body and ISOL have no button here, so
// choosing either disables all five.
void TMechanismDlg::UpdateSettingsButtons() {
  for (int i = 0; i < 5; ++i) EnableControl(kSettingsButtonFirst + i, IsChecked(kMechanismRadios[i]));
}

void TMechanismDlg::SyncExtraMechanismBoxes() {
  // Comes before the boxes are set from the mask, so that the main mechanism is counted as active
  // there.
  EnsureMainMechanismActive();
  const int main = gOptions->MainMechanism;
  for (int k = 0; k < 6; ++k) {
    const int m = kExtraBoxMechanisms[k];
    const bool isMain = m < 0 ? IsFissionFamily(main) : m == main;
    // The main mechanism's own box is locked so that it cannot be switched off. Under ISOL all six
    // boxes are locked.
    EnableControl(kExtraMechanismFirst + k, !isMain && main != kIsolMethod);
    // Setting a box must not call MaskFromBoxes halfway through the loop: the later boxes still
    // hold old ticks, which would overwrite the mask they are about to be set from.
    auto quiet = SuspendNotifications();
    SetChecked(kExtraMechanismFirst + k, m < 0 ? IsFissionFamilyActive() : IsMechanismActive(m));
  }
  MaskFromBoxes();
}

// Rebuilds the mask from the ticks of all six boxes, locked ones included. A box for a single
// mechanism switches just that one; the abrasion-fission box stands for three.
void TMechanismDlg::MaskFromBoxes() {
  if (!IsReady()) return;
  for (int k = 0; k < 6; ++k) {
    const int m = kExtraBoxMechanisms[k];
    const bool on = IsChecked(kExtraMechanismFirst + k);
    if (m >= 0) {
      on ? ActivateMechanism(m) : DeactivateMechanism(m);
      continue;
    }
    // With the box ticked and regions 5 (bits 0 and 2), the first and third variants are activated
    // and the second is switched off. Without the tick all three go off.
    for (int j = 0; j < 3; ++j) {
      if (on && (gOptions->AbrasionFissionRegions & (1 << j)))
        ActivateMechanism(kAbrasionFissionLow + j);
      else
        DeactivateMechanism(kAbrasionFissionLow + j);
    }
  }
}

// Entry 1 uses Leon's cells, entry 3 the Global ones, and entry 4 both. For the other entries all
// of them are disabled, yet OK still stores their contents.
void TMechanismDlg::ChargeMethodChanged() {
  const int method = SelectedIndex(kChargeMethodCombo);
  const bool leon = method == 1 || method == 4;
  const bool global = method == 3 || method == 4;
  for (int id : {kLeonWidth, kLeonCorrection, kLeonPower}) EnableControl(id, leon);
  for (int id : {kGlobalEquilibrium, kGlobalNonEquilibrium, kGlobalUpperBoundary, kGlobalMinZ})
    EnableControl(id, global);
}

// The slope and the free member can be edited only with the first model of the list.
void TMechanismDlg::StragglingModelChanged() {
  const bool formula = SelectedIndex(kEnergyStragglingCombo) == 0;
  for (int id : {kStragglingSlope, kStragglingFreeMember}) EnableControl(id, formula);
}

void TMechanismDlg::MassMethodChanged() { EnableControl(kMassDatabaseCombo, IsChecked(kMassDatabaseAndCalculation)); }

void TMechanismDlg::ChargeForEnergyChanged() { EnableControl(kChargeAutoEnergy, IsChecked(kChargeForEnergyFirst + 2)); }

// The abrasion-fission dialog can change the main mechanism and the wanted regions, so whatever
// its result the variant is read again and the mask rebuilt. The prefragment dialog needs the main
// window told only after its OK.
void TMechanismDlg::RunModelDialog(int resourceId) {
  const int result = RunRegisteredDialog(resourceId, this, *gSelectedNucleus);
  if (resourceId == kPrefragmentSettingsDialog && result == kIdOk) NotifyMainWindow();
  if (resourceId != kAbrasionFissionDialog) return;
  if (IsFissionFamily(gOptions->MainMechanism)) variant_ = gOptions->MainMechanism - kAbrasionFissionLow;
  MaskFromBoxes();
}

void TMechanismDlg::NotifyMainWindow() {
  Send(gMainWindowTarget, kCmRefreshSetupAndMenus);
  Send(gMainWindowTarget, kCmClearCalculations);
}

void TMechanismDlg::ShowPath(const DatabaseFile& file) {
  const std::string& path = gPaths[file.path];
  SetText(file.text, path.empty() ? std::string("no file") : path);
}

void TMechanismDlg::Browse(DatabaseFile& file) {
  FileDialogData data;
  data.flags = ofn::kPathMustExist;
  data.filter = file.filter;
  data.defaultExtension = file.extension;
  data.initialFolder = JoinPath(gProgramDir, "bin");
  if (!gPaths[file.path].empty()) {
    std::string current = gPaths[file.path];
    // The stored path may be relative to the file's base folder, while the file dialog needs a
    // full folder to start in.
    MakeAbsolutePath(current, file.baseFolder);
    data.initialFolder = DirectoryPart(current);
    data.fileName = ExtractFileName(current, true);
  }
  // Leaving the file dialog without a choice keeps the present path.
  if (!ChooseFileToOpen(data)) return;
  std::string chosen = data.fileName;
  MakeRelativePath(chosen, file.baseFolder);
  // Only the path changes now. The mass table and the isomer database are loaded on OK, and
  // Restore can still bring the old path back.
  gPaths[file.path] = chosen;
  ShowPath(file);
}

// Leon's coefficients hold numbers of their ranges, also while the charge-state method does not
// use them (OK's check of the cells passes disabled ones) and they are stored all the same.
bool TMechanismDlg::LeonCoefficientsValid() const {
  const auto within = [this](int id, const QuantityRange& range) {
    // A text that is not a number gives no value and fails just like a number outside the range.
    const std::optional<double> value = ReadNumber(Text(id));
    return value && range.Contains(*value);
  };
  return within(kLeonWidth, kLeonCoefficientRange) && within(kLeonCorrection, kLeonCoefficientRange) &&
         within(kLeonPower, kLeonPowerRange);
}

void TMechanismDlg::CmOk() {
  // Checked before anything is stored, so a refusal leaves the dialog open and the settings
  // untouched.
  if (!LeonCoefficientsValid()) {
    User().MessageBox("Coefficients for Leon's distribution are wrong!", kMechanismAttention, mb::kOk | mb::kIconInformation);
    return;
  }
  // Both store steps read the controls, so they run before the window is closed and before the
  // main window is told to refresh.
  StoreSettings();
  StoreMassModelAndDatabases();
  CloseWindow(kIdOk);
  if (IsChecked(kMakeDefault)) MarkOptionGroupChanged(kMechanismOptionGroup);
  NotifyMainWindow();
  // The charge-state settings may have changed, so cached charge-state results must not be used
  // again.
  if (gTabChargeBase != nullptr) gTabChargeBase->Invalidate();
  if (gOptions->MainMechanism == kIsolMethod) {
    User().MessageBox("ISOL mode: the thickness of the target and of the stripper is set to zero.", kMechanismAttention,
                      mb::kOk | mb::kIconInformation);
    gTargetBlock->Material().SetThicknessValue(0);
    gStripperBlock->Material().SetThicknessValue(0);
  }
  const int main = gOptions->MainMechanism;
  // Moving between two abrasion-fission variants counts as the same mechanism and only asks for a
  // new layout. Any other change of the main mechanism resets the calculation.
  const bool sameMechanism = main == savedMechanism_ || (IsFissionFamily(main) && IsFissionFamily(savedMechanism_));
  Send(gMainWindowTarget, sameMechanism ? kCmSetupLayout : kCmResetCalculation);
}

// Disabled cells are read too, so values of a model that is not selected now are kept for later
// use.
void TMechanismDlg::StoreSettings() {
  ProgramOptions& o = *gOptions;
  gLeonCoefficients = {CellDouble(Text(kLeonWidth)), CellDouble(Text(kLeonCorrection)), CellDouble(Text(kLeonPower))};
  gStragglingCoefficientK1 = CellDouble(Text(kStragglingSlope));
  gStragglingCoefficientK2 = CellDouble(Text(kStragglingFreeMember));
  o.ChargeStateOptimization = IsChecked(kChargeStateOptimisation) ? 1 : 0;
  o.EnergyValueForChargeAuto = CellDouble(Text(kChargeAutoEnergy));
  o.MinZGlobal = CellInt(Text(kGlobalMinZ));
  o.ZmQAfterReaction = CellInt(Text(kZmQAfterReaction));
  o.ChargeStateMethod = SelectedIndex(kChargeMethodCombo);
  o.EnergyLoss = SelectedIndex(kEnergyLossCombo);
  o.EnergyStraggling = SelectedIndex(kEnergyStragglingCombo);
  o.AngularStraggling = SelectedIndex(kAngularStragglingCombo);
  o.EquilThickness = SelectedIndex(kEquilibriumThicknessCombo);
  o.IonizationEnergy = IsChecked(kIonizationEnergy) ? 1 : 0;
  // The coding differs between these pairs: integration is stored as 1, but Gaussian shape and,
  // below, equilibrium are stored as 0.
  o.EnerStragMethod = IsChecked(kStragglingIntegration) ? 1 : 0;
  o.EnerStragShape = IsChecked(kStragglingGaussian) ? 0 : 1;
  for (int k = 0; k < 3; ++k)
    if (IsChecked(kChargeForEnergyFirst + k)) o.UseChargeForEnergy = k;
  o.UBGlobal = CellDouble(Text(kGlobalUpperBoundary));
  o.EquilibriumMode = IsChecked(kGlobalEquilibrium) ? 0 : 1;
}

void TMechanismDlg::StoreMassModelAndDatabases() {
  const int method = IsChecked(kMassDatabaseAndCalculation) ? 0 : 1;
  const int database = SelectedIndex(kMassDatabaseCombo);
  const int formula = SelectedIndex(kMassFormulaCombo);
  bool writeSettings = false;
  if (gPaths[files_[0].path] != files_[0].saved) {
    // A new mass file needs a whole new model. It is loaded and rebuilt before the old one is
    // deleted, so gMassModel still points to a complete model while that work runs. The old object
    // is gone afterwards, so no pointer to it may be kept across OK.
    auto* replacement = new s_mass(method, database, formula);
    replacement->LoadDatabaseMasses();
    replacement->Rebuild();
    delete gMassModel;
    gMassModel = replacement;
    writeSettings = true;
  } else if (!gMassModel->IsCode(method, database, formula)) {
    // With the same file a changed method, database or formula is set on the existing model,
    // without loading the file again and without asking for the settings to be written.
    gMassModel->Set(method, database, formula);
  }
  if (gPaths[files_[1].path] != files_[1].saved) {
    OpenIsomerDatabase();
    writeSettings = true;
  }
  // For the user database only the new path is recorded; nothing is opened here.
  if (gPaths[files_[2].path] != files_[2].saved) writeSettings = true;
  // One write covers all three paths, and it is skipped when none of them changed.
  if (writeSettings) WriteProgramIni();
}

// Every result other than OK is treated as a cancel. Restore runs before the message so that the
// main window refreshes from the old mechanism and mask.
void TMechanismDlg::done(int result) {
  if (result != kIdOk) {
    Restore();
    // A settings dialog may have shown the chosen mechanism on the panel already.
    Send(gMainWindowTarget, kCmRefreshSetupAndMenus);
  }
  gMechanismDialogOpen = false;
  Dialog::done(result);
}

// Covers just the values changed while the dialog was open. The numeric cells and lists reach the
// globals only through OK and need no undoing.
void TMechanismDlg::Restore() {
  gOptions->MainMechanism = savedMechanism_;
  gActiveMechanisms = savedMask_;
  for (const DatabaseFile& file : files_) gPaths[file.path] = file.saved;
}

void TMechanismDlg::CmHelp() { OpenHelpDocument(kMechanismHelpTopic); }

}  // namespace zefa::ui
