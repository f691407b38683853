// The main window's stripper-foil command opens the lifetime dialog beside it.

#include <gtest/gtest.h>

#include <QApplication>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "platform/ui/command_target.h"
#include "tools/dialogs/foil_lifetime_dialog.h"

namespace zefa::ui {
namespace {

// Starts the whole program, sends the stripper-foil command twice and counts the visible lifetime
// dialogs after each: one, then two, so a second command must open another dialog and not reuse
// the first.
class FoilLifetimeCommand : public ProgramTest {};

TEST_F(FoilLifetimeCommand, OpensAModelessDialogEachTime) {
  ASSERT_EQ(Start(), 0);
  ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCmStripperFoilLifetime));
  for (int opened = 1; opened <= 2; ++opened) {
    ASSERT_TRUE(Send(gMainWindowTarget, kCmStripperFoilLifetime));
    std::vector<TFoilLifeTimeDlg*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<TFoilLifeTimeDlg*>(widget); dialog && dialog->isVisible()) dialogs.push_back(dialog);
    // Stops the test on a wrong count, so front() below is never called on an empty list.
    ASSERT_EQ(static_cast<int>(dialogs.size()), opened);
    EXPECT_FALSE(dialogs.front()->isModal());
  }
  // Closes the dialogs, which would otherwise outlast the test body.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<TFoilLifeTimeDlg*>(widget)) dialog->close();
}

}  // namespace
}  // namespace zefa::ui
