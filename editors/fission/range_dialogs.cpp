/*
 * Asks how far a long calculation should go, with the user, a timer or an earlier answer giving
 * the reply. RangeDialog keeps the choice and the timer; the derived SetupWindow starts the timer,
 * fills the cells and then calls the base, which sets the default choice. Button, timer and
 * automatic answer all end in the virtual Calculate, which checks the Z, stores the result and
 * closes. The outcome travels through globals such as gAbrasionAblationRangeMode and
 * gAbortCalculation, and through the caller's nucleus or mechanism.
 */
#include "editors/fission/range_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>

#include "deexcitation/evaporation_run.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "foundation/document_range.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Choices are offsets from this id: 0 is all nuclei, 1 down to Z, 2 the left-most isotope. The
// radio ids must stay consecutive.
constexpr int kFirstRangeRadio = kRangeAllNuclei;
constexpr int kZCellLength = 10;
constexpr int kUnattendedAnswerMs = 1;

int BeamZ() { return gProjectile != nullptr ? gProjectile->GetZ() : 0; }

// A series whose first question is answered goes on without asking.
void SeriesAnswered(int mode) {
  // Only the waiting state 2 is replaced, so a dialog that opens in mode 3 or 0 leaves the mode
  // unchanged.
  if (gAbrasionAblationRangeMode == 2) gAbrasionAblationRangeMode = mode;
}

}  // namespace

RangeDialog::RangeDialog(QWidget* parent, int resourceId, int choiceCount)
    : Dialog(parent, resourceId), choiceCount_(choiceCount) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &RangeDialog::TimerFired);
  SetTextLimit(kRangeZCell, kZCellLength);
  // The user typing a Z takes the answer out of the timer's hands.
  if (auto* cell = Control<QLineEdit>(kRangeZCell)) connect(cell, &QLineEdit::textEdited, this, [this] { StopTimer(); });
}

void RangeDialog::SetupWindow() {
  // The dialog opens on "down to Z", although the timer, when it runs out, switches to choice 0
  // first.
  SetChoice(1);
  SetReady(true);
}

void RangeDialog::SetChoice(int choice) {
  choice_ = choice;
  for (int k = 0; k < choiceCount_; ++k) SetChecked(kFirstRangeRadio + k, k == choice);
  SetReadOnly(kRangeZCell, choice == 0);
}

bool RangeDialog::ReadZ(int& Z) {
  // "12.9" becomes 12, and text without a number becomes 0 and is refused. With no projectile
  // BeamZ is 0, so no value passes.
  Z = static_cast<int>(std::atof(Text(kRangeZCell).c_str()));
  if (Z >= 1 && Z <= BeamZ()) return true;
  User().MessageBox("Illegal value has been input!", "Error!", mb::kOk | mb::kIconError);
  return false;
}

void RangeDialog::AnswerAtOnce() {
  // The zero delay puts the answer off until the event loop runs, so SetupWindow can finish before
  // the dialog closes. The abort request is read at that later moment.
  QTimer::singleShot(0, this, [this] {
    if (gAbortCalculation != 0)
      CmCancel();
    else
      Calculate();
  });
}

void RangeDialog::TimerFired() {
  if (!IsReady()) return;
  SetChoice(0);
  Calculate();
}

void RangeDialog::CmCancel() {
  // Stopped first, so that the timer cannot start Calculate after the user has cancelled.
  timer_.stop();
  gAbortCalculation = 1;
  SeriesAnswered(0);
  Dialog::CmCancel();
}

bool RangeDialog::Command(int id) {
  // The count limits the ids taken: 11463 is a choice only in the dialog with three radios.
  if (id >= kFirstRangeRadio && id < kFirstRangeRadio + choiceCount_) {
    SetChoice(id - kFirstRangeRadio);
    return true;
  }
  if (id == kRangeCalculate) {
    Calculate();
    return true;
  }
  return Dialog::Command(id);
}

// The nucleus is copied, but mechanism is kept as a pointer that SetupWindow reads and InputValue
// writes, so it must be valid and outlive the dialog.
TLastZDlg::TLastZDlg(QWidget* parent, const Celement& nucleus, int* mechanism, int resourceId)
    : RangeDialog(parent, resourceId, 2), nucleus_(nucleus), mechanism_(mechanism) {
  SetTextLimit(kRangeCrossSectionCell, kZCellLength);
  // Not a checked edit: the cell stays blank while the other answers close the dialog.
  if (auto* cell = Control<QLineEdit>(kRangeCrossSectionCell)) {
    connect(cell, &QLineEdit::textEdited, this, [this] { StopTimer(); });
    connect(cell, &QLineEdit::returnPressed, this, [this] { InputValue(); });
  }
  if (auto* cell = Control<QLineEdit>(kRangeZCell))
    connect(cell, &QLineEdit::returnPressed, this, [this] { Calculate(); });
}

void TLastZDlg::SetupWindow() {
  StartTimer(gUnattendedRun != 0 ? kUnattendedAnswerMs : gRangeAnswerDelayMs);
  int& lastZ = gAbrasionAblationDefaultLastZ;
  // lastZ refers to the global default, so lowering it here lasts beyond this dialog: a default of
  // 30 for a nucleus with Z=20 becomes 20.
  lastZ = std::min(lastZ, nucleus_.GetZ());
  // A default outside 1 to the beam's Z is replaced by the Z of the selected nucleus, again no
  // higher than this nucleus.
  if (lastZ < 1 || lastZ > BeamZ())
    lastZ = std::min(gSelectedNucleus != nullptr ? gSelectedNucleus->GetZ() : lastZ, nucleus_.GetZ());
  SetText(kRangeZCell, Format("%d", lastZ));
  const int mechanism = *mechanism_;
  if (mechanism >= 1 && mechanism < kMechanismCount) SetText(kRangeMechanismLabel, gMechanismNames[mechanism]);
  SetText(kRangeNucleusLabel, nucleus_.GetText());
  SetText(kRangeCrossSectionCell, " ");
  RangeDialog::SetupWindow();
  // While a cross-section dialog is open, a value cannot be typed here.
  if (gCrossSectionDialogOpen > 0) {
    EnableControl(kRangeInputValue, false);
    EnableControl(kRangeCrossSectionCell, false);
  }
  if (gAbortCalculation != 0 || gAbrasionAblationRangeMode == 3 || gAbrasionAblationRangeMode == 0) AnswerAtOnce();
}

void TLastZDlg::Calculate() {
  // Z=1 stands for all nuclei. When ReadZ refuses the typed value, the dialog stays open and
  // neither the result nor the series mode is touched.
  int lastZ = 1;
  if (Choice() == 1) {
    if (!ReadZ(lastZ)) return;
    gAbrasionAblationDefaultLastZ = lastZ;
  }
  gAbrasionAblationLastZ = lastZ;
  SeriesAnswered(3);
  StopTimer();
  CloseWindow(kIdOk);
}

void TLastZDlg::InputValue() {
  // Above 0, and no more than a document holds of a user cross section.
  const double value = ReadNumber(Text(kRangeCrossSectionCell)).value_or(0);
  // Written as a negation so that a NaN is refused too; unreadable text has already become 0.
  if (!(value > 0) || !DocumentRange(kUserCrossSectionRange).Contains(value)) {
    User().MessageBox("Cross section\n\rinput value\n\ris invalid", "Attention!", mb::kOk | mb::kIconInformation);
    return;
  }
  if (gUserCrossSections != nullptr) gUserCrossSections->SetCrossSection(nucleus_, value, 0, gOptions->MainMechanism);
  *mechanism_ = -1;
  gOptions->CrossSectionFitFile = 1;
  // The typed value takes the place of the calculation, so the abort request is raised and the
  // series ended as with Cancel, although the dialog closes with kIdOk. The -1 in *mechanism_
  // tells the caller the difference.
  gAbortCalculation = 1;
  SeriesAnswered(0);
  StopTimer();
  CloseWindow(kIdOk);
}

bool TLastZDlg::Command(int id) {
  if (id == kRangeInputValue) {
    InputValue();
    return true;
  }
  return RangeDialog::Command(id);
}

TLastZ_SR_Dlg::TLastZ_SR_Dlg(QWidget* parent, Celement& nucleus, int resourceId)
    : RangeDialog(parent, resourceId, 3), nucleus_(nucleus) {}

void TLastZ_SR_Dlg::SetupWindow() {
  StartTimer(gRangeAnswerDelayMs);
  // Without a projectile the nucleus stands in for the beam, and the two minima below change
  // nothing.
  const Celement beam = gProjectile != nullptr ? Celement(gProjectile->GetZ(), gProjectile->GetN()) : nucleus_;
  // Z and N are limited separately: a corner of Z=30, N=40 with a beam of Z=28, N=50 gives 28 and
  // 40.
  Z_ = std::min(nucleus_.GetZ(), beam.GetZ());
  N_ = std::min(nucleus_.GetN(), beam.GetN());
  SetText(kRangeZCell, Format("%d", Z_));
  SetText(kRangeNText, Format("%d", N_));
  RangeDialog::SetupWindow();
  if (gAbrasionAblationRangeMode == 3 || gAbrasionAblationRangeMode == 0) AnswerAtOnce();
}

void TLastZ_SR_Dlg::Calculate() {
  int Z = 1, N = 0;
  if (Choice() != 0) {
    if (!ReadZ(Z)) return;
    // All nuclei gives Z=1, N=0; "down to Z" pairs the typed Z with the limited N_; the left-most
    // isotope pairs it with N=0.
    N = Choice() == 2 ? 0 : N_;
  }
  SeriesAnswered(3);
  StopTimer();
  nucleus_.Set(Z, N, Z);
  CloseWindow(kIdOk);
}

RangeAnswer AskAbrasionAblationRange(int Z, int N, int kind) {
  // A local copy, because the dialog may overwrite it with -1. Cancel and a typed cross section do
  // not write gAbrasionAblationLastZ, so look at the result and the mechanism before using the
  // returned Z.
  int mechanism = kind;
  const int result = TLastZDlg(QApplication::activeWindow(), Celement(Z, N), &mechanism).Execute();
  return {result, gAbrasionAblationLastZ, mechanism};
}

void RegisterRangeDialogs() {
  RegisterDialog(kSecondaryReactionRangeDialog,
                 [](QWidget* parent, Creglage& nucleus) { return TLastZ_SR_Dlg(parent, nucleus).Execute(); });
}

}  // namespace zefa::ui
