/*
 * Runs the two-solenoid separator utility: it keeps a model of three coils, an absorber, a beam
 * and a start ray, lets the user edit them, and calculates, shows, plots and scans the transport.
 * Set-up fills the model from the current file over the defaults and then writes it to the
 * controls. Edits go straight into the model and clear calculated_, which enables Calculate and
 * blanks the results until the curves are computed again. UpdateResults is the common refresh at
 * the end of most actions. Handlers must not run while the code itself fills the controls, so
 * filling is done with the ready flag off.
 */
#include "tools/dialogs/twinsol_dialog.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>

#include "editors/design_matrices/optic_matrix_dialogs.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/program_ini.h"
#include "settings/program_paths.h"
#include "tools/dialogs/twinsol_plots.h"
#include "tools/dialogs/twinsol_solenoid_dialog.h"
#include "tools/setup/twinsol_hand_over.h"
#include "tools/setup/twinsol_scan.h"
#include "views/dialog_registry.h"
#include "views/picture_window.h"

namespace zefa::ui {

namespace {

constexpr int kTwinsolBeamPickedOnChart = 2;  // the beam dialog's result code for a chart pick
constexpr int kUtilityNucleusMode = 2;
constexpr int kTwinsolSchemePicture = 5;
constexpr const char* kComparisonFile = "scratch.twinsol";
constexpr const char* kSystemMatrixCaption = "Two-solenoid separator matrix";
// The position in this table is the value stored in options_.coordinate; the last two entries are
// the combined radius and angle.
constexpr const char* kCoordinateNames[] = {"1. X", "2. T (X')", "3. Y", "4. P (Y')", "5. R (X&Y)", "6. A (P&T)"};

}  // namespace

// Registers number ranges and connects the controls to their handlers; no value is shown before
// SetupWindow. The ray edits follow the order of rayStart, so edit i belongs to element i.
TTwinsolDlg::TTwinsolDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  SetBackgroundColour(Rgb(193, 193, 199));
  SetStaticTextColour(Rgb(40, 0, 0));
  SetNumberField(kTwDistanceEdit, "Distance", kSolenoidDistanceRange);
  SetNumberField(kTwStepEdit, "Step", kSolenoidStepRange);
  SetNumberField(kTwAbsorberDistanceEdit, "Absorber distance", kNonNegativeRange);
  SetNumberField(kTwChargeChangeEdit, "Charge change", {-kInfinite, kInfinite, true, true, "", true});
  const char* rayNames[] = {"X", "T", "Y", "P"};
  for (int i = 0; i < 4; ++i) {
    SetNumberField(kTwFirstRayEdit + i, rayNames[i], kAnyNumber);
    OnChange(kTwFirstRayEdit + i, [this] { EvRayChange(); });
  }
  OnChange(kTwDistanceEdit, [this] { EvStepChange(); });
  OnChange(kTwStepEdit, [this] { EvStepChange(); });
  OnChange(kTwAbsorberDistanceEdit, [this] { EvAbsorberChange(); });
  OnChange(kTwChargeChangeEdit, [this] { EvAbsorberChange(); });
  OnChange(kTwTrackPlaceList, [this] { EvTrackPlaceChange(); });
  OnChange(kTwScanPlaceList, [this] { EvScanPlaceChange(); });
  OnChange(kTwCoordinateList, [this] { EvPlotCoordinateChange(); });
  // The two scan choices are just remembered. They do not enter the calculated curves, so they do
  // not make them stale.
  OnChange(kTwParameterList, [this] { scanParameter_ = SelectedIndex(kTwParameterList); });
  OnChange(kTwQuantityList, [this] { scanQuantity_ = SelectedIndex(kTwQuantityList); });
  OnCommand(kTwCalculateButton, [this] { CmCalculate(); });
  OnCommand(kTwPlotButton, [this] { CmPlot(); });
  OnCommand(kTwScanButton, [this] { CmScanPlot(); });
  OnCommand(kTwSecondSolenoidCheck, [this] { CmUseSecondSolenoid(); });
  OnCommand(kTwDefocusingCheck, [this] { CmUseDefocusingSolenoid(); });
  OnCommand(kTwAbsorberCheck, [this] { CmUseAbsorber(); });
  OnCommand(kTwAbsorberButton, [this] { CmAbsorberSettings(); });
  OnCommand(kTwGlobalMatrixButton, [this] { CmGlobalMatrix(); });
  OnCommand(kTwSchemeButton, [this] { CmScheme(); });
  OnCommand(kTwProjectileButton, [this] { CmProjectile(); });
  for (int i = 0; i < o_twinsol::kCoilCount; ++i) {
    // The index is captured by value, because the loop variable is gone by the time the button is
    // pressed.
    OnCommand(kTwFirstSettingsButton + i, [this, i] { EditSolenoid(i); });
    OnCommand(kTwFirstMatrixButton + i, [this, i] { ShowSolenoidMatrix(i); });
  }
  OnCommand(kTwSaveAsButton, [this] { CmSaveFileAs(); });
  OnCommand(kTwLoadButton, [this] { CmLoadFile(); });
  OnCommand(kTwComparisonButton, [this] { CmSaveForComparison(); });
  OnCommand(kTwAntiparallelRadio, [this] { CmPolarity(); });
  OnCommand(kTwParallelRadio, [this] { CmPolarity(); });
  OnCommand(kTwSoftEdgeCheck, [this] { CmSoftEdge(); });
  OnCommand(kTwMatrixAtPlaceButton, [this] { CmMatrixAtPlace(); });
  for (int i = 0; i < 4; ++i) OnCommand(kTwFirstShowCheck + i, [this] { CmPlotOptions(); });
  OnCommand(kTwSaveAndExitButton, [this] { CmSaveAndExit(); });

  fileRecord_.flags = ofn::kOverwritePrompt | ofn::kPathMustExist | ofn::kFileMustExist;
  fileRecord_.filter = "Twinsol files (*.twnsl)|*.twnsl|";
  fileRecord_.defaultExtension = "twnsl";
}

void TTwinsolDlg::SetupWindow() {
  SetReady(false);
  ShowControl(kTwComparisonButton, false);
  if (comparison_) ComputeTwinsolTransport(*comparison_, comparisonCurves_, 0.001);
  // Defaults go in before the file is read, and the result of the read is not checked: without a
  // file the dialog simply opens on the default model.
  model_ = NewTwinsolModel();
  options_ = TwinsolPlotOptions();
  ReadTwinsolFile(model_, TwinsolFilePath(gTwinsolFile), options_);
  calculated_ = false;
  FillList(kTwCoordinateList, {std::begin(kCoordinateNames), std::end(kCoordinateNames)});
  FillList(kTwQuantityList, TwinsolScanQuantities());
  ShowWholeModel();
}

// Every control from the model and the plot options, as set-up and Load leave them.
void TTwinsolDlg::ShowWholeModel() {
  // Setting the check boxes and texts must not call the handlers, which would write half-filled
  // controls back into the model.
  SetReady(false);
  ShowFileName();
  SetChecked(kTwSecondSolenoidCheck, model_.coils[1].enabled);
  SetChecked(kTwDefocusingCheck, model_.coils[2].enabled);
  SetChecked(kTwAbsorberCheck, model_.absorberOn);
  SetChecked(kTwAntiparallelRadio, model_.coils[1].polarity == -1);
  SetChecked(kTwParallelRadio, model_.coils[1].polarity == 1);
  EnableControl(kTwAntiparallelRadio, model_.coils[1].enabled);
  EnableControl(kTwParallelRadio, model_.coils[1].enabled);
  SetChecked(kTwSoftEdgeCheck, model_.softEdges);
  const bool shown[] = {options_.beamSigma, options_.beamRay, options_.rayTrace, options_.comparison};
  for (int i = 0; i < 4; ++i) SetChecked(kTwFirstShowCheck + i, shown[i]);
  // The coordinate may come from a file, so it is brought into the six list entries before it is
  // used as an index.
  options_.coordinate = std::clamp(options_.coordinate, 0, 5);
  SelectIndex(kTwCoordinateList, options_.coordinate);
  SetText(kTwChargeChangeEdit, Format("%d", model_.chargeDifference));
  SetText(kTwAbsorberDistanceEdit, Format("%.3f", model_.absorberPosition));
  scanQuantity_ = std::clamp(scanQuantity_, 0, 35);
  SelectIndex(kTwQuantityList, scanQuantity_);
  // The dialog must be ready from here on, since CmUseAbsorber returns at once when it is not and
  // the absorber controls would keep their old state.
  SetReady(true);
  // These calls also rebuild the place lists for the loaded coils. Coil 0 needs no call, as it has
  // no check box to switch it off.
  EnableSolenoidButtons(1);
  EnableSolenoidButtons(2);
  // The check box was just set from the model, so this finds no change and merely enables or
  // disables the absorber's controls.
  CmUseAbsorber();
  ShowBeam();
  ShowInitialRay();
  ShowStepAndDistance();
}

// Restores the flag it found instead of setting it to true, so it can be used while a larger fill
// is in progress.
void TTwinsolDlg::SetQuietly(int id, const std::string& text) {
  const bool ready = IsReady();
  SetReady(false);
  SetText(id, text);
  SetReady(ready);
}

void TTwinsolDlg::ShowFileName() { SetText(kTwFileNameText, ExtractFileName(gTwinsolFile, false)); }

// The old curves stay in memory; it is the flag that keeps them from being shown or plotted.
void TTwinsolDlg::MarkStale() {
  calculated_ = false;
  UpdateResults();
}

// Must run after a change of the coils in use or of their lengths. A selection is kept by index,
// not by label: with one coil index 7 is the distance to plot rays, and once another coil is added
// the same index means that coil's first place.
void TTwinsolDlg::FillPlaceLists() {
  model_.UpdateOffsets();
  places_ = TwinsolPlaces(model_);
  std::vector<std::string> labels;
  for (const TwinsolPlace& place : places_) labels.push_back(place.label);
  const bool ready = IsReady();
  SetReady(false);
  FillList(kTwTrackPlaceList, labels);
  FillList(kTwScanPlaceList, labels);
  const std::vector<std::string> parameters = TwinsolScanParameters(model_);
  FillList(kTwParameterList, parameters);
  trackPlace_ = TwinsolPlaceIndex(places_, trackPlace_);
  scanPlace_ = TwinsolPlaceIndex(places_, scanPlace_);
  // The parameter list shrinks when a coil is switched off, so an index from the longer list is
  // cut to the last entry.
  scanParameter_ = std::clamp(scanParameter_, 0, static_cast<int>(parameters.size()) - 1);
  SelectIndex(kTwTrackPlaceList, trackPlace_);
  SelectIndex(kTwScanPlaceList, scanPlace_);
  SelectIndex(kTwParameterList, scanParameter_);
  SetReady(ready);
}

// Position of a list entry along the beam, taken from the current model and not from places_,
// which may have been built before a length or the distance changed. An empty list or a negative
// index gives 0.
double TTwinsolDlg::PlaceZ(int index) {
  if (places_.empty() || index < 0) return 0;
  index = TwinsolPlaceIndex(places_, index);
  // The last entry stands for the distance to plot rays, whatever the number of coils.
  if (index == static_cast<int>(places_.size()) - 1) return model_.maxDistance;
  model_.UpdateOffsets();
  return TwinsolPlaces(model_)[index].z;
}

// Brings buttons, coil data, absorber text and results into line with the model. It calculates no
// transport, so it is cheap enough to call after each edit.
void TTwinsolDlg::UpdateResults() {
  EnableControl(kTwCalculateButton, !calculated_);
  EnableControl(kTwPlotButton, calculated_);
  EnableControl(kTwFirstShowCheck + 3, comparison_ != nullptr);
  // Without a comparison model the option is forced off, even when a loaded file had it on;
  // otherwise Plot would be asked for curves that do not exist.
  if (!comparison_) {
    options_.comparison = false;
    SetChecked(kTwFirstShowCheck + 3, false);
  }
  model_.UpdateOffsets();
  for (int k = 0; k < o_twinsol::kCoilCount; ++k) {
    const o_solenoid& coil = model_.coils[k];
    if (k > 0) {
      for (int id : {kTwFirstBlockLengthText + k, kTwFirstFieldText + k}) EnableControl(id, coil.enabled);
      // The labels are numbered in four rows of three coils, so coil 2 in the last row has the
      // offset 2 + 3 * 3 = 11.
      for (int j = 0; j < 4; ++j) EnableControl(kTwFirstSolenoidLabel + k + 3 * j, coil.enabled);
    }
    SetText(kTwFirstBlockLengthText + k, TidyNumber("%.3f", coil.TotalLength()));
    SetText(kTwFirstFieldText + k, TidyNumber("%.4f", coil.peakField));
  }
  SetText(kTwTotalLengthText, TidyNumber("%.3f", model_.TotalLength()));
  SetText(kTwAbsorberText, model_.absorberOn ? model_.absorber.GetText(2) : " ");
  // With nothing selected the index -1 is passed on, which PlaceZ turns into 0.
  const double z = PlaceZ(SelectedIndex(kTwTrackPlaceList) >= 0 ? trackPlace_ : -1);
  SetText(kTwTrackPlaceText, TidyNumber("%.3f", z) + " m");
  ShowResultsAt(z);
  const double scanZ = PlaceZ(SelectedIndex(kTwScanPlaceList) >= 0 ? scanPlace_ : -1);
  SetText(kTwScanPlaceText, TidyNumber("%.3f", scanZ) + " m");
}

// Results are shown when the curves are current and the place lies within the calculated distance;
// otherwise the fields get a single space. Control ids leave ten places for a family while the
// curves are packed, so family 2, coordinate 5 goes to id offset 25 but to curve 2 *
// kTwinsolCoordinateCount + 5.
void TTwinsolDlg::ShowResultsAt(double z) {
  const bool shown = calculated_ && z <= model_.maxDistance;
  EnableControl(kTwMatrixAtPlaceButton, shown);
  for (int family = 0; family < kTwinsolFamilyCount; ++family)
    for (int c = 0; c < kTwinsolCoordinateCount; ++c)
      SetText(kTwFirstTrackedSigma + 10 * family + c,
              shown ? TidyNumber("%.2f", curves_.At(family * kTwinsolCoordinateCount + c, z)) : " ");
  // The lookup is made even when nothing will be shown, including before the first calculation, so
  // At has to accept that state.
  const double beta = curves_.At(TwinsolCurves::TrackedIndex(kTrackedBeta), z);
  SetText(kTwTrackEnergyText, shown ? TidyNumber("%.2f", EnergyFromBeta(beta)) : " ");
  SetText(kTwTrackTimeText, shown ? TidyNumber("%.2f", curves_.At(TwinsolCurves::TrackedIndex(kTrackedTime), z)) : " ");
}

void TTwinsolDlg::ShowBeam() {
  const Cproj& ion = model_.ion;
  SetText(kTwProjectileText, Format("%s   (%.2f MeV/u)", ion.Celement::GetText(1).c_str(), ion.GetEnergy()));
  const BEAM& sigma = model_.beam;
  for (int i = 0; i < 4; ++i) SetText(kTwFirstSigmaText + i, TidyNumber("%.2f", sigma[i]));
  // The fifth and sixth texts are combined values: sigmas of 1 and 1 read 1.41.
  SetText(kTwFirstSigmaText + 4, TidyNumber("%.2f", std::hypot(sigma[kX], sigma[kY])));
  SetText(kTwFirstSigmaText + 5, TidyNumber("%.2f", std::hypot(sigma[kA], sigma[kB])));
  SetText(kTwMomentumText, TidyNumber("%.4f", NucleusMomentumPerCharge(ion, ion.GetEnergy(), 0)));
}

// The texts are rounded to two decimals. If the change handler ran here, it would read them back
// and a start value of 0.123 would become 0.12 in the model.
void TTwinsolDlg::ShowInitialRay() {
  const bool ready = IsReady();
  SetReady(false);
  for (int i = 0; i < 4; ++i) SetText(kTwFirstRayEdit + i, TidyNumber("%.2f", model_.rayStart[i]));
  SetReady(ready);
  ShowRayRadiusAndAngle();
}

void TTwinsolDlg::ShowRayRadiusAndAngle() {
  const BEAM& ray = model_.rayStart;
  SetText(kTwRayRadiusText, TidyNumber("%.2f", std::hypot(ray[kX], ray[kY])));
  SetText(kTwRayAngleText, TidyNumber("%.2f", std::hypot(ray[kA], ray[kB])));
}

// Filled quietly for the same reason as the ray: the rounded text must not replace the exact step
// or distance.
void TTwinsolDlg::ShowStepAndDistance() {
  SetQuietly(kTwStepEdit, Format("%.5f", model_.step));
  SetQuietly(kTwDistanceEdit, Format("%.3f", model_.maxDistance));
}

// A text that is refused leaves the last good value in the model but still makes the results
// stale. With 0 typed as the step, the model keeps 0.02 and Calculate reports the field.
void TTwinsolDlg::EvStepChange() {
  model_.step = FieldNumber(kTwStepEdit).value_or(model_.step);
  model_.maxDistance = FieldNumber(kTwDistanceEdit).value_or(model_.maxDistance);
  MarkStale();
}

void TTwinsolDlg::EvRayChange() {
  for (int i = 0; i < 4; ++i) model_.rayStart[i] = FieldNumber(kTwFirstRayEdit + i).value_or(model_.rayStart[i]);
  ShowRayRadiusAndAngle();
  MarkStale();
}

void TTwinsolDlg::EvAbsorberChange() {
  // An unreadable charge leaves the earlier one; a valid number is converted to int.
  if (const std::optional<double> change = FieldNumber(kTwChargeChangeEdit))
    model_.chargeDifference = static_cast<int>(*change);
  model_.absorberPosition = FieldNumber(kTwAbsorberDistanceEdit).value_or(model_.absorberPosition);
  MarkStale();
}

void TTwinsolDlg::CmUseSecondSolenoid() {
  if (!IsReady()) return;
  model_.coils[1].enabled = IsChecked(kTwSecondSolenoidCheck);
  EnableControl(kTwAntiparallelRadio, model_.coils[1].enabled);
  EnableControl(kTwParallelRadio, model_.coils[1].enabled);
  EnableSolenoidButtons(1);
}

void TTwinsolDlg::CmUseDefocusingSolenoid() {
  if (!IsReady()) return;
  model_.coils[2].enabled = IsChecked(kTwDefocusingCheck);
  EnableSolenoidButtons(2);
}

// Does more than enable two buttons: it makes the results stale and rebuilds the lists, because a
// coil switched on or off changes both the places and the scan parameters.
void TTwinsolDlg::EnableSolenoidButtons(int coil) {
  EnableControl(kTwFirstSettingsButton + coil, model_.coils[coil].enabled);
  EnableControl(kTwFirstMatrixButton + coil, model_.coils[coil].enabled);
  calculated_ = false;
  FillPlaceLists();
  UpdateResults();
}

void TTwinsolDlg::CmUseAbsorber() {
  if (!IsReady()) return;
  const bool on = IsChecked(kTwAbsorberCheck);
  // The casts give the list a single element type, as the control ids are enumerators and the last
  // three are plain numbers.
  for (int id : {int{kTwAbsorberButton}, int{kTwAbsorberDistanceEdit}, int{kTwChargeChangeEdit}, 14733, 14734, 14735})
    EnableControl(id, on);
  // The results become stale just on a real change, since ShowWholeModel calls this as well to
  // refresh the controls.
  if (on != model_.absorberOn) calculated_ = false;
  model_.absorberOn = on;
  UpdateResults();
}

// The sign is stored in the second coil, so antiparallel is -1 there and the first coil is not
// touched.
void TTwinsolDlg::CmPolarity() {
  if (!IsReady()) return;
  model_.coils[1].polarity = IsChecked(kTwAntiparallelRadio) ? -1 : 1;
  MarkStale();
}

void TTwinsolDlg::CmSoftEdge() {
  if (!IsReady()) return;
  model_.softEdges = IsChecked(kTwSoftEdgeCheck);
  MarkStale();
}

// These options choose what Plot draws from existing curves, so the results stay valid.
void TTwinsolDlg::CmPlotOptions() {
  if (!IsReady()) return;
  options_.beamSigma = IsChecked(kTwFirstShowCheck);
  options_.beamRay = IsChecked(kTwFirstShowCheck + 1);
  options_.rayTrace = IsChecked(kTwFirstShowCheck + 2);
  options_.comparison = IsChecked(kTwFirstShowCheck + 3);
}

// An empty selection reads as -1 and is taken as the first coordinate.
void TTwinsolDlg::EvPlotCoordinateChange() { options_.coordinate = std::max(SelectedIndex(kTwCoordinateList), 0); }

// Another place means reading the same curves at another point; no new calculation is needed.
void TTwinsolDlg::EvTrackPlaceChange() {
  trackPlace_ = SelectedIndex(kTwTrackPlaceList);
  UpdateResults();
}

void TTwinsolDlg::EvScanPlaceChange() {
  scanPlace_ = SelectedIndex(kTwScanPlaceList);
  UpdateResults();
}

// Checks the run as a whole, after the fields have been checked one by one: a distance of 100 with
// a step of 0.00001 passes both ranges but makes 500000 intervals. The user is told here, so
// callers just return.
bool TTwinsolDlg::RunAllowed() const {
  const std::string fault = TwinsolRunFault(model_);
  if (!fault.empty()) User().MessageBox(fault, "Twinsol", mb::kOk | mb::kIconError);
  return fault.empty();
}

void TTwinsolDlg::CmCalculate() {
  // Checked first, because the model still holds the last good value of a refused field and the
  // run would otherwise use a number that is not on the screen.
  if (!NumbersValid()) return;
  if (!IsReady() || calculated_ || !RunAllowed()) return;
  const int code = ComputeTwinsolTransport(model_, curves_);
  // Set whatever the code is. A problem met while tracking is reported to the user, and the curves
  // obtained are still shown.
  calculated_ = true;
  ReportTwinsolTracking(code);
  UpdateResults();
}

void TTwinsolDlg::CmPlot() {
  if (!NumbersValid()) return;
  if (!IsReady() || !calculated_) return;
  // The comparison alone does not count as something to draw, so the ray trace is switched on, in
  // the options and in its check box alike.
  if (!options_.beamSigma && !options_.beamRay && !options_.rayTrace) {
    options_.rayTrace = true;
    SetChecked(kTwFirstShowCheck + 2, true);
  }
  PlotTwinsolCurves(this, model_, curves_, comparison_ ? &comparisonCurves_ : nullptr, options_);
}

// Needs no earlier calculation, but does need a run size that is allowed, since the transport is
// computed for the points of the scan.
void TTwinsolDlg::CmScanPlot() {
  if (!NumbersValid()) return;
  if (!IsReady() || places_.empty() || !RunAllowed()) return;
  TwinsolPlace place = places_[TwinsolPlaceIndex(places_, scanPlace_)];
  // The copied place gets its position afresh, as the distance may have changed since the list was
  // built.
  place.z = PlaceZ(scanPlace_);
  PlotTwinsolScan(this, model_, curves_, scanParameter_, scanQuantity_, place);
  // The scan left its last point's curves: current results are computed again.
  if (calculated_) ComputeTwinsolTransport(model_, curves_);
  UpdateResults();
}

// The solenoid dialog changes the coil on OK alone. New lengths shift the coils behind it, so the
// places are rebuilt; after Cancel the results stay current.
void TTwinsolDlg::EditSolenoid(int coil) {
  if (TSolenoidDlg(this, model_.coils[coil], model_.ion, model_.softEdges).Execute() != kIdOk) return;
  calculated_ = false;
  FillPlaceLists();
  UpdateResults();
}

// The model's beam is the one at the entrance of the system, so it is shown together with the
// matrix of the first coil and left out for the later ones. The view is modeless and deletes
// itself when closed.
void TTwinsolDlg::ShowSolenoidMatrix(int coil) {
  const OPTICAL_MATRIX& matrix = model_.CoilMatrix(coil);
  TOpticMatrixSimpleDlg* view = coil == 0
                                    ? new TOpticMatrixAndBeamDlg(this, matrix, model_.beam, "Solenoid block matrix", true)
                                    : new TOpticMatrixSimpleDlg(this, matrix, "Solenoid block matrix", true);
  view->SetDeleteOnClose();
  view->Create();
}

void TTwinsolDlg::CmGlobalMatrix() {
  // The argument -1 asks for the whole system instead of a position; a real place is passed in
  // CmMatrixAtPlace.
  auto* view = new TOpticMatrixAndBeamDlg(this, model_.MatrixUpTo(-1), model_.beam, kSystemMatrixCaption, true);
  view->SetDeleteOnClose();
  view->Create();
}

void TTwinsolDlg::CmMatrixAtPlace() {
  const double z = PlaceZ(trackPlace_);
  // The same condition that enables the button, tested again before the matrix is taken.
  if (!calculated_ || z > model_.maxDistance) return;
  auto* view = new TOpticMatrixAndBeamDlg(this, model_.MatrixUpTo(z), model_.beam, kSystemMatrixCaption, true);
  view->SetDeleteOnClose();
  view->Create();
}

void TTwinsolDlg::CmScheme() { new TShowBitWin(this, "Two-solenoid separator scheme", kTwinsolSchemePicture); }

void TTwinsolDlg::CmAbsorberSettings() {
  if (TThicknessDlg(this, model_.absorber, "Choose material: Midplane Absorber", 0).Execute() != kIdOk) return;
  calculated_ = false;
  UpdateResults();
}

// Works on copies kept outside the loop, so what was entered survives a trip to the chart and a
// Cancel leaves the model alone. OK takes over ion and beam and also makes the ion the program's
// selected nucleus.
void TTwinsolDlg::CmProjectile() {
  Cproj ion(model_.ion);
  BEAM sigma(model_.beam);
  for (;;) {
    int result = 0;
    TBeamDlg dialog(this, ion, &sigma, nullptr, kUtilityNucleusMode, &result, true, kBeamFull);
    if (dialog.Execute() == kIdOk) {
      model_.ion.Assign(ion);
      if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(ion);
      model_.beam = sigma;
      ShowBeam();
      MarkStale();
      return;
    }
    // Anything but OK or a chart pick ends here without a change.
    if (result != kTwinsolBeamPickedOnChart || gSelectedNucleus == nullptr) return;
    // The dialog is out of the way while the nucleus is picked. The selection is read after Send
    // returns, and the loop then opens the beam dialog again with it.
    hide();
    Send(gMainWindowTarget, kCmChooseNucleusOnChart);
    ion.SetNucleus(*gSelectedNucleus);
    show();
  }
}

// The chooser starts at the current file and folder. The chosen path is left in fileRecord_, where
// the callers pick it up.
bool TTwinsolDlg::ChooseTwinsolFile(bool save) {
  const std::string current = TwinsolFilePath(gTwinsolFile);
  fileRecord_.fileName = std::filesystem::path(current).filename().string();
  fileRecord_.initialFolder = std::filesystem::path(current).parent_path().string();
  return save ? ChooseFileToSave(fileRecord_) : ChooseFileToOpen(fileRecord_);
}

// An empty fault text means that the reader or writer gave no details, so a general message is
// shown.
void TTwinsolDlg::ShowFileError(const std::string& caption, const std::string& fault) {
  User().MessageBox(fault.empty() ? "error: open file" : fault, caption, mb::kOk | mb::kIconError);
}

void TTwinsolDlg::CmLoadFile() {
  if (!ChooseTwinsolFile(false)) return;
  std::string fault;
  // The model is the reader's target directly. On failure the method returns before the file name,
  // the settings or the controls are touched.
  if (!ReadTwinsolFile(model_, fileRecord_.fileName, options_, &fault)) {
    ShowFileError(ExtractFileName(gTwinsolFile, false), fault);
    return;
  }
  std::string chosen = fileRecord_.fileName;
  // Files are remembered relative to the files folder: pair.twnsl inside it is stored under just
  // that name.
  MakeRelativePath(chosen, gFilesFolder);
  gTwinsolFile = chosen;
  WriteProgramIni();
  calculated_ = false;
  ShowWholeModel();
}

void TTwinsolDlg::CmSaveFileAs() {
  if (!ChooseTwinsolFile(true)) return;
  std::string chosen = fileRecord_.fileName;
  MakeRelativePath(chosen, gFilesFolder);
  std::string fault;
  // A negative result means failure. The new name is taken over after a successful write, so that
  // the current name does not point to a file that was never written.
  if (WriteTwinsolFile(model_, fileRecord_.fileName, options_, &fault) < 0) {
    ShowFileError(ExtractFileName(chosen, false), fault);
    return;
  }
  gTwinsolFile = chosen;
  ShowFileName();
  WriteProgramIni();
}

// If the file cannot be written the dialog stays open, so the edits are not lost.
void TTwinsolDlg::CmSaveAndExit() {
  std::string fault;
  if (WriteTwinsolFile(model_, TwinsolFilePath(gTwinsolFile), options_, &fault) < 0) {
    ShowFileError(ExtractFileName(gTwinsolFile, false), fault);
    return;
  }
  CloseWindow(kIdOk);
}

// Keeps a copy of the present model with its own curves, so later edits change one side of the
// comparison and not the other. The refresh at the end enables the comparison check box, which
// depends on this copy.
void TTwinsolDlg::CmSaveForComparison() {
  if (!comparison_) comparison_ = std::make_unique<G_twinsol>();
  comparison_->Assign(model_);
  WriteTwinsolFile(*comparison_, TwinsolFilePath(kComparisonFile), options_);
  ComputeTwinsolTransport(*comparison_, comparisonCurves_, 0.001);
  UpdateResults();
}

void TTwinsolDlg::CmHelp() { OpenHelpContext(kTwinsolDialog); }

void RegisterTwinsolDialog() {
  RegisterModelessDialog<TTwinsolDlg>(kTwinsolDialog);
}

// Hands the block over through a file: the model is written under a name made from the local time,
// that name becomes the current file, and the dialog reads it during set-up. The write therefore
// has to come first. If it fails, the current name stays, no dialog opens and the caller gets
// kIdCancel.
int RunTwinsolForSolenoidBlock(QWidget* parent, BLOCK_Sol& block, const Celement& fragment, double energy) {
  const G_twinsol model = TwinsolFromSolenoidBlock(block, fragment, energy);
  const std::time_t now = std::time(nullptr);
  const std::string name = SolenoidBlockFileName(*std::localtime(&now));
  if (WriteTwinsolFile(model, TwinsolFilePath(name), TwinsolPlotOptions()) < 0) {
    User().MessageBox("error: open file", name, mb::kOk | mb::kIconError);
    return kIdCancel;
  }
  gTwinsolFile = name;
  return TTwinsolDlg(parent).Execute();
}

}  // namespace zefa::ui
