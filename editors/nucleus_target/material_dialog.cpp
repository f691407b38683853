/*
 * Edits one layer of matter in place and derives its tilt angle in a small second dialog. A cell
 * handler parses its cell, stores an acceptable value in the material and refreshes what depends
 * on it: a component change leads to the name and density, a density change to the thickness
 * forms. Groups of writes that mirror the material run with notifications suspended, otherwise the
 * handlers would call each other; writes meant to act like typing leave notifications on. A backup
 * taken at construction restores the material on Cancel, and the edit is marked accepted only
 * after OK has closed the dialog.
 */
#include "editors/nucleus_target/material_dialog.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/ui/command_ids.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/nucleus_target/element_pickers.h"
#include "editors/nucleus_target/gas_density_dialog.h"
#include "foundation/element_tables.h"
#include "foundation/text_format.h"
#include "foundation/kinematics.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "foundation/quantity_ranges.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

constexpr int kFormCount = 4;
// The layer's unit is a number from 0 to 7: the low two bits pick the form, the effective bit
// among them, and this bit the large scale. Unit 6 is 4 + 2, so form 2 in large units.
constexpr int kLargeUnitBit = 4;
constexpr int kEffectiveBit = 2;

}  // namespace

// The backup is copied in the initializer list, before a handler can change the material. The mass
// cells get no number range here, because theirs depends on the component's Z and is set by
// ShowMass.
TThicknessDlg::TThicknessDlg(QWidget* parent, Compound& material, const char* caption, int mode,
                             int resourceId)
    : Dialog(parent, resourceId), material_(material), backup_(material), mode_(mode) {
  gMaterialDialogAccepted = false;
  if (caption != nullptr) SetCaption(caption);
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  SetNumberField(kDensityEdit, "Density", kDensityRange);
  SetNumberField(kAngleEdit, "Angle", kTiltAngleRange);
  for (int i = 0; i < kMaxComponents; ++i) {
    SetNumberField(kFirstZEdit + i, "Z", kComponentZRange);
    SetFilter(kFirstSymbolEdit + i, "A-Za-z ");
    SetTextLimit(kFirstSymbolEdit + i, 2);
    SetNumberField(kFirstAtomsEdit + i, "Atoms", kAtomCountRange);
    SetTextLimit(kFirstAtomsEdit + i, 16);
    OnChange(kFirstZEdit + i, [this, i] { EvChangeZ(i); });
    OnChange(kFirstSymbolEdit + i, [this, i] { EvChangeSymbol(i); });
    OnChange(kFirstMassEdit + i, [this, i] { EvChangeMass(i); });
    OnChange(kFirstAtomsEdit + i, [this, i] { EvChangeAtoms(i); });
    OnCommand(kFirstComponentBox + i, [this, i] { EvComponentCheck(i); });
    OnCommand(kFirstTableButton + i, [this, i] { CmPeriodicTable(i); });
  }
  for (int u = 0; u < kFormCount; ++u) {
    // The blocks of the line may be of thickness 0; Acceptable refuses it for the layers of the tools.
    SetNumberField(kFirstThicknessEdit + u, "Thickness", kNonNegativeRange);
    OnChange(kFirstThicknessEdit + u, [this, u] { EvThicknessEdited(u); });
    OnCommand(kFirstFormRadio + u, [this, u] { EvUnitChosen(kFirstFormRadio + u); });
  }
  OnChange(kDensityEdit, [this] { EvChangeDensity(); });
  OnChange(kAngleEdit, [this] { EvChangeAngle(); });
  OnCommand(kSmallUnitsRadio, [this] { EvDimensionChosen(); });
  OnCommand(kLargeUnitsRadio, [this] { EvDimensionChosen(); });
  OnCommand(kSolidRadio, [this] { EvStateChosen(); });
  OnCommand(kGasRadio, [this] { EvStateChosen(); });
  OnCommand(kAngleButton, [this] { CmCalculateAngle(); });
  OnCommand(kDensityButton, [this] { CmCalculateDensity(); });
  OnCommand(kDictionaryButton, [this] { CmCompoundDictionary(); });
}

void TThicknessDlg::SetupWindow() {
  FillControls();
  setUpDone_ = true;
}

void TThicknessDlg::FillControls() {
  {
    auto quiet = SuspendNotifications();
    SetText(kAngleEdit, TidyNumber("%.3f", material_.GetAngle()));
    SetText(kDensityEdit, TidyNumber("%.5g", material_.GetDensity()));
    for (int i = 0; i < kMaxComponents; ++i) {
      SetText(kFirstZEdit + i, std::to_string(material_.GetComponentZ(i)));
      SetText(kFirstSymbolEdit + i, material_.GetComponentText(i));
      ShowMass(i);
      SetText(kFirstAtomsEdit + i, std::to_string(material_.GetComponentAtoms(i)));
      SetChecked(kFirstComponentBox + i, material_.IsComponentUsed(i));
      EnableControl(kFirstComponentBox + i, i > 0 && material_.IsMultiComponent());
      ShowComponent(i);
    }
    EnableControl(kDictionaryButton, material_.IsMultiComponent());
    SetChecked(kSolidRadio, material_.IsSolid());
    SetChecked(kGasRadio, material_.IsGas());
    const bool large = (material_.GetUnit() & kLargeUnitBit) != 0;
    SetChecked(kSmallUnitsRadio, !large);
    SetChecked(kLargeUnitsRadio, large);
    const bool withThickness = !WithoutThickness();
    EnableControl(kAngleEdit, withThickness);
    for (int u = 0; u < kFormCount; ++u) {
      EnableControl(kFirstFormRadio + u, withThickness);
      EnableControl(kFirstThicknessEdit + u, withThickness);
    }
    ThicknessChanged(-1);
    // Runs after the component loop because ShowComponent shows the first atom count for a used
    // component, and a solid of one element has to hide it again.
    ShowStoichColumn();
    for (int u = 0; u < kFormCount; ++u) SetChecked(kFirstFormRadio + u, u == CurrentForm());
    if (mode_ == kGasComposition) {
      for (int id : {kSmallUnitsRadio, kLargeUnitsRadio, kSolidRadio, kGasRadio}) EnableControl(id, false);
      SetReadOnly(kDensityEdit);
    }
    // Must follow the loop that enables the thickness cells, which would undo this. Forms 1 and 3,
    // the ones with the lowest bit set, are switched off, leaving 0 and 2.
    if (mode_ == kThicknessInLengths) {
      const int massCells[] = {kSolidRadio,          kGasRadio,           kFirstFormRadio + 1,
                               kFirstFormRadio + 3, kFirstThicknessEdit + 1, kFirstThicknessEdit + 3};
      for (int id : massCells) EnableControl(id, false);
    }
    ShowControl(kDensityButton, material_.IsGas() && mode_ != kGasComposition);
    ShowControl(kChargeStateBox, false);
  }
  // Both handlers read the radio buttons, so those have to be set first. The calls are virtual, so
  // a derived dialog's version runs here too.
  EvUnitChosen(kFirstFormRadio + CurrentForm());
  EvDimensionChosen();
}

void TThicknessDlg::ShowComponent(int i) {
  const bool used = material_.IsComponentUsed(i);
  EnableControl(kFirstZEdit + i, used);
  for (int id : {kFirstSymbolEdit, kFirstMassEdit, kFirstAtomsEdit, kFirstTableButton})
    ShowControl(id + i, used);
}

void TThicknessDlg::ShowMass(int i) {
  SetNumberField(kFirstMassEdit + i, "Mass", ComponentMassRange(material_.GetComponentZ(i)));
  SetText(kFirstMassEdit + i, TidyNumber("%.3f", material_.GetComponentMass(i)));
}

void TThicknessDlg::ShowName() { SetText(kMaterialName, material_.GetText(0)); }

// The density is written with notifications on, so that EvChangeDensity stores it and refreshes
// the thickness forms. EvChangeZ and EvChangeSymbol end their suspended block before calling this
// for that reason.
void TThicknessDlg::ShowDensity() {
  material_.UpdateDensity();
  SetText(kDensityEdit, TidyNumber("%.5g", material_.GetDensity()));
}

// A solid of one element needs no atom count, but a gas does: H2 differs from H.
void TThicknessDlg::ShowStoichColumn() {
  const bool shown = material_.UsedComponentCount() > 1 || material_.IsGas();
  ShowControl(kStoichHeader, shown);
  ShowControl(kFirstAtomsEdit, shown);
  ShowName();
}

void TThicknessDlg::EvChangeZ(int i) {
  const std::optional<double> Z = FieldNumber(kFirstZEdit + i);
  if (!Z) return;  // the component stays as it was
  {
    auto quiet = SuspendNotifications();
    material_.SetComponentZ(i, static_cast<int>(*Z), true);
    SetText(kFirstSymbolEdit + i, material_.GetComponentText(i));
    ShowMass(i);
  }
  ShowName();
  ShowDensity();
}

// Typing He passes through H, so the material is hydrogen for a moment and then helium. The symbol
// cell is not rewritten, which leaves the user's typing alone.
void TThicknessDlg::EvChangeSymbol(int i) {
  std::string symbol = Text(kFirstSymbolEdit + i);
  if (ElementFromSymbolText(symbol) < 0) {
    SetText(kMaterialName, UnknownElementMessage(symbol));  // the component stays as it was
    return;
  }
  if (symbol.size() == 1) symbol += ' ';
  {
    auto quiet = SuspendNotifications();
    material_.SetComponentFromText(i, symbol, true);
    SetText(kFirstZEdit + i, std::to_string(material_.GetComponentZ(i)));
    ShowMass(i);
  }
  ShowName();
  ShowDensity();
}

void TThicknessDlg::EvChangeMass(int i) {
  const std::optional<double> mass = FieldNumber(kFirstMassEdit + i);
  if (!mass) return;
  material_.SetComponentMass(i, *mass);
  ShowName();
  ShowDensity();
}

void TThicknessDlg::EvChangeAtoms(int i) {
  const std::optional<double> atoms = FieldNumber(kFirstAtomsEdit + i);
  if (!atoms) return;
  // The cap keeps the cast inside a 32-bit int, whose maximum is about 2.1e9.
  material_.SetComponentAtoms(i, static_cast<int>(std::min(*atoms, 1e9)), true);
  ShowName();
  ShowDensity();
}

void TThicknessDlg::EvComponentCheck(int i) {
  material_.SetComponentUsed(i, IsChecked(kFirstComponentBox + i), true);
  ShowComponent(i);
  if (!IsReady()) return;
  ShowStoichColumn();
  ShowDensity();
}

void TThicknessDlg::EvStateChosen() {
  if (mode_ == kGasComposition) return;
  if (IsChecked(kSolidRadio))
    material_.ClearGas();
  else
    material_.SetGas();
  ShowControl(kDensityButton, material_.IsGas());
  ShowStoichColumn();
  ShowDensity();
}

void TThicknessDlg::EvChangeDensity() {
  if (const std::optional<double> density = FieldNumber(kDensityEdit)) material_.SetDensity(*density);
  // The typed thickness is applied again so that the chosen form keeps its number and the other
  // forms follow the new density.
  EvThicknessEdited(CurrentForm());
}

void TThicknessDlg::EvChangeAngle() {
  if (WithoutThickness()) return;
  if (const std::optional<double> angle = FieldNumber(kAngleEdit)) material_.SetAngle(*angle);
  ThicknessChanged(CurrentForm());
}

void TThicknessDlg::EvUnitChosen(int id) {
  if (WithoutThickness() || !IsChecked(id)) return;
  const int form = id - kFirstFormRadio;
  // Only the form changes; the scale bit is carried over, so choosing form 1 in unit 6 gives 1 | 4
  // = 5.
  material_.SetUnit(form | (material_.GetUnit() & kLargeUnitBit));
  auto quiet = SuspendNotifications();
  for (int u = 0; u < kFormCount; ++u) {
    SetReadOnly(kFirstThicknessEdit + u, u != form);
    if (u != form) SetChecked(kFirstFormRadio + u, false);
  }
  if (auto* edit = Control<QLineEdit>(kFirstThicknessEdit + form)) {
    edit->setFocus();
    edit->selectAll();
  }
}

void TThicknessDlg::EvDimensionChosen() {
  const int scale = IsChecked(kSmallUnitsRadio) ? 0 : kLargeUnitBit;
  material_.SetUnit(CurrentForm() | scale);
  for (int u = 0; u < kFormCount; ++u) SetText(kFirstUnitText + u, material_.UnitName(0, u | scale));
  // ThicknessChanged skips the current form, so its cell has to be rewritten here in the new
  // scale.
  SetText(kFirstThicknessEdit + CurrentForm(), TidyNumber("%.8g", material_.GetThicknessInCurrentUnit()));
  ThicknessChanged(CurrentForm());
}

void TThicknessDlg::EvThicknessEdited(int form) {
  // Text in the other forms is derived, and reading it back would replace the entered thickness
  // with a rounded one.
  if (form != CurrentForm()) return;
  {
    auto quiet = SuspendNotifications();
    if (const std::optional<double> typed = FieldNumber(kFirstThicknessEdit + form))
      material_.SetThicknessValue(*typed);
    ThicknessChanged(form);
  }
  ShowName();
}

bool TThicknessDlg::InputPossible() const {
  if (WithoutThickness()) return true;
  return FieldNumber(kFirstThicknessEdit + CurrentForm()) && FieldNumber(kAngleEdit) && FieldNumber(kDensityEdit);
}

// Shows the layer in the forms other than the one being typed, whose text must not change under
// the user. With form 1 in large units the scale is 4, form 1 is skipped and units 4, 6 and 7 are
// shown.
void TThicknessDlg::ThicknessChanged(int form) {
  const int scale = material_.GetUnit() & kLargeUnitBit;
  // form < 0: every form is shown from the material, none from a typed text.
  if (form >= 0 && !InputPossible()) {
    {
      auto quiet = SuspendNotifications();
      for (int u = 0; u < kFormCount; ++u)
        if (u != CurrentForm()) SetText(kFirstThicknessEdit + u, "-");
    }
    SetText(kAtomsText, "-");
    AfterChange();
    return;
  }
  {
    auto quiet = SuspendNotifications();
    for (int u = 0; u < kFormCount; ++u)
      if (u != form) SetText(kFirstThicknessEdit + u, TidyNumber("%.8g", material_.GetThickness(u | scale)));
  }
  // One millibarn is 1e-27 cm2, so the factor turns atoms per millibarn into atoms per cm2: 6e-5
  // shows as 6.00e+22.
  SetText(kAtomsText, Format("%.2e", std::fabs(material_.AtomsPerMillibarn()) * 1e27));
  AfterChange();
}

void TThicknessDlg::CmCalculateAngle() {
  if (mode_ != kMaterialFull) return;
  if (TThickAngleDlg(this, material_).Execute() == kIdOk) FillControls();
}

void TThicknessDlg::CmPeriodicTable(int i) {
  TPTDlg(this).Execute();
  // Zero means the table was cancelled. Writing the Z cell alone is enough, since EvChangeZ then
  // updates symbol, mass, name and density as for a typed number.
  if (gPeriodicTableChoice > 0) SetText(kFirstZEdit + i, std::to_string(gPeriodicTableChoice));
  activateWindow();
}

void TThicknessDlg::CmCompoundDictionary() {
  if (TCompoundDlg(this, material_).Execute() == kIdOk) FillControls();
}

void TThicknessDlg::CmCalculateDensity() {
  double density = 0;
  double density760 = 0;
  // Temperature and pressure live in globals, so the next calculation starts from the accepted
  // ones. The dialog puts the mixture flag and molar mass into the material itself; only the
  // density passes through the cell.
  if (TGasDenDlg(this, material_, &gGasTemperature, &gGasPressure, &density, &density760).Execute() == kIdOk)
    SetText(kDensityEdit, TidyNumber("%.5g", density));
}

bool TThicknessDlg::Acceptable() {
  auto refuse = [](const std::string& text) {
    User().MessageBox(text, "Error", mb::kOk | mb::kIconError);
    return false;
  };
  for (int i = 0; i < kMaxComponents; ++i) {
    if (!material_.IsComponentUsed(i)) continue;
    // The cell is checked, not the material: after an unknown symbol the material still holds the
    // previous element and would pass.
    const std::string symbol = Text(kFirstSymbolEdit + i);
    if (ElementFromSymbolText(symbol) < 0) return refuse(UnknownElementMessage(symbol));
    if (material_.GetComponentAtoms(i) <= 0) return refuse("Check Stoich. in Compound!");
  }
  // Written as !(x > 0), the test refuses a NaN as well as 0.
  if (!WithoutThickness() && !zeroThicknessAllowed_ && !(material_.GetThicknessInCurrentUnit() > 0))
    return refuse("Thickness must be above 0 " + material_.UnitName(0, material_.GetUnit()));
  return true;
}

void TThicknessDlg::CmOk() {
  if (!NumbersValid() || !Acceptable()) return;
  CloseWindow(kIdOk);
  // The document is not marked modified, nor the setup panel refreshed, unless the dialog really
  // ended with OK.
  if (result() != kIdOk) return;
  Post(gMainWindowTarget, kCmRefreshSetupPanel);
  material_.UpdateDefect();
  gMaterialDialogAccepted = true;
  gDocumentModified = 1;
}

void TThicknessDlg::CmCancel() {
  // Restored before the base class closes the dialog, so the caller finds the old material on
  // return.
  material_.Assign(backup_);
  Dialog::CmCancel();
}

// Works on a copy, so the caller's layer changes only in CmOk. Cell 3621 holds the thickness at 0
// degrees and 3620 the effective one; radios 8215 and 8216 choose which of them is entered.
TThickAngleDlg::TThickAngleDlg(QWidget* parent, Ctarget& material, int resourceId)
    : Dialog(parent, resourceId), caller_(material), copy_(material) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (int id : {3620, 3621}) {
    SetNumberField(id, id == 3621 ? "Thickness" : "Effective thickness", kPositiveRange);
    SetTextLimit(id, 12);
    OnChange(id, [this, id] { EvThicknessEdited(id); });
  }
  OnCommand(8215, [this] { EvFormChosen(); });
  OnCommand(8216, [this] { EvFormChosen(); });
}

void TThickAngleDlg::SetupWindow() {
  const bool effective = (copy_.GetUnit() & kEffectiveBit) != 0;
  const int plain = copy_.GetUnit() & ~kEffectiveBit;
  SetChecked(effective ? 8216 : 8215);
  SetText(3621, TidyNumber("%.2f", copy_.GetThickness(plain)));
  SetText(3620, TidyNumber("%.2f", copy_.GetThickness(plain | kEffectiveBit)));
  SetText(3623, copy_.UnitName(0, -1));
  EvFormChosen();
}

void TThickAngleDlg::EvFormChosen() {
  const bool effective = IsChecked(8216);
  const int plain = copy_.GetUnit() & ~kEffectiveBit;
  // Only the effective bit is switched: unit 5 becomes 5 | 2 = 7, and 7 & ~2 gives 5 again.
  copy_.SetUnit(effective ? plain | kEffectiveBit : plain);
  SetReadOnly(3621, effective);
  SetReadOnly(3620, !effective);
  ComputeAngle();
}

void TThickAngleDlg::EvThicknessEdited(int id) {
  const bool effective = (copy_.GetUnit() & kEffectiveBit) != 0;
  if ((id == 3620) != effective) return;
  const std::optional<double> thickness = FieldNumber(id);
  if (!thickness) return;
  copy_.SetThicknessValue(*thickness);
  ComputeAngle();
}

void TThickAngleDlg::ComputeAngle() {
  // The angle comes from the two cell texts as they stand. A negative result means the pair gives
  // no angle: the dialog shows an error and CmOk does nothing until a later edit cures it.
  angle_ = AngleFromRatio(CellDouble(Text(3621)), CellDouble(Text(3620)));
  valid_ = angle_ >= 0;
  if (!valid_) angle_ = 0;
  SetText(3622, valid_ ? TidyNumber("%.2f", angle_) : std::string("error"));
}

void TThickAngleDlg::CmOk() {
  if (!valid_) return;
  copy_.SetAngle(angle_);
  caller_.Assign(copy_);
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
