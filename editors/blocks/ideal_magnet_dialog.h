#pragma once
// TIdealMagnetDlg (resource 18519, command 29912): a modeless utility that
// computes the first- and second-order matrix elements of an ideal bending
// magnet, quadrupole or sextupole from a consistent geometry, shows the
// curvature and focusing strengths while the cells are typed (or says which
// input is out of range) and lists the matrices in TRANSPORT form. A cell is
// read only when the user edits it, so the shown rounding never enters.

#include <string>
#include <vector>

#include "beamline/ideal_magnet.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kIdealMagnetDialog = 18519;
inline constexpr int kCmIdealMagnet = 29912;

enum IdealMagnetControl : int {
  kMagnetModeFirst = 3483,  // + mode 0..2
  kMagnetLengthCell = 3482,
  kMagnetIndexCell = 3486,
  kMagnetBetaCell = 3487,
  kMagnetAngleCell = 3488,
  kMagnetApertureCell = 3490,
  kMagnetFieldCell = 3491,
  kMagnetRigidityCell = 3492,
  kMagnetRadiusText = 3489,
  kMagnetK2Text = 3493,
  kMagnetK2yText = 3494,
  kMagnetHText = 3495,
  kMagnetK2Subscript = 3510,
  kMagnetSecondOrderCheck = 3497,
  kMagnetCalculateButton = 3496,
  kMagnetPictureFirst = 3477,  // + mode 0..2
};

// The listing of the record's matrices: the inputs, the strengths and the
// matrices in cm and mrad.
std::vector<std::string> IdealMagnetListing(const o_idealmagnet& magnet);

class TIdealMagnetDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TIdealMagnetDlg(QWidget* parent, int resourceId = kIdealMagnetDialog);

  const o_idealmagnet& Magnet() const { return magnet_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void ShowCells();
  void UpdateResults();
  void ShowResults(const std::string& radius, const std::string& k2, const std::string& k2y, const std::string& h);

  o_idealmagnet magnet_;
};

// Opens the utility modeless; it deletes itself when closed.
void OpenIdealMagnetWindow(QWidget* parent);

}  // namespace zefa::ui
