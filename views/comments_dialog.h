#pragma once
// TCommentsDlg: the "Comments" dialog through which the user types a comment
// or title that another part of the program owns: one line (resource 1011) or
// several (1012, Ctrl+Enter begins a line). It edits the caller's text in
// place on OK (at most kCommentLength characters, or the length given); Quit
// leaves the text as it was. The caller decides what happens after OK.

#include <string>

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kCommentsDialog = 1011;
inline constexpr int kCommentLinesDialog = 1012;
inline constexpr int kCommentLength = 199;

class TCommentsDlg : public Dialog {
  Q_OBJECT

 public:
  TCommentsDlg(QWidget* parent, std::string& text, int resourceId = kCommentsDialog, int length = kCommentLength);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  std::string& text_;
  int length_;
};

}  // namespace zefa::ui
