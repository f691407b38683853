/*
 * Drives the block array dialog, the scheme options dialog and the colour control through clicks
 * on numeric control ids, as a user would. The array tests compare the line behind the stripper,
 * written as one string, before and after an operation. The options tests compare the global
 * options record, the changed-group bits and the commands that reached the recording main window.
 * Answers, colours and similar replies are queued before the click that asks for them, because
 * that click returns after the question has been dealt with.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <algorithm>

#include "platform/ui/command_ids.h"
#include "editors/design_matrices/block_array_dialog.h"
#include "editors/design_matrices/colour_control.h"
#include "editors/design_matrices/scheme_options_dialog.h"
#include "editors/design_matrices/tests/line_dialog_fixture.h"
#include "platform/ui/command_target.h"
#include "platform/ui/recording_dc.h"
#include "settings/option_groups.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::LineDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

// Chooses a line of a drop-down list as the user does.
void Choose(QWidget& dialog, int list, int index) {
  // In Qt setCurrentIndex does not emit activated, which is kept for a choice by the user. Without
  // the explicit emit a dialog that listens to activated would not notice the new line.
  auto* combo = FindControl<QComboBox>(dialog, list);
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

using ToolDialogTest = LineDialogTest;

class BlockArrayTest : public ToolDialogTest {
 protected:
  void SetUp() override {
    ToolDialogTest::SetUp();
    for (const char* label : {"A", "B", "C", "D"}) Add(kDriftBlock, label);
  }
  // Writes the line behind the stripper as one string, with a slash before each disabled block:
  // "A/B/CD" means that B and C are off. The stripper itself is left out.
  static std::string Line() {
    std::string labels;
    for (BLOCK* b = gStripperBlock->Next(); b != nullptr; b = b->Next())
      labels += (b->IsEnabled() ? "" : "/") + b->GetLabel();
    return labels;
  }
  // Runs one operation on positions first..last (anchor for a move), answering Yes.
  void Execute(int operation, int first, int last, int anchor = 0) {
    TSetupArrayDlg dialog(nullptr);
    dialog.show();
    // The operation's enumerator is the offset of its button from 381, so the enumerators and the
    // button ids must keep the same order.
    ClickControl(dialog, 381 + operation);
    Choose(dialog, 391, first);
    Choose(dialog, 392, last);
    Choose(dialog, 393, anchor);
    // The answer has to be waiting before OK is clicked, since the question comes up inside that
    // click.
    user_.Channel().QueueAnswer(kIdYes);
    ClickControl(dialog, kIdOk);
    dialog.reject();
  }
};

TEST_F(BlockArrayTest, EndsInEitherOrderGiveTheSameArray) {
  // Lists 391 and 392 count from 0 at A, so 2 and 1 name C and B, with the later block given
  // first.
  Execute(TSetupArrayDlg::kDisable, 2, 1);
  EXPECT_EQ(Line(), "A/B/CD");
  Execute(TSetupArrayDlg::kEnable, 1, 2);
  EXPECT_EQ(Line(), "ABCD");
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmResetAndRefreshAll, kCmResetAndRefreshAll}));
}

TEST_F(BlockArrayTest, ListsShowDisabledBlocksAndTheCount) {
  // A is switched off before the dialog is built, so the lists are filled with one disabled and
  // three enabled blocks.
  gStripperBlock->Next()->SetEnabled(false);
  TSetupArrayDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(FindControl<QComboBox>(dialog, 391)->itemText(0).toStdString(), "  // A");
  EXPECT_EQ(FindControl<QComboBox>(dialog, 391)->itemText(1).toStdString(), " B");
  // The anchor list begins with the stripper, so its indices run one ahead of the other two lists:
  // 0 is the stripper, 1 is A.
  EXPECT_EQ(FindControl<QComboBox>(dialog, 393)->itemText(0).toStdString(), gStripperBlock->GetLabel());
  EXPECT_EQ(dialog.Text(395), "1");
  EXPECT_FALSE(FindById(dialog, 384)->isEnabled());
  EXPECT_FALSE(FindById(dialog, 393)->isVisible());
  ClickControl(dialog, 385);
  EXPECT_TRUE(FindById(dialog, 393)->isVisible());
  dialog.reject();
}

TEST_F(BlockArrayTest, MovesAndDeletes) {
  Execute(TSetupArrayDlg::kMove, 2, 3, 0);  // behind the stripper
  EXPECT_EQ(Line(), "CDAB");
  // The line is now CDAB, so positions 2 and 3 are A and B, and anchor 2 is D.
  Execute(TSetupArrayDlg::kMove, 2, 3, 2);  // behind the block just before: no change
  EXPECT_EQ(Line(), "CDAB");
  // Positions 1 and 2 are D and A, and anchor 2 is D again, which lies inside the array being
  // moved.
  Execute(TSetupArrayDlg::kMove, 1, 2, 2);  // into itself
  EXPECT_EQ(Messages().back().text, "Attempt to move\nthe array to itself!!");
  EXPECT_EQ(Messages().back().caption, "Error in \"Move\" action!!");
  EXPECT_EQ(Line(), "CDAB");
  Execute(TSetupArrayDlg::kDelete, 1, 1);
  EXPECT_EQ(Line(), "CAB");
  // With No as the answer the question still appears, as its caption shows, but the line stays as
  // it was.
  user_.Channel().QueueAnswer(kIdNo);
  TSetupArrayDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, 383);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(Line(), "CAB");
  EXPECT_EQ(Messages().back().caption, "Delete");
  dialog.reject();
}

class SchemeOptionsTest : public ToolDialogTest {
 protected:
  void SetUp() override {
    ToolDialogTest::SetUp();
    // The dialog writes to this global record on OK, so TearDown puts the saved copy back for
    // later tests. Background 0 gives the tests a known start, from which a change to 1 can be
    // seen.
    saved_ = gSchemeOptions;
    gSchemeOptions.background = 0;
    gChangedOptionGroups = 0;
  }
  void TearDown() override {
    gSchemeOptions = saved_;
    ToolDialogTest::TearDown();
  }
  SchemeOptions saved_;
};

TEST_F(SchemeOptionsTest, ColoursAloneRearrangeOnce) {
  TSchemeOptDlg dialog(nullptr);
  dialog.show();
  Choose(dialog, 5665, 9);  // slits
  user_.Dialogs().QueueColour(Rgb(1, 2, 3));
  ClickControl(dialog, 5666);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(gSchemeOptions.colours[9], Rgb(1, 2, 3));
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmArrangeViews});
  EXPECT_EQ(gChangedOptionGroups, 0u);
}

TEST_F(SchemeOptionsTest, NewBackgroundRebuildsTheDrawing) {
  TSchemeOptDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, 5672);
  ClickControl(dialog, 5663);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(gSchemeOptions.background, 1);
  // A new background sends the toggle command twice, in place of the single arrange command that
  // follows a change of colours.
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmToggleScheme, kCmToggleScheme}));
  EXPECT_NE(gChangedOptionGroups & (1u << 12), 0u);
}

TEST_F(SchemeOptionsTest, CancelAndRefusedRangesKeepTheRecord) {
  const SchemeOptions before = gSchemeOptions;
  {
    TSchemeOptDlg dialog(nullptr);
    dialog.show();
    user_.Dialogs().QueueColour(Rgb(9, 9, 9));
    ClickControl(dialog, 5666);
    // Going to entry 8 and back to 0 makes the control load its colour again, which shows that the
    // dialog remembers the edit while the global record does not have it yet.
    Choose(dialog, 5665, 8);
    Choose(dialog, 5665, 0);
    EXPECT_EQ(FindControl<TColorControl>(dialog, 5666)->GetColour(), Rgb(9, 9, 9));  // kept in the dialog's table
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(gSchemeOptions.colours, before.colours);
  TSchemeOptDlg dialog(nullptr);
  dialog.show();
  TypeInto(dialog, 1640, "5");
  dialog.SetText(1639, "31");  // the validator lets no one type it
  ClickControl(dialog, kIdOk);
  // One refused field stops the whole OK: the dialog stays open, the height keeps its value and no
  // command goes out.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gSchemeOptions.height, before.height);
  EXPECT_TRUE(mainWindow_.commands.empty());
  dialog.reject();
}

TEST(ColourControl, WritesWhiteOnItsOwnTextColour) {
  // Black equals the context's initial text colour, so the caption would vanish on it and white is
  // expected. On the red the text colour must not be set to white.
  for (const Colour colour : {Rgb(0, 0, 0), Rgb(200, 10, 10)}) {
    TColorControl control(nullptr, colour);
    control.resize(80, 24);
    RecordingDC dc;  // the text colour of a new context is black
    control.Paint(dc, true, control.ClientRect());
    const auto& calls = dc.Calls();
    const bool white = std::find(calls.begin(), calls.end(), "TextColour #ffffff") != calls.end();
    EXPECT_EQ(white, colour == Rgb(0, 0, 0));
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
      return call.rfind("TextOut ", 0) == 0 && call.find("\"change\"") != std::string::npos;
    }));
    int notified = 0;
    QObject::connect(&control, &TColorControl::Notified, [&](int code) { notified = code; });
    // The control stands alone without a dialog to number it, so it gets the id that ClickControl
    // is given below.
    control.setProperty("id", 5666);
    control.show();
    ClickControl(control, 5666);
    EXPECT_EQ(notified, kColourControlClicked);
  }
}

}  // namespace
}  // namespace zefa::ui
