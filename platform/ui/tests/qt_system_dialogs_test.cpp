/*
 * Opens the real Qt file and colour dialogs and answers them from a callback that has to be set up
 * first, because the asking call blocks until its dialog closes. Each test accepts once and
 * cancels once; a cancel must come back as nullopt, not as a path or colour.
 */
#include "platform/ui/qt_system_dialogs.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFileDialog>

#include "testing/gui_harness.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

TEST(QtSystemDialogsTest, TheFileDialogShowsTheRequestAndGivesThePathChosen) {
  testing::TempFolder folder;
  QtSystemDialogs dialogs;
  // The leading true asks for a save dialog; the filter text holds two filters, parted by ";;".
  const FileRequest request{true, "Save results", "Text files (*.txt);;All files (*)",
                            folder.Path(), "run1.txt"};
  testing_support::WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Save results");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.nameFilters(), QStringList({"Text files (*.txt)", "All files (*)"}));
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), folder.Path());
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog&>(dialog).accept();  // as the Save button does
  });
  EXPECT_EQ(dialogs.AskFileName(request), folder / "run1.txt");
  testing_support::WhenModalShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(dialogs.AskFileName(request), std::nullopt);
}

TEST(QtSystemDialogsTest, TheColourDialogStartsFromTheColourGiven) {
  QtSystemDialogs dialogs;
  testing_support::WhenModalShows<QColorDialog>([](QColorDialog& dialog) {
    EXPECT_EQ(dialog.currentColor(), QColor(10, 20, 30));
    dialog.setCurrentColor(QColor(200, 100, 50));
    dialog.accept();
  });
  EXPECT_EQ(dialogs.AskColour(Rgb(10, 20, 30)), Rgb(200, 100, 50));
  testing_support::WhenModalShows<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(dialogs.AskColour(0), std::nullopt);
}

}  // namespace
}  // namespace zefa::ui
