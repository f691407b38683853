/*
 * Connects two commands to the excitation analysis: one runs the E* vs. sigma matrix with a modal
 * settings dialog, the other opens the modeless minimisation dialog. Both use one model object,
 * whose parameters are program-wide settings. The document path is asked for when a command
 * arrives, so a document named after the binding is picked up.
 */
#include "app/data_fit_commands.h"

#include <memory>
#include <optional>

#include "app/cross_section_fit.h"
#include "app/data_fit_conditions.h"
#include "app/data_fit_dialog.h"
#include "app/data_fit_minimization_dialog.h"
#include "app/excitation_matrix.h"
#include "app/quiet_abrasion_ablation.h"
#include "foundation/mechanisms.h"
#include "foundation/paths.h"
#include "foundation/user_cross_sections.h"
#include "settings/program_paths.h"

namespace zefa::ui {
namespace {

// Lives at namespace scope because the modeless dialog keeps using it after its command handler
// has returned.
AbrasionAblationFitModel gDataFitModel;

void CmExcitationSigmaMatrix(QWidget* parent, const std::string& documentPath) {
  if (gUserCrossSections == nullptr) return;
  CrossSectionFitLine line;
  std::optional<QuietAbrasionAblationRuns> quiet;
  ExcitationMatrixInput input;
  input.documentPath = documentPath;
  // line and quiet are filled after OK, once the dialog has stored its choices. Both are captured
  // by reference and stay alive until the matrix run returns.
  input.editSettings = [&](DataFitSettings&) {
    if (TDataFitDlg(parent).Execute() != kIdOk) return false;
    line = LocalFitLine();
    quiet.emplace(gAbrasionAblationLastZ);
    return true;
  };
  input.data = gUserCrossSections;
  input.mechanism = kProjectileFragmentation;
  input.line = &line;
  input.model = &gDataFitModel;
  RunExcitationSigmaMatrix(parent, input);
}

void CmMinimizationOfExcitation(QWidget* parent, const std::string& documentPath) {
  if (!documentPath.empty()) gDataFitMinLevLogFile = ExtractFileName(documentPath, false) + ".mfit";
  auto* dialog = new TDataFitMinimizationDlg(parent, gDataFitModel);
  dialog->SetDeleteOnClose();
  dialog->Create();
}

}  // namespace

void BindDataFitCommands(CommandTarget& target, QWidget* parent, std::function<std::string()> documentPath) {
  target.OnCommand(kCmExcitationSigmaMatrix,
                   [parent, documentPath] { CmExcitationSigmaMatrix(parent, documentPath ? documentPath() : ""); });
  target.OnCommand(kCmMinimizationOfExcitation,
                   [parent, documentPath] { CmMinimizationOfExcitation(parent, documentPath ? documentPath() : ""); });
}

}  // namespace zefa::ui
