/*
 * Exercises Dialog through NucleusDialog, a subclass on the registered test layout that counts its
 * handler and override calls. Modal tests queue their clicks and keys with WhenRunning and then
 * call Execute, whose event loop performs them before a result comes back. Most other tests call
 * Create, act on the open dialog directly and compare the counters. Numeric ids such as 530 tie
 * the layout, the handlers and the lookups together, so an id changed in the layout has to change
 * here as well.
 */
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <memory>

#include "platform/system/user_channel.h"
#include "platform/ui/glyph_button.h"
#include "platform/ui/tests/dialog_fixture.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::DialogTest;
using testing::WhenRunning;
using testing::kTestDialog;
using testing_support::ClickControl;
using testing_support::TypeInto;

// The test layout as a dialog of the program uses it: edits written in the
// constructor and in SetupWindow, handlers bound by id.
class NucleusDialog : public Dialog {
 public:
  explicit NucleusDialog(QWidget* parent = nullptr) : Dialog(parent, kTestDialog) {
    // The handlers are bound before the first SetText, so a massChanges of 0 after Create shows
    // that text set during construction is silent, not merely unheard.
    OnChange(530, [this] { ++massChanges; });
    OnChange(5692, [this] { ++chargeChanges; });
    OnChange(7162, [this] { ++methodChanges; });
    OnCommand(1202, [this] { ++recalculations; });
    SetText(530, "40");
  }

  int setups = 0;
  int okCalls = 0;
  int cancelCalls = 0;
  int massChanges = 0;
  int chargeChanges = 0;
  int methodChanges = 0;
  int recalculations = 0;

 protected:
  // Replaces the constructor's "40" with "48", so a test can tell from the text of 530 that this
  // ran, and ran later. Index 0 is selected in the list 7162, while the combo box 5692 gets its
  // entries without an explicit choice.
  void SetupWindow() override {
    ++setups;
    SetText(530, "48");
    SetText(531, "Ca");
    FillList(5692, {"20+  Target", "19+  Stripper"});
    FillList(7162, {"Abrasion-ablation", "Fusion-evaporation", "Fission"});
    SelectIndex(7162, 0);
  }
  // Counts before handing on to the base, which ends the run. An OK that the dialog refuses
  // because of a bad edit does not get this far.
  void CmOk() override {
    ++okCalls;
    Dialog::CmOk();
  }
  void CmCancel() override {
    ++cancelCalls;
    Dialog::CmCancel();
  }
};

using ModalRunTest = DialogTest;

TEST_F(ModalRunTest, ClickingOkReturnsOneThroughCmOk) {
  NucleusDialog dialog;
  // Queued before Execute because Execute blocks until the dialog ends. Capturing the local dialog
  // by reference works since the action runs inside that call.
  WhenRunning([&] { ClickControl(dialog, kIdOk); });
  EXPECT_EQ(dialog.Execute(), kIdOk);
  EXPECT_EQ(dialog.okCalls, 1);
  EXPECT_EQ(dialog.cancelCalls, 0);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ModalRunTest, EscapeCancelAndTheCloseBoxReturnTwoThroughCmCancel) {
  // Three ways to leave that must all end in CmCancel exactly once. Each gets a new dialog, so the
  // counters start from 0.
  const std::vector<std::pair<const char*, std::function<void(NucleusDialog&)>>> ways = {
      {"Escape in an edit", [](NucleusDialog& d) { QTest::keyClick(d.Control<QLineEdit>(530), Qt::Key_Escape); }},
      {"Cancel button", [](NucleusDialog& d) { ClickControl(d, kIdCancel); }},
      {"close box", [](NucleusDialog& d) { d.close(); }},
  };
  for (const auto& [name, action] : ways) {
    SCOPED_TRACE(name);
    NucleusDialog dialog;
    // The init capture gives the lambda a real reference: C++17 does not allow a structured
    // binding such as action to be captured directly.
    WhenRunning([&, &action = action] { action(dialog); });
    EXPECT_EQ(dialog.Execute(), kIdCancel);
    EXPECT_EQ(dialog.cancelCalls, 1);
    EXPECT_EQ(dialog.okCalls, 0);
  }
}

TEST_F(ModalRunTest, EnterInAnEditPressesOk) {
  NucleusDialog dialog;
  // The key goes to the edit, not to the button, so the result shows that the dialog passes Return
  // on to OK.
  WhenRunning([&] { QTest::keyClick(dialog.Control<QLineEdit>(531), Qt::Key_Return); });
  EXPECT_EQ(dialog.Execute(), kIdOk);
  EXPECT_EQ(dialog.okCalls, 1);
}

TEST_F(ModalRunTest, OtherButtonsRunTheirCommandAndCloseWindowGivesItsValue) {
  NucleusDialog dialog;
  // Bound from outside the class, after construction. The value 7 differs from both kIdOk and
  // kIdCancel, so it can only have come from CloseWindow.
  dialog.OnCommand(9665, [&] { dialog.CloseWindow(7); });
  WhenRunning([&] {
    ClickControl(dialog, 1202);
    ClickControl(dialog, 1202);
    ClickControl(dialog, 9665);
  });
  EXPECT_EQ(dialog.Execute(), 7);
  EXPECT_EQ(dialog.recalculations, 2);
}

TEST_F(ModalRunTest, OkIsRefusedBeforeCmOkWhileACheckedEditIsOutOfItsRange) {
  auto channel = std::make_unique<RecordingUserChannel>();
  // Taken before the move, because channel is null afterwards and the messages are read through
  // this reference.
  RecordingUserChannel& user = *channel;
  auto previous = InstallUserChannel(std::move(channel));
  NucleusDialog dialog;
  // Sets the allowed range of 530 to 1 through 103. Below, "0" is just under it and is refused
  // with a message, while "103" is the upper bound itself and is accepted.
  dialog.SetNumberField(530, "Mass", {1, 103, true, true, "", true});
  bool openAfterRefusal = false;
  WhenRunning([&] {
    dialog.SetText(530, "0");
    ClickControl(dialog, kIdOk);
    // Noted inside the run, since the dialog is hidden after Execute whatever happened to the
    // first OK.
    openAfterRefusal = dialog.isVisible();
    dialog.SetText(530, "103");
    ClickControl(dialog, kIdOk);
  });
  EXPECT_EQ(dialog.Execute(), kIdOk);
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(dialog.okCalls, 1) << "the refused OK reads nothing";
  ASSERT_EQ(user.Messages().size(), 1u);
  EXPECT_EQ(user.Messages()[0].text, "Mass must be a whole number from 1 to 103; \"0\" was typed.");
  EXPECT_EQ(user.Messages()[0].caption, "Choose nucleus");
  // Puts the earlier channel back for the tests that follow. The recorded messages have to be read
  // before this.
  InstallUserChannel(std::move(previous));
}

using ControlLookupTest = DialogTest;

TEST_F(ControlLookupTest, ControlsAreFoundByIdAndAMissingOrWrongKindIsReported) {
  NucleusDialog dialog;
  EXPECT_EQ(dialog.Control<QLineEdit>(530)->objectName(), "massEdit");
  EXPECT_EQ(dialog.Control<GlyphButton>(9665)->objectName(), "tableButton");
  // Starts after the two successful lookups. The three calls below then give one warning each: an
  // unknown id, an id of the wrong kind, and SetText on the unknown id, which reports and goes on
  // without a control.
  WarningLog warnings;
  EXPECT_EQ(dialog.Control<QLineEdit>(999), nullptr);
  EXPECT_EQ(dialog.Control<QLineEdit>(5691), nullptr);
  dialog.SetText(999, "12");
  ASSERT_EQ(warnings.Messages().size(), 3);
  EXPECT_EQ(warnings.Messages()[0], "dialog 9001 has no control 999");
  EXPECT_EQ(warnings.Messages()[1], "control 5691 (QCheckBox) of dialog 9001 is not a QLineEdit");
}

TEST_F(ControlLookupTest, AResourceWithoutLayoutGivesAnEmptyDialogAndAReport) {
  WarningLog warnings;
  Dialog dialog(nullptr, 4242);
  EXPECT_EQ(warnings.Messages(), QStringList{"dialog 4242 has no layout; it is shown empty"});
  // Comes after the check of the warnings, because a failed lookup logs a warning of its own and
  // would spoil the exact comparison above.
  EXPECT_EQ(dialog.Control<QLineEdit>(530), nullptr);
  WhenRunning([&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(dialog.Execute(), kIdCancel);
}

TEST_F(ControlLookupTest, SetCaptionReplacesTheLayoutsCaption) {
  NucleusDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Choose nucleus");
  dialog.SetCaption("Choose ion");
  EXPECT_EQ(dialog.windowTitle(), "Choose ion");
}

using NotificationTest = DialogTest;

// Follows massChanges through one dialog: 0 after Create, 1 after the first new text, still 1
// after the same text again and after a suspended change, then 3 after typing.
TEST_F(NotificationTest, EditsNotifyOncePerChangeOnlyWhileReady) {
  NucleusDialog dialog;
  EXPECT_FALSE(dialog.IsReady());
  dialog.Create();
  EXPECT_TRUE(dialog.IsReady());
  EXPECT_EQ(dialog.Text(530), "48");
  EXPECT_EQ(dialog.massChanges, 0);  // neither the constructor's nor SetupWindow's text

  dialog.SetText(530, "12");
  EXPECT_EQ(dialog.massChanges, 1);
  dialog.SetText(530, "12");
  EXPECT_EQ(dialog.massChanges, 1);
  {
    // Notifications stay off for as long as quiet lives. The closing brace destroys it, which
    // makes the dialog ready again without reporting the change to "13" afterwards.
    auto quiet = dialog.SuspendNotifications();
    dialog.SetText(530, "13");
    EXPECT_FALSE(dialog.IsReady());
  }
  EXPECT_TRUE(dialog.IsReady());
  EXPECT_EQ(dialog.massChanges, 1);
  TypeInto(dialog, 530, "56");
  // Typing "56" adds two notifications, one per character, so 1 becomes 3. Replacing the old "13"
  // adds none of its own.
  EXPECT_EQ(dialog.massChanges, 3);
  dialog.close();
}

// Unlike SetText on a ready dialog, FillList and SelectIndex stay silent even after Create; a key
// pressed in the control does notify.
TEST_F(NotificationTest, SelectionsNotifyWhenTheUserChangesThemNotWhenTheDialogFillsThem) {
  NucleusDialog dialog;
  dialog.Create();
  dialog.FillList(5692, {"18+  Target", "17+  Stripper"});
  // Index 1 leaves room for the Up key below to move the selection to 0. From index 0 the key
  // would change nothing and no handler would run.
  dialog.SelectIndex(5692, 1);
  dialog.FillList(7162, {"Fission", "Fragmentation"});
  dialog.SelectIndex(7162, 1);
  EXPECT_EQ(dialog.chargeChanges, 0);
  EXPECT_EQ(dialog.methodChanges, 0);

  QTest::keyClick(dialog.Control<QComboBox>(5692), Qt::Key_Up);
  QTest::keyClick(dialog.Control<QListWidget>(7162), Qt::Key_Up);
  EXPECT_EQ(dialog.SelectedIndex(5692), 0);
  EXPECT_EQ(dialog.SelectedIndex(7162), 0);
  EXPECT_EQ(dialog.chargeChanges, 1);
  EXPECT_EQ(dialog.methodChanges, 1);
  dialog.close();
}

TEST_F(NotificationTest, SetupWindowRunsOnceBeforeTheFirstShow) {
  NucleusDialog dialog;
  EXPECT_EQ(dialog.setups, 0);
  dialog.Create();
  dialog.hide();
  // A second Create after hide shows the dialog again but must not repeat SetupWindow, which would
  // overwrite what the user had entered.
  dialog.Create();
  EXPECT_EQ(dialog.setups, 1);
  dialog.close();
}

using ModelessRunTest = DialogTest;

TEST_F(ModelessRunTest, DeletesItselfOnCloseWhenAsked) {
  // QPointer turns null when its object is destroyed, which is how the test tells the two dialogs
  // apart. Neither has a parent, so the kept one is deleted by hand at the end.
  QPointer<Dialog> kept = new NucleusDialog;
  QPointer<Dialog> deleted = new NucleusDialog;
  deleted->SetDeleteOnClose();
  for (Dialog* dialog : {kept.data(), deleted.data()}) {
    dialog->Create();
    ClickControl(*dialog, kIdOk);
  }
  // Deferred deletion waits for an event loop, and none runs here. Without this call the second
  // dialog would still exist at the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(deleted.isNull());
  ASSERT_FALSE(kept.isNull());
  EXPECT_FALSE(kept->isVisible());
  EXPECT_EQ(kept->result(), kIdOk);
  delete kept;
}

using DialogLookTest = DialogTest;

// Draws a disc 12 pixels wide with a margin of 2 on each side. The transparent fill is needed
// because a new QPixmap starts with undefined contents.
QPixmap Glyph(QColor colour) {
  QPixmap glyph(16, 16);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(2, 2, 12, 12));
  return glyph;
}

TEST_F(DialogLookTest, TheLayoutGivesEveryControlItsOwnRoom) {
  NucleusDialog dialog;
  dialog.Control<GlyphButton>(kIdOk)->SetNormalGlyph(Glyph(QColor(40, 160, 70)));
  dialog.Control<GlyphButton>(kIdCancel)->SetNormalGlyph(Glyph(QColor(200, 60, 50)));
  dialog.Control<GlyphButton>(9665)->SetNormalGlyph(Glyph(QColor(50, 100, 200)));
  dialog.Create();
  testing_support::SaveRenderings(dialog, "test_dialog");

  std::vector<QWidget*> controls;
  for (QWidget* child : dialog.findChildren<QWidget*>()) {
    // Picks out the layout's controls by their "id" property, which leaves out helper widgets that
    // Qt creates inside them.
    if (child->property("id").isValid()) controls.push_back(child);
  }
  // Stops here on a wrong count; with an empty list the loops below would pass without checking
  // anything.
  ASSERT_EQ(controls.size(), 11u);
  for (QWidget* control : controls) {
    // geometry() is relative to the parent widget, so this and the overlap check rely on the
    // controls being direct children of the dialog.
    EXPECT_TRUE(dialog.rect().contains(control->geometry())) << control->objectName().toStdString();
    for (QWidget* other : controls) {
      if (other != control) {
        EXPECT_FALSE(control->geometry().intersects(other->geometry()))
            << control->objectName().toStdString() << " " << other->objectName().toStdString();
      }
    }
  }
  dialog.close();
}

TEST_F(DialogLookTest, BackgroundAndStaticTextColours) {
  NucleusDialog dialog;
  dialog.SetBackgroundColour(Rgb(213, 255, 255));
  dialog.SetStaticTextColour(Rgb(85, 0, 0));
  dialog.Create();
  const QImage image = testing_support::Render(dialog);
  // The pixel near the corner stands for the background, so the layout must keep that spot free of
  // controls.
  EXPECT_EQ(image.pixelColor(1, 1), QColor(213, 255, 255));
  EXPECT_EQ(dialog.Control<QLabel>(539)->palette().color(QPalette::WindowText), QColor(85, 0, 0));
  dialog.close();
}

TEST_F(DialogLookTest, AReadOnlyEditLooksAsTheStyleShowsADisabledOne) {
  NucleusDialog dialog;
  dialog.Create();
  auto background = [&](int id) {
    const QWidget& edit = *dialog.Control<QLineEdit>(id);
    // Samples 3 pixels below the top edge at half width, clear of the frame and of the short text
    // at the left. Each call renders anew and so sees the current state.
    return testing_support::Render(dialog).pixelColor(edit.mapTo(&dialog, QPoint(edit.width() / 2, 3)));
  };
  const QColor editable = background(531);
  const QColor disabled = dialog.palette().color(QPalette::Disabled, QPalette::Base);
  // If the style drew both states in one colour, the comparisons below would prove nothing.
  ASSERT_NE(editable, disabled);
  dialog.SetReadOnly(531);
  EXPECT_EQ(background(531), disabled);
  EXPECT_EQ(background(530), editable);
  dialog.SetReadOnly(531, false);
  EXPECT_EQ(background(531), editable);
  dialog.close();
}

}  // namespace
}  // namespace zefa::ui
