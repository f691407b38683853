#pragma once
// TExcitationFileDlg (17497): chooses, views or clears the excitation-function
// file of a catcher set-up. It works on a private copy of the set-up, which
// only OK hands back.

#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "tools/setup/isol_catcher.h"

namespace zefa::ui {

inline constexpr int kExcitationFileDialog = 17497;

enum ExcitationFileControl : int {
  kExOpenButton = 17481,
  kExViewButton = 17482,
  kExClearButton = 17495,
  kExFileNameText = 17483,
  kExRowsText = 17486,
};

class TExcitationFileDlg : public Dialog {
  Q_OBJECT

 public:
  TExcitationFileDlg(QWidget* parent, o_isol_catcher& record, int resourceId = kExcitationFileDialog);

 protected:
  void SetupWindow() override { ShowExcitationFile(); }
  void CmOk() override;

 private:
  void CmOpenFile();
  void CmViewFile();
  void CmClear();
  void ShowExcitationFile();

  o_isol_catcher& record_;
  o_isol_catcher edited_;
  bool loaded_;
  FileDialogData fileRecord_;
};

}  // namespace zefa::ui
