/*
 * Relates the energy per nucleon E_, the field B_ and the distance X_ of one ion in the
 * spectrometer: two are given and the third is found, as mode_ says. The change handlers take a
 * typed value and call Recompute, which solves for the unknown, writes it to its field without
 * notification and ends in UpdateTexts. The distance comes from the program's settings on opening
 * and goes back to them on Quit.
 */
#include "tools/dialogs/spectrometer_utility_dialog.h"

#include <algorithm>
#include <optional>

#include "editors/nucleus_target/material_dialog.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "tools/dialogs/beam_chart_pick.h"
#include "tools/dialogs/focal_detector_dialog.h"
#include "tools/setup/msp144_settings.h"
#include "tools/setup/msp144_spectrometer.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {
constexpr unsigned kSpectrometerOptionGroup = 11;
// Indexed by mode_, so the order must be that of kFindDistance, kFindEnergy and kFindField.
constexpr int kSpectrometerEdits[] = {kSpectrometerDistance, kSpectrometerEnergy, kSpectrometerField};
// From here on one decimal rounds to 1.0 or more: 0.96 is shown as 1.0, while 0.94 keeps two
// digits.
constexpr double kShortestOneDecimalLength = 0.95;  // cm
}  // namespace

TMSP144Dlg::TMSP144Dlg(QWidget* parent, const Cproj& particle)
    : Dialog(parent, kSpectrometerUtilityDialog), particle_(particle) {
  SetNumberField(kSpectrometerEnergy, "Energy E", InUnit(kPositiveRange, "MeV"));
  SetNumberField(kSpectrometerField, "Magnetic field B", InUnit(kPositiveRange, "T"));
  SetNumberField(kSpectrometerDistance, "Distance X", InUnit(kPositiveRange, "m"));
  for (int i = 0; i < 3; ++i) OnCommand(kSpectrometerFindDistance + i, [this] { EvModeChange(); });
  OnChange(kSpectrometerEnergy, [this] {
    // The quantity being found is output, so a change of its field is not taken as input.
    if (mode_ == kFindEnergy) return;
    if (const std::optional<double> energy = Typed(kSpectrometerEnergy)) {
      // The field holds the ion's total energy and E_ the energy per nucleon: 120 MeV typed at a
      // mass of 12 gives 10. The floor keeps E_ above zero.
      E_ = std::max(*energy / IonMass(), 1e-6);
      Recompute();
    }
  });
  OnChange(kSpectrometerField, [this] {
    if (mode_ == kFindField) return;
    if (const std::optional<double> field = Typed(kSpectrometerField)) {
      B_ = std::max(*field, 1e-6);
      Recompute();
    }
  });
  OnChange(kSpectrometerDistance, [this] {
    if (mode_ == kFindDistance) return;
    if (const std::optional<double> distance = Typed(kSpectrometerDistance)) {
      X_ = std::max(*distance, 0.0001);
      Recompute();
    }
  });
  OnCommand(kSpectrometerParticleButton, [this] { CmParticle(); });
  OnCommand(kSpectrometerDetectorButton, [this] { CmDetector(); });
  OnCommand(kSpectrometerChannelsButton, [this] { CmChannels(); });
  SetBackgroundColour(Rgb(213, 213, 255));
  SetStaticTextColour(Rgb(85, 0, 0));
}

// The floor keeps the energy handler from dividing by zero.
double TMSP144Dlg::IonMass() const { return std::max(particle_.GetIonMass(), 0.01); }

void TMSP144Dlg::SetupWindow() {
  // No mode has the number -1, so ShowParticleEnergy fills the energy field on opening.
  // EvModeChange sets the real mode once all three quantities have their starting values.
  mode_ = -1;
  ShowParticleEnergy();
  B_ = 1;
  SetText(kSpectrometerField, Format("%.3f", B_));
  X_ = gMsp144Settings.detXm;
  SetText(kSpectrometerDistance, Format("%.3f", X_));
  SetChecked(kSpectrometerFindDistance + kFindField);
  EvModeChange();
}

// When the text is refused, a dash replaces the result so that no outdated number stands beside
// it; E_, B_ and X_ keep their last good values.
std::optional<double> TMSP144Dlg::Typed(int id) {
  const std::optional<double> value = FieldNumber(id);
  if (!value) SetQuietly(kSpectrometerEdits[mode_], "-");
  return value;
}

void TMSP144Dlg::SetQuietly(int id, const std::string& text) {
  auto quiet = SuspendNotifications();
  SetText(id, text);
}

void TMSP144Dlg::ShowParticleEnergy() {
  E_ = particle_.GetEnergy();
  SetText(kSpectrometerBeamEnergy, Format("%.2f", E_));
  if (mode_ != kFindEnergy) SetQuietly(kSpectrometerEnergy, TidyNumber("%.3f", IonMass() * E_));
}

void TMSP144Dlg::EvModeChange() {
  mode_ = IsChecked(kSpectrometerFindDistance) ? kFindDistance
          : IsChecked(kSpectrometerFindDistance + 1) ? kFindEnergy
                                                     : kFindField;
  for (int id : kSpectrometerEdits) SetReadOnly(id, id == kSpectrometerEdits[mode_]);
  Recompute();
}

void TMSP144Dlg::Recompute() {
  const double Q = particle_.GetQ();
  const double m = IonMass();
  bool fieldFound = true;
  if (mode_ == kFindEnergy) {
    E_ = MSP144EnergyPerNucleon(B_, X_, Q, m);
    SetQuietly(kSpectrometerEnergy, TidyNumber("%.3f", m * E_));
  } else if (mode_ == kFindDistance) {
    X_ = MSP144Distance(E_, B_, Q, m);
    SetQuietly(kSpectrometerDistance, TidyNumber("%.3f", X_));
  } else {
    const double B = MSP144FieldForEnergy(E_, X_, Q, m);
    // When no field fits, B_ keeps its last value, but the field and the coefficient both show
    // dashes so that it is not taken for a result.
    fieldFound = B != kAbsent;
    if (fieldFound) B_ = B;
    SetQuietly(kSpectrometerField, fieldFound ? TidyNumber("%.4f", B_) : "---");
  }
  SetText(kSpectrometerCoefficient, fieldFound ? TidyNumber("%.4f", MSP144Coefficient(B_)) : "---");
  if (gMsp144Material != nullptr)
    SetText(kSpectrometerGasPressure, Format("%.2f", MSP144StoppingPressure(particle_, E_, *gMsp144Material)));
  UpdateTexts();
}

void TMSP144Dlg::UpdateTexts() {
  SetText(kSpectrometerParticle, particle_.Celement::GetText(2));
  if (gMsp144Material != nullptr) {
    SetText(kSpectrometerDetector, gMsp144Material->GetText(0));
    // One decimal would show a solid layer of some mg/cm2 as 0.0 cm: short
    // lengths keep two significant digits.
    const double length = gMsp144Material->GetThickness(kMillimetreEffective) * 0.1;  // cm
    // A length of zero is not treated as short and prints as 0.0; 0.0423 cm prints as 0.042.
    const bool shortLayer = length > 0 && length < kShortestOneDecimalLength;
    SetText(kSpectrometerDetectorLength,
            Format(shortLayer ? "Effective Length = %.2g cm" : "Effective Length = %.1f cm", length));
  }
  SetText(kSpectrometerEnergyPerNucleon, TidyNumber("%.2f", E_));
  SetText(kSpectrometerChannels, TidyNumber("%.1f", MSP144MetreToChannel(X_)));
  const bool outside = MSP144OutOfRange(X_);
  ShowControl(kSpectrometerWarning, outside);
  ShowControl(kSpectrometerOutOfRange, outside);
}

void TMSP144Dlg::CmParticle() {
  if (!EditIonPickingOnChart(*this, particle_, nullptr, 0, true)) return;
  // Puts the new ion's energy into E_; while the energy is sought, Recompute replaces it at once
  // from B_ and X_.
  ShowParticleEnergy();
  Recompute();
}

void TMSP144Dlg::CmDetector() {
  if (gMsp144Material == nullptr) return;
  if (TThicknessDlg(this, *gMsp144Material, "Detector in the focal plane", 0).Execute() == kIdOk) Recompute();
  MarkOptionGroupChanged(kSpectrometerOptionGroup);
}

void TMSP144Dlg::CmChannels() {
  if (TMSP_det_Dlg(this, X_).Execute() != kIdOk) return;
  // The distance serves as input while the energy or the field is sought; in the distance mode
  // Recompute works it out again from E_ and B_.
  SetQuietly(kSpectrometerDistance, TidyNumber("%.3f", X_));
  Recompute();
}

// Keeps the last distance of the range: a refused text does not hold Quit back.
void TMSP144Dlg::CmQuit() {
  gMsp144Settings.detXm = X_;
  MarkOptionGroupChanged(kSpectrometerOptionGroup);
  Dialog::CmCancel();
}

void RegisterSpectrometerUtilityDialog() {
  RegisterDialog(kSpectrometerUtilityDialog, [](QWidget* parent, Creglage&) {
    // Without a beam there is no ion to start from, so the command ends as if cancelled.
    if (gProjectile == nullptr) return static_cast<int>(kIdCancel);
    return TMSP144Dlg(parent, *gProjectile).Execute();
  });
}

}  // namespace zefa::ui
