#pragma once
// TFusionInfDlg: a read-only report of the fusion reaction across the
// production target (entrance, middle and exit rows of gFusionTargetTable,
// with the de-excitation columns) and of the setting fragment after the
// stripper, as at the moment of opening.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kFusionInformationDialog = 11579;
inline constexpr int kCmFusionInformation = 18751;
inline constexpr int kCmPlotExcitationFunction = 9488;
inline constexpr int kFusionInfoCalculatorButton = 9478;
inline constexpr int kFusionInfoPlotButton = 9489;

class TFusionInfDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TFusionInfDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override {}
};

}  // namespace zefa::ui
