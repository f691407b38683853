/*
 * Edits the slits, apertures and angular acceptance of one block, with the X and Y planes handled
 * by the same code through a table of control ids. Slit and aperture limits are changed in
 * working_, built from the block's aperture, while angles and use flags are held in members; CmOk
 * checks them all and then writes them to the block. Sliders are not connected to handlers: a
 * timer polls them and compares them with the range. Handlers that change a range call
 * RefreshPlane, which brings buttons, sliders and the momentum text back in line. SetupWindow must
 * set the ready flag before it runs the handlers, since most return at once without it.
 */
#include "editors/design_matrices/acceptances_dialog.h"

#include <QSlider>
#include <cmath>
#include <optional>

#include "beamline/block.h"
#include "beamline/optical_block.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/design_matrices/angle_converter_dialog.h"
#include "editors/design_matrices/slit_limit_dialog.h"
#include "foundation/number_text.h"
#include "foundation/slider_ticks.h"
#include "foundation/solid_angle.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"

namespace zefa::ui {

namespace {

enum : int {
  kAngularFrame = 6080,
  kAngularRectangle = 6176,
  kAngularEllipse = 6177,
  kAngleConverterButton = 6040,
  kSolidAngleText = 6043,
  kSlitAnalysisButton = 6182,
  kBlockFrame = 6072,
  kAperturesFrame = 6181,
  kApertureRectangle = 6170,
  kApertureEllipse = 6171,
  kApertureUseX = 6172,
  kApertureUseY = 6173,
  kSlitRectangle = 6002,
  kSlitEllipse = 6003,
  // Not a control id, although it sits in the same enum: it is the polling period of the slider
  // timer in milliseconds.
  kTrackingMs = 300,
};

// Shared by the three ellipse checks; the frame at fault is named in the title of the message box.
constexpr const char* kEllipseMessage =
    "X and Y slits in the\nElliptical mode should\nbe together turned on,\nor turned off.\nCheck settings!";
constexpr const char* kHelpDocument = "9_2/9_2_85/9_2_91_slits.pdf";
constexpr const char* kAnalysisDocument = "9_2/9_2_85/9_2_96_slits_analysis.pdf";

// What a limit or edge button edits.
enum class Edited { kLowerBound, kUpperBound, kLowerEdge, kUpperEdge };

// The controls of one plane, X then Y.
struct PlaneControls {
  // The table in Controls fills this struct by position, so members and table rows must change
  // together. Note that the use box comes before the show box although its id is the higher one
  // (6014, then 6013 in X).
  int joint, separate, used, shown;
  int lowerBound, upperBound, lowerEdge, upperEdge;
  int lowerSlider, upperSlider;
  int dispersionText, momentumText;
  int angularUsed, halfAngleCell, angularDispersionText, angularMomentumText;
  // The two bound formats take text that is already formatted (%s), the two edge formats take the
  // number itself (%.2f). RefreshPlane depends on this difference.
  const char* lowerBoundFormat;
  const char* upperBoundFormat;
  const char* lowerEdgeFormat;
  const char* upperEdgeFormat;
  const char* titles[4];  // by Edited
};

// Takes 0 for X and 1 for Y without a range check. The four titles of a row follow the order of
// Edited, because EditLimit uses the enum value as the index.
const PlaneControls& Controls(int plane) {
  static const PlaneControls kPlanes[2] = {
      {6011, 6012, 6014, 6013, 6030, 6031, 6020, 6021, 6025, 6026, 6035, 6036, 6050, 6041, 6051, 6052,
       "Left limit\n(aperture)\n%s mm", "Right limit\n(aperture)\n%s mm", "L slit: %.2f", "R slit: %.2f",
       {"Left limit", "Right limit", "Left position", "Right position"}},
      {6016, 6017, 6019, 6018, 6032, 6033, 6022, 6023, 6027, 6028, 6038, 6039, 6060, 6042, 6061, 6062,
       "Bottom limit\n(aperture)\n%s mm", "Top limit\n(aperture)\n%s mm", "B slit: %.2f", "T slit: %.2f",
       {"Bottom limit", "Top limit", "Bottom position", "Top position"}},
  };
  return kPlanes[plane];
}

}  // namespace

// Copies the block's present settings into members and connects the controls. optical_ stays null
// for a block that is not optical, so each use of it has to be guarded.
TAccDlg::TAccDlg(QWidget* parent, BLOCK& block, int resourceId)
    : Dialog(parent, resourceId),
      block_(block),
      optical_(block.IsOptical() ? static_cast<BLOCK_Optic*>(&block) : nullptr),
      working_(block.Aperture()),
      dispersions_(DispersionsAt(block)),
      halfAngle_{block.X().angularAcceptance, block.Y().angularAcceptance},
      slitsUsed_{block.X().slits.IsEnabled(), block.Y().slits.IsEnabled()},
      angularUsed_{block.X().acceptanceInUse, block.Y().acceptanceInUse},
      tracking_(new QTimer(this)) {
  // Kept for CmCancel, which copies these limits back to the block.
  savedX_.Assign(block.X().slits);
  savedY_.Assign(block.Y().slits);
  if (optical_ != nullptr) angularShape_ = optical_->AngularAcceptanceShape();
  SetCaption(block.GetLabel());
  for (int plane = 0; plane < 2; ++plane) {
    const PlaneControls& c = Controls(plane);
    SetNumberField(c.halfAngleCell, plane == 0 ? "Horizontal half angle" : "Vertical half angle", kAngleMradRange);
    SetTextLimit(c.halfAngleCell, 30);
    OnCommand(c.joint, [this, plane] { JointChanged(plane); });
    OnCommand(c.separate, [this, plane] { JointChanged(plane); });
    OnCommand(c.used, [this, plane] { SlitsUsedChanged(plane); });
    OnCommand(c.angularUsed, [this, plane] { AngularUseChanged(plane); });
    OnChange(c.halfAngleCell, [this, plane] { HalfAngleChanged(plane); });
    // All four limit buttons of a plane share one handler, which finds the plane and the limit
    // from the button id captured here.
    for (int button : {c.lowerBound, c.upperBound, c.lowerEdge, c.upperEdge})
      OnCommand(button, [this, button] { EditLimit(button); });
  }
  OnCommand(kAngularRectangle, [this] { AngularShapeChanged(); });
  OnCommand(kAngularEllipse, [this] { AngularShapeChanged(); });
  OnCommand(kAngleConverterButton, [this] { ConvertAngles(); });
  OnCommand(kSlitAnalysisButton, [] { OpenHelpDocument(kAnalysisDocument); });
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  // Only connected here; SetupWindow starts the timer once the sliders have been set. The timer is
  // a child of the dialog and is deleted with it.
  connect(tracking_, &QTimer::timeout, this, [this] { TrackSliders(); });
}

// Both planes are edited through working_, not through the block's own slits. The method is const
// but returns a range that can be changed.
SlitRange& TAccDlg::Range(int plane) const { return plane == 0 ? *working_.X() : *working_.Y(); }

// Fills the controls from the members, then marks the dialog ready and runs each handler once so
// that enabling and derived texts match the checked boxes.
void TAccDlg::SetupWindow() {
  const bool matter = block_.IsMatter();
  SetText(kBlockFrame, Format("\"%s\" block : Apertures (throughout), Slits (%s)", block_.GetLabel().c_str(),
                              matter ? "before" : "after"));
  const double shown[] = {dispersions_.x, dispersions_.y, dispersions_.a, dispersions_.b};
  const int texts[] = {Controls(0).dispersionText, Controls(1).dispersionText, Controls(0).angularDispersionText,
                       Controls(1).angularDispersionText};
  for (int k = 0; k < 4; ++k) SetText(texts[k], Format("%.2f", shown[k]));
  SetChecked(working_.SlitShape() == kShapeSlits ? kSlitRectangle : kSlitEllipse);
  if (matter) {
    // A matter block gets no angular acceptance: the flags are cleared here, the boxes are
    // disabled below, and OK writes the cleared flags to the block.
    angularUsed_[0] = angularUsed_[1] = false;
    ShowControl(kAngularFrame, false);
    ShowControl(kAperturesFrame, false);
  }
  for (int plane = 0; plane < 2; ++plane) {
    const PlaneControls& c = Controls(plane);
    const SlitRange& range = Range(plane);
    SetChecked(c.used, slitsUsed_[plane]);
    SetChecked(c.angularUsed, angularUsed_[plane]);
    EnableControl(c.angularUsed, !matter);
    SetChecked(c.shown, range.IsShown());
    SetText(c.halfAngleCell, Format("%.2f", halfAngle_[plane]));
    SetChecked(range.IsSymmetric() ? c.joint : c.separate);
  }
  SetChecked(angularShape_ == 0 ? kAngularRectangle : kAngularEllipse);
  SetChecked(kApertureUseX, Range(0).IsBoundsEnabled());
  SetChecked(kApertureUseY, Range(1).IsBoundsEnabled());
  SetChecked(working_.ApertureShape() == kShapeSlits ? kApertureRectangle : kApertureEllipse);

  const int kind = block_.GetKind();
  if (kind == kStripperBlock || kind == kWedgeBlock || kind == kRotateBlock) {
    // These kinds have nothing to edit here. The close is queued so that it happens after setup
    // has returned; the dialog never becomes ready and the timer never starts.
    QMetaObject::invokeMethod(this, [this] { CloseWindow(kIdCancel); }, Qt::QueuedConnection);
    return;
  }
  // The handlers below do nothing until this is set, so the calls cannot be moved above it.
  SetReady(true);
  JointChanged(0);
  JointChanged(1);
  AngularShapeChanged();
  // Has to follow JointChanged, which enables the lower edge and slider of a plane with separate
  // limits even when its slits are off; this call then disables them.
  SlitsUsedChanged(0);
  SlitsUsedChanged(1);
  AngularUseChanged(0);
  AngularUseChanged(1);
  // Started last, after RefreshPlane has placed the sliders. A poll of sliders not yet set would
  // take their positions for moves made by the user.
  tracking_->start(kTrackingMs);
}

// The Y slider runs mirrored between the bounds, so its position is reflected back to an edge.
// With bounds -20 and 40, position -10 means -20 + 40 + 10 = 30. A missing slider counts as
// position 0.
int TAccDlg::SliderPosition(int plane, int slider) const {
  const auto* control = Control<QSlider>(slider);
  const int position = control != nullptr ? control->value() : 0;
  if (plane == 0) return position;
  const SlitRange& range = Range(plane);
  return static_cast<int>(range.LowerBound()) + static_cast<int>(range.UpperBound()) - position;
}

// The inverse of SliderPosition: with bounds -20 and 40, a Y edge of 30 is set as position -10.
// Both methods truncate the bounds in the same way, otherwise an edge would not come back
// unchanged and the timer would see a move.
void TAccDlg::SetSliderPosition(int plane, int slider, double value) {
  auto* control = Control<QSlider>(slider);
  if (control == nullptr) return;
  const SlitRange& range = Range(plane);
  const int edge = static_cast<int>(value);
  control->setValue(plane == 0 ? edge
                               : static_cast<int>(range.LowerBound()) + static_cast<int>(range.UpperBound()) - edge);
}

// Rewrites everything shown for a plane from its range, so it is called after each change of a
// limit, an edge or the joint mode.
void TAccDlg::RefreshPlane(int plane) {
  const PlaneControls& c = Controls(plane);
  const SlitRange& range = Range(plane);
  SetText(c.lowerBound, Format(c.lowerBoundFormat, TidyNumber("%.2f", range.LowerBound()).c_str()));
  SetText(c.upperBound, Format(c.upperBoundFormat, TidyNumber("%.2f", range.UpperBound()).c_str()));
  SetText(c.lowerEdge, TidyNumber(c.lowerEdgeFormat, range.Lower()));
  SetText(c.upperEdge, TidyNumber(c.upperEdgeFormat, range.Upper()));
  // The tick gap is taken from half the span: bounds of -30 and 30 pass 30 to SliderTickGap.
  const int gap = SliderTickGap(std::abs(range.UpperBound() - range.LowerBound()) * 0.5);
  for (int slider : {c.lowerSlider, c.upperSlider}) {
    if (auto* control = Control<QSlider>(slider)) {
      // The range has to be set before the positions below, because QSlider forces a value into
      // its current range and a position beyond the old bounds would be cut.
      control->setRange(static_cast<int>(range.LowerBound()), static_cast<int>(range.UpperBound()));
      control->setTickInterval(gap);
      control->setPageStep(gap);
    }
  }
  SetSliderPosition(plane, c.upperSlider, range.Upper());
  SetSliderPosition(plane, c.lowerSlider, range.Lower());
  const double dispersion = plane == 0 ? dispersions_.x : dispersions_.y;
  // Uses the full slit width, not half of it, together with the dispersion of the same plane.
  SetText(c.momentumText, TidyNumber("%.2f", MomentumAcceptance(range.Width(), dispersion)));
}

void TAccDlg::JointChanged(int plane) {
  if (!IsReady()) return;
  const PlaneControls& c = Controls(plane);
  const bool joint = IsChecked(c.joint);
  Range(plane).SetSymmetric(joint, kSwapInverted);
  // In joint mode the lower side is not set by hand, so its bound button, edge button and slider
  // are disabled and only the upper ones take input.
  for (int id : {c.lowerBound, c.lowerEdge, c.lowerSlider}) EnableControl(id, !joint);
  RefreshPlane(plane);
}

void TAccDlg::SlitsUsedChanged(int plane) {
  if (!IsReady()) return;
  const PlaneControls& c = Controls(plane);
  const bool used = IsChecked(c.used);
  slitsUsed_[plane] = used;
  // The bound buttons are missing from this list because they belong to the aperture, which stays
  // editable when the slits are off.
  for (int id : {c.shown, c.lowerEdge, c.lowerSlider, c.upperEdge, c.upperSlider, c.joint, c.separate,
                 c.dispersionText, c.momentumText})
    EnableControl(id, used);
  // The loop above has enabled the lower controls regardless of the mode, so JointChanged must run
  // after it to disable them again for joint limits.
  if (used)
    JointChanged(plane);
  else
    SetChecked(c.shown, false);
}

// The flag is kept in a member until OK; switching it off disables the angle cell but leaves the
// typed half angle in place.
void TAccDlg::AngularUseChanged(int plane) {
  if (!IsReady()) return;
  const PlaneControls& c = Controls(plane);
  angularUsed_[plane] = IsChecked(c.angularUsed);
  for (int id : {c.halfAngleCell, c.angularDispersionText, c.angularMomentumText})
    EnableControl(id, angularUsed_[plane]);
}

void TAccDlg::AngularShapeChanged() {
  if (!IsReady()) return;
  angularShape_ = IsChecked(kAngularRectangle) ? 0 : 1;
  ShowSolidAngle();
}

void TAccDlg::HalfAngleChanged(int plane) {
  const std::optional<double> typed = FieldNumber(Controls(plane).halfAngleCell);
  // Text that gives no acceptable number leaves the last good half angle and the solid angle shown
  // for it.
  if (!typed) return;
  halfAngle_[plane] = *typed;
  ShowSolidAngle();
}

void TAccDlg::ConvertAngles() {
  if (TAngleDM_Dlg(this, halfAngle_[0], halfAngle_[1]).Execute() != kIdOk) return;
  {
    // The converter leaves its result in halfAngle_. Unsuspended, HalfAngleChanged would read the
    // cell back and cut the value to two decimals, such as 12.3456 to 12.35.
    auto quiet = SuspendNotifications();
    for (int plane = 0; plane < 2; ++plane)
      SetText(Controls(plane).halfAngleCell, TidyNumber("%.2f", halfAngle_[plane]));
  }
  // Needed because the suspended change handlers would otherwise have done this refresh.
  ShowSolidAngle();
}

void TAccDlg::ShowSolidAngle() {
  const double omega = ShapedAcceptanceSolidAngle(halfAngle_[0], halfAngle_[1], angularShape_ == 0);
  SetText(kSolidAngleText, TidyNumber("%.2f", omega));
  // The half angle is doubled to the full opening, matching the full slit width used in
  // RefreshPlane: a half angle of 20 mrad counts as 40.
  SetText(Controls(0).angularMomentumText, TidyNumber("%.2f", MomentumAcceptance(2 * halfAngle_[0], dispersions_.a)));
  SetText(Controls(1).angularMomentumText, TidyNumber("%.2f", MomentumAcceptance(2 * halfAngle_[1], dispersions_.b)));
}

// Finds the button in the table of each plane in turn, asks for a new value and stores it in the
// matching limit. Leaving the input dialog without OK changes nothing.
void TAccDlg::EditLimit(int button) {
  for (int plane = 0; plane < 2; ++plane) {
    const PlaneControls& c = Controls(plane);
    SlitRange& range = Range(plane);
    const double lb = range.LowerBound();
    const double ub = range.UpperBound();
    // Gives each button its present value and its allowed interval. A bound is limited only by the
    // opposite bound, while an edge must lie between both: with bounds -20 and 40, an edge may be
    // -20 to 40 and the lower bound anything up to 40.
    const struct {
      int button;
      Edited edited;
      double value;
      std::optional<double> minimum, maximum;
    } kinds[] = {
        {c.upperBound, Edited::kUpperBound, ub, lb, std::nullopt},
        {c.lowerBound, Edited::kLowerBound, lb, std::nullopt, ub},
        {c.upperEdge, Edited::kUpperEdge, range.Upper(), lb, ub},
        {c.lowerEdge, Edited::kLowerEdge, range.Lower(), lb, ub},
    };
    for (const auto& kind : kinds) {
      if (kind.button != button) continue;
      double value = kind.value;
      const char* title = c.titles[static_cast<int>(kind.edited)];
      const bool lower = kind.edited == Edited::kLowerBound || kind.edited == Edited::kLowerEdge;
      // The input dialog edits value in place; the switch below then stores it.
      if (TAccLimitDlg(this, value, kind.minimum, kind.maximum, title, SlitSettingRange(lower)).Execute() != kIdOk)
        return;
      switch (kind.edited) {
        case Edited::kUpperBound:
          range.SetUpperBound(value, kLowerBelowUpper);
          break;
        case Edited::kLowerBound:
          range.SetLowerBound(value, kUpperAboveLower);
          break;
        case Edited::kUpperEdge:
          range.SetUpper(value, kLowerBelowUpper);
          break;
        case Edited::kLowerEdge:
          range.SetLower(value, kUpperAboveLower);
          break;
      }
      RefreshPlane(plane);
      return;
    }
  }
}

// Takes over at most one slider move per tick. After a change RefreshPlane sets the sliders again,
// so the method returns and leaves the rest to the next tick.
void TAccDlg::TrackSliders() {
  if (!IsReady()) return;
  for (int plane = 0; plane < 2; ++plane) {
    const PlaneControls& c = Controls(plane);
    SlitRange& range = Range(plane);
    const int upper = SliderPosition(plane, c.upperSlider);
    // Compared as whole numbers because sliders hold integers. An edge of 12.7 sits at position 12
    // and counts as unmoved; a direct comparison would overwrite it with 12 on the first tick.
    if (upper != static_cast<int>(range.Upper())) {
      range.SetUpper(upper, kUpperAboveLower);
      RefreshPlane(plane);
      return;
    }
    const int lower = SliderPosition(plane, c.lowerSlider);
    // With joint limits the lower slider is disabled and not an input, so its position is ignored.
    if (!range.IsSymmetric() && lower != static_cast<int>(range.Lower())) {
      range.SetLower(lower, kLowerBelowUpper);
      RefreshPlane(plane);
      return;
    }
  }
}

// An ellipse is defined by both planes together, so one plane alone cannot be in use. Returns true
// when OK may go on; otherwise it has already shown the message.
bool TAccDlg::EllipseConsistent(bool ellipse, bool first, bool second, const char* frame) {
  if (!ellipse || first == second) return true;
  User().MessageBox(kEllipseMessage, frame, mb::kOk | mb::kIconError);
  return false;
}

void TAccDlg::CmOk() {
  const bool slitEllipse = !IsChecked(kSlitRectangle);
  const bool apertureEllipse = !IsChecked(kApertureRectangle);
  // All three checks come before the first write, so a refused OK leaves the block as it was and
  // the dialog open.
  if (!EllipseConsistent(slitEllipse, slitsUsed_[0], slitsUsed_[1], "frame: Slits")) return;
  if (optical_ != nullptr &&
      !EllipseConsistent(angularShape_ == 1, angularUsed_[0], angularUsed_[1], "frame: Angular Acceptance"))
    return;
  if (!EllipseConsistent(apertureEllipse, IsChecked(kApertureUseX), IsChecked(kApertureUseY), "frame: Apertures"))
    return;
  working_.SetSlitShape(slitEllipse ? kShapeEllipse : kShapeSlits);
  working_.SetApertureShape(apertureEllipse ? kShapeEllipse : kShapeSlits);
  if (optical_ != nullptr) optical_->SetAngularAcceptanceShape(angularShape_);
  const int apertureUse[] = {kApertureUseX, kApertureUseY};
  for (int plane = 0; plane < 2; ++plane) {
    SlitRange& range = Range(plane);
    range.SetEnabled(slitsUsed_[plane]);
    range.SetBoundsEnabled(IsChecked(apertureUse[plane]));
    range.SetShown(IsChecked(Controls(plane).shown));
    // The angular settings belong to the block's planes and not to working_, so they are written
    // directly; the slits and apertures follow with the Assign below.
    block_.Plane(plane).acceptanceInUse = angularUsed_[plane];
    block_.Plane(plane).angularAcceptance = halfAngle_[plane];
  }
  block_.Aperture().Assign(working_);
  CloseWindow(kIdOk);
}

// Puts the limits saved by the constructor back into the block's slits before closing. The use
// flags, shapes and angles need no restoring here, as the dialog writes them to the block only in
// CmOk.
void TAccDlg::CmCancel() {
  block_.X().slits.CopyLimits(savedX_);
  block_.Y().slits.CopyLimits(savedY_);
  Dialog::CmCancel();
}

void TAccDlg::CmHelp() { OpenHelpDocument(kHelpDocument); }

}  // namespace zefa::ui
