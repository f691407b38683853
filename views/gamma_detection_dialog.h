#pragma once
// TGammaDetector: edits the program-wide gamma detection (gGammaDetection)
// while the user types: the geometric efficiency [A] of one detector (one of
// face area, distance and efficiency derived from the other two), the energy
// efficiency [B], the acquisition window and the reference line; it shows the
// total efficiency at one energy and plots it over 1 to 4000 keV. OK rebuilds
// the isomer entries and, with "Make default", marks the settings for the
// options file; any other ending puts the record back as it was. One dialog
// at a time: OpenGammaDetector raises an open one.

#include "platform/ui/dialog.h"
#include "tools/nucleardata/gamma_detection.h"

namespace zefa::ui {

inline constexpr int kGammaDetectionDialog = 18804;

inline constexpr int kUseGeometryCheck = 18840;
inline constexpr int kDetectorPicture = 18831;
inline constexpr int kAreaRadio = 18801;       // then distance, efficiency
inline constexpr int kAreaEdit = 18805;        // then distance, efficiency
inline constexpr int kEfficiencyEdit = 18807;
inline constexpr int kUseEnergyCheck = 18841;
inline constexpr int kCoefficientEdit = 18810;  // a..e: 18810..18814
inline constexpr int kThresholdEdit = 18820;
inline constexpr int kDelayEdit = 18825;
inline constexpr int kGateEdit = 18824;
inline constexpr int kGammasPerFragmentEdit = 18833;
inline constexpr int kTotalEfficiencyText = 18827;
inline constexpr int kEnergyEdit = 18832;
inline constexpr int kMakeDefaultCheck = 10519;
inline constexpr int kEfficiencyPlotButton = 18821;

// Option group of the "GammaDetector" section.
inline constexpr int kGammaDetectorOptionGroup = 26;

class TGammaDetector : public Dialog {
  Q_OBJECT

 public:
  explicit TGammaDetector(QWidget* parent, int resourceId = kGammaDetectionDialog);
  ~TGammaDetector() override;

  // Ends with the result; any result but OK restores the record.
  void done(int result) override;

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void EvGeometryModeChosen();
  void RecalculateGeometry();
  void ReadEnergyEfficiency();
  void ReadAcquisition();
  void ShowTotalEfficiency();
  void CmEfficiencyPlot();

  s_GammaDetector saved_;
};

// Shows the open dialog, or a new modeless one.
void OpenGammaDetector(QWidget* parent);

}  // namespace zefa::ui
