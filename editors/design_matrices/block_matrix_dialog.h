#pragma once
// TBlockOpticMatrixDlg: the matrices of one optical block (resource 1028): its
// own first-order matrix L (grid 0) and its cumulative matrix G (grid 1), tied
// by G = L x G(previous) with G(previous) that of the nearest enabled optical
// block upstream. The side chosen is edited and the other follows. It also
// manages the block's second-order matrices and higher-order terms, imports
// COSY maps (and can link the block to one), lists the matrices in TRANSPORT
// form and shows the matrix of the whole line.
//
// OK makes L the block's matrix (in mm) and recalculates the optics; Cancel
// restores the matrix, second-order data, terms and link as they were. A block
// whose matrices the document does not keep (built from its settings whenever a
// document opens, or not held at all) is only shown: nothing here changes it.

#include <QTimer>

#include "beamline/optical_block.h"
#include "editors/design_matrices/optic_matrix_dialogs.h"

namespace zefa::ui {

inline constexpr int kBlockMatrixDialog = 1028;

class TBlockOpticMatrixDlg : public TOpticMatrixAndBeamDlg {
  Q_OBJECT

 public:
  TBlockOpticMatrixDlg(QWidget* parent, BLOCK_Optic& block, const BEAM& startBeam,
                       int resourceId = kBlockMatrixDialog);

  // One step of the timer (every second): the grid of the side edited is read
  // and the other side follows; the beam at the exit is shown.
  void Reconcile();
  int Side() const { return side_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void ReadFile(int grid) override;
  bool Editable(int grid, int i, int j) const override;

 private:
  void SideChanged();
  void SecondOrderChanged();
  void ShowSecondOrderButtons();
  void ShowLink();
  void ImportCosyMap();
  void ShowSpectrometerMatrix();
  void EditSecondOrder(int side, int k);
  void ShowListing(int side);
  // G(previous) in the dialog's unit.
  MATRIX PreviousInUnit() const;

  BLOCK_Optic& block_;
  OPTICAL_MATRIX previous_;
  // For Cancel.
  OPTICAL_MATRIX savedOwn_;
  SecondOrderMap savedSecond_;
  HighOrderList savedTerms_;
  std::string savedMapFile_;
  bool savedSecondOrder_;
  bool savedThirdOrder_;
  // Whether the document keeps what is typed; if not, the matrices are shown, never changed here.
  const bool kept_;

  bool secondOrder_;
  bool singularReported_ = false;
  int ticks_ = 0;
  FileDialogData mapFiles_;
  QTimer* timer_;
};

}  // namespace zefa::ui
