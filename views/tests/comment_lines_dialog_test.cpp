// The several-line comments dialog: Ctrl+Enter begins a line, Enter presses
// OK, at most 199 characters are taken.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "testing/gui_harness.h"
#include "views/comment_lines.h"
#include "views/comments_dialog.h"

namespace zefa::ui {
namespace {

using testing_support::FindControl;

// The control number under which both tests find the text field in the dialog.
constexpr int kLinesCell = 581;

TEST(CommentLinesDialog, CtrlEnterBeginsALineAndEnterConfirms) {
  std::string text = "first";
  TCommentsDlg dialog(nullptr, text, kCommentLinesDialog);
  dialog.show();
  QApplication::processEvents();
  auto* cell = FindControl<TCommentLines>(dialog, kLinesCell);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->toPlainText().toStdString(), "first");
  cell->setFocus();
  // New text goes in at the cursor, so it is moved behind "first" before the line break is typed.
  cell->moveCursor(QTextCursor::End);
  QTest::keyClick(cell, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(cell, "second");
  EXPECT_TRUE(dialog.isVisible());
  // The same key without Ctrl closes the dialog with OK, and only then is the caller's string
  // compared.
  QTest::keyClick(cell, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(text, "first\nsecond");
}

TEST(CommentLinesDialog, TakesAtMost199CharactersAndQuitKeepsTheText) {
  // The line break counts as a character: 150 + 1 + 100 makes 251, which the field cuts to
  // kCommentLength on opening. It is then full, so the three typed letters change nothing.
  // Rejecting leaves the caller's string at its full 251.
  std::string text = std::string(150, 'a') + "\n" + std::string(100, 'b');
  TCommentsDlg dialog(nullptr, text, kCommentLinesDialog);
  dialog.show();
  auto* cell = FindControl<TCommentLines>(dialog, kLinesCell);
  EXPECT_EQ(cell->toPlainText().size(), kCommentLength);
  cell->moveCursor(QTextCursor::End);
  QTest::keyClicks(cell, "ccc");
  EXPECT_EQ(cell->toPlainText().size(), kCommentLength);
  dialog.reject();
  EXPECT_EQ(text.size(), 251u);
  testing_support::SaveRenderings(dialog, "comment_lines");
}

}  // namespace
}  // namespace zefa::ui
