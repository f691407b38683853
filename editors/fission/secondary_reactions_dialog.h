#pragma once
// TSecReactDlg (resource 1084, "Secondary reactions in target"): whether the
// contributions of secondary reactions in the production target enter the
// rates, the size of their distributions, the cross-section model of the
// secondary steps and the filters of the three procedures; the store of
// coefficients (count, calculate, clear, plots) and the ".cs2" file of reduced
// cross sections.

#include <iterator>
#include <string>

#include "foundation/quantity_ranges.h"
#include "platform/ui/dialog.h"

namespace zefa {
class SecondaryReactionFilter;
}

namespace zefa::ui {

inline constexpr int kSecondaryReactionsDialog = 1084;
inline constexpr int kCmSecondaryReactions = 22903;
inline constexpr int kCmSecondaryReactionAnalysis = 22906;
inline constexpr int kSecondaryPointSizes[] = {16, 32, 64, 128, 256, 512, 1024};
static_assert(std::size(kSecondaryPointSizes) == 7 && kSecondaryPointSizes[6] == kPointCountRange.hi,
              "the most points the documents take");

enum SecondaryReactionsControl : int {
  kSrUseBox = 5662,
  kSrSizeList = 1641,
  kSrModelList = 10524,
  kSrBottomDeltaN = 7861,
  kSrBottomDeltaZ = 7862,
  kSrTopDeltaN = 7863,
  kSrTopDeltaZ = 7864,
  kSrLineCount = 7866,
  kSrFilterList = 7870,  // 7870..7872: procedures #0..#2
  kSrModeText = 10523,
  kSrCountText = 7880,
  kSrCalculateButton = 10522,
  kSrSaveButton = 7882,
  kSrClearButton = 10521,
  kSrReducedPlotButton = 7884,
  kSrCoefficientPlotButton = 7885,
  kSrAnalysisButton = 7857,
  kSrMakeDefault = 10519,
  kSrApply = 10520,
};

// Index in kSecondaryPointSizes of the first size not below points; 2 ("64") when none.
int SecondaryPointSizeIndex(int points);

class TSecReactDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TSecReactDlg(QWidget* parent, int resourceId = kSecondaryReactionsDialog);

  // Apply: false (nothing stored) when a filter cell is negative.
  bool Apply();

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void Modified();
  void RefreshState();
  void Calculate();
  void SaveReducedCrossSections();

  int keptModel_ = 0;
  bool modified_ = false;
  std::string savedPath_;
};

}  // namespace zefa::ui
