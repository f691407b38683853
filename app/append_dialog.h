#pragma once
// TAppendDlg: "Append blocks from a file" (resource 8750) asks after which
// block of the line the appended blocks go: the stripper or an enabled block
// behind it, the last one offered first. OK stores the chosen block; Quit
// leaves the result as it was.

#include <vector>

#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

inline constexpr int kAppendBlocksDialog = 8750;

class TAppendDlg : public Dialog {
  Q_OBJECT

 public:
  TAppendDlg(QWidget* parent, BLOCK*& result, int resourceId = kAppendBlocksDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  BLOCK*& result_;
  std::vector<BLOCK*> offered_;
};

}  // namespace zefa::ui
