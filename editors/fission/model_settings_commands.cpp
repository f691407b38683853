/*
 * Connects menu commands of a target to the dialogs and the plot of the cross-section settings.
 * Each handler keeps a copy of the window function and calls it when the command arrives, so the
 * parent is looked up at that moment and not at binding.
 */
#include "editors/fission/model_settings_commands.h"

#include "editors/fission/cross_section_file_dialog.h"
#include "editors/fission/cross_section_file_plot.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "editors/fission/production_in_matter_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/user_cross_sections.h"
#include "platform/ui/command_target.h"
#include "platform/ui/file_dialogs.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"

namespace zefa::ui {

void BindModelSettingsCommands(CommandTarget& target, std::function<QWidget*()> window) {
  target.OnCommand(kCmUserCrossSections, [window] {
    if (gSelectedNucleus == nullptr || gUserCrossSections == nullptr) return;
    // This dialog is modeless: Create returns while it is still open, so it lives on the heap and
    // deletes itself on closing. The null test above must stay ahead of the dereference.
    auto* dialog = new TCSDlg(window(), *gSelectedNucleus);
    dialog->SetDeleteOnClose();
    dialog->Create();
  });
  target.OnCommand(kCmUserCrossSectionFile, [window] {
    if (gUserCrossSections) TCSfileDlg(window()).Execute();
  });
  target.OnCommand(kCmEvaporationCodePlot, [window] {
    FileDialogData data;
    data.flags = ofn::kFileMustExist | ofn::kPathMustExist;
    data.filter = "PACE4's CS files (*.cs4)|*.cs4|CS files (*.cs*)|*.cs*|All files (*.*)|*.*|";
    data.defaultExtension = "cs4";
    data.initialFolder = gCrossSectionFolder;
    if (ChooseFileToOpen(data)) PlotCrossSectionFile(window(), data.fileName, kPlotCrossSections, false);
  });
  target.OnCommand(kCmProductionInMatter, [window] { TSecondaryTargetDlg(window()).Execute(); });
}

}  // namespace zefa::ui
