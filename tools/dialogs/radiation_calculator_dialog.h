#pragma once
// TRadiationCalculatorDlg: the radiation residue calculator. The user chooses
// what is implanted into a stopper (one nucleus, the implant list file, or
// what the separator stops in a chosen detector), the rate, the irradiation
// and decay times, runs the implantation and decay and looks at the yields,
// the number of different isotopes and the result table. Modeless; several
// may be open and share the program-wide settings and models.

#include <array>
#include <string>
#include <vector>

#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "tools/nucleardata/radiation_run.h"

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

inline constexpr int kRadiationCalculatorDialog = 1033;

enum RadiationCalculatorControl : int {
  kRadiationModeFirst = 4873,  // 4873 + implant mode
  kRadiationListButton = 23027,
  kRadiationDetectorCombo = 23028,
  kRadiationRefreshButton = 3026,
  kRadiationListCount = 23025,
  kRadiationDetectorCount = 23026,
  kRadiationTotalRate = 3042,
  kRadiationNucleusGroup = 4861,
  kRadiationHalfLife = 4870,
  kRadiationRateEdit = 9090,
  kRadiationYieldIT = 4871,
  kRadiationYieldFT = 9094,
  kRadiationTimeEdit = 9091,
  kRadiationDecayEdit = 9092,
  kRadiationResiduesIT = 4879,
  kRadiationResiduesFT = 4878,
  kRadiationTotalYield = 9093,
  kRadiationImplantStiffness = 3044,
  kRadiationDecayStiffness = 3045,
  kRadiationElapsed = 3027,
  kRadiationCalculateButton = 9095,
  kRadiationOptionsButton = 4877,
  kRadiationResiduePlotButton = 9096,
  kRadiationActivityPlotButton = 3034,
  kRadiationChartButton = 9097,
  kRadiationTextButton = 3077,
  kRadiationEscapeText = 3076,
};

class TRadiationCalculatorDlg : public TCNSDlg {
  Q_OBJECT

 public:
  TRadiationCalculatorDlg(QWidget* parent, Celement& nucleus);

  const RadiationResidueRun& Run() const { return run_; }
  const std::vector<double>& DetectorRates() const { return detectorRates_; }
  // The lines of the result table window.
  std::vector<std::string> ResultLines() const;
  // The note lines of every result of the last run.
  std::array<std::string, 3> NoteLines() const;

 protected:
  void SetupWindow() override;
  void CmOk() override { CheckNucleus(false); }
  void CmCancel() override;
  void CmHelp() override;
  void CheckNucleus(bool forceError) override;
  void OnNucleusValid() override;

 private:
  void Refresh();
  void ShowResults(bool valid);
  void Invalidate();
  void EvEditChange();
  void CmMode(int mode);
  void CmRefresh();
  void ComputeDetectorRates();
  BLOCK* DetectorBlock() const;
  void CmListFile();
  void CmOptions();
  void CmCalculate();
  void CmText();

  Celement nucleus_;
  RadiationResidueRun run_;
  std::vector<double> detectorRates_;
  double detectorTotal_ = 0;
  int detectorCount_ = 0;
};

// Registers the calculator (opened modeless) by its resource id.
void RegisterRadiationCalculatorDialog();

}  // namespace zefa::ui
