#pragma once
// Main-window commands of the cross-section and production settings: the
// cross-section value dialog (18854, modeless on gSelectedNucleus), the
// cross-section file dialog (18858), the chart plot of an evaporation-code
// file (14756) and the production-in-matter options (22904).

#include <functional>

class QWidget;

namespace zefa::ui {

class CommandTarget;

inline constexpr int kCmEvaporationCodePlot = 14756;

// window gives the parent of the dialogs and plots.
void BindModelSettingsCommands(CommandTarget& target, std::function<QWidget*()> window);

}  // namespace zefa::ui
