#pragma once
// TDipoleTransportDlg (resource 18518): the TRANSPORT parameters of a dipole
// block (field index n and second-order index beta of the type-4 magnet, the
// fringe fields and pole faces of its entrance and exit), from which
// "Calculate Optical matrix" rebuilds the block's own matrices at once and
// lists them. OK keeps them; Cancel restores the parameters and matrices the
// block had at opening.

#include "beamline/dipole_block.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/saved_matrices.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

enum DipoleTransportControl : int {
  kTransportSecondOrderCheck = 3460,
  kTransportEntranceCheck = 3462,
  kTransportExitCheck = 3463,
  kTransportHalfGapCell = 3451,
  kTransportK1Cell = 3452,
  kTransportK2Cell = 3453,
  kTransportEntranceCurvatureCell = 3454,
  kTransportEntranceRotationCell = 3455,
  kTransportFieldIndexCell = 3456,
  kTransportSecondIndexCell = 3457,
  kTransportExitCurvatureCell = 3458,
  kTransportExitRotationCell = 3459,
  kTransportMagnetLine = 3450,
  kTransportCalculateButton = 3461,
};

// "4.0  <arc length m>   <field kG>...", the field negative for a negative bend.
std::string TransportMagnetLine(BLOCK_D& dipole);
// The listing of the dipole's own matrices in cm and mrad.
std::vector<std::string> DipoleTransportListing(BLOCK_D& dipole);

class TDipoleTransportDlg : public Dialog {
  Q_OBJECT

 public:
  TDipoleTransportDlg(QWidget* parent, BLOCK_D& dipole, int resourceId = kDipoleTransportDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  // The parameters the dialog edits.
  struct Parameters {
    int secondOrder = 0;
    double halfGap = 0, k1 = 0, k2 = 0, n = 0, beta = 0;
    DipoleEdge entrance, exit;
    int useEntrance = 0, useExit = 0;
  };
  Parameters FromBlock();
  void ToBlock(const Parameters& p);
  void UpdateFaces();
  void ReadCells();
  void Calculate();

  BLOCK_D& dipole_;
  Parameters saved_;
  SavedMatrices savedMatrices_;
};

}  // namespace zefa::ui
