#pragma once
// TShowChStOptimDlg: the statistics of one run over charge-state combinations
// (how many were tried and why the others gave no rate), shown once.

#include "engine/nucleus_rate.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kChargeStateStatisticsDialog = 8754;
inline constexpr int kChargeStatesAll = 11491;
inline constexpr int kChargeStatesGood = 11492;
inline constexpr int kChargeStatesZero = 11493;
inline constexpr int kChargeStatesRemoved = 11494;
inline constexpr int kChargeStatesLast = 11487;
inline constexpr int kChargeStatesGoodShare = 11496;
inline constexpr int kChargeStatesZeroShare = 11497;
inline constexpr int kChargeStatesRemovedShare = 11498;
inline constexpr int kChargeStatesLastShare = 11488;
inline constexpr int kChargeStatesFragment = 11499;

class TShowChStOptimDlg : public Dialog {
  Q_OBJECT

 public:
  TShowChStOptimDlg(QWidget* parent, const ChargeStateCounts& counts);

 protected:
  void SetupWindow() override;

 private:
  const ChargeStateCounts& counts_;
};

// The statistics window the GUI installs at start-up: modal over the active window.
void ShowChargeStateStatisticsWindow(const ChargeStateCounts& counts);

}  // namespace zefa::ui
