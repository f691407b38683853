#pragma once
// TSetupArrayDlg: one operation on a run of consecutive blocks after the
// stripper (resource 29551): switch them on or off, delete them, or move them
// behind another block (the stripper or a block outside the run). It stays
// open until Quit; each Execute changes the live line and resets the main
// window (26277).

#include <vector>

#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

class TSetupArrayDlg : public Dialog {
  Q_OBJECT

 public:
  enum Operation : int { kEnable = 0, kDisable = 1, kDelete = 2, kCopy = 3, kMove = 4 };

  explicit TSetupArrayDlg(QWidget* parent, int resourceId = 29551);

 protected:
  void SetupWindow() override;
  // Execute.
  void CmOk() override;

 private:
  void FillLists();
  void ReadArray();
  void ReadOperation();

  int operation_ = kEnable;
  int first_ = 0;
  int last_ = 0;
  int anchor_ = 0;
};

}  // namespace zefa::ui
