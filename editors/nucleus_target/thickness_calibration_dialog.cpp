/*
 * Fills the resolution cells from the material when the window opens and copies them back when the
 * user accepts. Changing the unit in between only swaps which of two energy cells is visible. The
 * thickness defect goes another way: its group works on the material itself, so refusing the
 * dialog has to undo it. The calibration buttons open a separate dialog on one of the block's
 * calibrations.
 */
#include "editors/nucleus_target/thickness_calibration_dialog.h"

#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kCellLimit = 12;
// These two codes select which stored energy resolution is read or written, and also serve as the
// stored unit itself.
constexpr int kResolutionInPercent = 0;
constexpr int kMeV = 1;

struct MeasuredParameter {
  int calibration;  // BLOCK_M::CalibrationIndex
  const char* title;
};

// By button, from kEnergyLossCalibrationButton on.
constexpr MeasuredParameter kParameters[] = {
    {BLOCK_M::kEnergyLossCalibration, "Energy loss"},
    {BLOCK_M::kTofCalibration, "Time of flight"},
    {BLOCK_M::kXCalibration, "X (horizontal space)"},
    {BLOCK_M::kYCalibration, "Y (vertical space)"},
};

struct ResolutionCell {
  int id;
  const char* name;
  QuantityRange range;
};

// The two energy cells share one name because the unit radios leave just one of them visible.
constexpr ResolutionCell kResolutionCells[] = {
    {kResolutionPercentEdit, "Energy resolution", InUnit(kNonNegativeRange, "%")},
    {kResolutionMeVEdit, "Energy resolution", InUnit(kNonNegativeRange, "MeV")},
    {kTofResolutionEdit, "TOF resolution", InUnit(kNonNegativeRange, "ns")},
    {kXResolutionEdit, "X resolution", InUnit(kNonNegativeRange, "mm")},
    {kYResolutionEdit, "Y resolution", InUnit(kNonNegativeRange, "mm")},
};

}  // namespace

TCalibrThickDlg::TCalibrThickDlg(QWidget* parent, BLOCK_M& block, Ctarget& material, int resourceId)
    : Dialog(parent, resourceId), block_(block), material_(material), defect_(*this, "%.3f", kCellLimit) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (const ResolutionCell& cell : kResolutionCells) {
    SetNumberField(cell.id, cell.name, cell.range);
    SetTextLimit(cell.id, kCellLimit);
  }
  OnCommand(kResolutionPercentRadio, [this] { EvResolutionUnitChosen(); });
  OnCommand(kResolutionMeVRadio, [this] { EvResolutionUnitChosen(); });
  // The button offset is the index into kParameters, so this count, the table rows and the
  // consecutive button ids must stay in step. Button 9502 gives i = 2, the X calibration.
  for (int i = 0; i < 4; ++i)
    OnCommand(kEnergyLossCalibrationButton + i, [this, i] { CmChannelCalibration(i); });
}

void TCalibrThickDlg::SetupWindow() {
  defect_.SetLayer(&material_);
  // A stored unit other than kMeV is shown as percent, so exactly one radio and one energy cell
  // are active.
  const bool inMeV = material_.GetEnergyResolutionUnit() == kMeV;
  SetChecked(kResolutionMeVRadio, inMeV);
  SetChecked(kResolutionPercentRadio, !inMeV);
  ShowControl(kResolutionPercentEdit, !inMeV);
  ShowControl(kResolutionMeVEdit, inMeV);
  SetText(kResolutionPercentEdit, TidyNumber("%.3f", material_.GetEnergyResolution(kResolutionInPercent)));
  SetText(kResolutionMeVEdit, TidyNumber("%.3f", material_.GetEnergyResolution(kMeV)));
  SetText(kTofResolutionEdit, TidyNumber("%.3f", material_.GetTofResolution()));
  SetText(kXResolutionEdit, TidyNumber("%.3f", material_.GetXResolution()));
  SetText(kYResolutionEdit, TidyNumber("%.3f", material_.GetYResolution()));
}

// Works on visibility alone: both cells keep their text, and the material's unit stays as it was
// until CmOk.
void TCalibrThickDlg::EvResolutionUnitChosen() {
  const bool percent = IsChecked(kResolutionPercentRadio);
  ShowControl(kResolutionPercentEdit, percent);
  ShowControl(kResolutionMeVEdit, !percent);
}

void TCalibrThickDlg::CmChannelCalibration(int parameter) {
  const MeasuredParameter& measured = kParameters[parameter];
  RunRegisteredCalibrationDialog(kChannelCalibrationDialog, this, block_.GetCalibration(measured.calibration),
                                 measured.title);
}

void TCalibrThickDlg::CmOk() {
  // The hidden energy-resolution cell is not checked: a refused text there keeps the stored value.
  material_.SetEnergyResolution(
      kResolutionInPercent, FieldNumber(kResolutionPercentEdit).value_or(material_.GetEnergyResolution(kResolutionInPercent)));
  // Both energy resolutions are written whichever unit is chosen, so switching units later finds
  // each value in place. A cell that yields no number falls back to the stored value.
  material_.SetEnergyResolution(kMeV, FieldNumber(kResolutionMeVEdit).value_or(material_.GetEnergyResolution(kMeV)));
  material_.SetEnergyResolutionUnit(IsChecked(kResolutionPercentRadio) ? kResolutionInPercent : kMeV);
  material_.SetTofResolution(FieldNumber(kTofResolutionEdit).value_or(material_.GetTofResolution()));
  material_.SetXResolution(FieldNumber(kXResolutionEdit).value_or(material_.GetXResolution()));
  material_.SetYResolution(FieldNumber(kYResolutionEdit).value_or(material_.GetYResolution()));
  Dialog::CmOk();
}

void TCalibrThickDlg::CmCancel() {
  defect_.Restore();
  Dialog::CmCancel();
}

void RegisterThicknessCalibrationDialog() {
  RegisterBlockDialog(kThicknessCalibrationResource, [](QWidget* parent, BLOCK& block) -> int {
    // Material() is handed over by reference, so the dialog edits the detector's own material. A
    // block of another type returns kIdCancel without opening a window.
    auto* detector = dynamic_cast<BLOCK_M*>(&block);
    if (detector == nullptr) return kIdCancel;
    return TCalibrThickDlg(parent, *detector, detector->Material()).Execute();
  });
}

}  // namespace zefa::ui
