/*
 * Feeds user input into a KinematicsCalculator and redraws the cells from the result. The
 * constructor only sets field ranges and binds handlers; SetupWindow creates the calculator, so
 * handlers that dereference it depend on that having run. A change then follows one path: the
 * handler stores the value, enters the recomputation through Solve, RebuildKinematics or a setter,
 * and ends in ShowReaction. Several handlers return until SetReady(true), so filling the controls
 * does not count as user input. The beam, target and fragment dialogs work on copies, and
 * cancelling one leaves the calculator unchanged.
 */
#include "tools/dialogs/kinematics_calculator_dialog.h"

#include <optional>
#include <utility>

#include "editors/fission/differential_cross_section_dialog.h"
#include "editors/mechanisms/model_dialogs.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/quantity_ranges.h"
#include "platform/ui/shell_open.h"
#include "reactions/two_body_tables.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "tools/dialogs/fragment_plot_windows.h"
#include "tools/dialogs/kinematics_plots.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kEditTextLimit = 20;
constexpr int kBeamTextLimit = 50;
// Entries in each spin list: the integers run from 0 to 19 and the halves from 1/2 to 39/2.
constexpr int kSpinCount = 20;
constexpr const char* kThreeBodyPage = "nrv/webnrv/kinematics/three_body.php";

// The angle edits in the order of the angle inputs 0..3, and their radios.
constexpr int kAngleEdits[] = {kKcCmAngleC, kKcCmAngleD, kKcLabAngleC, kKcLabAngleD};
// A position in these two arrays is the value kept in settings.angleInput, so both must keep the
// same order. Input 2, for example, is the LAB angle of C: edit 8940 and radio 7964.
constexpr int kAngleRadios[] = {7966, 7967, 7964, 7965};
// The excitation, detector and angle edits as the user is told of them.
struct NumberEdit {
  int id;
  const char* name;
  QuantityRange range;
};
constexpr QuantityRange kExcitation = InUnit(kNonNegativeRange, "MeV");
constexpr QuantityRange kDetectorSize = InUnit(kNonNegativeRange, "cm");
// Fields listed here are read through FieldNumber, which gives no value for refused text. The beam
// energy and intensity are not in the table, because EvOtherBeam reads them with CellDouble.
constexpr NumberEdit kNumberEdits[] = {
    {8920, "Excitation of A", kExcitation}, {8921, "Excitation of B", kExcitation},
    {8922, "Excitation of C", kExcitation}, {8923, "Excitation of D", kExcitation},
    {8931, "R (C)", kDetectorSize},         {8932, "w (C)", kDetectorSize},
    {8933, "h (C)", kDetectorSize},         {8935, "R (D)", kDetectorSize},
    {8936, "w (D)", kDetectorSize},         {8937, "h (D)", kDetectorSize},
    {8940, "Angle LAB (C)", kAngleRange},   {8941, "Angle LAB (D)", kAngleRange},
    {8942, "Angle CM (C)", kAngleRange},    {8943, "Angle CM (D)", kAngleRange},
};

}  // namespace

TMonitorDlg::TMonitorDlg(QWidget* parent, std::function<bool()> pickOnChart, int resourceId)
    : Dialog(parent, resourceId), pickOnChart_(std::move(pickOnChart)) {
  SetBackgroundColour(Rgb(195, 198, 198));
  SetStaticTextColour(Rgb(50, 0, 50));
  for (const NumberEdit& edit : kNumberEdits) {
    SetNumberField(edit.id, edit.name, edit.range);
    SetTextLimit(edit.id, kEditTextLimit);
  }
  // Registered apart from the table because its range is kAnyNumber and it belongs to neither
  // nucleus nor detector.
  SetNumberField(kKcUserCrossSection, "Cross section", kAnyNumber);
  SetTextLimit(kKcUserCrossSection, kEditTextLimit);
  SetTextLimit(kKcBeamEnergy, kBeamTextLimit);
  SetTextLimit(kKcIntensity, kBeamTextLimit);
  BindHandlers();
}

TMonitorDlg::~TMonitorDlg() = default;

// The lambdas capture loop indices by value, since the loop variables are gone when a command
// arrives. They reach calculator_ through this, and it is still null while the bindings are made.
void TMonitorDlg::BindHandlers() {
  for (int id : {kKcTwoBodyRadio, kKcScatteringRadio, kKcBreakUpRadio}) OnCommand(id, [this] { EvReactionType(); });
  // The three radios have consecutive ids in the order of the beam kinds, so an offset from the
  // first one is the kind itself.
  for (int k = 0; k < 3; ++k) OnCommand(kKcHeavyIonRadio + k, [this] { EvBeamKind(); });
  for (int input = 0; input < 4; ++input)
    OnCommand(kAngleRadios[input], [this, input] { EvAngleInput(input); });
  // The settings field is looked up when the lambda runs, not when it is bound; binding a
  // reference to it here would dereference a null calculator_.
  OnCommand(kKcSearchUpRadio, [this] { EvRadioChoice(calculator_->settings.searchDirection, 0, false); });
  OnCommand(kKcSearchDownRadio, [this] { EvRadioChoice(calculator_->settings.searchDirection, 1, false); });
  // The place of the reaction passes true for a full rebuild, while the search direction above
  // only needs a new Solve.
  for (int place = 0; place < 3; ++place)
    OnCommand(kKcEntranceRadio + place,
              [this, place] { EvRadioChoice(calculator_->settings.reactionPlace, place, true); });
  // The option is only stored, with nothing recomputed or redrawn, because it is read when a
  // kinematics plot is opened.
  OnCommand(kKcAfterReactionRadio, [this] { calculator_->settings.plotEnergyOption = 0; });
  OnCommand(kKcAtDetectorsRadio, [this] { calculator_->settings.plotEnergyOption = 1; });
  OnChange(kKcIntegerSpins, [this] { EvSpin(kKcIntegerSpins); });
  OnChange(kKcHalfIntegerSpins, [this] { EvSpin(kKcHalfIntegerSpins); });
  OnCommand(kKcMottBox, [this] { EvMott(); });
  OnChange(kKcCmAngleC, [this] { EvCmAngle(); });
  OnChange(kKcCmAngleD, [this] { EvCmAngle(); });
  // Distance, width and height have consecutive ids for each detector, so one handler per detector
  // covers its LAB angle and all three sizes.
  for (int which = 0; which < 2; ++which) {
    OnChange(which == 0 ? kKcLabAngleC : kKcLabAngleD, [this, which] { EvDetector(which); });
    for (int k = 0; k < 3; ++k)
      OnChange((which == 0 ? kKcDistanceC : kKcDistanceD) + k, [this, which] { EvDetector(which); });
  }
  for (int i = 0; i < 4; ++i) OnChange(kKcExcitationFirst + i, [this, i] { EvExcitation(i); });
  OnChange(kKcUserCrossSection, [this] { EvUserCrossSection(); });
  OnChange(kKcBeamEnergy, [this] { EvOtherBeam(); });
  OnChange(kKcIntensity, [this] { EvOtherBeam(); });
  for (int id : {kKcBeamButton, kKcBeamEnergyButton, kKcIntensityButton}) OnCommand(id, [this] { CmBeamDialog(); });
  for (int id : {kKcTargetButton, kKcThicknessButton}) OnCommand(id, [this] { CmTargetDialog(); });
  OnCommand(kKcFragmentButton, [this] { CmFragmentDialog(); });
  OnCommand(kKcSplitButton, [this] { CmSplitExcitation(); });
  OnCommand(kKcKinematicsPlotsButton, [this] { CmKinematicsPlots(); });
  OnCommand(kKcRutherfordButton, [this] { CmRutherford(); });
  OnCommand(kKcEnergyEnergyButton, [] {});
  OnCommand(kKcFragmentPlotButton, [this] { CmFragmentPlot(); });
  OnCommand(kKcBatchButton, [this] { RunFragmentBatch(); });
  OnCommand(kKcThreeBodyButton, [this] { CmThreeBody(); });
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (int id : {kIdHelp, static_cast<int>(kKcMottHelp), static_cast<int>(kKcOptimumHelp)})
    OnCommand(id, [] { OpenHelpContext(kKinematicsCalculatorDialog); });
}

// The order matters: the calculator must exist before the cells and radios are filled from it, and
// SetReady comes after the filling. The three Show calls follow last and bring the window in line
// with the restored settings.
void TMonitorDlg::SetupWindow() {
  calculator_ = std::make_unique<KinematicsCalculator>(KinematicsSettings);
  const KinematicsSettingsRecord& settings = calculator_->settings;
  if (settings.beamKind != kHeavyIonBeam) calculator_->SetBeamKind(settings.beamKind);
  EnableControl(kKcResidualButton, false);
  SetText(kKcUserCrossSection, "100");
  FillSetupCells();
  CheckRadios();
  ShowControl(kKcEnergyEnergyButton, false);
  std::vector<std::string> integers, halves;
  // The list index carries the value: k = 3 gives "3" in one list and "7/2" in the other, which
  // EvSpin turns back into 3 and 3.5.
  for (int k = 0; k < kSpinCount; ++k) {
    integers.push_back(Format("%d", k));
    halves.push_back(Format("%d/2", 2 * k + 1));
  }
  FillList(kKcIntegerSpins, integers);
  FillList(kKcHalfIntegerSpins, halves);
  SelectIndex(kKcIntegerSpins, 0);
  SelectIndex(kKcHalfIntegerSpins, 0);
  // From here on the handlers that test IsReady accept events; earlier ones came from filling the
  // controls.
  SetReady(true);
  ShowReactionTypeControls();
  ShowBeamKindControls();
  ShowReaction();
}

void TMonitorDlg::FillSetupCells() {
  const KinematicsSettingsRecord& s = calculator_->settings;
  for (int which = 0; which < 2; ++which) {
    const int first = which == 0 ? kKcDistanceC : kKcDistanceD;
    SetText(first, TidyNumber("%.2f", s.detector[which].distance));
    SetText(first + 1, TidyNumber("%.2f", s.detector[which].width));
    SetText(first + 2, TidyNumber("%.2f", s.detector[which].height));
    SetText(which == 0 ? kKcCmAngleC : kKcCmAngleD, TidyNumber("%.2f", s.cmAngle[which]));
    SetText(which == 0 ? kKcLabAngleC : kKcLabAngleD, TidyNumber("%.2f", s.labAngle[which]));
  }
  // The excitations of A and B come from the calculator, while C and D start at 0.
  for (int i = 0; i < 4; ++i)
    SetText(kKcExcitationFirst + i, i < kKinematicsFragment
                                        ? TidyNumber("%.2f", calculator_->excitation[i])
                                        : std::string("0"));
}

void TMonitorDlg::CheckRadios() {
  const KinematicsSettingsRecord& s = calculator_->settings;
  SetChecked(kAngleRadios[s.angleInput]);
  // Only the angle chosen as input can be typed in; the other three edits are locked.
  for (int input = 0; input < 4; ++input) SetReadOnly(kAngleEdits[input], input != s.angleInput);
  SetChecked(s.searchDirection == 0 ? kKcSearchUpRadio : kKcSearchDownRadio);
  SetChecked(kKcHeavyIonRadio + s.beamKind);
  SetChecked(kKcEntranceRadio + s.reactionPlace);
  SetChecked(s.plotEnergyOption == 0 ? kKcAfterReactionRadio : kKcAtDetectorsRadio);
  // A type that is neither two-body nor break-up ticks the scattering radio.
  const int type = s.reactionType;
  SetChecked(type == kTwoBodyKinematics ? kKcTwoBodyRadio : type == kBreakUpKinematics ? kKcBreakUpRadio
                                                                                   : kKcScatteringRadio);
  SetChecked(kKcMottBox, calculator_->mott);
}

void TMonitorDlg::EvReactionType() {
  if (!IsReady()) return;
  // All three radios share this handler, so the type is read from their state and break-up is what
  // remains when the other two are off.
  const int type = IsChecked(kKcTwoBodyRadio) ? kTwoBodyKinematics
                   : IsChecked(kKcScatteringRadio) ? kScatteringKinematics
                                                    : kBreakUpKinematics;
  calculator_->SetReactionType(type);
  ShowReactionTypeControls();
  ShowReaction();
}

// SetBeamKind may also change the reaction type, so the radios and the visible controls are
// brought into line after it.
void TMonitorDlg::EvBeamKind() {
  if (!IsReady()) return;
  int kind = kHeavyIonBeam;
  for (int k = 0; k < 3; ++k)
    if (IsChecked(kKcHeavyIonRadio + k)) kind = k;
  // The old type has to be read before SetBeamKind, or the loss of break-up could not be noticed.
  // When that happens the two-body radio is ticked.
  const bool wasBreakUp = calculator_->settings.reactionType == kBreakUpKinematics;
  calculator_->SetBeamKind(kind);
  if (wasBreakUp && calculator_->settings.reactionType != kBreakUpKinematics) SetChecked(kKcTwoBodyRadio);
  for (int i = 0; i < 4; ++i) SetQuietly(kKcExcitationFirst + i, "0");
  ShowReactionTypeControls();
  ShowBeamKindControls();
  ShowReaction();
}

// Only the choice of the given angle changes, not the reaction, so Solve is enough and no rebuild
// is done.
void TMonitorDlg::EvAngleInput(int input) {
  if (!IsReady()) return;
  calculator_->settings.angleInput = input;
  for (int k = 0; k < 4; ++k) SetReadOnly(kAngleEdits[k], k != input);
  calculator_->Solve();
  ShowReaction();
}

// The field is a reference into the calculator's own settings, so it must be written before the
// recomputation that reads it. With rebuild the work starts at RebuildKinematics, otherwise at the
// later Solve step.
void TMonitorDlg::EvRadioChoice(int& field, int value, bool rebuild) {
  if (!IsReady()) return;
  field = value;
  if (rebuild) calculator_->RebuildKinematics();
  else calculator_->Solve();
  ShowReaction();
}

void TMonitorDlg::EvSpin(int listId) {
  const int index = SelectedIndex(listId);
  // There is nothing to do when no entry is selected or when no kinematics object exists to
  // receive the spin.
  if (index < 0 || !calculator_->kinematics) return;
  calculator_->projectileSpin = listId == kKcIntegerSpins ? index : index + 0.5;
  // The spin is written both to the calculator and to the projectile of the existing kinematics,
  // so Solve uses it without a rebuild.
  calculator_->kinematics->projectile.spin = calculator_->projectileSpin;
  calculator_->Solve();
  ShowReaction();
}

// Unlike a spin change, switching Mott on or off goes through RebuildKinematics.
void TMonitorDlg::EvMott() {
  if (!IsReady()) return;
  calculator_->mott = IsChecked(kKcMottBox);
  calculator_->RebuildKinematics();
  ShowReaction();
}

void TMonitorDlg::EvCmAngle() {
  KinematicsSettingsRecord& s = calculator_->settings;
  // Both CM edits arrive here, and their text counts only while a CM angle is the input. Without
  // this test a computed angle shown in a cell could be taken back as input.
  if (s.angleInput != kCmAngleOfC && s.angleInput != kCmAngleOfD) return;
  const int which = s.angleInput == kCmAngleOfC ? 0 : 1;
  const std::optional<double> angle = FieldNumber(which == 0 ? kKcCmAngleC : kKcCmAngleD);
  if (!angle) return;  // refused on leaving the field; nothing computed from it
  s.cmAngle[which] = *angle;
  calculator_->Solve();
  ShowReaction();
}

// Handles the LAB angle and the sizes of one detector together. The fields are all read before any
// is stored, so one refused value leaves the earlier detector intact.
void TMonitorDlg::EvDetector(int which) {
  KinematicsSettingsRecord& s = calculator_->settings;
  const bool labInput = s.angleInput == (which == 0 ? kLabAngleOfC : kLabAngleOfD);
  const std::optional<double> lab = FieldNumber(which == 0 ? kKcLabAngleC : kKcLabAngleD);
  const int first = which == 0 ? kKcDistanceC : kKcDistanceD;
  const std::optional<double> height = FieldNumber(first + 2);
  const std::optional<double> width = FieldNumber(first + 1);
  const std::optional<double> distance = FieldNumber(first);
  // The LAB angle is required only when it is the input; otherwise its cell is ignored and the
  // sizes alone decide.
  if ((labInput && !lab) || !height || !width || !distance) return;
  if (labInput) s.labAngle[which] = *lab;
  // The values go in as height, width, distance, the reverse of the order of the edits.
  s.detector[which] = {*height, *width, *distance};
  calculator_->Solve();
  ShowReaction();
}

void TMonitorDlg::EvExcitation(int which) {
  const std::optional<double> excitation = FieldNumber(kKcExcitationFirst + which);
  if (!excitation) return;
  // No Solve is called here, so the recomputation is left to SetExcitation.
  calculator_->SetExcitation(which, *excitation);
  ShowReaction();
}

void TMonitorDlg::EvUserCrossSection() {
  const std::optional<double> crossSection = FieldNumber(kKcUserCrossSection);
  if (!crossSection) return;
  calculator_->userCrossSection = *crossSection;
  calculator_->Solve();
  ShowReaction();
}

void TMonitorDlg::EvOtherBeam() {
  KinematicsSettingsRecord& s = calculator_->settings;
  // A heavy-ion beam is set through CmBeamDialog, so these two cells count only for the other beam
  // kinds.
  if (s.beamKind == kHeavyIonBeam) return;
  // Both cells are read whichever one changed, and the new beam requires a rebuild, not just a
  // Solve.
  s.otherBeamEnergy = CellDouble(Text(kKcBeamEnergy));
  s.otherBeamIntensity = CellDouble(Text(kKcIntensity));
  calculator_->RebuildKinematics();
  ShowReaction();
}

void TMonitorDlg::CmBeamDialog() {
  if (calculator_->settings.beamKind != kHeavyIonBeam) return;
  Cproj copy(calculator_->beam);
  if (!EditBeamWithChartPick(*this, copy, pickOnChart_)) return;
  // The shared selection may not exist; when it does, it takes over the accepted beam too.
  if (gSelectedNucleus) gSelectedNucleus->SetNucleus(copy);
  calculator_->SetBeam(copy);
  ShowReaction();
}

void TMonitorDlg::CmTargetDialog() {
  Compound copy(calculator_->material);
  if (TThicknessDlg(this, copy, "Target", 0).Execute() != kIdOk) return;
  calculator_->SetMaterial(copy);
  ShowReaction();
}

void TMonitorDlg::CmFragmentDialog() {
  Celement chosen(calculator_->fragment);
  if (TCNSDlg(this, chosen, "Fragment", 10, nullptr, false, kChooseNucleusDialog).Execute() != kIdOk) return;
  // The accepted nucleus is taken from the shared selection when there is one, and from the local
  // copy otherwise. The cast lets both branches be read as a Celement.
  calculator_->SetFragment(gSelectedNucleus ? static_cast<const Celement&>(*gSelectedNucleus) : chosen);
  ShowReaction();
}

// Writes the two shares, with three decimals, into the excitation edits of C and D. SetExcitation
// and ShowReaction are not called here; they belong to EvExcitation, the change handler of those
// edits.
void TMonitorDlg::CmSplitExcitation() {
  if (!IsReady() || !calculator_->optimumShown) return;
  const std::array<double, 2> share = calculator_->SplitExcitation();
  SetText(kKcExcitationFirst + kKinematicsFragment, Format("%.3f", share[0]));
  SetText(kKcExcitationFirst + kKinematicsResidual, Format("%.3f", share[1]));
}

// The base class handler is not called, so Enter does not accept the dialog as an OK would.
void TMonitorDlg::CmOk() { CmKinematicsPlots(); }

void TMonitorDlg::CmKinematicsPlots() {
  if (calculator_->plotsAllowed) ShowCalculatorKinematicsPlot(this, *calculator_);
}

void TMonitorDlg::CmRutherford() {
  KinematicsCalculator& k = *calculator_;
  // Both branches below use the kinematics object, so a stopped beam or a missing object ends the
  // command.
  if (k.stopped || !k.kinematics) return;
  if (k.settings.reactionType != kTwoBodyKinematics) {
    ShowRutherfordPlot(this, k);
    return;
  }
  // Opened modeless with Create and set to delete itself on closing, so nothing here may delete it
  // or keep the pointer.
  auto* files = new T_DifCSFileDlg(this, nullptr, *k.kinematics, kDifferentialUtility);
  files->SetDeleteOnClose();
  files->Create();
}

void TMonitorDlg::CmThreeBody() {
  // The base address comes from the settings file; with none set the user is told where to put it
  // and no page is opened.
  if (gReactionKnowledgeBase.empty()) {
    User().MessageBox("The three-body kinematics page has no address.\nIt can be set as \"Reaction knowledge base\" "
                      "in the [Outside pages] section of the program settings file.",
                      "3-body kinematics", mb::kOk | mb::kIconInformation);
    return;
  }
  OpenWebPage(gReactionKnowledgeBase, kThreeBodyPage);
}


// Besides the dialog itself this fills two global hooks, so it has to run before anything starts a
// plot through them.
void RegisterKinematicsCalculatorDialog() {
  gTwoBodyFragmentPlot = RunTwoBodyFragmentPlot;
  gReactionKinematicsPlot = [](QWidget* parent, const ReactionKinematicsRequest& request) {
    ShowReactionKinematicsPlot(parent, request);
  };
  RegisterModelessDialog<TMonitorDlg>(kKinematicsCalculatorDialog);
}

}  // namespace zefa::ui
