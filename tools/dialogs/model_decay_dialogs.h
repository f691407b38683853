#pragma once
// The calculators of one decay mode by several models: the half-life of one
// nucleus by each model next to its database value. The model chosen by its
// radio becomes the program's model at once.
// TAlphaDecayDlg (resource 1061): alpha decay, four models.
// TSpontaneousDlg (resource 1063): spontaneous fission, six models.

#include "tools/dialogs/decay_calculator_dialog.h"

namespace zefa::ui {

class TModelDecayDlg : public TDecayCalculatorDlg {
  Q_OBJECT

 public:
  using ViewOf = DecayCalculatorView (*)(const Celement& nucleus, int model);

  // model: the program's option of the model; radios 7361 .. 7361 + count - 1.
  // Plot draws the half-lives of the models (plotSource, commands/half_life_plot.h) over
  // the chart in a window of its own.
  TModelDecayDlg(QWidget* parent, Celement& nucleus, int resourceId, int& model, int count, ViewOf view,
                 int plotSource);

 protected:
  void RestoreOptions() override { model_ = savedModel_; }
  void FillControls() override;
  void Refresh() override;

 private:
  void ModelChosen();

  int& model_;
  const int savedModel_;
  const int count_;
  const ViewOf view_;
};

class TAlphaDecayDlg : public TModelDecayDlg {
  Q_OBJECT

 public:
  TAlphaDecayDlg(QWidget* parent, Celement& nucleus);
};

class TSpontaneousDlg : public TModelDecayDlg {
  Q_OBJECT

 public:
  TSpontaneousDlg(QWidget* parent, Celement& nucleus);
};

}  // namespace zefa::ui
