/*
 * Calculates a curved degrader profile for a wedge angle, plots it and stores it in the wedge.
 * mode_ selects the angle: one of the two scan results, the user's value or that of the current
 * profile. UpdateControls copies the selected angle to angleInUse_, CmCalculate turns it into
 * calculated_, CmMakeCurrent makes that the current profile and CmOk gives the wedge a copy.
 * UpdateControls therefore has to run after a change of mode, angle or scan result and before the
 * next calculation. The end of the code registers the wedge's three profile dialogs.
 */
#include "editors/nucleus_target/curved_profile_dialog.h"

#include <algorithm>
#include <cmath>

#include "beamline/optical_block.h"
#include "platform/ui/cell_numbers.h"
#include "editors/nucleus_target/curved_wedge_dialog.h"
#include "editors/nucleus_target/custom_shape_dialog.h"
#include "editors/nucleus_target/profile_files.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_paths.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

// Indexed by mode_, so the order has to match the angle array in UpdateControls.
constexpr const char* kModeNames[] = {"Achromatic", "Monochromatic", "User-defined", "Current profile"};

}  // namespace

// current_ and calculated_ are handed to the base before they are constructed, so the base
// constructor may bind them but not use them. StartFrom waits for the body, when every member
// exists.
TCurvedDlg::TCurvedDlg(QWidget* parent, BLOCK_Wedge_Dlg& record)
    : TProfileStorageDlg(parent, kCurvedProfileDialogId, record, current_, calculated_, kDegraderProfileFiles,
                         {kModeNames[0], kModeNames[1], kModeNames[2], kModeNames[3]}) {
  StartFrom(wedge_.GetCurvedProfile());
}

void TCurvedDlg::SetupWindow() {
  TCurvedBaseDlg::SetupWindow();
  // The base set-up has just declared the dialog ready; this is taken back so that UpdateControls
  // does nothing while the remaining fields are filled.
  SetReady(false);
  SetText(kProfileHeightText, TidyNumber("%.2f", height_));
  // The stored mode is limited to the three that have an angle of their own, so a stored 3 is
  // passed on as 2, user-defined.
  SetupProfile(std::clamp(wedge_.wantedProfile, 0, 2), wedge_.IsProfileInternal(), wedge_.GetProfileFileName());
  userAngle_ = wedge_.SlopeAngle();
  SetText(kProfileAngleEdit, TidyNumber("%.4f", userAngle_));
  SetReady(true);
  // Has to follow SetReady(true), since it returns at once otherwise. It fills the slit and slope
  // displays and may scan, so the controls are updated after it.
  EvPlaneChanged();
  UpdateControls();
}

void TCurvedDlg::TakeParameters() {
  // Scaling comes first because all the values below are read from the scaled tables.
  calculated_.ScaleToThickness(wedge_.GetThickness(kMicronEffective));
  x0_ = calculated_.LeftExtent();
  length_ = calculated_.Width();
  const distribution& thickness = *calculated_.Thicknesses();
  // The thinner end counts: end thicknesses of 120 and 300 give 120.
  e0_ = std::min(thickness.GetValue(0), thickness.GetValue(thickness.GetN()));
  height_ = calculated_.HeightMaximum();
  currentAngle_ = calculated_.SlopeAngle();
}

void TCurvedDlg::UpdateControls() {
  if (!IsReady()) return;
  const std::array<double, 4> angles = {record_.scanAchromatic, record_.scanMonochromatic, userAngle_, currentAngle_};
  // CmCalculate and the plot note read this copy, not the array, so an angle changed elsewhere
  // takes effect only after this method has run.
  angleInUse_ = angles[mode_];
  const bool current = current_.HasTables();
  EnableControl(kProfileAngleEdit, mode_ == kUserMode);
  EnableControl(kCalculateProfileButton, mode_ != kCurrentMode && recalculate_);
  EnableControl(kPlotProfileButton, mode_ == kCurrentMode || !recalculate_);
  EnableControl(kSeeProfileButton, current);
  EnableControl(kEraseProfileButton, current);
  // A failed calculation leaves e0_ at 0, which keeps its profile from being made current.
  EnableControl(kMakeCurrentButton, mode_ != kCurrentMode && !recalculate_ && e0_ > 0);
  EnableControl(kLoadProfileButton, internal_);
  EnableControl(kSaveProfileButton, current && internal_);
  EnableControl(kCommentsButton, current);
  EnableControl(kBrowseProfileButton, !internal_);
  ShowControl(kRunScanButton, scanState_ == 1);
  EnableControl(kPlotScanButton, scanState_ == 3);
  SetReadOnly(kProfileX0Edit, mode_ == kCurrentMode);
  SetReadOnly(kProfileLengthEdit, mode_ == kCurrentMode);
  // The x0 and length edits are written below; their change handlers must not take that for typing
  // by the user.
  auto quiet = SuspendNotifications();
  if (mode_ == kCurrentMode) {
    TakeParameters();
    SetText(kProfileX0Edit, TidyNumber("%.4f", x0_));
    SetText(kProfileLengthEdit, TidyNumber("%.4f", length_));
    SetText(kProfileHeightText, TidyNumber("%.2f", height_));
    SetText(kProfileE0Text, TidyNumber("%.2f", e0_));
  } else {
    // A height of -777 marks a failed calculation and shows as blank.
    SetText(kProfileHeightText, recalculate_ || height_ == -777 ? " " : TidyNumber("%.2f", height_));
    SetText(kProfileE0Text, recalculate_ ? " " : TidyNumber("%.3f", e0_));
  }
  SetText(kCurrentAngleText, currentAngle_ == -777 ? " " : TidyNumber("%.4f", currentAngle_));
  SetText(kStorageText, StorageText());
}

void TCurvedDlg::EvAngleEdited() {
  const std::optional<double> angle = FieldNumber(kProfileAngleEdit);
  if (!angle) return;
  // The angle is remembered in every mode, but only in user mode does it make the calculated
  // profile stale. A refused text leaves the last accepted angle in place.
  userAngle_ = *angle;
  if (mode_ != kUserMode) return;
  recalculate_ = true;
  UpdateControls();
}

// State 4 stops the calculation: the last requested scan gave no result, and an input has to
// change before another try.
void TCurvedDlg::CmCalculate() {
  if (!NumbersValid()) return;
  if (wedge_.MaterialThickness() <= 0 || mode_ == kCurrentMode || scanState_ == 4) return;
  // An idle dialog scans first, so one press of Calculate covers both steps.
  if (scanState_ == 1) scanState_ = 2;
  if (scanState_ == 2) {
    ScanWedgeAngle();
    // Needed before the calculation: it copies the fresh scan angles into angleInUse_, which is
    // passed on below.
    UpdateControls();
  }
  recalculate_ = false;
  // Very small inputs are raised to a floor, so a length of 0 is calculated as 0.01 and an x0 of 0
  // as 0.005. The members and the edits keep their own values.
  const std::optional<BentPlate> plate =
      record_.CalculateCurvedProfile(angleInUse_, std::max(x0_, 0.005), std::max(length_, 0.01), gWedgePointCount,
                                     calculated_);
  if (!plate) {
    User().MessageBox("Settings are wrong! \nThickness (at X=0) \nis negative.", ProfileAttentionCaption(),
                      mb::kOk | mb::kIconError);
    height_ = -777;
    e0_ = 0;
  } else {
    e0_ = plate->e0;
    height_ = plate->height;
  }
  UpdateControls();
}

void TCurvedDlg::CmPlot() {
  // A stale profile is recalculated first, so the curves match the inputs shown.
  if (recalculate_) CmCalculate();
  if (!calculated_.HasTables()) return;
  const auto [low, high] = PlotRange();
  distribution* thickness = calculated_.Thicknesses();
  distribution* heights = calculated_.Heights();
  struct Panel {
    distribution* curve;
    const char* name;
    const char* yTitle;
    double yLow, yHigh;
  };
  // Thickness stays first: when e0_ is not positive only one panel is drawn, and it is this one.
  const Panel panels[] = {
      {thickness, "Thickness", "Ez - Degrader thickness [micron]", 0.999 * e0_,
       std::max(thickness->GetValue(0), thickness->GetValue(thickness->GetN()))},
      {heights, "H", "h - Height (profile) [mm]", -0.01, std::max(height_, 0.01)},
  };
  const int count = e0_ > 0 ? 2 : 1;
  auto* graph = new TGraph(parentWidget(), kPlotGridCurves, 0);
  graph->SetTitle("Curved Profile Degrader");
  graph->CreatePlots(count, false);
  const double weight = 1;
  for (int k = 0; k < count; ++k) {
    const Panel& p = panels[k];
    TMyPlot& plot = graph->Plot(k);
    // Two panels stand side by side, from 0 to 500 and from 500 to 1000; a single one takes the
    // full width.
    const double left = count == 1 ? 0 : 500 * k;
    plot.SetLayout(left, 1000, count == 1 ? 1000 : left + 500, 0, 0, low, high, p.yLow, p.yHigh, false, false, false);
    distribution* curves[] = {p.curve};
    plot.SetCurves(1, curves, &p.name, &weight, 0, true, 2, false);
    plot.SetAxisTitles("L - Length [mm]", p.yTitle);
    MarkSlits(plot);
    plot.SetYMarker(0.0001, 0);
  }
  BLOCK* last = wedge_.Resolve();
  SetPlotNotes(*graph, Format("Mode: %s    for Block: %s    Wedge angle = %.3f mrad", kModeNames[mode_],
                              last ? last->GetLabel().c_str() : "NULL", angleInUse_));
  graph->show();
}

void TCurvedDlg::SetHeaderLines() {
  SetProfileHeaderLines(calculated_, record_,
                        {"Curved profile", Text(kWedgeMaterialText), kModeNames[mode_], currentAngle_, x0_, length_,
                         height_, e0_});
}

// The angle is set before the header lines, which quote it, and these are written to calculated_
// before it becomes current. The mode goes into the wedge at once; the base's CmCancel puts the
// old one back.
void TCurvedDlg::CmMakeCurrent() {
  const std::array<double, 3> angles = {record_.scanAchromatic, record_.scanMonochromatic, userAngle_};
  currentAngle_ = angles[std::min(mode_, 2)];
  wedge_.wantedProfile = mode_;
  SetHeaderLines();
  MakeCalculatedCurrent();
}

void TCurvedDlg::CmOk() {
  // The wedge receives its own copy, so it does not depend on this dialog's lifetime. Without
  // tables it gets null, which removes the former profile.
  wedge_.SetCurvedProfile(current_.HasTables() ? std::make_unique<CurvedProfile>(current_) : nullptr);
  wedge_.SetProfileInternal(internal_);
  wedge_.SetProfileFileName(AttachedName().c_str());
  TCurvedBaseDlg::CmOk();
}

void RegisterWedgeProfileDialogs() {
  // The wedge dialog lends its working record; opened elsewhere, a record of its own.
  const auto run = [](auto makeDialog) {
    return [makeDialog](QWidget* parent, BLOCK& block) -> int {
      auto* wedge = dynamic_cast<BLOCK_Wedge*>(&block);
      // A block that is not a wedge opens no dialog and counts as cancelled.
      if (wedge == nullptr) return kIdCancel;
      // Sharing the owner's record lets the wedge dialog see the changes made here.
      if (auto* owner = dynamic_cast<TWedgeDlg*>(parent)) return makeDialog(parent, owner->Record())->Execute();
      // The dialog keeps a reference to this local record, which stays alive because Execute
      // returns before the function does.
      BLOCK_Wedge_Dlg record(wedge);
      return makeDialog(parent, record)->Execute();
    };
  };
  RegisterBlockDialog(kWedgeAngleDialogId, run([](QWidget* parent, BLOCK_Wedge_Dlg& record) {
                        return std::make_unique<TCurvedWedgeDlg>(parent, record);
                      }));
  RegisterBlockDialog(kCurvedProfileDialogId, run([](QWidget* parent, BLOCK_Wedge_Dlg& record) {
                        return std::make_unique<TCurvedDlg>(parent, record);
                      }));
  RegisterBlockDialog(kCustomShapeDialogId, run([](QWidget* parent, BLOCK_Wedge_Dlg& record) {
                        return std::make_unique<TCustomShapeDlg>(parent, record);
                      }));
}

}  // namespace zefa::ui
