#pragma once
// TSecTarStatDlg: the parents that reach one matter production block behind the
// stripper (secondary target) and the daughters made in it, one fragment's
// links as a parent or as a daughter, the link reports and a daughter's
// energy-position matrix.

#include <string>

#include "foundation/calculated_fragment.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kProductionStatisticsDialog = 8752;
inline constexpr int kProductionTargetCombo = 11472;
inline constexpr int kProductionParents = 11451;
inline constexpr int kProductionDaughters = 11452;
inline constexpr int kProductionParentIntensity = 11453;
inline constexpr int kProductionLinkedParentIntensity = 11454;
inline constexpr int kProductionLinks = 11460;
inline constexpr int kProductionDaughterIntensity = 11455;
inline constexpr int kProductionParentMode = 11461;
inline constexpr int kProductionDaughterMode = 11462;
inline constexpr int kProductionChooseFragment = 11466;
inline constexpr int kProductionFragment = 11468;
inline constexpr int kProductionFragmentLinksLabel = 11470;
inline constexpr int kProductionFragmentLinks = 11471;
inline constexpr int kProductionShowLinks = 11465;
inline constexpr int kProductionMatrix = 11469;
inline constexpr int kProductionAllLinks = 11467;

class TSecTarStatDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TSecTarStatDlg(QWidget* parent);

  int LinkCount() const { return linkCount_; }
  const Ccalc& Fragment() const { return fragment_; }

 protected:
  void SetupWindow() override;

 private:
  void ComputeStatistics();
  void UpdateFragment();
  void CmChooseFragment();
  void CmShowLinks();
  void CmAllLinkTable();
  void CmEXMatrix();
  void ShowReport(const std::string& path, const std::string& text);

  Ccalc fragment_;
  bool ready_ = false;
  int mode_ = 0;  // 0 parent, 1 daughter
  int targetIndex_ = 0;
  int fragmentLinkCount_ = 0;
  int linkCount_ = 0;
};

// Registers the dialog for its launcher.
void RegisterProductionStatisticsDialog();

}  // namespace zefa::ui
