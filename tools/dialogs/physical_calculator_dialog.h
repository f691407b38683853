#pragma once
// TPhysCalculDlg: the physical calculator. A modeless window on one ion in which
// the user types any of fourteen quantities and every other follows, with the
// ion's passage through an "into" material, its range in a range material and
// its energies through the matter blocks at the end of the line. The numbers
// come from PhysicalCalculator; only one calculator is open at a time. The After
// list and the block rows follow the line: after an edit they are filled again
// and the values computed anew, each choice (the After entry, the selected row)
// kept on its block; a choice whose block left the line is dropped, its block
// named in the status line.

#include "editors/nucleus_target/choose_ion_dialog.h"
#include "tools/calculators/physical_calculator.h"
#include "views/line_follower.h"
#include "views/listed_blocks.h"

class QTreeWidget;

namespace zefa::ui {

inline constexpr int kPhysicalCalculatorDialog = 1031;
inline constexpr int kCmPhysicalCalculator = 18876;

// Controls addressed from outside the dialog (tests).
inline constexpr int kPhysFirstInputRadio = 9709;
inline constexpr int kPhysAfterList = 4585;
inline constexpr int kPhysIntoButton = 9703;
inline constexpr int kPhysRangeButton = 9698;
inline constexpr int kPhysRestEnergyEdit = 9790;
inline constexpr int kPhysBlockList = 9862;
inline constexpr int kPhysEnergyLossValue = 9705;
inline constexpr int kPhysEquilibriumBox = 9974;
inline constexpr int kPhysRangeMassLabel = 4811;
inline constexpr int kPhysPrintButton = 9707;

// The edit of each input (none for the After list).
inline constexpr int kPhysInputEdits[kPhysicalInputCount] = {4580, 4581, 4582, 4583, 4584, 0,    4586,
                                                             4587, 4588, 4589, 4560, 9701, 9702, 9706};

class TPhysCalculDlg : public TCN1Dlg, private LineFollower {
  Q_OBJECT

 public:
  TPhysCalculDlg();

  const PhysicalCalculator& Calculator() const { return calc_; }
  int InputMode() const { return mode_; }

 protected:
  void SetupWindow() override;
  void CmOk() override { CheckNucleus(false); }  // Enter checks the ion again
  void CmCancel() override { CmQuit(); }
  void OnNucleusValid() override;
  void LineEdited() override;

 private:
  void BindIonSteps();
  void FillAfterList();
  void SetInputMode(int mode);
  void ReadInput(int input);
  void EnergyAfterChosenBlock();
  void Recalculate();
  void ShowValues();
  void ClearDerivedFields();
  void ShowBlockRows();
  void CmEditBlock();
  void CmChooseMaterial();
  void CmRangeTo();
  void CmQuit();

  PhysicalCalculator calc_;
  ListedBlocks after_;  // of the After list
  ListedBlocks rows_;   // of the block rows; none while nothing is derived
  QTreeWidget* list_ = nullptr;
  int mode_ = kInputBrho;
  int result_ = 0;
  bool setupDone_ = false;
  bool blockEdited_ = false;
};

// Registers the calculator under its dialog resource: the launcher opens it
// modeless, or does nothing while one is open.
void RegisterPhysicalCalculator();

}  // namespace zefa::ui
