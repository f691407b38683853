#pragma once
// TIsotopDlg (resource 1016, "Isotopes"): the state of the chosen nucleus in
// the nuclide-chart table, its discovery mark, the colours of each state, the
// kinds of nuclei the chart shows, and two operations over the whole table.
// State and discovery changes are written to their files at once; Quit puts
// back the display options only.

#include <optional>

#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "settings/program_options.h"

namespace zefa::ui {

inline constexpr int kIsotopesDialog = 1016;

enum IsotopesDialogControl : int {
  kIsotopeStateCombo = 2665,
  kIsotopeChangeButton = 2666,
  kIsotopeAtomicMass = 2667,
  kShowUnboundBox = 2668,
  kShowUnknownBox = 2669,
  kIsotopeMassSource = 2670,
  kIsotopeDecayModes = 2671,
  kTransformUnknownButton = 2672,
  kSearchBoundButton = 2673,
  kUnboundThresholdEdit = 2674,
  kIncludeUnboundBox = 2675,
  kIsotopeElementName = 2677,
  kDiscoveryAvailableBox = 2678,
  kSeeHistoryButton = 2679,
  kDiscoveryHistoryBox = 2680,
  kDecayAnalysisButton = 2681,
  kShowIsomersBox = 2682,
  kBranchRatioButton = 7199,
  kColourStateCombo = 9190,
  kBackgroundColourControl = 9192,
  kElementColourControl = 9193,
  kRateColourControl = 9194,
  kIsotopesMakeDefault = 10519,
};

// The question before an operation that rewrites the whole table.
inline constexpr const char* kWholeTableQuestion = "Change the whole table of nuclide states?";

class TIsotopDlg : public TCNSDlg {
  Q_OBJECT

 public:
  TIsotopDlg(QWidget* parent, Celement& nucleus, int resourceId = kIsotopesDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CheckNucleus(bool forceError) override;
  void OnNucleusValid() override { Refresh(); }
  virtual void Refresh();

 private:
  // The eight display options Quit puts back.
  struct DisplayOptions {
    int showIsomers, showUnbound, showUnknown, includeUnbound, discoveryHistory;
    double thresholdUnbound, thresholdStable, branchRatio;
  };
  static DisplayOptions CurrentDisplayOptions();
  static void RestoreDisplayOptions(const DisplayOptions& options);

  void ChangeState();
  void ShowKindsChanged();
  void IncludeUnboundChanged();
  void ThresholdTyped();
  void DiscoveryHistoryChanged();
  void DiscoveryMarkChanged();
  void SeeHistory();
  void ShowStateColours();
  void ChooseStateColour(int controlId);
  // Asks first; false on No.
  bool ConfirmWholeTable();
  void TransformUnknown();
  void SearchBound();
  void OpenOther(int resourceId);

  DisplayOptions saved_;
};

// The chart state chosen for the nucleus: stored, the table written (a
// failure told), the results judged, the nucleus selected and the chart redrawn.
void StoreChartState(const Celement& nucleus, int state);

// Puts the isotopes dialog into the dialog registry.
void RegisterIsotopesDialog();

}  // namespace zefa::ui
