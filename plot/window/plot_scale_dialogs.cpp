/*
 * Moves scale values between the caller and three dialogs. Each dialog keeps references to the
 * caller's variables, fills its controls from them in SetupWindow and writes them back in CmOk
 * just before closing with kIdOk, so until then the caller sees no change. The linear z dialog
 * takes its numbers as typed, the logarithmic one bounds the threshold, and the axis dialog works
 * on inverted copies of the flags.
 */
#include "plot/window/plot_scale_dialogs.h"

#include <algorithm>

#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"

namespace zefa::ui {

namespace {

constexpr int kLinearMinEdit = 12076;
constexpr int kLinearStepEdit = 12077;
constexpr int kZThresholdEdit = 12063;
constexpr int kStepCombo = 12064;
constexpr int kXLinRadio = 7904;
constexpr int kXLogRadio = 7903;
constexpr int kYLinRadio = 7906;
constexpr int kYLogRadio = 7905;
constexpr int kScaleEditLimit = 15;

void PrepareScaleEdit(Dialog& dialog, int id, const char* name) {
  dialog.SetTextLimit(id, kScaleEditLimit);
  dialog.SetNumberField(id, name, kAnyNumber);
}

}  // namespace

// --- TZscaleLinDlg -------------------------------------------------------------

TZscaleLinDlg::TZscaleLinDlg(QWidget* parent, double& minimum, double& step, int resourceId)
    : Dialog(parent, resourceId), minimum_(minimum), step_(step) {
  PrepareScaleEdit(*this, kLinearMinEdit, "Minimum");
  PrepareScaleEdit(*this, kLinearStepEdit, "Step");
}

void TZscaleLinDlg::SetupWindow() {
  SetText(kLinearMinEdit, TidyNumber("%.4f", minimum_));
  SetText(kLinearStepEdit, TidyNumber("%.4f", step_));
}

void TZscaleLinDlg::CmOk() {
  minimum_ = CellDouble(Text(kLinearMinEdit));
  step_ = CellDouble(Text(kLinearStepEdit));
  CloseWindow(kIdOk);
}

// --- TZscaleDlg ----------------------------------------------------------------

TZscaleDlg::TZscaleDlg(QWidget* parent, double& threshold, double& stepExponent, int resourceId)
    : Dialog(parent, resourceId), threshold_(threshold), stepExponent_(stepExponent) {
  PrepareScaleEdit(*this, kZThresholdEdit, "Threshold");
}

void TZscaleDlg::SetupWindow() {
  SetText(kZThresholdEdit, Format("%.e", threshold_));
  std::vector<std::string> entries;
  // The steps ascend, so the last entry not above the current exponent ends up selected: 0.7
  // selects 0.5 at index 4. An exponent below 0.1 leaves the first entry selected.
  int selected = 0;
  for (std::size_t i = 0; i < kZScaleSteps.size(); ++i) {
    entries.push_back(TidyNumber("%.3g", kZScaleSteps[i]));
    if (kZScaleSteps[i] <= stepExponent_) selected = static_cast<int>(i);
  }
  FillList(kStepCombo, entries);
  SelectIndex(kStepCombo, selected);
}

void TZscaleDlg::CmOk() {
  const int selected = SelectedIndex(kStepCombo);
  // A negative index leaves the step exponent as it was.
  if (selected >= 0) stepExponent_ = kZScaleSteps[selected];
  const double threshold = CellDouble(Text(kZThresholdEdit));
  // The test is written as "> 0" so that a NaN falls to the lowest threshold too.
  threshold_ = threshold > 0 ? threshold : kZScaleLowestThreshold;
  CloseWindow(kIdOk);
}

// --- TPlotLinLogDlg ------------------------------------------------------------

TPlotLinLogDlg::TPlotLinLogDlg(QWidget* parent, bool& xLog, bool& yLog, int resourceId)
    : Dialog(parent, resourceId), xLog_(xLog), yLog_(yLog) {
  // Both radios of an axis share one handler that reads the linear one, so the flag is right
  // whichever was pressed. Until IsReady() holds, the flag keeps what SetupWindow took from the
  // caller.
  for (const int id : {kXLinRadio, kXLogRadio})
    OnCommand(id, [this] {
      if (IsReady()) xLinear_ = IsChecked(kXLinRadio);
    });
  for (const int id : {kYLinRadio, kYLogRadio})
    OnCommand(id, [this] {
      if (IsReady()) yLinear_ = IsChecked(kYLinRadio);
    });
}

void TPlotLinLogDlg::SetupWindow() {
  xLinear_ = !xLog_;
  yLinear_ = !yLog_;
  SetChecked(xLinear_ ? kXLinRadio : kXLogRadio);
  SetChecked(yLinear_ ? kYLinRadio : kYLogRadio);
}

void TPlotLinLogDlg::CmOk() {
  xLog_ = !xLinear_;
  yLog_ = !yLinear_;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
