#pragma once
// The choose-nucleus dialogs with which a scan or an optimisation asks for its
// nucleus and its parameters. Each writes its answers into variables that the
// opening command owns, and only on an accepted OK.
//   TCNscanDlg     the rigidity scan: range and the isotope rectangle of a
//                  background rate (written to the area corners of the
//                  area calculations, gPreviousAreaLower/Upper);
//   TCNpresureDlg  the gas-pressure scan: range and which gas-filled separator;
//   TCNoptimalDlg  the optimum target (wedge): secondary reactions,
//                  cross-section mode, charge-state combination search;
//   TCN2reactDlg   the production mechanism under which the nucleus is
//                  followed (gChosenReaction).

#include <array>
#include <string>
#include <vector>

#include "editors/nucleus_target/choose_fragment_dialog.h"

namespace zefa::ui {

inline constexpr int kBrhoScanDialog = 1048;
inline constexpr int kGasPressureDialog = 1049;
inline constexpr int kOptimalTargetDialog = 1042;
inline constexpr int kReactionChoiceDialog = 1055;

enum ScanRequestControl : int {
  kRangeMinCell = 9666,
  kRangeMaxCell = 9667,
  kFirstCornerButton = 7170,
  kSecondCornerButton = 7171,
  kZMinText = 7172,
  kNMinText = 7173,
  kZMaxText = 7174,
  kNMaxText = 7175,
  kBackgroundBox = 7176,
  kPrimaryBeamBox = 7177,
  kOptionsButton = 9671,
  kGasSeparatorList = 5694,
  kMechanismChoiceList = 5695,
  kSecondaryReactionsBox = 9664,
  kFixedCrossSections = 9668,
  kEnergyDependentCrossSections = 9669,
  kChargeSearchBox = 9670,
};

// The rectangle of the rigidity scan: Z, N of the first corner, Z, N of the
// second, background flag, primary-beam flag.
using ScanArea = std::array<int, 6>;

// Offered by TCNoptimalDlg's opener when the charge-state search is not offered.
inline constexpr int kChargeSearchNotOffered = -777;

class TCNscanDlg : public TCN2Dlg {
  Q_OBJECT

 public:
  TCNscanDlg(QWidget* parent, Creglage& nucleus, int mode, int* result, double& brhoMin, double& brhoMax,
             ScanArea& area, int resourceId = kBrhoScanDialog);

  // Corner 1 or 2 from a choose-nucleus dialog; gSelectedNucleus stays.
  void ChooseCorner(int corner);
  const ScanArea& EditedArea() const { return copy_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void ShowArea();
  void BackgroundChanged();

  double& brhoMin_;
  double& brhoMax_;
  ScanArea& area_;
  ScanArea copy_;
  std::array<Celement, 2> corners_;
  bool areaReady_ = false;
};

// The labels of the enabled gas-filled separators behind the stripper, in line order.
std::vector<std::string> GasSeparatorLabels();

class TCNpresureDlg : public TCN2Dlg {
  Q_OBJECT

 public:
  TCNpresureDlg(QWidget* parent, Creglage& nucleus, int mode, int* result, double& pMin, double& pMax,
                int& separatorIndex, int resourceId = kGasPressureDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  double& pMin_;
  double& pMax_;
  int& separatorIndex_;
};

class TCNoptimalDlg : public TCN2Dlg {
  Q_OBJECT

 public:
  TCNoptimalDlg(QWidget* parent, Creglage& nucleus, const char* caption, int mode, int* result,
                int& useSecondaryReactions, int& energyDependentCrossSections, int& chargeStateSearch,
                int resourceId = kOptimalTargetDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void ChargeSearchChanged();

  int& useSecondary_;
  int& energyDependent_;
  int& chargeSearch_;
  bool optionsReady_ = false;
};

// The production mechanism chosen for the Monte Carlo transmission: 0..7 or
// 9..11, -1 until it is first chosen.
inline int gChosenReaction = -1;

// The mechanism ids of the list lines: 0..7, then a secondary target per
// enabled matter block behind the stripper (up to three).
std::vector<int> ReactionChoiceIds();

class TCN2reactDlg : public TCN2Dlg {
  Q_OBJECT

 public:
  TCN2reactDlg(QWidget* parent, Creglage& nucleus, const char* caption, int mode, int* result,
               int resourceId = kReactionChoiceDialog);

 protected:
  void SetupWindow() override;
  void CheckNucleus(bool forceError) override;
  void StoreReactionChoice();

 private:
  std::vector<int> ids_;
  bool listReady_ = false;
};

}  // namespace zefa::ui
