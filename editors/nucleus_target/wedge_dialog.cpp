/*
 * Edits a wedge in place: the shape, angle and thickness reach the block as they change, and the
 * warnings are worked out from the block's new state. Most handlers end in UpdateProfileDisplay,
 * which writes the shape, rescales the profile and then derives the slit limits, edge thicknesses
 * and range ratio in that order. The three warning flags set on the way decide whether CmOk asks
 * for confirmation. Since the block is already changed by then, CmCancel rebuilds it from the
 * values saved at the start.
 */
#include "editors/nucleus_target/wedge_dialog.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/command_ids.h"
#include "platform/ui/cell_numbers.h"
#include "editors/nucleus_target/curved_profile_dialog.h"
#include "matter/range_table.h"
#include "engine/wedge_thickness.h"
#include "foundation/charge_state_setting.h"
#include "foundation/paths.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// The material's unit is a bit field: bit 1 selects the mass form, and this bit the effective
// thickness.
constexpr int kWedgeEffectiveBit = 2;
// A slit limit of plus or minus this value means there is no slit on that side.
constexpr double kWedgeNoSlit = 1000;
// Shown as the ratio when no usable range is available to divide by.
constexpr double kWedgeNoRangeRatio = 777;

std::string AttachedName(const std::string& name) { return name.empty() ? kNoAttachedFile : name; }

// Where the profile comes from: none, the document, or its file.
std::string ProfileSource(bool exists, bool internal, const std::string& name) {
  // The order matters: without a profile object, neither the internal flag nor the file name is
  // looked at.
  if (!exists) return "no current profile!";
  if (internal) return "= internal profile =";
  return name.empty() ? kNoAttachedFile : ExtractFileName(name, true);
}

// The working copy's profile back into the block (made when the block has none).
template <class Profile>
void RestoreProfile(const std::unique_ptr<Profile>& copy, Profile* current, void (BLOCK_Wedge::*set)(std::unique_ptr<Profile>),
                    BLOCK_Wedge& wedge) {
  if (!copy) return;
  // An existing profile is overwritten in place, so the wedge keeps its object; a new one is made
  // and handed to the wedge only when it has none.
  if (current != nullptr)
    current->Assign(*copy);
  else
    (wedge.*set)(std::make_unique<Profile>(*copy));
}

}  // namespace

TWedgeDlg::TWedgeDlg(QWidget* parent, BLOCK_Wedge& wedge, int resourceId)
    : TThicknessBlockDlg(parent, wedge, kMaterialFull, resourceId),
      wedge_(wedge),
      record_(&wedge),
      defect_(*this, "%.4f", 16),
      savedKind_(wedge.Shape()),
      savedSlope_(wedge.GetWedgeAngle()) {
  // Clears the effective bit and keeps the rest, so unit 3 becomes 1.
  Material().SetUnit(Material().GetUnit() & ~kWedgeEffectiveBit);
  SetNumberField(kWedgeAngleEdit, "Wedge angle", kWedgeAngleRange);
  SetTextLimit(kWedgeAngleEdit, 15);
  // The four radios have consecutive ids, and the offset k is the shape number stored in kind_.
  for (int k = 0; k < 4; ++k) OnCommand(kFirstProfileKindRadio + k, [this] { EvProfileKindChosen(); });
  OnChange(kWedgeAngleEdit, [this] { EvWedgeAngleEdited(); });
  OnCommand(kWedgeAngleButton, [this] { RunProfileDialog(kWedgeAngleDialog); });
  OnCommand(kCurvedProfileButton, [this] { RunProfileDialog(kCurvedProfileDialog); });
  OnCommand(kCustomShapeButton, [this] { RunProfileDialog(kCustomShapeDialog); });
  OnCommand(kThicknessFromOpticsButton, [this] { CmWedgeThicknessFromOptics(); });
}

void TWedgeDlg::SetupWindow() {
  TThicknessBlockDlg::SetupWindow();
  savedProfileName_ = wedge_.GetProfileFileName();
  savedShapeName_ = wedge_.GetShapeFileName();
  gWedgeProfileFile = AttachedName(savedProfileName_);
  gCustomShapeFile = AttachedName(savedShapeName_);
  // The slit calculation works between the field elements on either side of the wedge. The optics
  // button further down is enabled only when both exist.
  record_.fieldUpstream = wedge_.FirstFieldElementUpstream();
  record_.fieldDownstream = wedge_.NextFieldElement(false);
  defect_.SetLayer(&Material());
  // Filling the angle cell must not count as typing, or EvWedgeAngleEdited would write the rounded
  // text back into the wedge.
  auto quiet = SuspendNotifications();
  // A shape number outside 0 to 3 selects the nearest radio, so 5 would check the last one.
  SetChecked(kFirstProfileKindRadio + std::clamp(wedge_.Shape(), 0, 3));
  SetText(kWedgeAngleEdit, TidyNumber("%.4f", wedge_.SlopeAngle()));
  ShowControl(kAngleButton, false);
  ShowControl(kAngleEdit, false);
  EnableControl(kThicknessFromOpticsButton, record_.fieldUpstream != nullptr && record_.fieldDownstream != nullptr);
  for (int id : {3571, 3582, 3583, 3592, 3593, 8210, 8211}) ShowControl(id, false);
  const bool mass = (Material().GetUnit() & 1) != 0;
  SetChecked(kFirstFormRadio, !mass);
  SetChecked(kFirstFormRadio + 1, mass);
  // UpdateProfileDisplay returns at once until this is set, so calls during the base set-up cannot
  // use a half-filled window.
  displayReady_ = true;
  EvProfileKindChosen();
  ShowUnitName();
}

void TWedgeDlg::EvProfileKindChosen() {
  // If no radio is checked, kind_ keeps its previous value.
  for (int k = 0; k < 4; ++k)
    if (IsChecked(kFirstProfileKindRadio + k)) kind_ = k;
  ShowWarnings();
  UpdateProfileDisplay();
}

void TWedgeDlg::UpdateProfileDisplay() {
  if (!displayReady_) return;
  // Without a positive thickness there is nothing to shape, so the radios and the profile controls
  // are all disabled.
  const bool positive = Material().GetEffectiveMassThickness() > 0;
  for (int k = 0; k < 4; ++k) EnableControl(kFirstProfileKindRadio + k, positive);
  SetReadOnly(kWedgeAngleEdit, !(kind_ == kWedgeShape && positive));
  EnableControl(kWedgeAngleButton, kind_ == kWedgeShape && positive);
  EnableControl(kCurvedProfileButton, kind_ == kCurvedShape && positive);
  EnableControl(kCustomShapeButton, kind_ == kCustomShape && positive);
  // Written before the rest because the angle, the edge thicknesses and the missing-profile case
  // below depend on the wedge's current shape.
  wedge_.SetShape(kind_);
  const bool missing = (kind_ == kCurvedShape && !wedge_.HasCurvedProfile()) ||
                       (kind_ == kCustomShape && !wedge_.HasCustomShape());
  if (missing)
    SetText(kProfileMissingText, std::string("The current ") + (kind_ == kCustomShape ? "custom shape" : "curved profile") +
                                     " is not defined!\nThe code will use Homogeneous profile!");
  ShowControl(kProfileMissingText, missing);
  ShowControl(kWedgeAngleEdit, !missing);
  const double micron = Material().GetThickness(kMicronEffective);
  // A stored profile follows the current thickness. It is rescaled before the edge thicknesses are
  // read from it.
  if (kind_ == kCurvedShape && wedge_.HasCurvedProfile()) wedge_.GetCurvedProfile()->ScaleToThickness(micron);
  if (kind_ == kCustomShape && wedge_.HasCustomShape()) wedge_.GetCustomShape()->ScaleToThickness(micron);
  // While the user is typing an angle, the cell is left alone; rewriting it would reformat the
  // number under the cursor.
  if (!angleText_) {
    auto quiet = SuspendNotifications();
    SetText(kWedgeAngleEdit, TidyNumber("%.4f", wedge_.SlopeAngle()));
  }
  // The limits come first because ShowEdgeThicknesses evaluates the wedge at exactly those
  // positions.
  ShowSlitLimits();
  ShowEdgeThicknesses();
  ShowThicknessToRange();
  SetText(kCurvedProfileSource,
          ProfileSource(wedge_.HasProfileObject(), wedge_.IsProfileInternal(), wedge_.GetProfileFileName()));
  SetText(kCustomShapeSource,
          ProfileSource(wedge_.HasShapeObject(), wedge_.IsShapeInternal(), wedge_.GetShapeFileName()));
  ShowWarnings();
}

void TWedgeDlg::ShowSlitLimits() {
  record_.ComputeSlitLimits();
  SetText(kLowerSlitText, record_.slitLower == -kWedgeNoSlit ? "infinity" : TidyNumber("%+.2f", record_.slitLower));
  SetText(kUpperSlitText, record_.slitUpper == kWedgeNoSlit ? "infinity" : TidyNumber("%+.2f", record_.slitUpper));
}

void TWedgeDlg::ShowEdgeThicknesses() {
  // Serves as a unit converter, so the wedge's own material is not altered.
  Compound copy(Material());
  const double plate = Material().GetEffectiveThicknessInCurrentUnit();
  const CurvedProfile* curved = wedge_.Shape() == kCurvedShape && wedge_.HasCurvedProfile() ? wedge_.GetCurvedProfile() : nullptr;
  struct Edge {
    double limit;
    int cell;
    bool outside;
    double thickness;
  };
  // An edge is outside when the curved profile ends before the slit does. With a width of 70 and a
  // left extent of 30, the right side reaches 40, so an upper slit of 50 is outside. Both edges
  // start with the plate thickness, which stands in the sign test below when an edge is skipped.
  Edge edges[] = {
      {record_.slitLower, kLowerEdgeThickness, curved && curved->LeftExtent() < std::fabs(record_.slitLower), plate},
      {record_.slitUpper, kUpperEdgeThickness, curved && curved->Width() - curved->LeftExtent() < record_.slitUpper,
       plate},
  };
  slitInside_ = true;
  for (Edge& edge : edges) {
    if (std::fabs(edge.limit) == kWedgeNoSlit || edge.outside) {
      slitInside_ = slitInside_ && !edge.outside;
      SetText(edge.cell, " ");
      continue;
    }
    // The thickness at the slit is set in mg/cm2 and read back in the unit on display.
    copy.SetThickness(wedge_.ThicknessAt(edge.limit, BLOCK_Wedge::kNoPosition), kMgPerCm2Effective);
    edge.thickness = copy.GetThickness(Material().GetUnit());
    SetText(edge.cell, TidyNumber("%.2f", edge.thickness));
  }
  // With direction 0 neither edge may be negative; otherwise neither may be positive. Zero passes
  // both ways, while edges of 3 and -1 fail both.
  const bool direct = wedge_.direction == 0;
  const bool positive = edges[0].thickness >= 0 && edges[1].thickness >= 0;
  const bool negative = edges[0].thickness <= 0 && edges[1].thickness <= 0;
  edgeSignsCorrect_ = direct ? positive : negative;
  fragmentPasses_ = record_.energyOut > 0;
  ShowWarnings();
}

void TWedgeDlg::ShowThicknessToRange() {
  const double range = gSettingNucleus ? zefa::Range(*gSettingNucleus, record_.energyIn, Material()) : 0;
  // Thickness over range, so 50 against a range of 200 gives 0.25. Without a setting nucleus the
  // range is 0 and the marker value is shown.
  const double ratio = range > 1e-10 ? std::fabs(Material().GetEffectiveMassThickness() / range) : kWedgeNoRangeRatio;
  SetText(kRangeRatioText, TidyNumber("%.3f", ratio));
}

void TWedgeDlg::ShowWarnings() {
  ShowControl(kEdgeSignsError, !edgeSignsCorrect_);
  ShowControl(kFragmentStopsText, !fragmentPasses_);
  ShowControl(kSlitWiderText, !slitInside_);
}

void TWedgeDlg::ShowUnitName() { SetText(kEdgeThicknessUnit, Material().UnitName(0, Material().GetUnit())); }

void TWedgeDlg::EvUnitChosen(int id) {
  // At set-up too: the cells of the forms not chosen are made read-only there.
  TThicknessBlockDlg::EvUnitChosen(id);
  if (!IsReady()) return;
  ShowUnitName();
  UpdateProfileDisplay();
}

void TWedgeDlg::EvDimensionChosen() {
  if (!IsReady()) return;
  TThicknessBlockDlg::EvDimensionChosen();
  ShowUnitName();
  UpdateProfileDisplay();
}

void TWedgeDlg::ThicknessChanged(int form) {
  TThicknessBlockDlg::ThicknessChanged(form);
  // The defect is brought up to date before the group gets the layer again, so its cells are
  // filled for the new thickness.
  Material().UpdateDefect();
  defect_.SetLayer(&Material());
  record_.ComputeSlitLimits();
  UpdateProfileDisplay();
}

void TWedgeDlg::EvWedgeAngleEdited() {
  if (wedge_.Shape() != kWedgeShape) return;
  const std::optional<double> angle = FieldNumber(kWedgeAngleEdit);
  // Text that gives no number, such as a half-typed one, leaves the last angle in the wedge.
  if (!angle) return;
  wedge_.SetWedgeAngle(*angle);
  // Raised only around this call, so that UpdateProfileDisplay refreshes everything except the
  // cell being typed in.
  angleText_ = true;
  UpdateProfileDisplay();
  angleText_ = false;
}

void TWedgeDlg::CmWedgeThicknessFromOptics() {
  if (!wedge_.IsEnabled()) {
    User().MessageBox("The wedge is disabled:\nits thickness cannot be taken from the optics.",
                      std::string(kProductName), mb::kOk | mb::kIconInformation);
    return;
  }
  const std::optional<double> thickness = WedgeThicknessFromOptics(record_);
  if (!thickness) return;
  // The thickness is set in a fixed unit, so the unit the user had chosen is remembered and put
  // back.
  const int unit = Material().GetUnit();
  Material().SetThickness(*thickness, kMgPerCm2Effective);
  Material().SetUnit(unit);
  {
    auto quiet = SuspendNotifications();
    // Only units 0 and 1 have their cell filled here, with notifications off so that the new text
    // is not handled as user input.
    if (unit < 2) SetText(kFirstThicknessEdit + unit, TidyNumber("%.3f", Material().GetThicknessInCurrentUnit()));
  }
  ThicknessChanged(unit & 3);
}

void TWedgeDlg::RunProfileDialog(int resourceId) {
  // Any result but OK leaves this display as it was.
  if (RunRegisteredBlockDialog(resourceId, this, wedge_) != kIdOk) return;
  angleText_ = false;
  UpdateProfileDisplay();
}

void TWedgeDlg::CmOk() {
  // One failed check is enough to ask. Answering No returns before the base class runs, so the
  // dialog stays open for corrections.
  if (!(edgeSignsCorrect_ && fragmentPasses_ && slitInside_) &&
      User().MessageBox("Do You still want to save \n the wedge characteristics?", " Wrong settings!",
                        mb::kYesNo | mb::kIconQuestion) == kIdNo)
    return;
  TThicknessBlockDlg::CmOk();
  // The base class may not have accepted the values, so earlier calculations are cleared only
  // after a real OK.
  if (result() == kIdOk) Send(gMainWindowTarget, kCmClearCalculations);
}

// Puts back what was written live: file names, shape, angle, internal flags and polynomial from
// the saved values, then the profile contents from the copies in record_. The base class is called
// last, for what it handles itself.
void TWedgeDlg::CmCancel() {
  gWedgeProfileFile = AttachedName(savedProfileName_);
  gCustomShapeFile = AttachedName(savedShapeName_);
  wedge_.SetShape(savedKind_);
  wedge_.SetWedgeAngle(savedSlope_);
  wedge_.SetProfileInternal(record_.profileInternal);
  wedge_.SetShapeInternal(record_.shapeInternal);
  wedge_.coefficients = record_.coefficients;
  wedge_.polynomialOrder = record_.polynomialOrder;
  wedge_.SetProfileFileName(savedProfileName_.c_str());
  wedge_.SetShapeFileName(savedShapeName_.c_str());
  RestoreProfile(record_.curved, wedge_.GetCurvedProfile(), &BLOCK_Wedge::SetCurvedProfile, wedge_);
  RestoreProfile(record_.custom, wedge_.GetCustomShape(), &BLOCK_Wedge::SetCustomShape, wedge_);
  TThicknessBlockDlg::CmCancel();
}

void RegisterWedgeDialog() {
  // The profile dialogs are registered along with this one because RunProfileDialog opens them by
  // resource id.
  RegisterWedgeProfileDialogs();
  RegisterBlockDialog(kWedgeDialog, [](QWidget* parent, BLOCK& block) {
    auto* wedge = dynamic_cast<BLOCK_Wedge*>(&block);
    return wedge ? TWedgeDlg(parent, *wedge).Execute() : kIdCancel;
  });
}

}  // namespace zefa::ui
