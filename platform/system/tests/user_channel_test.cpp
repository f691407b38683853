/*
 * Checks the answers given when no user is present, the queues of the recording channel and the
 * exchange of the installed channel. The recording channel uses up queued answers in order and
 * then falls back: message boxes answer with their default button, Escape counts as not pressed,
 * and range requests get a fixed answer.
 */
#include "platform/system/user_channel.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

TEST(DefaultAnswer, FollowsButtonsAndDefaultButton) {
  struct Case {
    unsigned style;
    int answer;
  };
  // The style combines the button set, an icon and the default button in one number; the icon has
  // no influence on the answer.
  const Case cases[] = {
      {mb::kOk | mb::kIconError, kIdOk},
      {mb::kOkCancel, kIdOk},
      {mb::kOkCancel | mb::kDefaultButton2, kIdCancel},
      {mb::kYesNo | mb::kIconQuestion, kIdYes},
      {mb::kYesNo | mb::kDefaultButton2, kIdNo},
      {mb::kYesNo | mb::kDefaultButton3, kIdYes},  // no third button: the first
      {mb::kYesNoCancel | mb::kDefaultButton3, kIdCancel},
      {mb::kAbortRetryIgnore | mb::kDefaultButton2, kIdRetry},
      {mb::kRetryCancel, kIdRetry},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultAnswer(c.style), c.answer) << std::hex << c.style;
}

TEST(RecordingUserChannel, RecordsCallsAndUsesQueuedAnswers) {
  RecordingUserChannel channel;
  // Only one answer is queued. The first box returns it although its default would be kIdYes, and
  // the second falls back to its own default, kIdOk.
  channel.QueueAnswer(kIdNo);
  EXPECT_EQ(channel.MessageBox("Do you really want to cancel calculations?", "Cancel?", mb::kYesNo),
            kIdNo);
  EXPECT_EQ(channel.MessageBox("Check cells!", "Error!", mb::kOk), kIdOk);
  ASSERT_EQ(channel.Messages().size(), 2u);
  EXPECT_EQ(channel.Messages()[1].caption, "Error!");

  channel.QueueEscapes(1);
  // The one queued press is used up by this call, so the next one finds none.
  EXPECT_TRUE(channel.EscapePressed());
  EXPECT_FALSE(channel.EscapePressed());
}

TEST(RecordingUserChannel, RangeRequestsTakeQueuedAnswersThenAllNuclei) {
  RecordingUserChannel channel;
  channel.QueueRangeAnswer({kIdCancel, 12, 0});
  channel.QueueRangeAnswer({kIdOk, 10, -1});
  struct Expected {
    int result, lastZ, kind;
  };
  // Two answers are queued, so the third request shows the fallback.
  for (const Expected& e : {Expected{kIdCancel, 12, 0}, {kIdOk, 10, -1}, {kIdOk, 1, 1}}) {
    const RangeAnswer answer = channel.ChooseAbrasionAblationRange(16, 26, 1);
    EXPECT_EQ(answer.result, e.result);
    EXPECT_EQ(answer.lastZ, e.lastZ);
    EXPECT_EQ(answer.kind, e.kind);
  }
  EXPECT_EQ(channel.RangeRequests(), 3);
}

TEST(UserChannel, InstallReplacesTheChannel) {
  auto mine = std::make_unique<RecordingUserChannel>();
  // Taken before the move, which leaves mine null. The pointer stays valid as long as the channel
  // is installed.
  RecordingUserChannel* raw = mine.get();
  auto previous = InstallUserChannel(std::move(mine));
  User().SetStatusText("Ncalc=1   ");
  EXPECT_EQ(raw->StatusTexts().size(), 1u);
  // The recording channel is handed back and destroyed here, so raw must not be used after this
  // line.
  InstallUserChannel(std::move(previous));
}

}  // namespace
}  // namespace zefa
