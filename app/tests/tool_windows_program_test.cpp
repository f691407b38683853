// The ten tool windows of the Databases and Utilities menus open from the
// running program beside the main window: modeless, one of a kind (raised
// when asked for again), and gone with the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <vector>

#include "app/tests/program_fixture.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/dialog.h"
#include "settings/global_objects.h"

namespace zefa::ui {
namespace {

using testing::ProgramTest;

class ToolWindows : public ProgramTest {};

// The visible dialogs of the resource.
std::vector<Dialog*> Shown(int resource) {
  std::vector<Dialog*> shown;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible() && dialog->ResourceId() == resource)
      shown.push_back(dialog);
  return shown;
}

TEST_F(ToolWindows, StayOpenBesideTheMainWindowOneOfAKind) {
  ASSERT_EQ(Start(), 0);
  QCoreApplication::processEvents();
  const struct {
    int command, resource;
  } windows[] = {{18909, 1541}, {29910, 1542}, {29914, 1032}, {22916, 1061}, {22918, 1063},
                 {22915, 1059}, {22917, 1062}, {18855, 1016}, {22919, 1064}, {29915, 1065}};
  std::vector<QPointer<Dialog>> opened;
  for (const auto& w : windows) {
    ASSERT_TRUE(Send(gMainWindowTarget, w.command)) << w.command;
    std::vector<Dialog*> shown = Shown(w.resource);
    ASSERT_EQ(shown.size(), 1u) << w.command;
    EXPECT_FALSE(shown.front()->isModal()) << w.command;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << w.command;
    // The main window takes a command while the tool window is open.
    Ccalc entry(*gSettingNucleus);
    entry.ResizeResults();
    entry.SetResultsToOne();
    RegisterResult(entry);
    ASSERT_TRUE(Send(gMainWindowTarget, kCmClearAllRateCalculations));
    EXPECT_EQ(gLastResultIndex, -1) << w.command;
    // Asked again, the same window comes up, also after it was hidden.
    shown.front()->hide();
    ASSERT_TRUE(Send(gMainWindowTarget, w.command));
    EXPECT_EQ(Shown(w.resource), shown) << w.command;
    opened.emplace_back(shown.front());
  }
  app_.reset();
  for (std::size_t i = 0; i < opened.size(); ++i) EXPECT_TRUE(opened[i].isNull()) << windows[i].command;
}

}  // namespace
}  // namespace zefa::ui
