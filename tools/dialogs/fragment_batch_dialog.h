#pragma once
// TES_BatchDlg (resource 3902): the input Z-N list, the result file and the
// number of Monte Carlo events per fragment of the two-fragment registration
// efficiency batch. "Calculate" stores the number of events and reports the
// list's entry count through the caller's variable.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kFragmentBatchDialog = 3902;

enum FragmentBatchControl : int {
  kFbInputName = 7396,
  kFbInputBrowse = 7397,
  kFbView = 7398,
  kFbCount = 7399,
  kFbOutputName = 27390,
  kFbOutputBrowse = 27391,
  kFbEvents = 27392,
};

class TES_BatchDlg : public Dialog {
  Q_OBJECT

 public:
  TES_BatchDlg(QWidget* parent, int* count, int resourceId = kFragmentBatchDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void LoadList();
  void UpdateControls();
  void CmInputBrowse();
  void CmOutputBrowse();
  void CmView();

  int* count_;
  bool hasInput_ = false;
  bool batchReady_ = false;
};

}  // namespace zefa::ui
