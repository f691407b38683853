// The main window's choose-nucleus dialogs with the chart pick behind their
// Table of Nuclides button, and the services the calculation and document
// commands ask of the main window.

#include "app/app.h"
#include "app/append_dialog.h"
#include "platform/ui/command_ids.h"
#include "app/elapsed_time_dialog.h"
#include "app/main_window.h"
#include "app/view_pane.h"
#include "editors/fission/range_dialogs.h"
#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "beamline/line_calculations.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/worker_count.h"
#include "views/comments_dialog.h"
#include "views/dialog_registry.h"
#include "views/iso_table.h"
#include "views/list_win.h"

namespace zefa {

namespace {

// The result flag of a choose-nucleus dialog closed by its Table of Nuclides button.
constexpr int kTableOfNuclidesResult = 2;

}  // namespace

// Gives 0 when there is no chart window, which ChooseNucleus treats as no pick.
int TMainWindow::ChooseNucleusOnChart() { return isoTable_ ? isoTable_->ChooseNucleus() : 0; }

// Returns 1 only for OK. The Table of Nuclides button closes the dialog with result 2; after a
// successful chart pick a new dialog opens on gSelectedNucleus, so the user still has to confirm.
// Cancelling the dialog, or a chart call that does not return 1, ends with 0.
int TMainWindow::ChooseNucleus(const std::string& caption) {
  for (;;) {
    int result = 0;
    ui::TCNSDlg dialog(window(), *gSelectedNucleus, caption.c_str(), 0, &result, false, ui::kChooseNucleusDialog);
    if (dialog.Execute() == kIdOk) return 1;
    if (result != kTableOfNuclidesResult || ChooseNucleusOnChart() != 1) return 0;
  }
}

// Runs a single round: after the chart the dialog does not come back, and no outcome is reported.
void TMainWindow::CmChooseNucleus() {
  int result = 0;
  ui::TCNSDlg dialog(window(), *gSelectedNucleus, "Choose nucleus", 0, &result, false, ui::kChooseNucleusDialog);
  if (dialog.Execute() != kIdOk && result == kTableOfNuclidesResult) ChooseNucleusOnChart();
}

// Unlike ChooseNucleus, it ignores the outcome of the chart pick, so the dialog returns even when
// nothing was picked there.
int TMainWindow::ChooseNucleusWithCharges(const std::string& caption) {
  for (;;) {
    int result = 0;
    ui::TCN2Dlg dialog(window(), *gSelectedNucleus, caption.c_str(), 0, &result);
    if (dialog.Execute() == kIdOk) return 1;
    if (result != kTableOfNuclidesResult) return 0;
    ChooseNucleusOnChart();
    // Done before the dialog reopens, so that it shows charge states that belong to the current
    // nucleus.
    if (gOptions->ChargeStateMode == 1) gSelectedNucleus->SetChargeStatesFromElectrons();
  }
}

// Uses gSelectedNucleus as the working copy for the dialog. It is loaded from the setting nucleus,
// and without OK it gets its former content back and the setting stays untouched. After OK both
// hold the new nucleus.
void TMainWindow::CmSettingFragment() {
  const Creglage kept(*gSelectedNucleus);
  gSelectedNucleus->Assign(*gSettingNucleus);
  const bool residual = gOptions->MainMechanism == 1;
  if (ChooseNucleusWithCharges(residual ? "Setting residual" : "Setting Fragment") != 1) {
    gSelectedNucleus->Assign(kept);
    return;
  }
  gSettingNucleus->Assign(*gSelectedNucleus);
  // The comparison with the projectile needs the new nucleus, so the flag is set after the
  // assignment. It is true only for projectile fragmentation with the projectile itself as the
  // setting.
  gSettingNucleus->SetSettingFlag(gOptions->MainMechanism == kProjectileFragmentation &&
                                  gSettingNucleus->IsSameNucleus(*gProjectile));
  StoreChargeChanges();
  ResetCalculation();
}

void TMainWindow::CmChooseNucleusWithCharges() {
  for (;;) {
    int result = 0;
    ui::TCN2Dlg dialog(window(), *gSelectedNucleus, "Choose nucleus", 1, &result);
    if (dialog.Execute() == kIdOk) return;
    if (result != kTableOfNuclidesResult) {
      // Closing without OK does not restore the former nucleus: the selection is overwritten with
      // 1, 0, -1, which is the only sign of a cancel, as the command returns nothing.
      gSelectedNucleus->SetZNQ(1, 0, -1);
      return;
    }
    ChooseNucleusOnChart();
    if (gOptions->ChargeStateMode == 1) gSelectedNucleus->SetChargeStatesFromElectrons();
  }
}

bool TMainWindow::ChooseSecondaryReactionRange(Celement& nucleus) {
  // The dialog edits a copy, so the caller's nucleus changes only on OK, and then only in Z, N and
  // Q.
  Creglage range(nucleus);
  if (ui::RunRegisteredDialog(ui::kSecondaryReactionRangeDialog, window(), range) != kIdOk) return false;
  nucleus.Set(range.GetZ(), range.GetN(), range.GetQ());
  return true;
}

void TMainWindow::ShowElapsedTime(long seconds) {
  // The local variable hides the method window(), hence the explicit this->.
  auto* window = new ui::TExpTimeDlg(this->window(), seconds);
  window->SetDeleteOnClose();
  window->Create();
}

int TMainWindow::NucleusWorkers() const { return UsableWorkerCount(); }

void TMainWindow::RefreshSetupLayout() {
  if (setupPanel_) ui::Send(setupPanel_, kCmSetupLayout);
}

void TMainWindow::PostCommand(int id) { ui::Post(this, id); }

void TMainWindow::ShowChargeStates() {
  if (TApp* app = TheApp()) app->ShowChargeStates();
}

void TMainWindow::AddRecentFile(const std::string& path) {
  if (TApp* app = TheApp()) app->SaveMenuChoice(path);
}

void TMainWindow::ShowTextFile(const std::string& path) {
  auto* list = new TListWin(nullptr, path, true);
  list->show();
}

BLOCK* TMainWindow::ChooseAppendPosition() {
  // Starts as null and the dialog's return code is not examined, so null comes back when the
  // dialog leaves it unset.
  BLOCK* after = nullptr;
  ui::TAppendDlg(window(), after).Execute();
  return after;
}

void TMainWindow::PrintTextFile(const std::string& path) {
  // This window lives on the stack and disappears when the method returns, after CmPrint has come
  // back; the one in ShowTextFile is on the heap and stays open.
  TListWin list(nullptr, path, true);
  list.show();
  list.CmPrint();
}

void TMainWindow::EditComment() { ui::TCommentsDlg(window(), gDocumentComment).Execute(); }

}  // namespace zefa
