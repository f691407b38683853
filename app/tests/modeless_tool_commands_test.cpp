// The main window's tool commands that open a modeless window beside it: each
// command is enabled and opens a new window each time.

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "platform/ui/command_target.h"
#include "tools/dialogs/bi_search_dialog.h"
#include "tools/dialogs/error_of_mean_dialog.h"
#include "tools/dialogs/foil_lifetime_dialog.h"
#include "tools/dialogs/hfb_mass_converter_dialog.h"
#include "tools/dialogs/moter_plot_dialog.h"
#include "tools/dialogs/pocket_calculator_dialog.h"
#include "tools/dialogs/range_optimiser_dialog.h"

namespace zefa::ui {
namespace {

using testing::ProgramTest;

// Lists the top-level windows of type T that are on screen. Hidden ones are left out, so a window
// that was closed but still exists does not count. Returning base pointers gives all instances the
// same signature, which lets the table of cases hold them.
template <class T>
std::vector<Dialog*> VisibleOf() {
  std::vector<Dialog*> dialogs;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible()) dialogs.push_back(dialog);
  return dialogs;
}

class ModelessToolCommands : public ProgramTest {};

TEST_F(ModelessToolCommands, OpenANewWindowEachTime) {
  struct Case {
    int command;
    std::function<std::vector<Dialog*>()> visible;
  };
  const Case cases[] = {{kCmStripperFoilLifetime, VisibleOf<TFoilLifeTimeDlg>},
                        {kCmMathematicalCalculator, VisibleOf<TCalc>},
                        {kCmErrorOfMean, VisibleOf<TErrorMeanDlg>},
                        {kCmHfbMassConverter, VisibleOf<T_KAVOmassDlg>},
                        {kCmMoterPlot, VisibleOf<TMoterPlotDlg>},
                        {kCmBiSearch, VisibleOf<TBiDlg>},
                        {kCmRangeOptimizer, VisibleOf<TRangeOptimDlg>}};
  ASSERT_EQ(Start(), 0);
  for (const Case& c : cases) {
    ASSERT_TRUE(App().Frame()->IsCommandEnabled(c.command)) << c.command;
    // The number of visible windows must go from 1 to 2; a command that only raised its first
    // window again would leave it at 1 and fail on the second pass.
    for (int opened = 1; opened <= 2; ++opened) {
      ASSERT_TRUE(Send(gMainWindowTarget, c.command)) << c.command;
      const std::vector<Dialog*> dialogs = c.visible();
      ASSERT_EQ(static_cast<int>(dialogs.size()), opened) << c.command;
      EXPECT_FALSE(dialogs.front()->isModal()) << c.command;
    }
    // The windows are closed before the next command is tried. visible() returns its own list, so
    // closing them does not disturb the loop.
    for (Dialog* dialog : c.visible()) dialog->close();
  }
}

}  // namespace
}  // namespace zefa::ui
