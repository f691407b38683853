#pragma once
// The main window's commands of the user cross-section analysis: the E* vs.
// sigma matrix (19036) with TDataFitDlg as its settings dialog, its runs quiet
// down to the dialog's last Z, on the local line as the dialog left it; the
// minimisation of the E* parameters (19039), a modeless dialog.

#include <functional>
#include <string>

#include "platform/ui/command_target.h"

class QWidget;

namespace zefa::ui {

inline constexpr int kCmMinimizationOfExcitation = 19039;

// documentPath: the experiment document's file, "" while unnamed.
void BindDataFitCommands(CommandTarget& target, QWidget* parent, std::function<std::string()> documentPath);

}  // namespace zefa::ui
