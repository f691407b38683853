#include "editors/mechanisms/charge_suppression_dialog.h"

#include <array>
#include <string>

#include "foundation/model_ranges.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "matter/charge_state_settings.h"
#include "foundation/text_format.h"
#include "settings/option_groups.h"

namespace zefa::ui {

namespace {

constexpr int kChargeSuppressionOptionGroup = 19;  // "ChargeSuppression"
constexpr int kCellLimit = 15;    // with the terminating null

// The cells in the order of their fields.
constexpr std::array<int, 4> kCells = {kFragmentIndividualCell, kFragmentTotalCell, kBeamIndividualCell,
                                       kBeamTotalCell};

std::array<double*, 4> Fields() {
  ChargeStateSuppression& q = gChargeStateSuppression;
  return {&q.fragmentIndividual, &q.fragmentTotal, &q.beamIndividual, &q.beamTotal};
}

}  // namespace

TChargeStatesSuppressionDlg::TChargeStatesSuppressionDlg(QWidget* parent) : Dialog(parent, kChargeSuppressionDialog) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TChargeStatesSuppressionDlg::SetupWindow() {
  const std::array<double*, 4> fields = Fields();
  for (std::size_t i = 0; i < kCells.size(); ++i) {
    SetNumberField(kCells[i], "Coefficient " + std::to_string(i + 1), kAnyNumber);
    SetTextLimit(kCells[i], kCellLimit - 1);
    SetText(kCells[i], Format("%.3e", *fields[i]));
  }
}

void TChargeStatesSuppressionDlg::CmOk() {
  std::array<double, 4> values{};
  for (std::size_t i = 0; i < kCells.size(); ++i) {
    values[i] = CellDouble(Text(kCells[i]));
    if (!kSuppressionProbabilityRange.Contains(values[i])) {
      User().MessageBox("Value range:  0<x<1", "Check cells!", mb::kOk | mb::kIconInformation);
      return;
    }
  }
  const std::array<double*, 4> fields = Fields();
  for (std::size_t i = 0; i < kCells.size(); ++i) *fields[i] = values[i];
  CloseWindow(kIdOk);
  if (IsChecked(kSuppressionMakeDefault)) MarkOptionGroupChanged(kChargeSuppressionOptionGroup);
}

}  // namespace zefa::ui
