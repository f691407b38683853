/*
 * Connects dialog resource ids to runners and drives the dialogs in which the user can take a
 * nucleus from the chart. A registered runner builds its dialog on the stack, executes it and
 * returns the result, so the dialog ends with the call. The chart-pick functions share one loop:
 * the dialog reports through an int flag why it closed, and gSelectedNucleus carries the picked
 * nucleus into the next round.
 */
#include "editors/mechanisms/model_dialogs.h"

#include "editors/mechanisms/charge_suppression_dialog.h"
#include "editors/mechanisms/convolution_dialog.h"
#include "editors/mechanisms/evaporation_auto_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "editors/mechanisms/fragmentation_dialog.h"
#include "editors/mechanisms/friedman_width_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "editors/mechanisms/target_optimization_dialog.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// For dialogs that need no nucleus: the registry passes one anyway, so that argument stays unnamed
// and is ignored.
template <class TDialog>
DialogRunner Runner() {
  return [](QWidget* parent, Creglage&) { return TDialog(parent).Execute(); };
}

}  // namespace

void RegisterModelDialogs() {
  RegisterDialog(kChargeSuppressionDialog, Runner<TChargeStatesSuppressionDlg>());
  RegisterDialog(kTargetOptimizationDialog, Runner<TOptTargetDlg>());
  RegisterDialog(kFriedmanDialog, Runner<TFriedmanDlg>());
  RegisterDialog(kConvolutionDialog, Runner<TConvolutionDlg>());
  RegisterDialog(kFragmentationModelDialog, Runner<TFragmentationDlg>());
  RegisterDialog(kEvaporationAutoDialog,
                 [](QWidget* parent, Creglage& nucleus) { return TApfAutoDlg(parent, nucleus.GetA()).Execute(); });
  RegisterDialog(kPrefragmentExcitationDialog,
                 [](QWidget* parent, Creglage& nucleus) { return TApfExDlg(parent, nucleus, 10, nullptr).Execute(); });
  // The runner captures variant by value because it is called after this loop has ended.
  for (int variant : {kPrefragmentVariant, kEvaporationVariant})
    RegisterDialog(variant == kPrefragmentVariant ? kPrefragmentEvaporationDialog : kEvaporationSettingsDialog,
                   [variant](QWidget* parent, Creglage& nucleus) {
                     return TApfDlg(parent, nucleus, 10, nullptr, variant).Execute();
                   });
}

void RunWithChartPick(const std::function<void(int& flag)>& run, const std::function<bool()>& pickOnChart,
                      const std::function<void()>& afterPick) {
  for (;;) {
    // Cleared for each round, so a 2 left from the previous round cannot reopen the dialog.
    int flag = 0;
    run(flag);
    if (flag != 2 || !pickOnChart || !pickOnChart()) return;
    if (afterPick) afterPick();
  }
}

bool EditBeamWithChartPick(QWidget& owner, Cproj& beam, const std::function<bool()>& pickOnChart) {
  bool accepted = false;
  RunWithChartPick(
      [&](int& flag) {
        // Overwritten on each round, so the caller learns how the last dialog closed.
        accepted = TBeamDlg(&owner, beam, nullptr, nullptr, 0, &flag, false, kBeamFull).Execute() == kIdOk;
      },
      [&owner, &pickOnChart] {
        // This lambda is never empty, so the loop's own test cannot notice a missing pickOnChart;
        // calling an empty std::function would throw.
        if (!pickOnChart) return false;
        owner.hide();
        const bool picked = pickOnChart();
        owner.show();
        return picked;
      },
      [&beam] {
        if (gSelectedNucleus) beam.SetNucleus(*gSelectedNucleus);
      });
  return accepted;
}

void RunPrefragmentOptions(QWidget* parent, const std::function<bool()>& pickOnChart,
                           const std::function<void()>& clearCalculations) {
  if (!gSelectedNucleus) return;
  const int variant = gOptions->MainMechanism == kProjectileFragmentation ? kPrefragmentVariant : kEvaporationVariant;
  RunWithChartPick(
      [&](int& flag) {
        // Dereferenced anew on each round, so the reopened dialog works on the nucleus just picked
        // and no afterPick is needed.
        if (TApfDlg(parent, *gSelectedNucleus, 0, &flag, variant).Execute() == kIdOk && clearCalculations)
          clearCalculations();
      },
      pickOnChart);
}

void RunPrefragmentExcitation(QWidget* parent, const std::function<bool()>& pickOnChart) {
  if (!gSelectedNucleus) return;
  RunWithChartPick([parent](int& flag) { TApfExDlg(parent, *gSelectedNucleus, 0, &flag).Execute(); }, pickOnChart);
}

}  // namespace zefa::ui
