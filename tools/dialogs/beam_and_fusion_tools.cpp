/*
 * Puts five tool windows behind resource numbers through one template, so that opening a number
 * builds the matching window. A further tool needs only one more line in the registering function.
 */
#include "tools/dialogs/beam_and_fusion_tools.h"

#include "tools/dialogs/angle_on_target_dialog.h"
#include "tools/dialogs/calibration_dialog.h"
#include "tools/dialogs/fusion_information_dialog.h"
#include "tools/dialogs/fusion_residue_calculator_dialog.h"
#include "tools/dialogs/rigidity_analyzer_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Every opening makes a new modeless window, freed when it closes.
template <class Window>
void RegisterModelessTool(int resource) {
  RegisterDialog(resource, [](QWidget* parent, Creglage&) {
    auto* window = new Window(parent);
    // The window outlives this call, so it has to free itself; kIdOk says only that it was opened.
    window->SetDeleteOnClose();
    window->Create();
    return kIdOk;
  });
}

}  // namespace

void RegisterBeamAndFusionTools() {
  RegisterModelessTool<TBeamAnalyzer>(kRigidityAnalyzerDialog);
  RegisterModelessTool<TCalibratDlg>(kBeamCalibrationDialog);
  RegisterModelessTool<T_AOZ_DLG>(kAngleOnTargetDialog);
  RegisterModelessTool<TFusionCalcDlg>(kFusionResidueCalculatorDialog);
  RegisterModelessTool<TFusionInfDlg>(kFusionInformationDialog);
}

}  // namespace zefa::ui
