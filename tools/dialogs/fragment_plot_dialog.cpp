/*
 * Moves the fragment plot options between the settings record and the controls, and keeps the
 * computed fragment values on display up to date. SetupWindow fills the controls first and only
 * then calls SetReady, because the handlers return at once until the dialog is ready. A change of
 * the excitation source recomputes the fragments on the caller's reaction, while the target,
 * fragment and partner choices need only the display and the broadenings refreshed. These paths
 * end in UpdateBroadening, whose result CmOk stores along with the choices.
 */
#include "tools/dialogs/fragment_plot_dialog.h"

#include <QMetaObject>
#include <algorithm>
#include <utility>

#include "foundation/compound.h"
#include "foundation/coulomb_barriers.h"
#include "foundation/escape_poll.h"
#include "foundation/text_format.h"
#include "matter/residual_energy.h"
#include "platform/ui/cell_numbers.h"
#include "reactions/two_body_tables.h"
#include "tools/calculators/kinematics_settings.h"
#include "tools/dialogs/fragment_plot_windows.h"

namespace zefa::ui {

namespace {

constexpr int kFragmentPlotKinds = 16;
constexpr int kFragmentPlotEditCount = 10;
constexpr int kFragmentPlotTextLimit = 19;

// The ten edits 10641..10650 and the settings they show, in that order.
double* FragmentPlotEditField(FissionKinematicsMCSettings& s, int k) {
  // The position k is also the offset from control 10641, so this order, the names below and the
  // control ids must change together. For example k = 5 is control 10646, the target resolution.
  double* fields[kFragmentPlotEditCount] = {&s.horizontalAcceptance, &s.verticalAcceptance, &s.horizontalJitter,
                                            &s.verticalJitter,       &s.beamEnergySpread,   &s.targetResolution,
                                            &s.beamSpreadX,          &s.beamSpreadY,        &s.rigidityCentre,
                                            &s.rigidityWindow};
  return fields[k];
}

// What the user is told the ten edits are.
constexpr const char* kFragmentPlotEditNames[kFragmentPlotEditCount] = {
    "Horizontal acceptance", "Vertical acceptance", "Horizontal jitter", "Vertical jitter", "Beam energy spread",
    "Target resolution",     "Beam spread X",       "Beam spread Y",     "Brho centre",     "Brho window"};

}  // namespace

// The excitations of both fragments are saved here, before any computation works on the caller's
// reaction, so that the calculator's values can still be requested after the systematics were
// used.
TFisDlgPlotDlg::TFisDlgPlotDlg(QWidget* parent, FissionKinematicsMCSettings& settings,
                               ReactionCinematiqueDistribution& reaction, std::string modeText, int reactionType,
                               distribution* cmAngles, int batchMode, int resourceId)
    : Dialog(parent, resourceId),
      settings_(settings),
      reaction_(reaction),
      modeText_(std::move(modeText)),
      reactionType_(reactionType),
      cmAngles_(cmAngles),
      batchMode_(batchMode),
      calculatorExcitationC_(reaction.ejectile.GetExcitation()),
      calculatorExcitationD_(reaction.residue.GetExcitation()) {
  for (int k = 0; k < kFragmentPlotEditCount; ++k) {
    SetNumberField(kFpHorizontalAcceptance + k, kFragmentPlotEditNames[k], kNonNegativeRange);
    SetTextLimit(kFpHorizontalAcceptance + k, kFragmentPlotTextLimit);
  }
  for (int id : {kFpTargetNo, kFpTargetYes}) OnCommand(id, [this] { CmTargetThickness(); });
  for (int id : {kFpSystematics, kFpCalculatorExcitations}) OnCommand(id, [this] { ComputeFinalFragments(); });
  for (int id : {kFpFinalFragment, kFpExcitedFragment}) OnCommand(id, [this] { UpdateFragmentChoice(); });
  OnCommand(kFpAddPartner, [this] { UpdateBroadening(); });
  OnCommand(kFpTkePlot, [this] { CmTKEPlot(); });
}

bool TFisDlgPlotDlg::HasTarget() const { return reaction_.material != nullptr && !reaction_.noTarget; }

void TFisDlgPlotDlg::ShowNumber(int id, const char* format, double value) { SetText(id, TidyNumber(format, value)); }

void TFisDlgPlotDlg::SetupWindow() {
  const RelativElement& first = reaction_.projectile;
  SetText(kFpFirstParticipant, Format("%s (%.1f MeV%s)", first.GetText(0).c_str(),
                                      static_cast<double>(first.energyPerMass), first.GetZ() > 0 ? "/u" : " "));
  SetText(kFpBeamEnergySpreadUnit, first.GetZ() > 0 ? "MeV/u" : "MeV");
  // The clamp keeps a stored kind on an existing button: 20 would become 15 and select control
  // 10625.
  SetChecked(kFpKindFirst + std::clamp(settings_.plotKind, 0, kFragmentPlotKinds - 1));
  SetChecked(settings_.rectangularAcceptance == 1 ? kFpRectangle : kFpEllipse);
  targetIncluded_ = settings_.sampleReactionPoint == 1 && HasTarget();
  excitationSource_ = settings_.furtherSwitch == 1 ? 1 : 0;
  finalChosen_ = gFragmentPlotFinal == 1;

  // The systematics need a break-up and, if there is a target, a positive compound excitation. The
  // negated comparison also rules them out when the excitation is not a number.
  systematicsAvailable_ = reactionType_ == kBreakUpKinematics;
  if (HasTarget() && !(CompoundExcitation(reaction_) > 0)) systematicsAvailable_ = false;
  if (systematicsAvailable_) {
    tkeSystematics_ = FissionFragmentsTKE(reaction_.ejectile, reaction_.residue);
    SetText(kFpTkeSystematics, Format("%.2f", tkeSystematics_));
  } else {
    SetText(kFpTkeSystematics, " ");
    excitationSource_ = 1;
    EnableControl(kFpTkePlot, false);
  }
  SetChecked(excitationSource_ == 0 ? kFpSystematics : kFpCalculatorExcitations);
  EnableControl(kFpSystematics, systematicsAvailable_);
  EnableControl(kFpCalculatorExcitations, systematicsAvailable_);

  SetText(kFpModeText, modeText_);
  for (int k = 0; k < kFragmentPlotEditCount; ++k)
    ShowNumber(kFpHorizontalAcceptance + k, "%.3f", *FragmentPlotEditField(settings_, k));
  // In a batch the mass of the listed fragment is noted before the computation can change the
  // reaction, and the final fragment is the fixed choice.
  if (batchMode_ != 0) {
    requestedMass_ = reaction_.ejectile.GetA();
    finalChosen_ = true;
    EnableControl(kFpFinalFragment, false);
    EnableControl(kFpExcitedFragment, false);
  }
  SetChecked(finalChosen_ ? kFpFinalFragment : kFpExcitedFragment);
  SetChecked(targetIncluded_ ? kFpTargetYes : kFpTargetNo);
  SetChecked(kFpAddPartner, settings_.samplePartner != 0);
  SetChecked(kFpBothMustPass, settings_.bothMustPass != 0);

  broadening_ = {};
  ShowControl(kFpUserPicture, cmAngles_ != nullptr);
  ShowControl(kFpIsotropicPicture, cmAngles_ == nullptr);
  EnableControl(kFpBeamSpreadX, false);
  EnableControl(kFpBeamSpreadY, false);

  // From here on the handlers act. Both calls below would return without effect if they came
  // before this line.
  SetReady(true);
  ComputeFinalFragments();
  UpdateFragmentChoice();
  // Further nuclei of a batch confirm themselves. The call is queued so that CmOk closes the
  // window from the event loop and not while it is still being set up.
  if (batchMode_ == 2) QMetaObject::invokeMethod(this, [this] { CmOk(); }, Qt::QueuedConnection);
}

void TFisDlgPlotDlg::CmTargetThickness() {
  if (!IsReady()) return;
  targetIncluded_ = !IsChecked(kFpTargetNo);
  UpdateBroadening();
}

// The target and acceptance controls apply to the final fragment only; the offsets 0 to 3 are the
// acceptances and jitters, 8 and 9 the Brho window. targetIncluded_ is left alone, so going back
// to the final fragment brings the earlier target choice back.
void TFisDlgPlotDlg::UpdateFragmentChoice() {
  if (!IsReady()) return;
  finalChosen_ = !IsChecked(kFpExcitedFragment);
  EnableControl(kFpTargetNo, finalChosen_ && HasTarget());
  EnableControl(kFpTargetYes, finalChosen_ && HasTarget());
  EnableControl(kFpEllipse, finalChosen_);
  EnableControl(kFpRectangle, finalChosen_);
  for (int k : {0, 1, 2, 3, 8, 9}) EnableControl(kFpHorizontalAcceptance + k, finalChosen_);
  UpdateBroadening();
}

// Runs the computation with the chosen excitation source, then shows what it left in the reaction
// and in the report. UpdateBroadening comes last because it reads the fragments just computed.
void TFisDlgPlotDlg::ComputeFinalFragments() {
  if (!IsReady()) return;
  // The condition covers both sides of the "or", so a batch requests source 0, the systematics,
  // whatever button is set. The computation may still switch to the calculator's excitations,
  // which is handled below.
  excitationSource_ = batchMode_ != 0 || IsChecked(kFpSystematics) ? 0 : 1;
  SetText(kFpNameC, reaction_.ejectile.GetText(0));
  SetText(kFpNameD, reaction_.residue.GetText(0));
  FinalFragmentRequest request;
  request.excitationSource = excitationSource_;
  request.batchMode = batchMode_;
  request.requestedMass = requestedMass_;
  request.calculatorExcitationC = calculatorExcitationC_;
  request.calculatorExcitationD = calculatorExcitationD_;
  // The namespace is required: without it the name would find this method and not the free
  // function.
  report_ = zefa::ComputeFinalFragments(reaction_, request);
  if (report_.switchedToCalculator) {
    // Setting these buttons could otherwise notify their handler, which is this very method, and
    // start the computation again.
    const auto quiet = SuspendNotifications();
    excitationSource_ = 1;
    SetChecked(kFpSystematics, false);
    SetChecked(kFpCalculatorExcitations);
    EnableControl(kFpSystematics, false);
  }
  // The names are written a second time because the computation works on the reaction itself and
  // may leave other fragments in it.
  SetText(kFpNameC, reaction_.ejectile.GetText(0));
  SetText(kFpNameD, reaction_.residue.GetText(0));
  SetText(kFpQValue, Format("%.2f MeV", reaction_.GetQ()));
  ShowNumber(kFpExcitationC, "%.2f", report_.excitationC);
  ShowNumber(kFpExcitationD, "%.2f", report_.excitationD);
  SetText(kFpFinalC, report_.finalTextC);
  ShowNumber(kFpEvaporatedC, "%.2f", reaction_.ejectileEvaporated);
  SetText(kFpFinalD, report_.finalTextD);
  ShowNumber(kFpEvaporatedD, "%.2f", reaction_.residueEvaporated);
  SetText(kFpTkeCalculated, systematicsAvailable_ ? Format("%.2f", report_.tke) : std::string(" "));
  UpdateBroadening();
}

void TFisDlgPlotDlg::UpdateBroadening() {
  if (!IsReady()) return;
  ShowControl(kFpBothMustPass, IsChecked(kFpAddPartner));
  ShowControl(kFpTargetIncluded, finalChosen_ && targetIncluded_);
  // The straggling field is offered when the target is not included, so it is the counterpart of
  // the target mark above.
  for (int id : {kFpStragglingLabel, kFpStragglingUnit, kFpStraggling, kFpStragglingWarning})
    ShowControl(id, finalChosen_ && !targetIncluded_);
  const bool thickness = HasTarget() && targetIncluded_ && finalChosen_;
  SetText(kFpTargetName, HasTarget() ? reaction_.material->GetText(thickness ? 2 : 0) : std::string(" "));

  double beamEnergy = static_cast<double>(reaction_.projectile.energyPerMass);
  // The reaction is placed at half the effective target thickness, and the beam energy left there
  // enters the broadening. The lower limit keeps the energy above zero for a beam that stops
  // earlier.
  if (HasTarget() && targetIncluded_)
    beamEnergy = std::max(ResidualEnergy(reaction_.projectile, beamEnergy, *reaction_.material,
                                         reaction_.material->GetEffectiveMassThickness() / 2),
                          0.00001);
  // Without a separate final fragment the ejectile stands for both, before and after emission.
  const Celement& final = reaction_.ejectileFinal ? *reaction_.ejectileFinal : reaction_.ejectile;
  broadening_ = EvaporationBroadening(reaction_.ejectile, final, reaction_.ejectile.GetExcitation(), beamEnergy);
  ShowNumber(kFpEnergyBroadening, "%.2f", broadening_.energy);
  ShowNumber(kFpAngleBroadening, "%.2f", broadening_.angle);
}

void TFisDlgPlotDlg::CmTKEPlot() {
  if (IsReady()) ShowTkeSplitPlot(this, reaction_);
}

void TFisDlgPlotDlg::CmOk() {
  // The first checked button gives the kind; if none is checked the stored kind stays.
  for (int kind = 0; kind < kFragmentPlotKinds; ++kind) {
    if (!IsChecked(kFpKindFirst + kind)) continue;
    settings_.plotKind = kind;
    break;
  }
  settings_.samplePartner = IsChecked(kFpAddPartner) ? 1 : 0;
  settings_.bothMustPass = IsChecked(kFpBothMustPass) ? 1 : 0;
  settings_.rectangularAcceptance = IsChecked(kFpEllipse) ? 0 : 1;
  // The target counts only together with the final fragment. Confirming with the excited fragment
  // therefore stores 0, and the next dialog opens without the target.
  settings_.sampleReactionPoint = finalChosen_ && targetIncluded_ ? 1 : 0;
  settings_.furtherSwitch = excitationSource_;
  gFragmentPlotFinal = finalChosen_ ? 1 : 0;
  for (int k = 0; k < kFragmentPlotEditCount; ++k)
    *FragmentPlotEditField(settings_, k) = CellDouble(Text(kFpHorizontalAcceptance + k));
  // These two are not edits: they come from the last UpdateBroadening.
  settings_.energyResolution = broadening_.energy;
  settings_.angularResolution = broadening_.angle;
  CloseWindow(kIdOk);
}

// The caller of a batch dialog gets kIdOk here too and has to look at gAbortCalculation to learn
// that the user wants to stop.
void TFisDlgPlotDlg::CmCancel() {
  if (batchMode_ == 0) {
    Dialog::CmCancel();
    return;
  }
  gAbortCalculation = 1;
  CmOk();
}

}  // namespace zefa::ui
