#pragma once
// TIsotopExDlg (resource 1064): the isotopes dialog extended by the decay
// analysis of the nucleus (tools/nucleardata/decay_analysis.h): energies and
// half-lives of its decay channels, the chart state they predict and a mark
// when the chart disagrees; stepping to the previous or next nucleus in
// conflict, the alpha, proton and fission calculators, and outside
// nuclear-data pages of the nucleus.

#include "tools/dialogs/isotopes_dialog.h"
#include "tools/nucleardata/decay_analysis.h"

namespace zefa::ui {

enum DecayAnalysisDialogControl : int {
  kStableThresholdEdit = 9130,
  kBranchRatioEdit = 9131,
  kPreviousConflictButton = 9127,
  kNextConflictButton = 9126,
  kSpontaneousFissionButton = 9119,
  kAlphaDecayButton = 9120,
  kProtonRadioactivityButton = 9121,
  kHalfLivesAboutButton = 9195,
  kAnalysisMassesGroup = 16685,
};

// The about box of the half-life calculations.

class TIsotopExDlg : public TIsotopDlg {
  Q_OBJECT

 public:
  TIsotopExDlg(QWidget* parent, Celement& nucleus);

  const DecayAnalysis& Analysis() const { return analysis_; }

 protected:
  void SetupWindow() override;
  void CheckNucleus(bool forceError) override;
  void CmHelp() override;

 private:
  void ShowPictures();
  void ThresholdsTyped();
  // Steps by one nucleus in (Z, N) order until a conflict or the end of the chart.
  void StepToConflict(int direction);
  void RunCalculator(int resourceId);

  bool analysisReady_ = false;
  DecayAnalysis analysis_;
};

// Puts the decay analysis into the dialog registry.
void RegisterDecayAnalysisDialog();

}  // namespace zefa::ui
