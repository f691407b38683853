/*
 * Extends the nucleus dialog with a list of charge states along the beam line. CheckNucleus
 * compares the nucleus being edited with the fragment_ copy and, when Z or A differ, rebuilds the
 * copy's charge states and refills the list. StoreNucleus hands that copy, not the edited nucleus,
 * to the caller.
 */
#include "editors/nucleus_target/choose_fragment_dialog.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

std::vector<std::string> ChargeStateLines(const Creglage& fragment) {
  std::vector<std::string> lines;
  // The walk begins after the stripper; without a stripper block the list falls back to its
  // placeholder line.
  BLOCK* start = gStripperBlock;
  for (BLOCK* b = start ? start->NextEnabled() : nullptr; b != nullptr; b = b->NextEnabled()) {
    if (!b->IsFieldElement()) continue;
    const auto* optic = dynamic_cast<const BLOCK_Optic*>(b);
    if (optic == nullptr) continue;
    lines.push_back(Format("%d+ ", optic->StageCharge(fragment)) + Format("  %s", b->GetLabel().c_str()));
  }
  if (lines.empty()) lines.push_back("No charge states");
  return lines;
}

TCN2Dlg::TCN2Dlg(QWidget* parent, Creglage& fragment, const char* caption, int mode, int* result,
                 int resourceId)
    : TCNSDlg(parent, fragment, caption, mode, result, true, resourceId), fragment_(fragment), caller_(fragment) {
  OnCommand(kSetChargeStatesButton, [this] { CmSetupChargeStates(); });
}

void TCN2Dlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  EnableControl(kSetChargeStatesButton, gOptions != nullptr && gOptions->ChargeStateMode != 0);
  FillChargeStates();
  FinishSetup();
}

void TCN2Dlg::FillChargeStates() {
  FillList(kChargeStateList, ChargeStateLines(fragment_));
  SelectIndex(kChargeStateList, 0);
  CheckNucleus(false);
}

void TCN2Dlg::CheckNucleus(bool forceError) {
  if (!checkReady_) return;
  // A charge above Z is impossible, for instance q = 21 with Z = 20, so the error is forced
  // whatever the caller asked for.
  if (edited_.GetQ() > edited_.GetZ()) forceError = true;
  TCNSDlg::CheckNucleus(forceError);
  // A change of q alone does not enter this branch, so charge states set up by hand survive it.
  if (fragment_.GetZ() != edited_.GetZ() || fragment_.GetA() != edited_.GetA()) {
    fragment_.SetNucleus(edited_);
    fragment_.SetChargeStatesFromElectrons();
    // The refill checks again; the check must not refill in turn.
    checkReady_ = false;
    FillChargeStates();
    checkReady_ = true;
  }
  TCNSDlg::CheckNucleus(forceError);
}

void TCN2Dlg::StoreNucleus() {
  caller_.Assign(fragment_);
  // The globally selected nucleus, when there is one, follows the accepted fragment.
  if (gSelectedNucleus != nullptr) gSelectedNucleus->Assign(caller_);
}

void TCN2Dlg::CmSetupChargeStates() {
  if (RunRegisteredDialog(kSetupChargeStatesDialog, this, fragment_) == kIdOk) FillChargeStates();
}

}  // namespace zefa::ui
