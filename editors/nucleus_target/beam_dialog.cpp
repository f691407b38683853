/*
 * Edits the primary beam: nucleus, energy in five linked units, intensity in several units,
 * emittance shapes and offsets. All work is done on copies of the projectile, emittance and
 * offsets, and CmOk writes them back only after its checks pass. An energy edit runs through
 * ConvertEnergy, which stores the energy per nucleon, refills the other energy cells and calls
 * UpdateIntensities for the values that depend on it. Shapes live in the emittance copy, where two
 * coordinates can be linked as a pair that must always point at each other. Flags hold the
 * handlers back until SetupWindow has filled the controls they read.
 */
#include "editors/nucleus_target/beam_dialog.h"

#include <QWidget>
#include <cmath>
#include <optional>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/nucleus_target/beam_vector_dialog.h"
#include "editors/nucleus_target/emittance_controls.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "foundation/beam_power.h"
#include "foundation/chart_tables.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "foundation/quantity_ranges.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/version_number.h"

namespace zefa::ui {

namespace {

constexpr int kEnergyUnitCount = 5;
// Indexed by unit number, like the radios and edits with consecutive ids, so the order here must
// match the unit constants.
constexpr const char* kEnergyFormats[kEnergyUnitCount] = {"%.6f", "%.4f", "%.6f", "%.5f", "%.5g"};
constexpr const char* kIntensityFormats[kIntensityUnitCount] = {"%.5g", "%.5g", "%.5e", "%.5g"};
constexpr double kDegreesPerRadian = 57.2957795130823;

const char* const kIntensityUnits[kIntensityUnitCount] = {"enA", "pnA", "pps", "kW"};
const char* const kOffsetNames[4] = {"dX", "dY", "dT", "dP"};

// The energy edit of a unit as the user is told of it; the energy per nucleon is what the tables limit.
NumberField EnergyField(int unit) {
  // The other units first carry the limits of the energy per nucleon under their own unit name.
  // SetEnergyRanges later replaces these with limits converted for the present ion.
  switch (unit) {
    case kEnergyPerNucleon: return {"Energy", EnergyPerNucleonRange()};
    case kTotalKinetic: return {"TKE", InUnit(EnergyPerNucleonRange(), "MeV")};
    case kRigidity: return {"Brho", InUnit(EnergyPerNucleonRange(), "Tm")};
    case kMomentum: return {"P", InUnit(EnergyPerNucleonRange(), "GeV/c")};
    default: return {"U", InUnit(EnergyPerNucleonRange(), "kV")};
  }
}

const std::vector<std::string> k1DShapes = {"Gaussian", "Gauss.(cut @ 1sigma)", "Rectangle uniform",
                                            "Ellipse uniform (proj.)"};
const std::vector<std::string> k2DShapes = {"Ellipse uniform", "Rectangle uniform", "Ellipse hollow",
                                            "Rectangle hollow"};
const std::vector<std::string> kPartners = {" ", "X", "T", "Y", "P", "L", "D"};

// The one-dimensional shape a two-dimensional one projects to.
int ProjectedShape(int shape2D) {
  return shape2D == BeamCoordinateSpec::kEllipseUniform ? BeamCoordinateSpec::kEllipseProjection
                                                        : BeamCoordinateSpec::kRectangleUniform;
}

// Energy after the layer of a matter block; unchanged without one.
double EnergyAfter(const Celement& ion, double energy, BLOCK_Compound* layer) {
  if (layer == nullptr) return energy;
  return ResidualEnergy(ion, energy, layer->Material(), layer->MaterialThickness());
}

}  // namespace

TBeamDlg::TBeamDlg(QWidget* parent, Cproj& projectile, BEAM* emittance, BeamOffset* offset,
                   int tableMode, int* result, bool warnUnstable, int restriction, int resourceId)
    : TCN1Dlg(parent, projectile, "Beam", tableMode, result, false, resourceId),
      caller_(projectile),
      proj_(projectile),
      emittance_(emittance),
      offset_(offset),
      warnUnstable_(warnUnstable),
      restriction_(restriction),
      result_(result) {
  if (emittance_ != nullptr) {
    // Links are checked before the copy is taken, so the dialog starts from consistent pairs.
    emittance_->CheckLinks();
    emittanceCopy_.emplace();
    emittanceCopy_->Assign(*emittance_);
  }
  if (offset_ != nullptr) offsetCopy_ = *offset_;

  SetButtonGlyphs(*this, {{kIdHelp, 18595}});
  PrepareBeamValueEdits(*this);
  for (int u = 0; u < kEnergyUnitCount; ++u) {
    SetNumberField(kFirstEnergyEdit + u, EnergyField(u).name, EnergyField(u).range);
    OnChange(kFirstEnergyEdit + u, [this, u] { ConvertEnergy(u); });
    OnCommand(kFirstEnergyRadio + u, [this] { SelectEnergyUnit(); });
  }
  for (int u = 0; u < kIntensityUnitCount; ++u) {
    SetNumberField(kFirstIntensityEdit + u, "Intensity", InUnit(kNonNegativeRange, kIntensityUnits[u]));
    OnChange(kFirstIntensityEdit + u, [this, u] { EvIntensityEdited(u); });
    OnCommand(kFirstIntensityRadio + u, [this, u] { SelectIntensityUnit(u); });
  }
  SetNumberField(kRfEdit, "RF frequency", InUnit(kNonNegativeRange, "MHz"));
  SetNumberField(kBunchLengthEdit, "Bunch length", InUnit(kNonNegativeRange, "ns"));
  ShowOffsetUnits(kUnitMm);
  // Only the two angle edits are followed while typing, because they have a display in degrees.
  // The shifts are read when the length unit changes and on OK.
  OnChange(kFirstOffsetEdit + 2, [this] { ReadAngles(); });
  OnChange(kFirstOffsetEdit + 3, [this] { ReadAngles(); });
  OnCommand(kMmRadio, [this] { ChangeLengthUnit(); });
  OnCommand(kCmRadio, [this] { ChangeLengthUnit(); });
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    OnCommand(kFirstModeBox + i, [this, i] { SetCoordinateMode(i); });
    OnChange(kFirst1DShapeList + i, [this, i] { Set1DShape(i); });
    OnChange(kFirst2DShapeList + i, [this, i] { Set2DShape(i); });
    OnChange(kFirstLinkList + i, [this, i] { LinkCoordinate(i); });
  }
  OnCommand(kBeamVectorButton, [this] { TBeamOptimumDlg(this, gOpticsBeam).Execute(); });
  OnCommand(kBeamLengthsHelp, [] { OpenHelpContext(kBeamLengthsHelp); });
}

void TBeamDlg::CmHelp() { OpenHelpContext(kBeamDialog); }

double TBeamDlg::IonMass() const { return proj_.GetIonMass(); }

void TBeamDlg::SetupWindow() {
  TCN1Dlg::SetupWindow();  // its check fills the five energy edits from E

  for (int u = 0; u < kIntensityUnitCount; ++u)
    SetText(kFirstIntensityEdit + u, TidyNumber(kIntensityFormats[u], proj_.GetIntensity(u)));
  SetChecked(kFirstIntensityRadio + proj_.GetIntensityUnit());
  SetText(kRfEdit, TidyNumber("%.3f", proj_.GetRfFrequency()));
  SetText(kBunchLengthEdit, TidyNumber("%.3f", proj_.GetBunchLength()));

  if (Restricted()) {
    for (int u = 0; u < kIntensityUnitCount; ++u) EnableControl(kFirstIntensityRadio + u, false);
    EnableControl(kRfEdit, false);
  }
  if (emittanceCopy_) {
    CheckLengthUnit(*this, emittanceCopy_->UnitFlag());
  } else {
    EnableControl(kMmRadio, false);
    EnableControl(kCmRadio, false);
    EnableControl(kRfEdit, false);
  }
  // For the ISOL method the source voltage is the unit the user types in; otherwise it is the
  // energy per nucleon.
  const bool isol = gOptions != nullptr && gOptions->MainMechanism == kIsolMethod;
  SetChecked(kFirstEnergyRadio + static_cast<int>(isol ? kSourceVoltage : kEnergyPerNucleon));

  ShowEmittance();
  ShowOffsets();
  const int unit = emittanceCopy_ ? emittanceCopy_->UnitFlag() : kUnitMm;
  ShowBeamUnits(*this, unit);
  ShowOffsetUnits(unit);

  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    if (emittanceCopy_) {
      FillList(kFirst1DShapeList + i, k1DShapes);
      FillList(kFirst2DShapeList + i, k2DShapes);
      FillList(kFirstLinkList + i, kPartners);
    } else {
      EnableControl(kFirst1DShapeList + i, false);
      for (int id : {kFirstModeBox, kFirst2DShapeList, kFirstLinkList}) ShowControl(id + i, false);
    }
  }
  // Raised only once the lists are filled, because the shape handlers read selections from them.
  // It must come before ShowShapes, whose last step, RefreshShapes, does nothing without it.
  shapesReady_ = true;
  if (emittanceCopy_) ShowShapes();

  beamReady_ = true;
  // Picks the source unit from the checked radio. The last call below passes that unit on, so this
  // has to come first.
  SelectEnergyUnit();
  ReadAngles();
  SelectIntensityUnit(proj_.GetIntensityUnit());
  SetEnergyRanges();
  ConvertEnergy(energyUnit_);
}

// The number typed in the selected unit stays and the energy is worked out again for the new ion.
// A fixed Brho, for example, means another energy per nucleon once mass or charge changes. The
// ranges depend on the ion too, so they are renewed first.
void TBeamDlg::OnNucleusValid() {
  if (!checkReady_) return;
  proj_.Set(edited_.GetZ(), edited_.GetN(), edited_.GetQ());
  SetEnergyRanges();
  ConvertEnergy(energyUnit_);
}

// Converts a value of the given unit to MeV per nucleon. For the voltage, 20 kV on charge 10 and
// mass 20 gives 10 x 20 x 0.001 / 20 = 0.01. It must stay the inverse of InUnitOf, since
// SetEnergyRanges checks one against the other.
double TBeamDlg::PerNucleon(int unit, double v) const {
  const double m = IonMass();
  // A charge of 0 counts as 1, which keeps the rigidity and voltage conversions defined.
  const double q = proj_.GetQ() > 0 ? proj_.GetQ() : 1;
  switch (unit) {
    case kEnergyPerNucleon: return v;
    case kTotalKinetic: return v / m;
    case kRigidity: return EnergyFromBrho(v, m, q);
    // The edit is in GeV/c and the kinematics function works in MeV/c, hence the factor 1000 here
    // and 0.001 on the way back.
    case kMomentum: return NucleusEnergyFromMomentum(proj_, v * 1000, 0);
    default: return q * v * 0.001 / m;
  }
}

double TBeamDlg::InUnitOf(int unit, double E) const {
  const double m = IonMass();
  const double q = proj_.GetQ() > 0 ? proj_.GetQ() : 1;
  switch (unit) {
    case kEnergyPerNucleon: return E;
    case kTotalKinetic: return m * E;
    case kRigidity: return BrhoFromEnergy(E, m, q);
    case kMomentum: return NucleusMomentumFromEnergy(proj_, E, 0) * 0.001;
    default: return E * m * 1000 / q;
  }
}

void TBeamDlg::SetEnergyRanges() {
  const QuantityRange perNucleon = EnergyPerNucleonRange();
  // The energy per nucleon keeps its fixed range, so the loop starts at the unit after it.
  for (int u = kTotalKinetic; u < kEnergyUnitCount; ++u) {
    QuantityRange range = EnergyField(u).range;
    range.lo = 0;
    // The largest value whose energy per nucleon the range holds.
    range.hi = InUnitOf(u, perNucleon.hi);
    while (range.hi > 0 && !perNucleon.Contains(PerNucleon(u, range.hi))) range.hi = std::nextafter(range.hi, 0.0);
    SetNumberField(kFirstEnergyEdit + u, EnergyField(u).name, range);
  }
}

void TBeamDlg::ConvertEnergy(int unit) {
  // Only the selected edit may set the energy. A change in another cell, such as one filled from
  // code, stops here.
  if (!checkReady_ || unit != energyUnit_) return;
  // A negative unit means that no edit is the source: the energy already in proj_ is used and all
  // five cells are filled from it.
  if (unit >= 0) {
    const std::optional<double> typed = FieldNumber(kFirstEnergyEdit + unit);
    if (!typed) {
      ShowNoDerivedValues();
      return;
    }
    // Stored before the range check, so InputPossible and CmOk judge the energy that was really
    // typed, even when it is out of range.
    proj_.SetEnergy(PerNucleon(unit, *typed));
  }
  const double E = proj_.GetEnergy();
  if (!EnergyPerNucleonRange().Contains(E)) {
    ShowNoDerivedValues();
    return;
  }
  {
    // Without this, each cell filled here would report a change as if the user had typed it.
    auto quiet = SuspendNotifications();
    for (int u = 0; u < kEnergyUnitCount; ++u)
      if (u != unit) SetText(kFirstEnergyEdit + u, TidyNumber(kEnergyFormats[u], InUnitOf(u, E)));
  }
  UpdateIntensities();
}

// Derived values make sense only when the selected energy and intensity edits both hold numbers
// and the energy is in range. The energy test is dropped while no unit is selected.
bool TBeamDlg::InputPossible() const {
  const bool energyTyped = energyUnit_ < 0 || FieldNumber(kFirstEnergyEdit + energyUnit_).has_value();
  return energyTyped && EnergyPerNucleonRange().Contains(proj_.GetEnergy()) &&
         FieldNumber(kFirstIntensityEdit + proj_.GetIntensityUnit()).has_value();
}

// Puts dashes in the cells that follow from the input and leaves the two source edits alone, so
// the user can go on typing. Before the beam part is set up, only the energy cells are touched.
void TBeamDlg::ShowNoDerivedValues() {
  auto quiet = SuspendNotifications();
  for (int u = 0; u < kEnergyUnitCount; ++u)
    if (u != energyUnit_) SetText(kFirstEnergyEdit + u, "-");
  if (!beamReady_) return;
  for (int u = 0; u < kIntensityUnitCount; ++u)
    if (u != proj_.GetIntensityUnit()) SetText(kFirstIntensityEdit + u, "-");
  for (int id : {kLostPowerText, kRigidityAfterText}) SetText(id, "-");
}

void TBeamDlg::UpdateIntensities() {
  if (!beamReady_) return;
  if (!InputPossible()) {
    ShowNoDerivedValues();
    return;
  }
  const int current = proj_.GetIntensityUnit();
  // Sets the same number again in its own unit, so the other units are derived at the new energy.
  // The beam power, for one, depends on it.
  proj_.SetIntensity(proj_.GetIntensity(current), current);
  {
    auto quiet = SuspendNotifications();
    for (int u = 0; u < kIntensityUnitCount; ++u)
      if (u != current) SetText(kFirstIntensityEdit + u, TidyNumber(kIntensityFormats[u], proj_.GetIntensity(u)));
  }
  // Without an emittance, or in restricted use, the values after the target are left blank.
  if (!emittanceCopy_ || Restricted()) {
    for (int id : {kLostPowerText, kChargeAfterText, kRigidityAfterText}) SetText(id, " ");
    return;
  }
  const double E = proj_.GetEnergy();
  // The beam passes the target first and then the stripper, so the second loss starts from the
  // energy left by the first. A missing block changes nothing.
  const double E1 = EnergyAfter(proj_, E, gTargetBlock);
  const double E2 = EnergyAfter(proj_, E1, gStripperBlock);
  SetText(kLostPowerText, Format("%.4g", LostBeamPower(E, E2, proj_.GetIntensity(kKilowatt))));
  SetText(kChargeAfterText, Format("%d+", proj_.GetQ()));
  SetText(kRigidityAfterText, Format("%.5f", BrhoFromEnergy(E2, IonMass(), proj_.GetQ())));
}

void TBeamDlg::SelectEnergyUnit() {
  for (int u = 0; u < kEnergyUnitCount; ++u)
    if (IsChecked(kFirstEnergyRadio + u)) energyUnit_ = u;
  // All cells already show the same energy, so changing the unit needs no conversion, only another
  // open edit.
  for (int u = 0; u < kEnergyUnitCount; ++u) SetReadOnly(kFirstEnergyEdit + u, u != energyUnit_);
}

void TBeamDlg::SelectIntensityUnit(int unit) {
  // Reading and writing in the same new unit keeps the intensity and makes this unit the current
  // one, which UpdateIntensities and InputPossible then go by.
  proj_.SetIntensity(proj_.GetIntensity(unit), unit);
  for (int u = 0; u < kIntensityUnitCount; ++u)
    SetReadOnly(kFirstIntensityEdit + u, Restricted() || u != unit);
}

void TBeamDlg::EvIntensityEdited(int unit) {
  if (!checkReady_) return;
  // Unreadable text leaves the stored intensity as it was. UpdateIntensities then finds the edit
  // unreadable and shows dashes.
  if (const std::optional<double> typed = FieldNumber(kFirstIntensityEdit + unit)) proj_.SetIntensity(*typed, unit);
  UpdateIntensities();
}

// Angles are typed in mrad and shown beside in degrees: 10 mrad is 10 x 0.001 x 57.2958, shown as
// 0.57. Unreadable text shows a dash and keeps the last good angle.
void TBeamDlg::ReadAngles() {
  if (offset_ == nullptr) return;
  double* angles[2] = {&offsetCopy_.angleX, &offsetCopy_.angleY};
  for (int k = 0; k < 2; ++k) {
    const std::optional<double> typed = FieldNumber(kFirstOffsetEdit + 2 + k);
    if (typed) *angles[k] = *typed;
    SetText(kFirstOffsetDegrees + k, typed ? Format("%.2f", *typed * 0.001 * kDegreesPerRadian) : "-");
  }
}

void TBeamDlg::ChangeLengthUnit() {
  if (!emittanceCopy_) return;
  if (offset_ != nullptr) {
    // The shifts are read while their text is still in the old unit, before the factor is applied.
    // Reading them later would scale the wrong numbers.
    offsetCopy_.shiftX = FieldNumber(kFirstOffsetEdit).value_or(offsetCopy_.shiftX);
    offsetCopy_.shiftY = FieldNumber(kFirstOffsetEdit + 1).value_or(offsetCopy_.shiftY);
  }
  const double factor = ApplyCheckedLengthUnit(*this, *emittanceCopy_);
  // A factor of 1 means the unit did not change. The shifts just read stay in the copy, which CmOk
  // relies on.
  if (factor == 1) return;
  // Only lengths are scaled, so 5 mm becomes 0.5 cm. The angles stay in mrad whichever unit is
  // chosen.
  offsetCopy_.shiftX *= factor;
  offsetCopy_.shiftY *= factor;
  ShowOffsets();
  ShowOffsetUnits(emittanceCopy_->UnitFlag());
}

void TBeamDlg::ShowOffsetUnits(int unit) {
  for (int k = 0; k < 4; ++k) {
    const QuantityRange range = k < 2 ? LengthRangeInUnit(kBeamOffsetRange, unit) : InUnit(kBeamOffsetRange, "mrad");
    SetNumberField(kFirstOffsetEdit + k, kOffsetNames[k], range);
    if (k < 2) SetText(kFirstOffsetUnit + k, range.unit);
  }
}

void TBeamDlg::ShowEmittance() {
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    // Under this restriction only the first and last of the range from kX to kDelta stay editable,
    // and those in between are disabled.
    const bool shown = emittanceCopy_ && !(restriction_ == kBeamFixedIntensityXD && i > kX && i < kDelta);
    EnableControl(kFirstBeamValue + i, shown);
  }
  if (emittanceCopy_) ShowBeamValues(*this, *emittanceCopy_);
  // ShowBeamValues writes the whole set of values, so the cells that must stay empty are blanked
  // after it.
  auto quiet = SuspendNotifications();
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    if (!emittanceCopy_ || (restriction_ == kBeamFixedIntensityXD && i > kX && i < kDelta))
      SetText(kFirstBeamValue + i, " ");
}

void TBeamDlg::ShowOffsets() {
  auto quiet = SuspendNotifications();
  const double values[4] = {offsetCopy_.shiftX, offsetCopy_.shiftY, offsetCopy_.angleX, offsetCopy_.angleY};
  for (int k = 0; k < 4; ++k) {
    EnableControl(kFirstOffsetEdit + k, offset_ != nullptr);
    SetText(kFirstOffsetEdit + k, offset_ != nullptr ? TidyNumber("%.2f", values[k]) : " ");
  }
  if (offset_ == nullptr)
    for (int k = 0; k < 2; ++k) SetText(kFirstOffsetDegrees + k, " ");
}

void TBeamDlg::EnablePairControls(int i, bool enable) {
  for (int id : {kFirstModeBox, kFirst2DShapeList, kFirstLinkList}) EnableControl(id + i, enable);
}

void TBeamDlg::ShowShapes() {
  BEAM& beam = *emittanceCopy_;
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    const BeamCoordinateSpec& spec = beam.Spec(i);
    SetChecked(kFirstModeBox + i, spec.IsTwoD());
    SelectIndex(kFirst1DShapeList + i, spec.Kind());
    SelectIndex(kFirst2DShapeList + i, spec.Option());
    SelectIndex(kFirstLinkList + i, spec.LinkedTo());
    EnablePairControls(i, true);
  }
  // A second pass, since the first one enables every row. Of each pair only the later coordinate
  // is locked: for X linked with Y, index 0 has partner 3 > 1 and locks index 2, while index 2 has
  // partner 1, which is not above 3.
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    const int partner = beam.Spec(i).LinkedTo();
    if (beam.Spec(i).IsTwoD() && partner > i + 1) EnablePairControls(partner - 1, false);
  }
  RefreshShapes();
}

void TBeamDlg::RefreshShapes() {
  if (!shapesReady_ || !emittanceCopy_) return;
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    BeamCoordinateSpec& spec = emittanceCopy_->Spec(i);
    const bool twoD = spec.IsTwoD();
    EnableControl(kFirst1DShapeList + i, !twoD);
    ShowControl(kFirst2DShapeList + i, twoD);
    ShowControl(kFirstLinkList + i, twoD);
    if (!twoD) continue;
    // In two-dimensional mode the one-dimensional shape is not free: it follows from the chosen
    // option, and its disabled list just shows the result.
    spec.SetKind(ProjectedShape(spec.Option()));
    SelectIndex(kFirst1DShapeList + i, spec.Kind());
  }
}

void TBeamDlg::SetCoordinateMode(int i) {
  if (!shapesReady_ || !emittanceCopy_) return;
  const bool twoD = IsChecked(kFirstModeBox + i);
  emittanceCopy_->Spec(i).SetShape(twoD ? 2 : 1);
  // A one-dimensional coordinate can't be part of a pair, so going back to 1D releases the partner
  // as well.
  if (!twoD) UnlinkCoordinate(i);
  RefreshShapes();
}

void TBeamDlg::Set1DShape(int i) {
  if (!shapesReady_ || !emittanceCopy_) return;
  emittanceCopy_->Spec(i).SetKind(SelectedIndex(kFirst1DShapeList + i));
  RefreshShapes();
}

void TBeamDlg::Set2DShape(int i) {
  if (!shapesReady_ || !emittanceCopy_) return;
  BeamCoordinateSpec& spec = emittanceCopy_->Spec(i);
  spec.SetOption(SelectedIndex(kFirst2DShapeList + i));
  // Both members of a pair share one shape, so the partner's option and list follow. Link numbers
  // start at 1, hence k - 1 as index.
  if (const int k = spec.LinkedTo(); k > 0) {
    emittanceCopy_->Spec(k - 1).SetOption(spec.Option());
    SelectIndex(kFirst2DShapeList + k - 1, spec.Option());
  }
  RefreshShapes();
}

void TBeamDlg::LinkCoordinate(int i) {
  if (!shapesReady_ || !emittanceCopy_) return;
  BeamCoordinateSpec& spec = emittanceCopy_->Spec(i);
  const int c = SelectedIndex(kFirstLinkList + i);
  // A selection equal to the stored link changes nothing, so a list set from code to the present
  // partner does not break the pair.
  if (c == spec.LinkedTo()) return;
  // The old link is dropped before the new choice is checked. If that choice is then refused, the
  // coordinate ends up without a partner and its list is back on the empty line.
  UnlinkCoordinate(i);
  if (c == i + 1) {
    User().MessageBox("You can not link a parameter with itself!", "Error!", mb::kOk | mb::kIconError);
  } else if (c > 0) {
    BeamCoordinateSpec& partner = emittanceCopy_->Spec(c - 1);
    if (partner.LinkedTo() != 0 && partner.IsTwoD()) {
      User().MessageBox("This parameter has been already link by another one!", "Error!",
                        mb::kOk | mb::kIconError);
    } else {
      // Both sides are written together. Choosing Y for X (i = 0, c = 3) stores 3 in X and 1 in Y,
      // gives Y the shape of X and locks Y's controls, so the pair is edited from X.
      spec.SetLinkedTo(c);
      SelectIndex(kFirstLinkList + i, c);
      partner.SetShape(2);
      partner.SetOption(spec.Option());
      partner.SetLinkedTo(i + 1);
      SetChecked(kFirstModeBox + c - 1, true);
      SelectIndex(kFirst2DShapeList + c - 1, spec.Option());
      SelectIndex(kFirstLinkList + c - 1, i + 1);
      EnablePairControls(c - 1, false);
    }
  }
  RefreshShapes();
}

// Clears the link of coordinate i and, if the partner points back at it, returns that partner to
// an unlocked 1D coordinate. Coordinate i keeps its own mode, so after LinkCoordinate it can be
// two-dimensional without a partner.
void TBeamDlg::UnlinkCoordinate(int i) {
  BeamCoordinateSpec& spec = emittanceCopy_->Spec(i);
  const int k = spec.LinkedTo();
  spec.SetLinkedTo(0);
  SelectIndex(kFirstLinkList + i, 0);
  if (k <= 0) return;
  BeamCoordinateSpec& partner = emittanceCopy_->Spec(k - 1);
  if (partner.LinkedTo() != i + 1) return;
  partner.SetShape(1);
  partner.SetLinkedTo(0);
  SetChecked(kFirstModeBox + k - 1, false);
  SelectIndex(kFirstLinkList + k - 1, 0);
  EnablePairControls(k - 1, true);
}

// Runs every check that can refuse before writing the caller's objects, and a refusal leaves the
// dialog open. An absent nucleus is refused, while one that is merely not stable is accepted with
// a message after closing, if the caller asked for it.
void TBeamDlg::CmOk() {
  const int state = GetNuclideState();
  if (state == kInvalidNucleus) {
    RefuseUnknownElement();
    return;
  }
  if (state == kStateAbsent) {
    User().MessageBox("Particle is unstable!", "Error!", mb::kOk | mb::kIconError);
    return;
  }
  if (!NumbersValid()) return;
  // The range tables end at the highest energy the energy loss is known for.
  const double highest = RangeEnergyGrid.back();
  // Written as a negated condition so that an energy that is not a number is refused too.
  if (!(proj_.GetEnergy() > 0 && proj_.GetEnergy() <= highest)) {
    User().MessageBox(Format("Beam energy must be above 0 and at most %g MeV/u", highest), "Error!",
                      mb::kOk | mb::kIconError);
    return;
  }
  // A positive result means that shapes were changed. The dialog then shows them and stays open,
  // so the user sees the corrections before pressing OK again.
  if (emittanceCopy_ && emittanceCopy_->CheckLinks() > 0) {
    ShowShapes();
    User().MessageBox("Beam emittance shapes have been corrected by " + std::string(kProductName) + "!",
                      "Please check modified shapes", mb::kOk | mb::kIconWarning);
    return;
  }
  proj_.SetRfFrequency(CellDouble(Text(kRfEdit)));
  proj_.SetBunchLength(CellDouble(Text(kBunchLengthEdit)));
  if (emittanceCopy_) {
    // Offsets and emittance go back in mm whatever unit was shown. The call is needed even when mm
    // is already chosen, because it also reads the typed shifts into the copy.
    CheckLengthUnit(*this, kUnitMm);
    ChangeLengthUnit();
    emittance_->Assign(*emittanceCopy_);
  } else if (offset_ != nullptr) {
    // Without an emittance the unit radios are disabled and the edits stay in mm, so the shifts
    // can be read directly.
    offsetCopy_.shiftX = CellDouble(Text(kFirstOffsetEdit));
    offsetCopy_.shiftY = CellDouble(Text(kFirstOffsetEdit + 1));
  }
  if (offset_ != nullptr) *offset_ = offsetCopy_;
  caller_.Assign(proj_);
  if (result_ != nullptr) *result_ = 1;
  CloseWindow(kIdOk);
  // The addresses are compared, so the flag is raised only when the global projectile itself was
  // edited and not some other beam. Members are still used after CloseWindow, so the dialog object
  // has to outlive that call.
  if (&caller_ == gProjectile) gBeamTargetChanged = true;
  if (state != kStateStable && warnUnstable_)
    User().MessageBox("Particle is not stable!", "Warning!", mb::kOk | mb::kIconInformation);
}

}  // namespace zefa::ui
