/*
 * Drives the decay calculators that offer several models for one decay mode. The base dialog here
 * is generic: the two derived classes differ only in the resource, program option, model count,
 * view function and plot source they pass. A radio click writes the option and calls
 * OptionsChanged, while Refresh asks the view function for the texts of the edited nucleus.
 */
#include "tools/dialogs/model_decay_dialogs.h"

#include "commands/half_life_window.h"
#include "settings/program_options.h"

namespace zefa::ui {

TModelDecayDlg::TModelDecayDlg(QWidget* parent, Celement& nucleus, int resourceId, int& model, int count,
                               ViewOf view, int plotSource)
    : TDecayCalculatorDlg(parent, nucleus, resourceId), model_(model), savedModel_(model), count_(count),
      view_(view) {
  // Radio ids run in step with model numbers, so model m sits at kModelRadioFirst + m.
  for (int m = 0; m < count_; ++m) OnCommand(kModelRadioFirst + m, [this] { ModelChosen(); });
  OnCommand(kCalculatorPlotButton, [this, plotSource] { PlotAskedHalfLives(this, plotSource); });
}

void TModelDecayDlg::FillControls() {
  for (int m = 0; m < count_; ++m) SetChecked(kModelRadioFirst + m, m == model_);
}

void TModelDecayDlg::ModelChosen() {
  const int model = CheckedRadio(kModelRadioFirst, count_);
  // A negative index means no radio is checked; the option then keeps its value.
  if (!IsReady() || model < 0) return;
  model_ = model;
  OptionsChanged();
}

void TModelDecayDlg::Refresh() {
  if (IsReady()) ShowView(view_(edited_, model_));
}

TAlphaDecayDlg::TAlphaDecayDlg(QWidget* parent, Celement& nucleus)
    : TModelDecayDlg(parent, nucleus, kAlphaDecayDialog, gOptions->AlphaDecayModel, kAlphaModelCount,
                     AlphaDecayView, kAlphaDecayModels) {}

TSpontaneousDlg::TSpontaneousDlg(QWidget* parent, Celement& nucleus)
    : TModelDecayDlg(parent, nucleus, kSpontaneousFissionDialog, gOptions->SpontaneousFissionModel,
                     kFissionModelCount, FissionDecayView, kFissionModels) {}

}  // namespace zefa::ui
