/*
 * Checks that the recent files are placed in the File menu afresh each time it is about to show.
 * The fixture builds a menu bar, hooks the menu's aboutToShow signal to PlaceRecentFiles and keeps
 * the list in a profile inside a temporary folder. A saved choice therefore appears only after the
 * next OpenFileMenu; the tests then read the menu back as text through Tail, or trigger an item
 * and look at the ids gathered in chosen_.
 */
#include "app/recent_files_menu.h"

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/ui/command_ids.h"
#include "app/menu_table.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

class RecentFilesMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recent_.SetProfile(folder_ / "zefapp.ini"));
    const CommandCallback report = [this](int id) { chosen_.push_back(id); };
    FillMenuBar(bar_, report);
    file_ = MenuHolding(bar_, kCmExit);
    ASSERT_NE(file_, nullptr);
    // The callback is captured by value, since it is a local of SetUp and the connection outlives
    // that call.
    QObject::connect(file_, &QMenu::aboutToShow, file_,
                     [this, report] { PlaceRecentFiles(*file_, recent_.MenuItems(), report); });
  }

  void OpenFileMenu() {
    // Unlike exec(), popup() returns at once, having emitted aboutToShow on the way.
    file_->popup(QPoint(0, 0));
    file_->close();
  }
  // The texts of the File menu below the Results sub-menu ("-" for a separator).
  std::string Tail() const {
    QStringList texts;
    const QList<QAction*> actions = file_->actions();
    // Walks up from the last action and prepends, so the texts come out in menu order.
    for (qsizetype i = actions.size() - 1; i >= 0 && actions[i]->text() != "&Results"; --i)
      texts.prepend(actions[i]->isSeparator() ? "-" : actions[i]->text());
    return texts.join(" | ").toStdString();
  }

  testing::TempFolder folder_;
  TMyRecentFiles recent_{kMaxRecentFiles};
  QMenuBar bar_;
  QMenu* file_ = nullptr;
  std::vector<int> chosen_;
};

TEST_F(RecentFilesMenuTest, ItemsStandAboveExitWithOneSeparatorHoweverOftenTheMenuOpens) {
  ASSERT_TRUE(recent_.SaveMenuChoice("/d/a.zpp"));
  ASSERT_TRUE(recent_.SaveMenuChoice("/d/b.zpp"));
  for (int i = 0; i < 3; ++i) OpenFileMenu();
  EXPECT_EQ(Tail(), "- | &1 /d/b.zpp | &2 /d/a.zpp | - | Exit");

  ASSERT_TRUE(recent_.SaveMenuChoice("/d/c.zpp"));
  OpenFileMenu();
  EXPECT_EQ(Tail(), "- | &1 /d/c.zpp | &2 /d/b.zpp | &3 /d/a.zpp | - | Exit");
}

TEST_F(RecentFilesMenuTest, AnEmptyListLeavesTheMenuAsBuilt) {
  OpenFileMenu();
  EXPECT_EQ(Tail(), "- | Exit");
  ASSERT_TRUE(recent_.SaveMenuChoice("/d/a.zpp"));
  OpenFileMenu();
  // The new profile has no entries, so the next opening must take away both the item placed before
  // and its separator.
  ASSERT_TRUE(recent_.SetProfile(folder_ / "other.ini"));
  OpenFileMenu();
  EXPECT_EQ(Tail(), "- | Exit");
}

TEST_F(RecentFilesMenuTest, ChoosingAnItemReportsItsId) {
  ASSERT_TRUE(recent_.SaveMenuChoice("/d/a.zpp"));
  ASSERT_TRUE(recent_.SaveMenuChoice("/d/b.zpp"));
  OpenFileMenu();
  // Opened twice so that a leftover item or a doubled connection would show; one trigger must
  // report one id, here that of the second entry.
  OpenFileMenu();
  FindCommand(bar_, kFirstRecentFileId + 1)->trigger();
  EXPECT_EQ(chosen_, std::vector<int>{kFirstRecentFileId + 1});
}

}  // namespace
}  // namespace zefa
