#pragma once
// TMSP144Dlg: field, distance and energy of an ion in the magnetic
// spectrometer. The user picks the quantity to find and enters the two others;
// the dialog shows it with the spectrometer coefficient, the position in
// detector channels and the gas pressure that stops the ion at the detector's end.

#include <optional>
#include <string>

#include "foundation/projectile.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kSpectrometerUtilityDialog = 9900;
inline constexpr int kSpectrometerParticleButton = 9916;
inline constexpr int kSpectrometerParticle = 9907;
inline constexpr int kSpectrometerBeamEnergy = 9917;
inline constexpr int kSpectrometerDetectorButton = 9904;
inline constexpr int kSpectrometerDetector = 9905;
inline constexpr int kSpectrometerDetectorLength = 9906;
inline constexpr int kSpectrometerFindDistance = 9920;  // then energy 9921, field 9922
inline constexpr int kSpectrometerDistance = 9912;
inline constexpr int kSpectrometerEnergy = 9914;
inline constexpr int kSpectrometerField = 9913;
inline constexpr int kSpectrometerEnergyPerNucleon = 9925;
inline constexpr int kSpectrometerCoefficient = 9903;
inline constexpr int kSpectrometerGasPressure = 9909;
inline constexpr int kSpectrometerChannelsButton = 9911;
inline constexpr int kSpectrometerChannels = 9926;
inline constexpr int kSpectrometerWarning = 9927;
inline constexpr int kSpectrometerOutOfRange = 9928;

class TMSP144Dlg : public Dialog {
  Q_OBJECT

 public:
  enum Mode { kFindDistance = 0, kFindEnergy = 1, kFindField = 2 };

  TMSP144Dlg(QWidget* parent, const Cproj& particle);

  double Distance() const { return X_; }
  double Field() const { return B_; }
  double EnergyPerNucleon() const { return E_; }

 protected:
  void SetupWindow() override;
  // "Quit" is button 2.
  void CmCancel() override { CmQuit(); }

 private:
  double IonMass() const;
  void ShowParticleEnergy();
  // The number typed in a checked edit; none, with "-" in the derived edit, while it is refused.
  std::optional<double> Typed(int id);
  void SetQuietly(int id, const std::string& text);
  void EvModeChange();
  void CmParticle();
  void CmDetector();
  void CmChannels();
  void CmQuit();
  void Recompute();
  void UpdateTexts();

  Cproj particle_;
  double E_ = 0;  // MeV/u
  double X_ = 0;  // m
  double B_ = 1;  // T
  int mode_ = -1;
};

// Registers the dialog for its launcher, on the projectile.
void RegisterSpectrometerUtilityDialog();

}  // namespace zefa::ui
