/*
 * Builds a menu bar from the static menu table and checks what a user and the shell get from it:
 * titles, order, texts, hints, shortcuts, ids, and the id reported when an item is chosen. Each
 * fixture test starts with a freshly filled bar whose callback gathers the chosen ids in a list.
 * Items are looked up either by command id or by position, so inserting a row in the table can
 * break the positional checks while the id checks still pass. The tests outside the fixture read
 * the tables directly, for the nesting of rows, the uniqueness of ids and the agreement of menu
 * and toolbar hints.
 */
#include "app/menu_table.h"
#include "app/plot_menu_ids.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

#include "app/command_enablers.h"
#include "app/command_hints.h"
#include "platform/ui/command_ids.h"
#include "app/plot_menu_ids.h"
#include "app/toolbar_table.h"

namespace zefa {
namespace {

class MenuTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillMenuBar(bar_, [this](int id) { chosen_.push_back(id); });
  }

  // Positions count from 0 and include separators; value() gives a null action for a position past
  // the end, where operator[] would be out of range.
  QMenu* TopMenu(int position) const { return QMenu::menuInAction(bar_.actions().value(position)); }
  // The sub-menu at the position of the menu; null when the entry is none.
  static QMenu* SubMenu(const QMenu* menu, int position) { return QMenu::menuInAction(menu->actions().value(position)); }
  // The titles from the top level down to the menu holding the id, " > " between them.
  std::string PathTo(int id) const {
    QStringList path;
    const QMenu* holder = MenuHolding(bar_, id);
    // Climbs from the innermost menu through the QObject parents and stops at the bar. Prepending
    // puts the outermost title first, so 19020 gives "&File > &Configuration". Parents that are no
    // menus are passed over, and a null holder gives an empty path.
    for (const QObject* at = holder; at && at != &bar_; at = at->parent())
      if (auto* menu = qobject_cast<const QMenu*>(at)) path.prepend(menu->title());
    return path.join(" > ").toStdString();
  }

  QMenuBar bar_;
  // Ids reported by the bar's callback, in the order the items were triggered.
  std::vector<int> chosen_;
};

TEST_F(MenuTableTest, TenTopLevelMenusInOrder) {
  QStringList titles;
  for (QAction* action : bar_.actions()) titles << action->text();
  // Joining the titles checks their number, order and mnemonics in a single comparison.
  EXPECT_EQ(titles.join(" | ").toStdString(),
            "&File | Options | &Experiment Settings | Physics Models | &Calculations | Utilities | 1D-Plot | 2D-Plot | "
            "Databases | Help");
}

TEST_F(MenuTableTest, ItemsCarryTextHintAndId) {
  struct Case {
    int id;
    const char* text;
    const char* hint;  // null: none
    const char* path;
  };
  const Case cases[] = {
      {24332, "&Open...", "Opens an existing document", "&File"},
      {19020, "&Load", "Load a configuration file", "&File > &Configuration"},
      {30482, "ZEFA++ type : turn around && go forward", nullptr,
       "&File > &Configuration > Create reverse configuration        (beta-version)"},
      {24363, "&Print", nullptr, "&File > &Results > Transmission A,Z,&q1 (summarized by reaction)"},
      {19904, "Manual recalculation of e-blocks matrices (only for Experts!)",
       "Manual recalculation of optical matrices of e-blocks (approved blocks for extended configurations). "
       "Only for Experts!",
       "&Experiment Settings > &Optics"},
      {18876, "&Physical  calculator", "Physical Calculator: Energy, Brho, Eloss, velocity beta, range",
       "&Calculations > Calculators"},
      {22933, "The code \"ETACHA4\" : window interface (outside program)",
       "Charge states calculation - the code \"ETACHA4\"",
       "Utilities > CODES : Charge, Global, PACE4, etc. > The code \"ETACHA4\""},
      {26224, "v.1.07 using EPAX 3.01 : full power", nullptr, "Utilities > KAVO / VOTH / ISOL rates > plot: KAVO rates"},
      {18938, "Dnp + Dpb", nullptr, "Databases > AME && properties: Plots > D (separation energy derivatives)"},
      {29025, "Plot &Range-X", nullptr, "2D-Plot"},
      {14243, "Update My Documents\\ZEFA with last installation user files",
       "Update the user directory with files from last installation package", "Help"},
      {14250, "Project web site", "Project web site", "Help > Our web-sites"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QAction* action = FindCommand(bar_, c.id);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), c.text);
    // An item without a hint must have an empty status tip; the null pointer itself cannot be
    // compared with a std::string.
    EXPECT_EQ(action->statusTip().toStdString(), c.hint ? c.hint : "");
    // The id is kept in two places, the action's data and its "id" property, and both must agree.
    // A missing value would read as 0 and fail, as no case uses id 0.
    EXPECT_EQ(action->data().toInt(), c.id);
    EXPECT_EQ(action->property("id").toInt(), c.id);
    EXPECT_EQ(PathTo(c.id), c.path);
  }
}

TEST_F(MenuTableTest, ExitIsTheLastFileItemWithAltF4) {
  const QList<QAction*> items = TopMenu(0)->actions();
  // Guards the accesses to the last and the last but one item below.
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(CommandId(items.back()), kCmExit);
  EXPECT_EQ(items.back()->text().toStdString(), "Exit");
  EXPECT_EQ(items.back()->shortcut(), QKeySequence("Alt+F4"));
  EXPECT_EQ(items.back()->statusTip().toStdString(), "Quits Zefa and prompts to save the documents");
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
}

// The shell reaches these menus by position: the distribution and Monte Carlo
// pop-ups, the per-block items and the mechanism-dependent texts.
TEST_F(MenuTableTest, MenusTheShellFindsByPosition) {
  const QMenu* plots = TopMenu(6);
  for (int family = 0; family < kPlotMenuFamilyCount - 1; ++family) {
    SCOPED_TRACE(family);
    // Families 0 to 8 stand at the position equal to their number. Position 9 is a separator, so
    // family 9 is looked for at position 10.
    const QMenu* menu = SubMenu(plots, family < 9 ? family : 10);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CommandId(menu->actions().back()), PlotMenuStripperId(family));
    // Only the families before the separator are required to begin with their target item; the
    // stripper item must close the menu in every family tested here.
    if (family < 9) {
      EXPECT_EQ(CommandId(menu->actions().front()), PlotMenuTargetId(family));
    }
  }
  EXPECT_TRUE(plots->actions()[9]->isSeparator());
  for (int id : {kCmBlockSelectionMenu, kCmAngularMenu, kCmXSpaceMenu, kCmYSpaceMenu, kCmEnergyMenu,
                 kCmChargeStateMenu})
    EXPECT_EQ(MenuHolding(bar_, PlotMenuTargetId(id - kCmFirstDistributionMenu)),
              SubMenu(plots, id - kCmFirstDistributionMenu));
  EXPECT_EQ(CommandId(plots->actions()[24]), kCmVelocityAfterReaction);

  const QMenu* monteCarlo = SubMenu(TopMenu(4), 7);
  ASSERT_NE(monteCarlo, nullptr);
  EXPECT_EQ(monteCarlo->title().toStdString(), "Monte Carlo calculation of transmission");
  EXPECT_EQ(CommandId(monteCarlo->actions().front()), PlotMenuStripperId(kMonteCarloFamily));

  const QMenu* models = TopMenu(3);
  EXPECT_EQ(CommandId(models->actions()[1]), kCmPrefragmentOptions);
  EXPECT_EQ(CommandId(models->actions()[2]), kCmPrefragmentExcitation);
}

TEST_F(MenuTableTest, ChoosingAnItemReportsItsId) {
  // trigger() stands for the user's click; QAction reports it only while the action is enabled,
  // which a freshly filled bar has to provide.
  for (int id : {24332, 41302, 36301, 93, kCmExit}) FindCommand(bar_, id)->trigger();
  EXPECT_EQ(chosen_, (std::vector<int>{24332, 41302, 36301, 93, kCmExit}));
}

TEST_F(MenuTableTest, EnablersGreyTheItemsOfAMenu) {
  EnablerState state;
  state.monteCarloDialogOpen = true;
  QMenu* file = TopMenu(0);
  // The last argument answers true for every id, so an item that turns grey here does so because
  // of the open Monte Carlo dialog in `state`.
  ApplyCommandEnablers(*file, [&](int id) { return IsCommandEnabled(id, state, [](int) { return true; }); });
  EXPECT_FALSE(FindCommand(bar_, 24332)->isEnabled());
  EXPECT_FALSE(FindCommand(bar_, 28332)->isEnabled());
  EXPECT_TRUE(FindCommand(bar_, 24333)->isEnabled());
  EXPECT_TRUE(FindCommand(bar_, kCmExit)->isEnabled());
  EXPECT_TRUE(file->actions()[2]->isEnabled());  // the separator
}

TEST_F(MenuTableTest, OutsideNamesAreLeftOut) {
  QStringList texts;
  for (const MenuEntry& entry : MainMenuTable()) {
    if (entry.text) texts << entry.text;
    if (entry.hint) texts << entry.hint;
  }
  // filter() finds a name anywhere inside a text or hint, with case respected, so "GSI" in the
  // middle of a hint fails as well.
  for (const char* name : {"View of spectrometers", "RIKEN", "Dubna", "NRV", "Excel", "MS Office", "GSI", "TAMU",
                           "Contact to us"})
    EXPECT_TRUE(texts.filter(name).isEmpty()) << name;
  EXPECT_EQ(FindCommand(bar_, 14235), nullptr);
}

TEST(MenuTableRows, EveryMenuHasEntriesAndIdsAreUnique) {
  const std::span<const MenuEntry> rows = MainMenuTable();
  std::map<int, int> uses;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MenuEntry& row = rows[i];
    SCOPED_TRACE(row.text ? row.text : "separator");
    // The rows are a tree written flat, parents before children. Depth may grow by one row at a
    // time and fall by any amount: after a row of depth 1 may come 0, 1 or 2, but not 3. The first
    // row must have depth 0.
    EXPECT_LE(row.depth, i > 0 ? rows[i - 1].depth + 1 : 0);
    EXPECT_TRUE(row.depth > 0 || row.IsMenu());
    // A menu row must be followed directly by a row one level deeper, so the table holds no empty
    // menu and cannot end on one.
    EXPECT_TRUE(!row.IsMenu() || (i + 1 < rows.size() && rows[i + 1].depth == row.depth + 1));
    // Id 0 marks a row without a command and may be repeated, so it is not counted.
    if (row.id) ++uses[row.id];
  }
  // The ionization table's dialog is both the ion mass calculator and the database.
  for (const auto& [id, count] : uses) EXPECT_EQ(count, id == 29914 ? 2 : 1) << id;
}

TEST(CommandHints, FromTheMenuAndTheToolbarTables) {
  EXPECT_STREQ(CommandHint(24332), "Opens an existing document");
  EXPECT_STREQ(CommandHint(7017), "Rate & transmission calculation: batch file");
  EXPECT_STREQ(CommandHint(36289), "Block selection distributions");
  EXPECT_STREQ(CommandHint(kCmMonteCarloMenu), "Monte Carlo calculation of transmission");
  // An id without a hint gives null rather than an empty string, so callers have to test the
  // pointer.
  EXPECT_EQ(CommandHint(18885), nullptr);
  EXPECT_EQ(CommandHint(0), nullptr);
  // One hint per id: a command in both tables has the same hint in both.
  for (const ToolbarEntry& button : ToolbarTable())
    for (const MenuEntry& item : MainMenuTable())
      if (button.id && item.id == button.id && item.hint) {
        EXPECT_STREQ(button.hint, item.hint) << button.id;
      }
}

}  // namespace
}  // namespace zefa
