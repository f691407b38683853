/*
 * A plain-text cell that enforces its length limit after the fact: each text change runs
 * CutToLimit, which removes the excess. The cut itself signals another change, but that nested
 * call finds no excess and returns.
 */
#include "views/comment_lines.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <algorithm>

namespace zefa::ui {

TCommentLines::TCommentLines(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { CutToLimit(); });
}

void TCommentLines::SetMaxLength(int length) {
  // A negative length counts as 0, and a lower limit cuts the present text at once.
  maxLength_ = std::max(length, 0);
  CutToLimit();
}

void TCommentLines::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter) {
    QPlainTextEdit::keyPressEvent(event);
  } else if (event->modifiers() & Qt::ControlModifier) {
    insertPlainText("\n");
  } else {
    event->ignore();
  }
}

// Drops what the last change put beyond the limit, just before the cursor.
void TCommentLines::CutToLimit() {
  const int excess = static_cast<int>(toPlainText().size()) - maxLength_;
  if (excess <= 0) return;
  QTextCursor cursor = textCursor();
  const int end = cursor.position();
  // Too little text stands before the cursor to remove: with limit 10, 13 characters and the
  // cursor at 2, the end of the text is dropped instead.
  if (end < excess) {
    setPlainText(toPlainText().left(maxLength_));
    return;
  }
  // With limit 10, 13 characters and the cursor at 8, this selects positions 5 to 7.
  cursor.setPosition(end - excess);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

}  // namespace zefa::ui
