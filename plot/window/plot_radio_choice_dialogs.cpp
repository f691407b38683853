/*
 * Runs dialogs that choose one of a few consecutively numbered radio buttons. The base class keeps
 * a zero-based index, and writes it back to the caller's variable only in CmOk; the derived
 * classes supply the first button, the count and the lowest value.
 */
#include "plot/window/plot_radio_choice_dialogs.h"

#include <algorithm>

namespace zefa::ui {

namespace {

constexpr int kWindowProjectionX = 5821;
constexpr int kContourProjectionX = 5823;
constexpr int kContourProjectionY = 5824;
constexpr int kOneSigma = 5811;
constexpr int kAllFragments = 5830;

}  // namespace

TRadioChoiceDlg::TRadioChoiceDlg(QWidget* parent, int resourceId, int firstRadio, int count, int& value, int lowest)
    : Dialog(parent, resourceId),
      firstRadio_(firstRadio),
      value_(value),
      lowest_(lowest),
      index_(std::clamp(value - lowest, 0, count - 1)) {
  for (int i = 0; i < count; ++i)
    OnCommand(firstRadio + i, [this, i] {
      // Commands arriving before the dialog is ready must not replace the caller's starting
      // choice.
      if (IsReady()) index_ = i;
    });
}

void TRadioChoiceDlg::SetupWindow() { SetChecked(firstRadio_ + index_); }

void TRadioChoiceDlg::CmOk() {
  value_ = lowest_ + index_;
  CloseWindow(kIdOk);
}

TProjectionDlg::TProjectionDlg(QWidget* parent, int& choice, bool hasContour, int resourceId)
    : TRadioChoiceDlg(parent, resourceId, kWindowProjectionX, 4, choice, 0), hasContour_(hasContour) {}

void TProjectionDlg::SetupWindow() {
  TRadioChoiceDlg::SetupWindow();
  EnableControl(kContourProjectionX, hasContour_);
  EnableControl(kContourProjectionY, hasContour_);
}

TSigmaDlg::TSigmaDlg(QWidget* parent, int& sigmas, int resourceId)
    : TRadioChoiceDlg(parent, resourceId, kOneSigma, 4, sigmas, 1) {}

TGammaPlotDlg::TGammaPlotDlg(QWidget* parent, int& choice, int resourceId)
    : TRadioChoiceDlg(parent, resourceId, kAllFragments, 3, choice, 0) {}

}  // namespace zefa::ui
