#pragma once
// RfBlockDialog: what the RF separator and RF buncher dialogs share: the rows
// of the field (row 0, kV/m) and the voltage (row 1, kV), the selected one
// being the block's input (its voltage mode); the RF frequency of the beam or
// a manual one; the phase shift; the columns of the setting fragment at the
// block (rf_timing.h), shown as energies and times of flight; OK tells the
// parent window (18877) after an accepted close; Cancel restores the field,
// voltage and RF settings, and Z-Q and the S/E mode as the base does.

#include <QWidget>
#include <optional>

#include "beamline/rf_timing.h"
#include "editors/blocks/block_dialog.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/text_format.h"

namespace zefa::ui {

enum RfBlockControl : int {
  kBeamRfRadio = 14523,
  kManualRfRadio = 14524,
  kManualRfCell = 14525,
  kBeamRfField = 14526,
  kPhaseShiftCell = 14531,
  kBeforeCell = 14528,
  kMiddleCell = 14529,
  kAfterCell = 14530,
  kEnergyFieldFirst = 14540,    // + column
  kTimeFieldFirst = 14543,      // + column
  kPhaseFieldFirst = 14546,     // + column
  kPositionFieldFirst = 14549,  // + column; the buncher's final energy
};

// Block: BLOCK_Kicker or BLOCK_Buncher; rfMode: its "RFmode" member.
template <class Block, int Block::*rfMode>
class RfBlockDialog : public TDOB {
 public:
  RfBlockDialog(QWidget* parent, Block& block, int family, int resourceId)
      : TDOB(parent, block, family, resourceId), rf_(block) {
    selectedRow_ = block.IsVoltageMode() ? 1 : 0;
    SetNumberField(kManualRfCell, "RF frequency", InUnit(kNonNegativeRange, "MHz"));
    SetNumberField(kPhaseShiftCell, "Phase shift", InUnit(kAnyNumber, "deg"));
    for (int id : {kManualRfCell, kPhaseShiftCell})
      OnChange(id, [this] {
        ReadRfCells();
        UpdateMatrixControls();
      });
    for (int id : {kBeamRfRadio, kManualRfRadio}) OnCommand(id, [this] { RFSourceChanged(); });
    for (int id : {kNextButton, kTuneAllButton}) ShowControl(id, false);
  }

  const RfColumns& Columns() const { return columns_; }

 protected:
  // Keeps what Cancel restores and fills the shared cells; the caller traces
  // the columns and sets the ready flag afterwards.
  void SetupRf(const RfColumns& columns, const char* geometryFormat) {
    columns_ = columns;
    savedVoltageMode_ = rf_.IsVoltageMode();
    savedVoltage_ = rf_.Voltage();
    savedField_ = rf_.Field();
    savedPhase_ = rf_.phaseShift;
    savedRfMode_ = rf_.*rfMode;
    savedManualRf_ = rf_.GetRFFrequency();
    auto quiet = SuspendNotifications();
    ShowTunedValues();
    SetText(kPhaseShiftCell, TidyNumber("%.2f", rf_.phaseShift));
    SetText(kManualRfCell, TidyNumber("%.2f", rf_.GetRFFrequency()));
    const int mode = rf_.*rfMode;
    rf_.*rfMode = 0;
    SetText(kBeamRfField, TidyNumber("%.2f", RfFrequency()));
    rf_.*rfMode = mode;
    SetChecked(mode == 0 ? kBeamRfRadio : kManualRfRadio);
    SetText(kBeforeCell, TidyNumber(geometryFormat, rf_.DistanceBefore()));
    SetText(kAfterCell, TidyNumber(geometryFormat, rf_.DistanceAfter()));
    for (int c = 0; c < 3; ++c) SetText(kEnergyFieldFirst + c, Format("%.2f", columns_.energy[c]));
  }

  void SelectTunedParameter() override {
    if (!IsReady()) return;
    TDOB::SelectTunedParameter();
    rf_.SetVoltageMode(selectedRow_);
  }

  void ShowTunedValues() override {
    rows_[0].value = rf_.Field();
    rows_[1].value = rf_.Voltage();
    {
      auto quiet = SuspendNotifications();
      WriteRow(0, TidyNumber("%.2f", rows_[0].value));
      WriteRow(1, TidyNumber("%.3f", rows_[1].value));
    }
    UpdateMatrixControls();
  }

  void TunedValueChanged(int row) override {
    if (!IsReady() || tweakError_ || row != selectedRow_) return;
    TDOB::TunedValueChanged(row);
    {
      auto quiet = SuspendNotifications();
      if (row == 0) {
        rf_.SetElectricField(rows_[0].value);
        rows_[1].value = rf_.Voltage();
      } else {
        rf_.SetVoltage(rows_[1].value);
        rows_[0].value = rf_.Field();
      }
      const int other = 1 - row;
      WriteRow(other, TidyNumber(other == 0 ? OtherFieldFormat() : "%.3f", rows_[other].value));
    }
    UpdateMatrixControls();
  }

  // The manual RF and the phase shift as typed; a cell that holds no number of its range leaves
  // its value. Only a typed change is read: the cells show the values rounded.
  void ReadRfCells() {
    if (const std::optional<double> rf = FieldNumber(kManualRfCell)) rf_.SetRFFrequency(*rf);
    if (const std::optional<double> phase = FieldNumber(kPhaseShiftCell)) rf_.phaseShift = *phase;
  }

  void RFSourceChanged() {
    if (!IsReady()) return;
    rf_.*rfMode = IsChecked(kBeamRfRadio) ? 0 : 1;
    EnableControl(kManualRfCell, rf_.*rfMode == 1);
    UpdateMatrixControls();
  }

  void CmOk() override {
    TDOB::CmOk();
    if (ClosedWithOk()) NotifyParent();
  }

  // Field, voltage and gap in the order that lets each apply, then the RF.
  void RestoreRf(double gap) {
    rf_.SetVoltageMode(savedVoltageMode_ ? 1 : 0);
    rf_.SetVoltage(savedVoltage_);
    rf_.SetElectricField(savedField_);
    rf_.SetGap(gap);
    rf_.phaseShift = savedPhase_;
    rf_.*rfMode = savedRfMode_;
    rf_.SetRFFrequency(savedManualRf_);
  }

  virtual double RfFrequency() const = 0;
  virtual const char* OtherFieldFormat() const { return "%.3f"; }

  Block& rf_;
  RfColumns columns_;

 private:
  bool savedVoltageMode_ = true;
  double savedVoltage_ = 0;
  double savedField_ = 0;
  double savedPhase_ = 0;
  int savedRfMode_ = 0;
  double savedManualRf_ = 0;
};

}  // namespace zefa::ui
