#pragma once
// TMonitorDlg (resource 8900): the relativistic kinematics calculator. The
// main window's command 8899 opens it modeless; "Quit" closes and deletes it.
// It gathers the reaction, the target and two detectors, shows what
// KinematicsCalculator solves and starts the kinematics and Rutherford plots
// (or the differential cross-section converter for a two-body reaction).
// Handlers enter the calculator's chain of recomputation where a change
// belongs, then every cell is shown again.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/dialog.h"
#include "tools/calculators/fragment_batch.h"
#include "tools/calculators/kinematics_calculator.h"

namespace zefa {
class McEventSource;
class TMcGraph;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kKinematicsCalculatorDialog = 8900;

enum KinematicsCalculatorControl : int {
  kKcBreakUpRadio = 7301,
  kKcScatteringRadio = 7302,
  kKcTwoBodyRadio = 7303,
  kKcMottBox = 7989,
  kKcMottHelp = 7993,
  kKcBatchButton = 9609,
  kKcHeavyIonRadio = 7995,  // 7995..7997 by beam kind
  kKcBeamButton = 8910,
  kKcTargetButton = 8911,
  kKcFragmentButton = 8913,
  kKcResidualButton = 8914,
  kKcNameFirst = 7320,        // 7320..7323: A, B, C, D
  kKcMassExcessFirst = 7310,  // 7310..7313
  kKcExcitationFirst = 8920,  // 8920..8923
  kKcSpinLabel = 7990,
  kKcIntegerSpins = 7991,
  kKcHalfIntegerSpins = 7992,
  kKcBeamEnergyButton = 7330,
  kKcIntensityButton = 7331,
  kKcThicknessButton = 7332,
  kKcBeamEnergy = 7340,
  kKcIntensity = 7341,
  kKcThickness = 7342,
  kKcCmEnergy = 7984,
  kKcQValue = 7345,
  kKcOptimumQ = 9614,
  kKcOptimumHelp = 9615,
  kKcSplitButton = 9616,
  kKcNegativeQWarning = 7956,
  kKcGammaZeroWarning = 7988,
  kKcEntranceRadio = 9631,  // 9631..9633 by reaction place
  kKcStoppedWarning = 7912,
  kKcDistanceC = 8931,  // R, w, h of C: 8931..8933; of D: 8935..8937
  kKcDistanceD = 8935,
  kKcSearchUpRadio = 7954,
  kKcSearchDownRadio = 7955,
  kKcLabAngleC = 8940,  // 8940 LAB C, 8941 LAB D, 8942 CM C, 8943 CM D
  kKcLabAngleD = 8941,
  kKcCmAngleC = 8942,
  kKcCmAngleD = 8943,
  kKcLabAngleCRadio = 7964,  // 7964..7967 above the four angle edits
  kKcResidualSetupLabel = 7968,
  kKcRateC = 8981,
  kKcRateD = 8991,
  kKcLabCrossSectionC = 8970,
  kKcLabCrossSectionD = 8971,
  kKcCmCrossSectionC = 8972,
  kKcCmCrossSectionD = 8973,
  kKcUserCrossSection = 8969,
  kKcEnergyC = 8950,
  kKcEnergyD = 8951,
  kKcCmEnergyC = 8952,
  kKcCmEnergyD = 8953,
  kKcDetectorEnergyC = 8982,
  kKcDetectorEnergyD = 8992,
  kKcMaxAngleC = 8984,
  kKcMaxAngleD = 8994,
  kKcLabSolidAngleC = 7900,
  kKcLabSolidAngleD = 7901,
  kKcCmSolidAngleC = 7902,
  kKcCmSolidAngleD = 7903,
  kKcLabWidthC = 8983,
  kKcLabWidthD = 8993,
  kKcCmWidthC = 8960,
  kKcCmWidthD = 8961,
  kKcBeyondWarning = 7910,
  kKcBeamDirectionWarning = 7911,
  kKcThresholdWarning = 9613,
  kKcAfterReactionRadio = 9636,
  kKcAtDetectorsRadio = 9637,
  kKcKinematicsPlotsButton = 7980,
  kKcRutherfordButton = 7981,
  kKcEnergyEnergyButton = 7982,
  kKcFragmentPlotButton = 7985,
  kKcThreeBodyButton = 7390,
};

class TMonitorDlg : public Dialog {
  Q_OBJECT

 public:
  // pickOnChart lets the user pick a nucleus on the chart into
  // gSelectedNucleus (true when one was picked); the beam dialog's table
  // button asks for it.
  TMonitorDlg(QWidget* parent, std::function<bool()> pickOnChart = {},
              int resourceId = kKinematicsCalculatorDialog);
  ~TMonitorDlg() override;

  KinematicsCalculator& Calculator() { return *calculator_; }

  // The fragment-plot dialog on a copy of the reaction, then its plot window
  // of kind 26; null when the dialog was cancelled or the plot is not allowed.
  TMcGraph* CmFragmentPlot();
  // The registration-efficiency batch over a Z-N list (TES_BatchDlg).
  void RunFragmentBatch();
  // The fragment plot's events come from this source instead of its sampler.
  void SetFragmentEventSource(std::function<std::unique_ptr<McEventSource>()> make) {
    fragmentEventSource_ = std::move(make);
  }
  const FragmentBatch& Batch() const { return batch_; }

 protected:
  void SetupWindow() override;
  // Enter draws the kinematics plots.
  void CmOk() override;
  // During a batch the calculator closes once the current fragment is done.
  void CmCancel() override;

 private:
  void BindHandlers();
  void FillSetupCells();
  void CheckRadios();
  void EvReactionType();
  void EvBeamKind();
  void EvAngleInput(int input);
  void EvRadioChoice(int& field, int value, bool rebuild);
  void EvSpin(int listId);
  void EvMott();
  void EvCmAngle();
  void EvDetector(int which);
  void EvExcitation(int which);
  void EvUserCrossSection();
  void EvOtherBeam();
  void CmBeamDialog();
  void CmTargetDialog();
  void CmFragmentDialog();
  void CmSplitExcitation();
  void CmKinematicsPlots();
  void CmRutherford();
  void CmThreeBody();

  // Every cell from the calculator's state.
  void ShowReaction();
  void ShowParticipants();
  void ShowSolution();
  void ShowAngles();
  void ShowEnergies();
  void ShowDetectors();
  void ShowBeamKindControls();
  void ShowReactionTypeControls();
  void SetQuietly(int id, const std::string& text);
  void ShowWarning(int id, bool shown, const char* text);

  // One fragment of a batch: its plot run until the run ends or the user closes the window.
  FragmentRunOutcome RunBatchFragment(int index, const Celement& fragment);
  std::array<std::string, 3> BatchNotes() const;

  std::function<bool()> pickOnChart_;
  std::unique_ptr<KinematicsCalculator> calculator_;
  std::function<std::unique_ptr<McEventSource>()> fragmentEventSource_;
  int batchState_ = 0;  // 1 first fragment of a batch, 2 further ones
  bool closeAfterBatch_ = false;
  FragmentBatch batch_;
  std::array<std::string, 3> batchNotes_;
};

// Registers 8900 (the launcher of command 8899 then opens it modeless).
void RegisterKinematicsCalculatorDialog();

}  // namespace zefa::ui
