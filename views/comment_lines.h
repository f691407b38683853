#pragma once
// TCommentLines: the text cell of the several-line comments dialog. It holds
// at most MaxLength characters (what goes beyond is not taken); Enter is left
// to the dialog, which presses OK, and Ctrl+Enter begins a new line.

#include <QPlainTextEdit>

namespace zefa::ui {

class TCommentLines : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TCommentLines(QWidget* parent = nullptr);

  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CutToLimit();

  int maxLength_ = 32767;
};

}  // namespace zefa::ui
