#pragma once
// TBeamAnalyzer: the Brho(Erho) analyzer. One dipole (magnetic or
// electrostatic, set by any of four quantities), an optional drift behind it
// and a beam with momentum and position spreads; Calculate shows the shifts of
// nine rays at the end and the local dispersions, Plot draws the dipole and
// the rays. The geometry is AnalyzeRigidities; the ion is a copy of the beam.

#include "foundation/projectile.h"
#include "platform/ui/dialog.h"
#include "tools/calculators/rigidity_analyzer.h"

namespace zefa::ui {

inline constexpr int kRigidityAnalyzerDialog = 18800;
inline constexpr int kCmRigidityAnalyzer = 14757;

inline constexpr int kAnalyzerFirstInputRadio = 18801;
inline constexpr int kAnalyzerFirstInputEdit = 18805;
inline constexpr int kAnalyzerRadiusEdit = 18850;
inline constexpr int kAnalyzerAngleEdit = 18852;
inline constexpr int kAnalyzerRadiusWarning = 18825;
inline constexpr int kAnalyzerFirstCell = 18831;
inline constexpr int kAnalyzerBrhoDispersion = 18840;
inline constexpr int kAnalyzerErhoDispersion = 18844;
inline constexpr int kAnalyzerDriftCheck = 18861;
inline constexpr int kAnalyzerDriftEdit = 18862;
inline constexpr int kAnalyzerCalculateButton = 18821;
inline constexpr int kAnalyzerPlotButton = 18820;

class TBeamAnalyzer : public Dialog {
  Q_OBJECT

 public:
  explicit TBeamAnalyzer(QWidget* parent);

  const RigidityAnalyzerInput& Input() const { return input_; }
  const RigidityAnalysis& Analysis() const { return analysis_; }
  const Cproj& Ion() const { return ion_; }
  bool Computed() const { return computed_; }

  void CmCalculate();
  // The plot window of the last calculation; null before one.
  QWidget* CmPlot();

 protected:
  void SetupWindow() override;
  void CmOk() override { CmCalculate(); }

 private:
  void ShowBeam();
  void CmBeam();
  void SelectDipoleInput();
  void UpdateDipoleFields(int input);
  void EvRadiusChange();
  void CmUseDrift();
  void ClearResults();

  Cproj ion_;
  RigidityAnalyzerInput input_;
  RigidityAnalysis analysis_;
  int inputMode_ = kDipoleBrho;
  bool radiusValid_ = true;
  bool analyzerReady_ = false;
  bool computed_ = false;
};

}  // namespace zefa::ui
