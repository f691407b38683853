/*
 * Holds the steps that the fission and fusion-fission plot dialogs have in common, as free
 * functions working on the dialog passed in. The Show functions set controls from the choice
 * records or model values, and the matching read functions turn the checked buttons back into
 * record values. The quantity button is the shared state: relabelling and reading both look it up
 * in the dialog, so it has to be checked before either runs.
 */
#include "plot/window/fission_plot_controls.h"

#include <cstdlib>

#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "plot/fission_plot_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"

namespace zefa::ui {
namespace {

constexpr int kMethodLabel = 7194;
constexpr int kFirstSummaryType = kPlotSumAtZ;

// With no quantity button checked the result is quantity 0, so callers can index the name table
// with it directly.
int CheckedQuantity(const Dialog& dialog) {
  for (int i = 0; i < kFissionFragmentQuantityCount; ++i)
    if (dialog.IsChecked(kFragmentQuantityRadio + i)) return i;
  return 0;
}

}  // namespace

std::string TidyPlotValue(const char* format, double value) {
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

// Text that does not start with a number gives 0, and anything after the number is ignored:
// "12.5x" reads as 12.5.
double PlotNumberIn(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

void HideMethodList(Dialog& dialog) {
  dialog.ShowControl(kMethodList, false);
  dialog.ShowControl(kMethodLabel, false);
}

void ShowCrossSectionChoice(Dialog& dialog, int initial) {
  dialog.SetChecked(initial ? kInitialCrossSectionsRadio : kFinalCrossSectionsRadio);
}

int CheckedCrossSectionChoice(const Dialog& dialog) { return dialog.IsChecked(kFinalCrossSectionsRadio) ? 0 : 1; }

// A quantity outside the known range is shown as 0, while the record itself stays unchanged until
// ReadFragmentChoices. The plot type is different: it is corrected in the caller's record at once,
// since its button is being hidden.
void ShowFragmentChoices(Dialog& dialog, PlotTypeChoice& type, const PlotRangeChoice& range) {
  dialog.SetChecked(range.bothFragments ? kBothFragmentsRadio : kOneFragmentRadio);
  const int quantity = range.fragmentQuantity >= 0 && range.fragmentQuantity < kFissionFragmentQuantityCount
                           ? range.fragmentQuantity
                           : 0;
  dialog.SetChecked(kFragmentQuantityRadio + quantity);
  dialog.ShowControl(kPlotTypeRadio + kPlotMeanNoverZ, false);
  if (type.type == kPlotMeanNoverZ) {
    type.type = kPlotIsotopes;
    dialog.SetChecked(kPlotTypeRadio + kPlotIsotopes);
  }
}

void ReadFragmentChoices(const Dialog& dialog, PlotRangeChoice& range) {
  range.bothFragments = dialog.IsChecked(kOneFragmentRadio) ? 0 : 1;
  range.fragmentQuantity = CheckedQuantity(dialog);
}

// The stored callbacks keep a reference to the dialog and a copy of the handler each, so the
// handler may be a temporary but the dialog may not.
void OnQuantityChanged(Dialog& dialog, std::function<void()> handler) {
  for (int i = 0; i < kFissionFragmentQuantityCount; ++i)
    dialog.OnCommand(kFragmentQuantityRadio + i, [&dialog, handler] {
      if (dialog.IsReady()) handler();
    });
}

void RelabelForQuantity(Dialog& dialog, const char* velocityPartner) {
  const int quantity = CheckedQuantity(dialog);
  // Axis name i goes to the button of type kPlotSumAtZ + i, so the names must stay in the order of
  // the summary types.
  for (int i = 0; i < static_cast<int>(kFissionSummaryAxisNames.size()); ++i)
    dialog.SetText(kPlotTypeRadio + kFirstSummaryType + i,
                   Format("<%s>;  %s=const", kFissionFragmentQuantityNames[quantity], kFissionSummaryAxisNames[i]));
  dialog.SetText(kBothFragmentsRadio, quantity == kFragmentVelocity ? velocityPartner : "Sum of both fragments");
}

void ShowFusionFissionValues(Dialog& dialog, const ModelPlotValues& values, double fusionCrossSection) {
  dialog.SetText(kFissionCrossSectionLabel, TidyPlotValue("%.1f", values.crossSection));
  dialog.SetText(kFissionMeanExcitationLabel, TidyPlotValue("%.2f", values.meanExcitation));
  dialog.SetText(kFissionBarrierLabel, TidyPlotValue("%.2f", values.barrier));
  dialog.SetText(kFissionDerivativeLabel, TidyPlotValue("%.2f", fusionCrossSection));
}

}  // namespace zefa::ui
