#include "editors/nucleus_target/thickness_calibration_dialog.h"

#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kCellLimit = 12;
constexpr int kPercent = 0;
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
  const char* filter;
};

constexpr ResolutionCell kResolutionCells[] = {
    {kResolutionPercentEdit, "0-9."}, {kResolutionMeVEdit, "0-9."},       {kTofResolutionEdit, "0-9.eE+- "},
    {kXResolutionEdit, "0-9.eE+- "},  {kYResolutionEdit, "0-9.eE+- "},
};

}  // namespace

TCalibrThickDlg::TCalibrThickDlg(QWidget* parent, BLOCK_M& block, Ctarget& material, int resourceId)
    : Dialog(parent, resourceId), block_(block), material_(material), defect_(*this, "%.3f", kCellLimit) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (const ResolutionCell& cell : kResolutionCells) {
    SetFilter(cell.id, cell.filter);
    SetTextLimit(cell.id, kCellLimit);
  }
  OnCommand(kResolutionPercentRadio, [this] { EvResolutionUnitChosen(); });
  OnCommand(kResolutionMeVRadio, [this] { EvResolutionUnitChosen(); });
  for (int i = 0; i < 4; ++i)
    OnCommand(kEnergyLossCalibrationButton + i, [this, i] { CmChannelCalibration(i); });
}

void TCalibrThickDlg::SetupWindow() {
  defect_.SetLayer(&material_);
  const bool inMeV = material_.GetEnergyResolutionUnit() == kMeV;
  SetChecked(kResolutionMeVRadio, inMeV);
  SetChecked(kResolutionPercentRadio, !inMeV);
  ShowControl(kResolutionPercentEdit, !inMeV);
  ShowControl(kResolutionMeVEdit, inMeV);
  SetText(kResolutionPercentEdit, TidyNumber("%.3f", material_.GetEnergyResolution(kPercent)));
  SetText(kResolutionMeVEdit, TidyNumber("%.3f", material_.GetEnergyResolution(kMeV)));
  SetText(kTofResolutionEdit, TidyNumber("%.3f", material_.GetTofResolution()));
  SetText(kXResolutionEdit, TidyNumber("%.3f", material_.GetXResolution()));
  SetText(kYResolutionEdit, TidyNumber("%.3f", material_.GetYResolution()));
}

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
  material_.SetEnergyResolution(kPercent, CellDouble(Text(kResolutionPercentEdit)));
  material_.SetEnergyResolution(kMeV, CellDouble(Text(kResolutionMeVEdit)));
  material_.SetEnergyResolutionUnit(IsChecked(kResolutionPercentRadio) ? kPercent : kMeV);
  material_.SetTofResolution(CellDouble(Text(kTofResolutionEdit)));
  material_.SetXResolution(CellDouble(Text(kXResolutionEdit)));
  material_.SetYResolution(CellDouble(Text(kYResolutionEdit)));
  Dialog::CmOk();
}

void TCalibrThickDlg::CmCancel() {
  defect_.Restore();
  Dialog::CmCancel();
}

void RegisterThicknessCalibrationDialog() {
  RegisterBlockDialog(kThicknessCalibrationResource, [](QWidget* parent, BLOCK& block) -> int {
    auto* detector = dynamic_cast<BLOCK_M*>(&block);
    if (detector == nullptr) return kIdCancel;
    return TCalibrThickDlg(parent, *detector, detector->Material()).Execute();
  });
}

}  // namespace zefa::ui
