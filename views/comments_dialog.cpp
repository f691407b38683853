/*
 * Edits a caller's string through one text cell: SetupWindow shows it and CmOk alone writes it
 * back, cut to the given length. The dialog keeps a reference, so the string must outlive it.
 */
#include "views/comments_dialog.h"

#include "platform/ui/button_glyphs.h"
#include "views/comment_lines.h"

namespace zefa::ui {

namespace {
constexpr int kTextCell = 581;
}

TCommentsDlg::TCommentsDlg(QWidget* parent, std::string& text, int resourceId, int length)
    : Dialog(parent, resourceId), text_(text), length_(length) {
  if (resourceId != kCommentLinesDialog) {
    SetTextLimit(kTextCell, length_);
  } else if (auto* lines = Control<TCommentLines>(kTextCell)) {
    lines->SetMaxLength(length_);
  }
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TCommentsDlg::SetupWindow() { SetText(kTextCell, text_); }

void TCommentsDlg::CmOk() {
  text_ = Text(kTextCell).substr(0, length_);
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
