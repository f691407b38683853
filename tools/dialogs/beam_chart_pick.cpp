/*
 * Loops the beam dialog over a private copy of an ion until OK, a cancel or a failed pick.
 */
#include "tools/dialogs/beam_chart_pick.h"

#include "editors/nucleus_target/beam_dialog.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_ids.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {
constexpr int kBeamDialogPickedOnChart = 2;  // the beam dialog's result code for a chart pick
}  // namespace

bool EditIonPickingOnChart(Dialog& owner, Cproj& ion, BEAM* emittance, int tableMode, bool warnUnstable) {
  Cproj copy(ion);
  for (;;) {
    int result = 0;
    TBeamDlg dialog(&owner, copy, emittance, nullptr, tableMode, &result, warnUnstable, kBeamFull);
    if (dialog.Execute() == kIdOk) break;
    if (result != kBeamDialogPickedOnChart || gSelectedNucleus == nullptr) return false;
    owner.hide();
    // The selection is read on the next line, so the pick must be finished when Send returns.
    Send(gMainWindowTarget, kCmChooseNucleusOnChart);
    // The next round builds a new dialog from this changed copy.
    copy.SetNucleus(*gSelectedNucleus);
    owner.show();
  }
  ion.Assign(copy);
  if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(ion);
  return true;
}

}  // namespace zefa::ui
