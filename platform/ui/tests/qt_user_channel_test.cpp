/*
 * Checks how QtUserChannel puts messages, status text and main window commands before the user.
 * The message box tests register a callback with WhenModalShows and then call MessageBox, which
 * blocks until that callback has inspected and closed the box. Status text goes straight to a
 * sink, while commands are queued and run only when events are next processed.
 */
#include "platform/ui/qt_user_channel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <utility>
#include <vector>

#include "platform/ui/command_target.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing_support::WhenModalShows;

void Click(QMessageBox& box, QMessageBox::StandardButton button) {
  // A button missing from the box fails here, before a null pointer reaches mouseClick.
  ASSERT_NE(box.button(button), nullptr);
  QTest::mouseClick(box.button(button), Qt::LeftButton);
}

// One style value with the box it must produce. The button list serves twice: as the exact set to
// be shown and as the clicks to try.
struct StyleCase {
  unsigned style;
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;  // and their answers
  QMessageBox::StandardButton defaultButton;
  QMessageBox::Icon icon;
};

TEST(QtUserChannelTest, MessageBoxShowsTheStylesButtonsAndReturnsTheAnswerOfTheOneClicked) {
  const StyleCase cases[] = {
      {mb::kOk, {{QMessageBox::Ok, kIdOk}}, QMessageBox::Ok, QMessageBox::NoIcon},
      {mb::kOkCancel | mb::kDefaultButton2 | mb::kIconInformation,
       {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}},
       QMessageBox::Cancel,
       QMessageBox::Information},
      {mb::kAbortRetryIgnore | mb::kIconError,
       {{QMessageBox::Abort, kIdAbort},
        {QMessageBox::Retry, kIdRetry},
        {QMessageBox::Ignore, kIdIgnore}},
       QMessageBox::Abort,
       QMessageBox::Critical},
      {mb::kYesNoCancel | mb::kIconQuestion,
       {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}, {QMessageBox::Cancel, kIdCancel}},
       QMessageBox::Yes,
       QMessageBox::Question},
      {mb::kYesNo | mb::kDefaultButton2 | mb::kIconWarning,
       {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}},
       QMessageBox::No,
       QMessageBox::Warning},
      {mb::kRetryCancel,
       {{QMessageBox::Retry, kIdRetry}, {QMessageBox::Cancel, kIdCancel}},
       QMessageBox::Retry,
       QMessageBox::NoIcon},
  };
  QtUserChannel channel;
  for (const StyleCase& c : cases) {
    // Gathered in full before any box opens, so that an extra button fails the comparison just as
    // a missing one does.
    QMessageBox::StandardButtons shown;
    for (const auto& [button, answer] : c.buttons) shown |= button;
    // Each button needs a box of its own, since a click closes it: the yes, no and cancel style
    // opens three.
    for (const auto& [button, answer] : c.buttons) {
      // The button is copied into a capture of its own, because before C++20 a lambda cannot
      // capture a structured binding by name.
      WhenModalShows<QMessageBox>([&, button = button](QMessageBox& box) {
        EXPECT_EQ(box.standardButtons(), shown);
        // The cast gives both sides the same pointer type, as defaultButton() returns a
        // QPushButton and button() a QAbstractButton.
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(c.defaultButton));
        EXPECT_EQ(box.icon(), c.icon);
        Click(box, button);
      });
      EXPECT_EQ(channel.MessageBox("Continue?", "Question", c.style), answer)
          << std::hex << c.style << " button " << button;
    }
  }
}

TEST(QtUserChannelTest, TheBoxIsWideEnoughForACaptionLongerThanItsText) {
  QtUserChannel channel;
  const QString caption = "This caption is a good deal longer than the text of the box it names";
  WhenModalShows<QMessageBox>([&](QMessageBox& box) {
    // The title bar holds the caption, the window icon and the close button.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    // The four title heights leave room for the icon and the close button beside the caption.
    EXPECT_GE(box.width(), title.horizontalAdvance(caption) + 4 * title.height());
    box.reject();
  });
  // The text is this short so that only the caption can account for the width asked for above.
  channel.MessageBox("/a.zpp", caption.toStdString(), mb::kIconError);
}

TEST(QtUserChannelTest, EscapeCancelsAndReturnPressesTheDefaultButton) {
  QtUserChannel channel;
  WhenModalShows<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_EQ(channel.MessageBox("Save changes?", "", mb::kYesNoCancel), kIdCancel);
  WhenModalShows<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
  // Button 2 of yes, no and cancel is No, so Return must answer kIdNo.
  EXPECT_EQ(channel.MessageBox("Save changes?", "", mb::kYesNoCancel | mb::kDefaultButton2), kIdNo);
}

TEST(QtUserChannelTest, LineEndsBreakTheTextOnceAndMarkupStaysText) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // A \r and \n side by side count as one break in either order, and each alone counts as one too.
  // "\n\r\n\r" is thus two breaks with one empty line between them. Tags must come through as
  // typed.
  const Case cases[] = {
      {"Cannot open file\n\rcalibration.cal", "Cannot open file\ncalibration.cal"},
      {"one\r\ntwo\n\rthree", "one\ntwo\nthree"},
      {"one\n\r\n\rtwo", "one\n\ntwo"},
      {"one\ntwo\rthree", "one\ntwo\nthree"},
      {"<b>Z</b> < 3", "<b>Z</b> < 3"},
  };
  QtUserChannel channel;
  for (const Case& c : cases) {
    WhenModalShows<QMessageBox>([&](QMessageBox& box) {
      EXPECT_EQ(box.text().toStdString(), c.shown);
      EXPECT_EQ(box.textFormat(), Qt::PlainText);
      EXPECT_EQ(box.windowTitle(), "Error!");
      Click(box, QMessageBox::Ok);
    });
    channel.MessageBox(c.text, "Error!", mb::kOk | mb::kIconError);
  }
}

TEST(QtUserChannelTest, MessageBoxShowsEachLineOfItsText) {
  QtUserChannel channel;
  WhenModalShows<QMessageBox>([](QMessageBox& box) {
    testing_support::SaveRenderings(box, "message_box");
    // This is the object name Qt itself gives to the label with the message text.
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    // The text has two lines, so a label less than two line spacings high would cut one off.
    EXPECT_GE(label->height(), 2 * label->fontMetrics().lineSpacing());
    EXPECT_TRUE(box.rect().contains(label->geometry()));
    Click(box, QMessageBox::Yes);
  });
  channel.MessageBox("The experiment has been changed.\n\rSave the changes before closing?",
                     "Close experiment", mb::kYesNoCancel | mb::kIconQuestion);
}

TEST(QtUserChannelTest, StatusTextGoesToTheSinkOnceOneIsSet) {
  QtUserChannel channel;
  // Sent before there is a sink, this text must not be kept and delivered later: the final list
  // holds only the second one.
  channel.SetStatusText("dropped");
  std::vector<QString> shown;
  channel.SetStatusSink([&](const QString& text) { shown.push_back(text); });
  channel.SetStatusText("Calculating 132Sn .....  ESC - abort");
  EXPECT_EQ(shown, std::vector<QString>{"Calculating 132Sn .....  ESC - abort"});
}

TEST(QtUserChannelTest, MainWindowCommandsRunInOrderOnceTheCallerHasReturned) {
  CommandTarget mainWindow;
  std::vector<int> run;
  for (int id : {26203, 26204}) mainWindow.OnCommand(id, [&run, id] { run.push_back(id); });
  QtUserChannel channel;
  channel.SendMainWindowCommand(26203);  // no main window yet: dropped
  // The target is a global, so the old value is kept to be put back for other tests.
  CommandTarget* const saved = std::exchange(gMainWindowTarget, &mainWindow);
  channel.SendMainWindowCommand(26203);
  channel.SendMainWindowCommand(26204);
  // Nothing may have run yet: the commands wait for the event loop and do not run inside the
  // sending call.
  EXPECT_TRUE(run.empty());
  QCoreApplication::processEvents();
  // Put back after the queued commands have run and before the local mainWindow is destroyed.
  gMainWindowTarget = saved;
  EXPECT_EQ(run, (std::vector<int>{26203, 26204}));
}

}  // namespace
}  // namespace zefa::ui
