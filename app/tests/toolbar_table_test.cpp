#include "app/toolbar_table.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QStatusBar>
#include <string>
#include <vector>

#include "app/command_hints.h"
#include "platform/ui/command_ids.h"
#include "app/menu_table.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillToolbar(bar_, [this](int id) { chosen_.push_back(id); });
  }
  std::vector<QAction*> Buttons() const {
    std::vector<QAction*> buttons;
    for (QAction* action : bar_.actions())
      if (CommandId(action)) buttons.push_back(action);
    return buttons;
  }

  QToolBar bar_;
  std::vector<int> chosen_;
};

TEST_F(ToolbarTest, ThirtyFiveButtonsInOrderWithTheirHints) {
  struct Expected {
    int id;
    const char* hint;  // null: the tooltip names the command
  };
  const Expected expected[] = {
      {24332, "Opens an existing document"},
      {24333, "Saves the active document"},
      {18018, "Preferences"},
      {18900, "Plot options"},
      {19706, "Spectrometer designing: insert new blocks, editing and erasing blocks"},
      {28881, "Optical blocks tools"},
      {18820, "Production mechanism"},
      {19901, "Brho- and Wien-values calculations"},
      {18859, "Goodies"},
      {18876, "Physical Calculator: Energy, Brho, Eloss, velocity beta, range"},
      {8899, "Kinematics Calculator"},
      {10700, "Evaporation Calculator"},
      {21479, "Units converter"},
      {10703, "Radiation  residues calculator"},
      {93, "Mathematical Calculator"},
      {14755, "Fusion-Evaporation code (Julian-PACE2-PACE3)"},
      {21478, "Spectrometric Calculator (outside program)"},
      {22908, "Charge states calculation - the code \"CHARGE\""},
      {22909, "Charge states calculation - the code \"GLOBAL\""},
      {22933, "Charge states calculation - the code \"ETACHA4\""},
      {18885, nullptr},
      {18870, "Transmission of some nuclei"},
      {18871, "Transmission of all nuclei"},
      {18872, "Transmission of previous calculated area"},
      {18875, "Clear all previous calculations"},
      {36289, "Block selection distributions"},
      {36290, "Angular distributions"},
      {36291, "X selection plots"},
      {36292, "Y selection plots"},
      {36294, "Energy distributions"},
      {36297, nullptr},
      {18883, "Brho selection plot"},
      {18884, "Wedge selection plot"},
      {11855, "Monte Carlo calculation of transmission"},
      {14250, "Project web site"},
  };
  const std::vector<QAction*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(CommandId(buttons[i]), expected[i].id);
    EXPECT_EQ(buttons[i]->property("id").toInt(), expected[i].id);
    const std::string hint = expected[i].hint ? expected[i].hint : "";
    EXPECT_EQ(buttons[i]->statusTip().toStdString(), hint);
    EXPECT_EQ(buttons[i]->toolTip(), hint.empty() ? buttons[i]->text() : QString::fromStdString(hint));
  }
  EXPECT_EQ(bar_.property("id").toInt(), kToolbarId);
  EXPECT_EQ(bar_.windowTitle().toStdString(), "Toolbar");
}

TEST_F(ToolbarTest, SeparatorsHaveTheirWidthsBetweenTheButtons) {
  std::vector<int> gaps;
  std::vector<int> buttonsBefore;
  int buttons = 0;
  for (QAction* action : bar_.actions()) {
    if (CommandId(action)) {
      ++buttons;
    } else {
      gaps.push_back(bar_.widgetForAction(action)->width());
      buttonsBefore.push_back(buttons);
    }
  }
  EXPECT_EQ(gaps, (std::vector<int>{7, 9, 2, 8, 8, 10, 12, 10, 10, 4, 12, 10}));
  EXPECT_EQ(buttonsBefore, (std::vector<int>{2, 4, 5, 6, 7, 9, 15, 20, 25, 31, 33, 34}));
}

TEST_F(ToolbarTest, EveryButtonShowsItsOwnImage) {
  for (QAction* button : Buttons()) {
    SCOPED_TRACE(CommandId(button));
    const QImage image = button->icon().pixmap(24, 24).toImage();
    ASSERT_FALSE(image.isNull());
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(inked, 24 * 24 / 8);
  }
}

TEST_F(ToolbarTest, ButtonsWaitForTheEnablers) {
  for (QAction* button : Buttons()) EXPECT_FALSE(button->isEnabled()) << CommandId(button);
  ApplyCommandEnablers(bar_, [](int id) { return id != 24333; });
  for (QAction* button : Buttons()) EXPECT_EQ(button->isEnabled(), CommandId(button) != 24333) << CommandId(button);
  for (QAction* action : bar_.actions()) EXPECT_TRUE(CommandId(action) || action->isEnabled());
}

TEST_F(ToolbarTest, ClickingAButtonReportsItsId) {
  ApplyCommandEnablers(bar_, [](int) { return true; });
  for (int id : {24332, kCmBlockSelectionMenu, kCmMonteCarloMenu, 14250})
    for (QAction* button : Buttons())
      if (CommandId(button) == id) button->trigger();
  EXPECT_EQ(chosen_, (std::vector<int>{24332, kCmBlockSelectionMenu, kCmMonteCarloMenu, 14250}));
}

// The frame's top: menu bar, toolbar and status bar, rendered for a look.
TEST(ToolbarLook, RendersAtBothScales) {
  QMainWindow frame;
  FillMenuBar(*frame.menuBar(), [](int) {});
  auto* bar = new QToolBar(&frame);
  FillToolbar(*bar, [](int) {});
  ApplyCommandEnablers(*bar, [](int id) { return id != 21478; });
  frame.addToolBar(Qt::TopToolBarArea, bar);
  frame.setCentralWidget(new QWidget(&frame));
  frame.statusBar()->showMessage(CommandHint(24332));
  frame.resize(1366, 140);
  frame.show();
  testing_support::SaveRenderings(frame, "main_frame_toolbar");
  EXPECT_GE(bar->width(), 1000);
}

}  // namespace
}  // namespace zefa
