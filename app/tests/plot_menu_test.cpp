/*
 * Checks that the plot menus offer one item per beamline block, and that each item's id leads back
 * to its family and slot. The fixture builds a menu bar with the fixed items and hands it to
 * PlotMenus; RebuildPlotMenu then walks the line and fills the slots, and ExpectShown compares
 * these with the sub-menus of all families. Choosing an item reports its id through a callback,
 * and error messages are collected by the scripted user. The menus must be released before the
 * line is cleared.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <string>
#include <vector>

#include "app/plot_menu_ids.h"
#include "app/plot_menu_items.h"
#include "app/plot_menus.h"
#include "beamline/tests/line_fixture.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

using testing::LineTest;

// Family 0 has the block ids 36303 to 36796, and later families lie 500 apart, up to the Monte
// Carlo family at 41303. The ids just outside a range, such as the fixed items 36301 and 36302,
// must give 0 and be handled as ordinary commands.
TEST(PerBlockMenuMessageTest, FamilyRangesGoToTheMainWindowOthersAreCommands) {
  struct Case {
    int id;
    int message;
  };
  const Case cases[] = {
      {36303, kPerBlockPlotMessage},        {36796, kPerBlockPlotMessage},
      {36803, kPerBlockPlotMessage},        {40803 + 493, kPerBlockPlotMessage},
      {41303, kPerBlockMonteCarloMessage},  {41796, kPerBlockMonteCarloMessage},
      {36301, 0}, {36302, 0}, {36797, 0},   {36802, 0}, {41302, 0}, {41797, 0}, {26233, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PerBlockMenuMessage(c.id), c.message) << c.id;
}

TEST(PerBlockMenuMessageTest, IdsDecodeToFamilyAndSlot) {
  for (int family = 0; family < kPlotMenuFamilyCount; ++family)
    for (int slot : {0, 7, kPlotMenuSlotCount - 1}) {
      // The first, an inner and the last slot are taken in all families, to catch a family
      // boundary that is off by one.
      const auto ref = DecodePlotMenuId(PlotMenuItemId(family, slot));
      ASSERT_TRUE(ref) << family << " " << slot;
      EXPECT_EQ(ref->family, family);
      EXPECT_EQ(ref->slot, slot);
    }
  EXPECT_EQ(PlotMenuItemId(kMonteCarloFamily, 0), 41303);
  EXPECT_EQ(PlotMenuTargetId(1), 36801);
  EXPECT_EQ(PlotMenuStripperId(9), 40802);
}

// The sub-menus as the menu table has them: Target and Stripper items in the
// distributions 0..8, only the Stripper item in the debug distributions and
// the Monte Carlo transmission; a separator before the debug distributions.
class PlotMenuTest : public LineTest {
 protected:
  // BlockActions skips this many entries, so it has to agree with what SetUp adds.
  static int FixedItemCount(int family) { return family < 9 ? 2 : 1; }

  void SetUp() override {
    LineTest::SetUp();
    QMenu* plot = menuBar_.addMenu("1D-Plot");
    QMenu* calculations = menuBar_.addMenu("Calculations");
    calculations->addAction("Brho scanning");
    for (int family = 0; family < kPlotMenuFamilyCount; ++family) {
      if (family == 9) plot->addSeparator();
      // The sub-menus share one title, so the title cannot tell families apart, but the ids of the
      // fixed items can.
      QMenu* sub = (family == kMonteCarloFamily ? calculations : plot)->addMenu("Family");
      if (FixedItemCount(family) == 2) AddFixed(*sub, "Target", PlotMenuTargetId(family));
      AddFixed(*sub, "Stripper", PlotMenuStripperId(family));
    }
    // The menu bar has to be complete at this point, since the sub-menus are looked up in it; the
    // loop below stops the test if one was not found.
    menus_ = std::make_unique<PlotMenus>(menuBar_, [this](int id) { chosen_.push_back(id); });
    for (int family = 0; family < kPlotMenuFamilyCount; ++family)
      ASSERT_NE(menus_->SubMenu(family), nullptr) << family;
  }
  void TearDown() override {
    // Slots keep pointers to blocks, so they are released while the line still exists.
    menus_.reset();
    LineTest::TearDown();
  }

  static void AddFixed(QMenu& menu, const char* text, int id) {
    QAction* action = menu.addAction(text);
    action->setData(id);
    action->setProperty("id", id);
  }

  // The block items of the family's sub-menu, in menu order.
  std::vector<QAction*> BlockActions(int family) const {
    const QList<QAction*> actions = menus_->SubMenu(family)->actions();
    return {actions.begin() + FixedItemCount(family), actions.end()};
  }

  // Every sub-menu holds the labels in this order with the ids of slots 0, 1, ...
  // enabled as given, and the slots hold the same.
  void ExpectShown(const std::vector<std::string>& labels, const std::vector<bool>& enabled) const {
    const int count = static_cast<int>(labels.size());
    // The position counts two fixed items, even though some sub-menus have just the Stripper.
    EXPECT_EQ(menus_->PlotMenuInsertPos(), 2 + count);
    for (int slot = 0; slot < kPlotMenuSlotCount; ++slot) {
      const TDynamicPlotMenuAttr* item = menus_->Item(slot);
      // Going through all slots also catches gaps and items left over from an earlier rebuild.
      ASSERT_EQ(item != nullptr, slot < count) << slot;
      if (!item) continue;
      EXPECT_EQ(item->Label, labels[slot]);
      EXPECT_EQ(item->Text, labels[slot] + " selection plot");
      EXPECT_EQ(item->Id, 36303 + slot);
      EXPECT_EQ(item->IsEnabled(), enabled[slot]) << labels[slot];
    }
    for (int family = 0; family < kPlotMenuFamilyCount; ++family) {
      const std::vector<QAction*> actions = BlockActions(family);
      ASSERT_EQ(static_cast<int>(actions.size()), count) << family;
      for (int slot = 0; slot < count; ++slot) {
        const int id = PlotMenuItemId(family, slot);
        EXPECT_EQ(actions[slot]->text().toStdString(), labels[slot]);
        EXPECT_EQ(actions[slot]->property("id").toInt(), id);
        EXPECT_EQ(actions[slot]->data().toInt(), id);
        EXPECT_EQ(actions[slot]->isEnabled(), enabled[slot]) << family << " " << labels[slot];
        EXPECT_EQ(menus_->ItemEnabled(id), enabled[slot]);
      }
    }
  }

  testing_support::ScriptedUser user_;
  QMenuBar menuBar_;
  std::unique_ptr<PlotMenus> menus_;
  std::vector<int> chosen_;
};

TEST_F(PlotMenuTest, TargetAndStripperAloneGiveOnlyTheFixedItems) {
  menus_->RebuildPlotMenu();
  ExpectShown({}, {});
  // An empty slot reads as disabled, whereas the id of a fixed item belongs to no slot and gives
  // no value.
  EXPECT_EQ(menus_->ItemEnabled(36303), false);
  EXPECT_EQ(menus_->ItemEnabled(36302), std::nullopt);
  EXPECT_TRUE(user_.Channel().Messages().empty());
}

TEST_F(PlotMenuTest, DisabledBlocksAndBlocksBehindAnEnabledCupAreGreyed) {
  BLOCK* d1 = Add(kDipoleBlock);
  BLOCK* cup = Add(kFaradayCupBlock);
  Add(kDipoleBlock);
  const std::vector<std::string> labels = {"Dipole 1", "FaradayCup 1", "Dipole 2"};
  struct Case {
    const char* what;
    bool d1Enabled;
    bool cupEnabled;
    std::vector<bool> shown;
  };
  // An enabled cup greys what lies behind it but not itself. A disabled cup is grey and lets the
  // second dipole through. The same blocks serve all cases, so a rebuild must also undo earlier
  // greying.
  const Case cases[] = {
      {"all enabled", true, true, {true, true, false}},
      {"first dipole disabled", false, true, {false, true, false}},
      {"cup disabled", true, false, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d1->SetEnabled(c.d1Enabled);
    cup->SetEnabled(c.cupEnabled);
    menus_->RebuildPlotMenu();
    ExpectShown(labels, c.shown);
  }
}

TEST_F(PlotMenuTest, FitBlocksNeverAppear) {
  Add(kFitBlock);
  Add(kDriftBlock);
  Add(kFitBlock);
  Add(kWedgeBlock);
  Add(kFitBlock);
  menus_->RebuildPlotMenu();
  // The fit blocks take up no slots either, so the ids of the others stay contiguous.
  ExpectShown({"Drift 1", "Wedge 1"}, {true, true});
}

TEST_F(PlotMenuTest, ARebuildGivesTheSlotsFromZeroInLineOrder) {
  BLOCK* d1 = Add(kDipoleBlock, "First");
  Add(kDipoleBlock, "Second");
  Add(kDipoleBlock, "Third");
  menus_->RebuildPlotMenu();
  ExpectShown({"First", "Second", "Third"}, {true, true, true});

  // Between rebuilds a freed slot is the first one taken.
  menus_->RemovePlotMenuItem(0);
  // Three blocks gave position 5, and one less gives 4. A search from 36304 skips slot 0 and finds
  // slots 1 and 2 taken, hence 3.
  EXPECT_EQ(menus_->PlotMenuInsertPos(), 4);
  EXPECT_EQ(menus_->FindFreePlotSlot(36303, 36796), 0);
  EXPECT_EQ(menus_->FindFreePlotSlot(36304, 36796), 3);

  delete d1;
  // Inserted right after the stripper, the new drift comes first in the line and gets slot 0
  // although it was created last.
  CreateBlock(kDriftBlock, "Drift", gStripperBlock);
  Add(kMaterialBlock, "Last");
  menus_->RebuildPlotMenu();
  ExpectShown({"Drift", "Second", "Third", "Last"}, {true, true, true, true});
  EXPECT_TRUE(user_.Channel().Messages().empty());
}

TEST_F(PlotMenuTest, ChoosingAnItemCallsTheCommandWithItsId) {
  Add(kDriftBlock);
  Add(kDriftBlock);
  menus_->RebuildPlotMenu();
  BlockActions(kMonteCarloFamily)[1]->trigger();
  BlockActions(3)[0]->trigger();
  // Slot 1 of the Monte Carlo family is 41303 + 1, and slot 0 of family 3 is 36303 + 3 · 500.
  EXPECT_EQ(chosen_, (std::vector<int>{41304, 37803}));
}

TEST_F(PlotMenuTest, RemovingAnEmptySlotRemovesNothing) {
  Add(kDriftBlock);
  menus_->RebuildPlotMenu();
  menus_->RemovePlotMenuItem(1);
  const auto& messages = user_.Channel().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Menu item not defined");
  EXPECT_EQ(messages[0].caption, "Error");
  ExpectShown({"Drift 1"}, {true});
}

TEST_F(PlotMenuTest, TheItemsLeaveTheMenusWithTheirOwner) {
  Add(kDriftBlock);
  menus_->RebuildPlotMenu();
  // The sub-menu belongs to the menu bar, so the pointer stays valid after the reset; the Stripper
  // item is what remains.
  QMenu* monteCarlo = menus_->SubMenu(kMonteCarloFamily);
  ASSERT_EQ(monteCarlo->actions().size(), 2);
  menus_.reset();
  EXPECT_EQ(monteCarlo->actions().size(), 1);
}

TEST_F(PlotMenuTest, TheBlockAfterTheLastSlotIsNotInRange) {
  PlotMenuItems items;
  // Adds one block more than there are slots. The extra block is the last in the line, so the last
  // slot must hold the one before it, and a single message reports the overflow.
  for (int n = 0; n <= kPlotMenuSlotCount; ++n) Add(n % 2 ? kDriftBlock : kMaterialBlock);
  items.RebuildPlotMenu();
  const auto& messages = user_.Channel().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Number not in range");
  EXPECT_EQ(messages[0].caption, "Error");
  EXPECT_EQ(messages[0].style, mb::kOk | mb::kIconError);
  EXPECT_EQ(items.PlotMenuInsertPos(), 2 + kPlotMenuSlotCount);
  EXPECT_EQ(items.Item(kPlotMenuSlotCount - 1)->Block, gLastBlock->Prev());
  EXPECT_EQ(items.Item(kPlotMenuSlotCount), nullptr);
}

}  // namespace
}  // namespace zefa
