// The comments dialog: OK stores the typed line (at most 199 characters),
// Quit leaves the caller's text as it was.

#include "views/comments_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

constexpr int kTextCell = 581;

// Opens the dialog on text, types typed into it and closes it with the button.
int Edit(std::string& text, const QString& typed, int closeWith) {
  TCommentsDlg dialog(nullptr, text);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kTextCell)->text().toStdString(), text);
  if (typed.isEmpty())
    FindControl<QLineEdit>(dialog, kTextCell)->clear();
  else
    TypeInto(dialog, kTextCell, typed);
  ClickControl(dialog, closeWith);
  return dialog.result();
}

TEST(CommentsDialog, OkStoresTheLineAndQuitKeepsTheOldOne) {
  std::string text = "first run";
  EXPECT_EQ(Edit(text, "second run", kIdCancel), kIdCancel);
  EXPECT_EQ(text, "first run");
  EXPECT_EQ(Edit(text, "second run", kIdOk), kIdOk);
  EXPECT_EQ(text, "second run");
  EXPECT_EQ(Edit(text, "", kIdOk), kIdOk);
  EXPECT_EQ(text, "");
}

TEST(CommentsDialog, ALongLineIsCutTo199Characters) {
  std::string text;
  Edit(text, QString(250, 'x'), kIdOk);
  EXPECT_EQ(text, std::string(kCommentLength, 'x'));
}

TEST(CommentsDialog, Renders) {
  std::string text = "42S from 48Ca on Be";
  TCommentsDlg dialog(nullptr, text);
  dialog.show();
  testing_support::SaveRenderings(dialog, "comments");
  dialog.reject();
}

}  // namespace
}  // namespace zefa::ui
