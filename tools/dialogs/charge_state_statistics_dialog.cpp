/*
 * Fills a table of counts, each with its share of all combinations tried, in one pass at window
 * setup.
 */
#include "tools/dialogs/charge_state_statistics_dialog.h"

#include <QApplication>

#include "foundation/text_format.h"

namespace zefa::ui {

// counts_ is a reference, so the caller's object must outlive the dialog.
// ShowChargeStateStatisticsWindow keeps to this: its dialog is a temporary that is gone when the
// modal Execute has returned.
TShowChStOptimDlg::TShowChStOptimDlg(QWidget* parent, const ChargeStateCounts& counts)
    : Dialog(parent, kChargeStateStatisticsDialog), counts_(counts) {}

void TShowChStOptimDlg::SetupWindow() {
  struct Row {
    int countId;
    int shareId;
    int count;
  };
  const Row rows[] = {{kChargeStatesGood, kChargeStatesGoodShare, counts_.good},
                      {kChargeStatesZero, kChargeStatesZeroShare, counts_.Zero()},
                      {kChargeStatesRemoved, kChargeStatesRemovedShare, counts_.removed},
                      {kChargeStatesLast, kChargeStatesLastShare, counts_.last}};
  SetText(kChargeStatesAll, Format("%d", counts_.all));
  for (const Row& row : rows) {
    SetText(row.countId, Format("%d", row.count));
    SetText(row.shareId, ChargeStateShareText(row.count, counts_.all));
  }
  SetText(kChargeStatesFragment, counts_.fragment);
}

void ShowChargeStateStatisticsWindow(const ChargeStateCounts& counts) {
  TShowChStOptimDlg(QApplication::activeWindow(), counts).Execute();
}

}  // namespace zefa::ui
