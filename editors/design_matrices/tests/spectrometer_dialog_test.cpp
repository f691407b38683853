#include "editors/design_matrices/spectrometer_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>

#include "platform/ui/command_ids.h"
#include "beamline/tests/line_fixture.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_target.h"
#include "beamline/optical_block.h"
#include "editors/blocks/dipole_dialog.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing_support::ClickControl;
using testing_support::FindControl;

class SpectrometerDialogTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    // These globals borrow members of the fixture, so TearDown has to clear them before the
    // members are destroyed.
    gMainWindowTarget = &mainWindow_;
    gSettingNucleus = &setting_;
  }
  void TearDown() override {
    // Events still queued are delivered while both globals point at live objects; run after the
    // resets, their handlers would find null pointers.
    QApplication::processEvents();
    gSettingNucleus = nullptr;
    gMainWindowTarget = nullptr;
    // A global flag outlives the test, so it is reset here to keep one test from influencing the
    // next.
    gBlockPanelsRescroll = false;
    LineTest::TearDown();
  }
  // Reads the text shown in the list: column 0 holds the kind, 1 the block name and 2 the charge
  // change.
  static std::vector<std::string> Rows(TSpectrometerDlg& dialog, int column) {
    std::vector<std::string> rows;
    auto* list = FindControl<QTreeWidget>(dialog, kBlockList);
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(column).toStdString());
    return rows;
  }
  static std::string Static(TSpectrometerDlg& dialog, int id) { return dialog.Text(id); }
  static void Select(TSpectrometerDlg& dialog, int row) {
    auto* list = FindControl<QTreeWidget>(dialog, kBlockList);
    list->setCurrentItem(list->topLevelItem(row));
  }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  Creglage setting_{28, 30};
};

constexpr const char* kRefusal =
    "You can not delete or move\nthe Target or Stripper blocks,\nand insert a new block before\nthem too !";

TEST_F(SpectrometerDialogTest, NothingGoesBeforeTheTargetOrTheStripper) {
  TSpectrometerDlg dialog(nullptr);
  dialog.show();
  EXPECT_TRUE(gBlockListEditorOpen);
  EXPECT_EQ(dialog.SelectedRow(), 0);
  for (int row : {0, 1}) {
    Select(dialog, row);
    // Messages pile up over both passes, so the count is taken per row. The ASSERT on before + 1
    // also protects back(), which would otherwise read an empty list or the previous row's
    // message.
    const std::size_t before = Messages().size();
    ClickControl(dialog, kKindButtonFirst + kDipoleBlock);
    ASSERT_EQ(Messages().size(), before + 1) << row;
    EXPECT_EQ(Messages().back().text, kRefusal);
    EXPECT_EQ(Messages().back().caption, "O-oops!");
  }
  EXPECT_EQ(BlockCount(), 2);
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(SpectrometerDialogTest, InsertAfterSelectsTheNewBlock) {
  TSpectrometerDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kInsertAfter);
  // Inserting after the Stripper is allowed, and the new block lands at row 2. The selection
  // follows it, so the second click, without a new Select, inserts at row 3 and makes four blocks.
  Select(dialog, 1);
  ClickControl(dialog, kKindButtonFirst + kDipoleBlock);
  EXPECT_EQ(dialog.SelectedRow(), 2);
  EXPECT_EQ(Rows(dialog, 1).at(2), "Dipole 1");
  ClickControl(dialog, kKindButtonFirst + kDipoleBlock);
  EXPECT_EQ(dialog.SelectedRow(), 3);
  EXPECT_EQ(Rows(dialog, 1), (std::vector<std::string>{"Target", "Stripper", "Dipole 1", "Dipole 2"}));
  EXPECT_EQ(Rows(dialog, 0).at(3), "= Dipole");
  EXPECT_EQ(Static(dialog, kBlockCountText), "4");
  // One command per insertion; changing the insert mode or the selection adds none.
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmResetAndRefreshAll, kCmResetAndRefreshAll}));
}

TEST_F(SpectrometerDialogTest, MovesAndDeletesKeepTargetAndStripperInPlace) {
  Add(kDipoleBlock);
  Add(kDriftBlock);
  TSpectrometerDlg dialog(nullptr);
  dialog.show();
  // With blocks behind the Stripper the dialog opens on the first of them, while a line of just
  // two blocks opens on row 0.
  EXPECT_EQ(dialog.SelectedRow(), 2);
  // Row 2 moved up would pass the Stripper, hence the refusal.
  ClickControl(dialog, kMoveUpButton);
  EXPECT_EQ(Messages().back().text, kRefusal);
  Select(dialog, 3);
  const std::size_t before = Messages().size();
  ClickControl(dialog, kMoveDownButton);  // the last row: nothing
  EXPECT_EQ(Messages().size(), before);
  EXPECT_EQ(dialog.SelectedRow(), 3);

  Select(dialog, 2);
  // The answer is queued before the click because the question is asked and answered while the
  // click is being handled.
  user_.Channel().QueueAnswer(kIdYes);
  ClickControl(dialog, kDeleteBlockButton);
  EXPECT_EQ(Messages().back().text, "Do You really want to delete\nthe selected block?");
  EXPECT_EQ(dialog.SelectedRow(), 1);
  EXPECT_EQ(Static(dialog, kBlockCountText), "3");
  EXPECT_EQ(BlockCount(), 3);
}

// A charge change beyond the setting nucleus is not taken: it keeps the last one taken.
TEST_F(SpectrometerDialogTest, ChargeChangeBeyondTheSettingNucleusIsNotTaken) {
  gOptions->ChargeStateMode = 1;
  auto* dipole = static_cast<BLOCK_Optic*>(Add(kDipoleBlock));
  TSpectrometerDlg dialog(nullptr);
  dialog.show();
  const struct {
    const char* typed;
    int stored;
  } cases[] = {{"31", 3}, {"-2", 3}, {"4", 4}};  // Z = 28; the "3" typed on the way to "31"
  for (const auto& c : cases) {
    // The cases share one block and depend on their order: "31" leaves 3, "-2" must keep that 3,
    // and "4" replaces it.
    testing_support::TypeInto(dialog, kBlockChargeCell, c.typed);
    EXPECT_EQ(dipole->ChargeChange(), c.stored) << c.typed;
  }
  EXPECT_EQ(Rows(dialog, 2).at(2), "4");
  EXPECT_TRUE(dialog.Changed());
  gOptions->ChargeStateMode = 0;
}

// Edit opens the dialog of the block's kind; its OK marks the line changed.
TEST_F(SpectrometerDialogTest, EditRunsTheDipoleDialog) {
  Add(kDipoleBlock, "D1");
  TSpectrometerDlg dialog(nullptr);
  dialog.show();
  std::string caption;
  // Registered before the click, since the modal dialog holds up ClickControl until this handler
  // presses OK.
  testing_support::WhenModalShows<TBrhoDlg>([&](TBrhoDlg& dipole) {
    caption = dipole.windowTitle().toStdString();
    ClickControl(dipole, kIdOk);
  });
  ClickControl(dialog, kEditBlockButton);
  EXPECT_EQ(caption, "D1");
  EXPECT_TRUE(dialog.Changed());
}

TEST_F(SpectrometerDialogTest, ColumnsShareTheClientWidth) {
  EXPECT_EQ(TSpectrometerDlg::ColumnWidths(714), (std::array<int, 5>{180, 200, 80, 120, 100}));
  TSpectrometerDlg dialog(nullptr);
  dialog.show();
  auto* list = FindControl<QTreeWidget>(dialog, kBlockList);
  // Checks that the live list takes its widths from the same function, fed with the viewport
  // width.
  EXPECT_EQ(list->columnWidth(1), TSpectrometerDlg::ColumnWidths(list->viewport()->width())[1]);
}

// Escape after a change closes the dialog, clears the open flag and resets the main window.
TEST_F(SpectrometerDialogTest, EscapeAfterAChangeTellsTheMainWindow) {
  Add(kDriftBlock);
  {
    // The inner scope destroys the dialog, so the last check also covers the open flag after the
    // destructor has run.
    TSpectrometerDlg dialog(nullptr);
    dialog.show();
    ClickControl(dialog, kEnableBox);
    EXPECT_FALSE(gLastBlock->IsEnabled());
    // Drops whatever the enable box sent, so that the list compared below holds just what Escape
    // causes.
    mainWindow_.commands.clear();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetAndRefreshAll});
    EXPECT_FALSE(gBlockListEditorOpen);
    EXPECT_FALSE(gBlockPanelsRescroll);
  }
  EXPECT_FALSE(gBlockListEditorOpen);
}

TEST_F(SpectrometerDialogTest, Renders) {
  Add(kDipoleBlock);
  Add(kDriftBlock);
  TSpectrometerDlg dialog(nullptr);
  dialog.show();
  testing_support::SaveRenderings(dialog, "spectrometer_design");
  // Proves that painting yields a picture; how it looks is left to the saved files.
  EXPECT_FALSE(testing_support::Render(dialog).isNull());
}

}  // namespace
}  // namespace zefa::ui
