#pragma once
// Controls shared by the fission plot dialogs: the choice of final or
// initial cross sections (cross-section layouts), the fragment quantity and
// fragments (fission-fragment layouts), the model values shown, and the
// hidden method list.

#include <functional>
#include <string>

#include "plot/plot_type_choice.h"

namespace zefa::ui {

class Dialog;

// Controls.
inline constexpr int kExcitationCalculationRadio = 7350;
inline constexpr int kExcitationManualRadio = 7351;
inline constexpr int kFissionCrossSectionLabel = 7352;
inline constexpr int kFissionMeanExcitationLabel = 7353;
inline constexpr int kFissionBarrierLabel = 7354;
inline constexpr int kFissionExcitationEdit = 7355;
inline constexpr int kFissionDerivativeEdit = 7356;
inline constexpr int kFissionDerivativeLabel = 7357;  // the fusion cross section in the fusion-fission layouts
inline constexpr int kOneFragmentRadio = 7361;
inline constexpr int kBothFragmentsRadio = 7362;
inline constexpr int kFragmentQuantityRadio = 7366;  // + quantity
inline constexpr int kFinalCrossSectionsRadio = 7391;
inline constexpr int kInitialCrossSectionsRadio = 7392;
inline constexpr int kCrossSectionsGroup = 7390;

// The cross-section layouts' resources; the others show fission-fragment quantities.
inline constexpr int kFissionPlotDialog = 18826;
inline constexpr int kFissionFragmentPlotDialog = 18827;
inline constexpr int kAbrasionFissionPlotDialog = 18828;
inline constexpr int kAbrasionFissionFragmentPlotDialog = 18829;
inline constexpr int kFusionFissionFragmentPlotDialog = 18831;

// "%s" of the value in the format, trailing zeros dropped.
std::string TidyPlotValue(const char* format, double value);
double PlotNumberIn(const std::string& text);

void HideMethodList(Dialog& dialog);

// Final (0) or initial (1) cross sections.
void ShowCrossSectionChoice(Dialog& dialog, int initial);
int CheckedCrossSectionChoice(const Dialog& dialog);

// The fragments and quantity from the record; the "<N>/ Z" type is hidden
// and, when it was chosen, isotopes are taken instead.
void ShowFragmentChoices(Dialog& dialog, PlotTypeChoice& type, const PlotRangeChoice& range);
void ReadFragmentChoices(const Dialog& dialog, PlotRangeChoice& range);
// Runs the handler after a click on a quantity button of the ready dialog.
void OnQuantityChanged(Dialog& dialog, std::function<void()> handler);
// The summary types named by the quantity checked; the both-fragments button
// reads velocityPartner for the velocity.
void RelabelForQuantity(Dialog& dialog, const char* velocityPartner);

// The fusion cross section and the fusion-fission values.
void ShowFusionFissionValues(Dialog& dialog, const ModelPlotValues& values, double fusionCrossSection);

}  // namespace zefa::ui
