#pragma once
// TDataFitDlg (11052): the settings of the E* vs. sigma matrix in
// gDataFitSettings, with the four conditions of an analysis ("Make Analysis"
// only while all hold), the local line, the lowest Z of the model's runs and
// the names of the two result files. Cancel reads no cell; what
// "Make items  1-3 ", "Change" and the Browse buttons changed stays.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kDataFitDialog = 11052;

enum DataFitControl : int {
  kDataFitEnergyMin = 8755,  // min, max, points
  kDataFitSigmaMin = 8760,   // min, max, points
  kDataFitStatisticsName = 8774,
  kDataFitBrowseStatistics = 8775,
};

class TDataFitDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TDataFitDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void ShowConditions();
};

}  // namespace zefa::ui
