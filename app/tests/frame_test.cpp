// The frame's routing of commands, the File menu's recent files, context
// help, the distribution pop-ups and the status bar of the started program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QToolBar>
#include <QTest>
#include <string>
#include <vector>

#include "app/command_actions.h"
#include "platform/ui/command_ids.h"
#include "app/frame.h"
#include "app/plot_menu_ids.h"
#include "app/plot_menus.h"
#include "app/status_bar.h"
#include "app/tests/program_fixture.h"
#include "beamline/optics_recalculation.h"
#include "platform/ui/shell_open.h"
#include "settings/internet_options.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::ProgramTest;
using testing::ScriptedMainWindow;

// Starts the whole program for each test and drives its frame with command ids, key clicks and
// opened menus. The effect is then read where it lands: in the scripted main window's records, the
// menus' actions, the status bar's gadgets or the URLs handed to the opener. Watch() binds a
// recording handler in the main window, so ran_ holds the commands that reached it, in order.
// Posted commands reach it only after sendPostedEvents(), which the tests call between the action
// and the check.
class FrameTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so Frame() can dereference the
    // pointer unchecked.
    ASSERT_EQ(Start(), 0);
  }
  TFrame& Frame() { return *App().Frame(); }
  ScriptedMainWindow& Client() { return App().Window(); }
  // Binds a handler to the id that records that the main window ran it.
  void Watch(int id) {
    Client().OnCommand(id, [this, id] { ran_.push_back(id); });
  }

  std::vector<int> ran_;
};

TEST_F(FrameTest, PerBlockItemsReachTheMainWindowAsTheirMessages) {
  for (int id : {36302, 36797}) Watch(id);
  // 36302 and 36797 lie one below and one above the ids sent on as plot messages, so they pin both
  // ends of that range: 36303 and 36796 become messages, their outer neighbours run as ordinary
  // commands.
  for (int id : {36303, 36796, 41303, 36302, 36797}) Frame().EvCommand(id);
  const std::vector<std::pair<int, int>> messages = {
      {kPerBlockPlotMessage, 36303}, {kPerBlockPlotMessage, 36796}, {kPerBlockMonteCarloMessage, 41303}};
  EXPECT_EQ(Client().perBlockMessages, messages);
  EXPECT_EQ(ran_, std::vector<int>({36302, 36797}));
}

TEST_F(FrameTest, StatusCheckBoxCommandIsPostedToTheMainWindow) {
  Watch(kCmChargeStateBox);
  Frame().EvCommand(kCmChargeStateBox);
  // Nothing may have run yet: a handler called directly from EvCommand would already have filled
  // ran_. The command arrives once the posted events are delivered.
  EXPECT_TRUE(ran_.empty());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(ran_, std::vector<int>({kCmChargeStateBox}));
}

TEST_F(FrameTest, RecentFilesStandAboveExitAndOpenAfterTheSaveQuestion) {
  ASSERT_TRUE(App().SaveMenuChoice("/runs/a.zpp"));
  ASSERT_TRUE(App().SaveMenuChoice("/runs/b.zpp"));
  QMenu* file = MenuHolding(*Frame().menuBar(), kCmExit);
  ASSERT_NE(file, nullptr);
  // Opening the menu repeatedly must not pile up entries. After three openings there are still
  // exactly two files between the separators at exit - 4 and exit - 1.
  for (int i = 0; i < 3; ++i) {
    file->popup({0, 0});
    file->close();
  }
  const QList<QAction*> actions = file->actions();
  const qsizetype exit = actions.indexOf(FindCommand(*Frame().menuBar(), kCmExit));
  // indexOf gives -1 for an action that is not in the menu, so this check covers that case as well
  // as the reads down to exit - 4.
  ASSERT_GE(exit, 4);
  EXPECT_TRUE(actions[exit - 1]->isSeparator());
  EXPECT_EQ(CommandId(actions[exit - 2]), kFirstRecentFileId + 1);
  // The file saved last takes the first recent id: b.zpp stands at exit - 3 and a.zpp below it at
  // exit - 2.
  EXPECT_EQ(CommandId(actions[exit - 3]), kFirstRecentFileId);
  EXPECT_TRUE(actions[exit - 4]->isSeparator());
  EXPECT_TRUE(actions[exit - 3]->isEnabled());

  // Cancel must stop the opening after the question, while No lets it go on. The count of 2 shows
  // that the question is asked again at the second attempt.
  Client().saveAnswer = kIdCancel;
  actions[exit - 3]->trigger();
  EXPECT_EQ(Client().saveQuestions, 1);
  EXPECT_TRUE(Client().openedRecentFiles.empty());
  Client().saveAnswer = kIdNo;
  actions[exit - 3]->trigger();
  EXPECT_EQ(Client().saveQuestions, 2);
  EXPECT_EQ(Client().openedRecentFiles, std::vector<std::string>({"/runs/b.zpp"}));
}

TEST_F(FrameTest, CommandsAreEnabledByTheirHandlersAndRules) {
  struct Case {
    int id;
    bool enabled;
  };
  const Case cases[] = {
      {kCmClearAllRateCalculations, true},  // the main window's
      {kCmMonteCarloMenu, true},            // the frame's
      {kCmHelpContents, true},              // the application's
      {kFirstRecentFileId, true},
      {kCmExit, true},
      {28332, true},                        // File > Append blocks
      {11854, true},                        // a launcher of a registered dialog
      {kCmUpdateUserFolder, false},         // the program works in its own folder
  };
  for (const Case& c : cases) EXPECT_EQ(Frame().IsCommandEnabled(c.id), c.enabled) << c.id;
  for (const QAction* action : Frame().Toolbar().actions()) {
    // Actions without a command id give 0 and are passed over; the others must agree with the
    // frame's own answer.
    if (const int id = CommandId(action)) {
      EXPECT_EQ(action->isEnabled(), Frame().IsCommandEnabled(id)) << id;
    }
  }
  // The per-block items follow their blocks.
  const PlotMenus& items = *Client().GetPlotMenus();
  ASSERT_NE(items.Item(0), nullptr);
  EXPECT_EQ(Frame().IsCommandEnabled(PlotMenuItemId(3, 0)), items.Item(0)->IsEnabled());
  // The last slot of the same menu stands for a place with no block behind it, and must be
  // disabled.
  EXPECT_FALSE(Frame().IsCommandEnabled(PlotMenuItemId(3, kPlotMenuSlotCount - 1)));
}

class ContextHelpTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    savedBase_ = gDocumentationBase;
    gDocumentationBase = "https://docs.example.org/zefa/";
    // The installed opener hands back the one it replaces, which TearDown needs. The lambda
    // records only the part after the # and captures this, so it must be gone before the fixture
    // is destroyed.
    previousOpener_ = ui::InstallUrlOpener([this](const QUrl& url) {
      opened_.push_back(url.fragment().toStdString());
      return true;
    });
  }
  void TearDown() override {
    ui::InstallUrlOpener(std::move(previousOpener_));
    gDocumentationBase = savedBase_;
    FrameTest::TearDown();
  }

  std::vector<std::string> opened_;

 private:
  std::string savedBase_;
  ui::UrlOpener previousOpener_;
};

// Help mode lasts for one command: the first EvCommand is used up by opening the topic and its
// handler stays silent, the second runs the handler and opens no further page.
TEST_F(ContextHelpTest, ShiftF1ThenACommandOpensItsTopicAndTheNextCommandRuns) {
  Watch(kCmClearCalculations);
  QTest::keyClick(&Frame(), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_TRUE(App().HelpMode());
  Frame().EvCommand(kCmClearCalculations);
  EXPECT_TRUE(ran_.empty());
  EXPECT_EQ(opened_, std::vector<std::string>({"context-26208"}));
  EXPECT_FALSE(App().HelpMode());
  Frame().EvCommand(kCmClearCalculations);
  EXPECT_EQ(ran_, std::vector<int>({kCmClearCalculations}));
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(ContextHelpTest, EscapeEndsHelpModeAndF1AloneOpensTheContents) {
  QTest::keyClick(&Frame(), Qt::Key_F1, Qt::ShiftModifier);
  QTest::keyClick(&Frame(), Qt::Key_Escape);
  EXPECT_FALSE(App().HelpMode());
  QTest::keyClick(&Frame(), Qt::Key_F1);
  // Exactly one entry also shows that neither Shift+F1 nor Escape opened a page by itself.
  EXPECT_EQ(opened_, std::vector<std::string>({""}));
}

TEST_F(ContextHelpTest, F1OverAnOpenMenuOpensTheTopicOfTheHighlightedItem) {
  QMenu* file = MenuHolding(*Frame().menuBar(), kCmExit);
  ASSERT_NE(file, nullptr);
  file->popup({0, 0});
  // The highlight is set directly, without a mouse, and the key goes to the menu because an open
  // popup takes the keyboard. Help must then close the menu and leave help mode off.
  file->setActiveAction(FindCommand(*Frame().menuBar(), kCmExit));
  QTest::keyClick(file, Qt::Key_F1);
  EXPECT_EQ(opened_, std::vector<std::string>({"context-24310"}));
  EXPECT_FALSE(file->isVisible());
  EXPECT_FALSE(App().HelpMode());
}

TEST_F(FrameTest, DistributionButtonsPopUpTheirPlotSubMenus) {
  // The plot menu is found by its position in the menu bar, so a menu inserted before it shifts
  // this index. Its sub-menus follow the button ids from 36289: 36294 opens the one at 5, 36297
  // the one at 8.
  const QList<QAction*> plotMenus = Frame().menuBar()->actions()[6]->menu()->actions();
  for (int id : {36289, 36294, 36297}) {
    Frame().EvCommand(id);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << id;
    EXPECT_EQ(popup, plotMenus[id - 36289]->menu()) << id;
    // Closed before the next round, or activePopupWidget() could still return this popup.
    popup->close();
  }
  Frame().EvCommand(kCmMonteCarloMenu);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup, MenuHolding(*Frame().menuBar(), PlotMenuStripperId(kMonteCarloFamily)));
  popup->close();
}

TEST_F(FrameTest, StatusBarShowsTheStateAndItsCheckBoxSwitchesChargeStates) {
  StatusBar& bar = Frame().GetStatusBar();
  EXPECT_EQ(bar.GadgetText(StatusBar::kCalcCount), "Ncalc=0   ");
  // The expected text shows the x term rounded to two decimals, -1.234 as -1.23. The y term is set
  // to a different value, so a mix-up of the two would show.
  gTotalMatrix(kX, kDelta) = -1.234;
  gTotalMatrix(kY, kDelta) = 0.5;
  gDefaultBinCount = 64;
  gActiveMechanisms = 1;
  App().ShowDistributionInfo();
  EXPECT_EQ(bar.GadgetText(StatusBar::kDistributionInfo), "DG=-1.23mm/%    NP=64    R=0x01");

  QCheckBox* box = bar.ChargeStateCheckBox();
  const QRect gadget = bar.GadgetRect(StatusBar::kChargeStates);
  EXPECT_EQ(box->x(), gadget.left() + 3);
  EXPECT_TRUE(gadget.contains(box->geometry().center()));
  EXPECT_FALSE(box->isChecked());

  QCoreApplication::sendPostedEvents();  // the frame's layout settles (a resize sets the box from the option)
  // The click only posts the box's command; the option and the bin count change when the events
  // are sent below.
  QTest::mouseClick(box, Qt::LeftButton);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(gOptions->ChargeStateMode, 1);
  EXPECT_EQ(gDefaultBinCount, gChargeStatePointCount);
  EXPECT_TRUE(bar.GadgetText(StatusBar::kChargeStates).startsWith("Z-Q="))
      << bar.GadgetText(StatusBar::kChargeStates).toStdString();

  // Three known electron counts make the whole text predictable, where the check above could
  // compare only its prefix.
  gOptions->ChargeStateElectrons = {0, 2, 1};
  App().ShowChargeStates();
  EXPECT_EQ(bar.GadgetText(StatusBar::kChargeStates), "Z-Q=0,2,1");
}

}  // namespace
}  // namespace zefa
