/*
 * Moves a beam record between a dialog's cells and memory and keeps numbers, units and permitted
 * ranges in step. A dialog prepares the cells, then shows the record; when the length unit
 * changes, the apply step reads the cells, converts the record and redraws values and units. The
 * beam's own unit flag tells which unit the cells are in, so cells and record must be switched
 * together.
 */
#include "editors/nucleus_target/emittance_controls.h"

#include "platform/ui/cell_numbers.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

namespace {

bool IsLength(int coordinate) { return coordinate == kX || coordinate == kY || coordinate == kL; }

// Indexed by coordinate, so the order has to match kX, kY, kL and kDelta.
constexpr const char* kCoordinateNames[kPhaseSpaceSize] = {"X", "T", "Y", "P", "L", "D"};

}  // namespace

const char* LengthUnitName(int unit) { return unit == kUnitCm ? "cm" : "mm"; }

void PrepareBeamValueEdits(Dialog& dialog) {
  for (int i = 0; i < kPhaseSpaceSize; ++i) dialog.SetTextLimit(kFirstBeamValue + i, 50);
  ShowBeamUnits(dialog, kUnitMm);
}

QuantityRange LengthRangeInUnit(const QuantityRange& millimetres, int unit) {
  return unit == kUnitCm ? InUnit(millimetres, "cm", 0.1) : InUnit(millimetres, "mm");
}

void ShowBeamValues(Dialog& dialog, const BEAM& beam) {
  auto quiet = dialog.SuspendNotifications();
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    dialog.SetText(kFirstBeamValue + i, TidyNumber("%.4f", beam[i]));
}

void ReadBeamValues(const Dialog& dialog, BEAM& beam) {
  for (int i = 0; i < kPhaseSpaceSize; ++i) beam[i] = dialog.FieldNumber(kFirstBeamValue + i).value_or(beam[i]);
}

void ShowBeamUnits(Dialog& dialog, int unit) {
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    const QuantityRange range = IsLength(i) ? LengthRangeInUnit(kBeamHalfWidthRange, unit)
                                            : InUnit(kBeamHalfWidthRange, i == kDelta ? "%" : "mrad");
    dialog.SetText(kFirstBeamUnit + i, range.unit);
    dialog.SetNumberField(kFirstBeamValue + i, kCoordinateNames[i], range);
  }
}

int CheckedLengthUnit(const Dialog& dialog) { return dialog.IsChecked(kMmRadio) ? kUnitMm : kUnitCm; }

void CheckLengthUnit(Dialog& dialog, int unit) {
  auto quiet = dialog.SuspendNotifications();
  dialog.SetChecked(kMmRadio, unit == kUnitMm);
  dialog.SetChecked(kCmRadio, unit == kUnitCm);
}

double ApplyCheckedLengthUnit(Dialog& dialog, BEAM& beam) {
  // The cells still hold the old unit here, so they have to be read before the conversion. X = 12
  // mm becomes 1.2 cm and the result is 0.1; with the unit unchanged the edits are still stored
  // and the result is 1.
  ReadBeamValues(dialog, beam);
  const int unit = CheckedLengthUnit(dialog);
  if (unit == beam.UnitFlag()) return 1;
  MATRIX::SetLengthUnit(beam, unit, kFirstOrderMatrix);
  ShowBeamValues(dialog, beam);
  ShowBeamUnits(dialog, unit);
  return unit == kUnitCm ? 0.1 : 10;
}

}  // namespace zefa::ui
