#include "platform/ui/qt_system_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <utility>

#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

// Acts on the modal dialog of type T once it is shown.
template <class T>
void WhenShown(std::function<void(T&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
    if (dialog->isVisible()) dialog->reject();  // a failed expectation still ends the test
  });
}

TEST(QtSystemDialogsTest, TheFileDialogShowsTheRequestAndGivesThePathChosen) {
  testing::TempFolder folder;
  QtSystemDialogs dialogs;
  const FileRequest request{true, "Save results", "Text files (*.txt);;All files (*)",
                            folder.Path(), "run1.txt"};
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Save results");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.nameFilters(), QStringList({"Text files (*.txt)", "All files (*)"}));
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), folder.Path());
    static_cast<QDialog&>(dialog).accept();  // as the Save button does
  });
  EXPECT_EQ(dialogs.AskFileName(request), folder / "run1.txt");
  WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(dialogs.AskFileName(request), std::nullopt);
}

TEST(QtSystemDialogsTest, TheColourDialogStartsFromTheColourGiven) {
  QtSystemDialogs dialogs;
  WhenShown<QColorDialog>([](QColorDialog& dialog) {
    EXPECT_EQ(dialog.currentColor(), QColor(10, 20, 30));
    dialog.setCurrentColor(QColor(200, 100, 50));
    dialog.accept();
  });
  EXPECT_EQ(dialogs.AskColour(Rgb(10, 20, 30)), Rgb(200, 100, 50));
  WhenShown<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(dialogs.AskColour(0), std::nullopt);
}

}  // namespace
}  // namespace zefa::ui
