#pragma once
// TBlockOptionDlg: what every block of the line has in common (resource
// 18600): its name (automatic or given), its length, the quadrupoles drawn at
// its ends in the scheme and, for a Wien filter or an RF separator, the share
// of the block length the filter takes. It shows the block's kind and its
// distances from the target. Everything but the name is written on OK; Cancel
// gives the block its former name back. The length is written only when its
// cell was edited, so that a disabled block (shown with length 0) keeps its own.

#include <string>

#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK;
class BLOCK_Optic;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kBlockSettingsDialogResource = 18600;

class TBlockOptionDlg : public Dialog {
  Q_OBJECT

 public:
  TBlockOptionDlg(QWidget* parent, BLOCK& block, int resourceId = kBlockSettingsDialogResource);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

 private:
  void LengthChanged();
  void ApplyName();

  BLOCK& block_;
  BLOCK_Optic* optical_;
  bool beginEnabled_;
  bool endEnabled_;
  bool ratioShown_;
  bool eBlock_;
  bool lengthEdited_ = false;
  double length_ = 0;
  double upstream_ = 0;
  int quadsBefore_ = 0;
  int quadsAfter_ = 0;
  bool savedUserLabel_;
  std::string savedLabel_;
};

}  // namespace zefa::ui
