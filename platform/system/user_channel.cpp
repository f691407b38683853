/*
 * Answers message boxes and range requests without a user and keeps a record of the calls. A box's
 * style selects a table of answers, its default-button bits pick one, and an answer queued
 * beforehand takes precedence. Each thread owns one channel, reached through User() and swapped by
 * InstallUserChannel.
 */
#include "platform/system/user_channel.h"

#include <utility>

namespace zefa {

// The arrays are static, so the returned span stays valid after the call. Plain OK and unlisted
// button values share the default case, so the span is never empty.
std::span<const int> ButtonAnswers(unsigned style) {
  static constexpr int ok[] = {kIdOk};
  static constexpr int okCancel[] = {kIdOk, kIdCancel};
  static constexpr int abortRetryIgnore[] = {kIdAbort, kIdRetry, kIdIgnore};
  static constexpr int yesNoCancel[] = {kIdYes, kIdNo, kIdCancel};
  static constexpr int yesNo[] = {kIdYes, kIdNo};
  static constexpr int retryCancel[] = {kIdRetry, kIdCancel};
  switch (style & mb::kButtonsMask) {
    case mb::kOkCancel:
      return okCancel;
    case mb::kAbortRetryIgnore:
      return abortRetryIgnore;
    case mb::kYesNoCancel:
      return yesNoCancel;
    case mb::kYesNo:
      return yesNo;
    case mb::kRetryCancel:
      return retryCancel;
    default:
      return ok;
  }
}

int DefaultAnswer(unsigned style) {
  const std::span<const int> answers = ButtonAnswers(style);
  // The shift turns the bits into an index: style 0x103 gives 1, which is No among Yes, No,
  // Cancel. An index past the last button falls back to the first, so 0x204 answers Yes.
  const unsigned defaultButton = (style & mb::kDefaultButtonMask) >> 8;
  return answers[defaultButton < answers.size() ? defaultButton : 0];
}

int RecordingUserChannel::MessageBox(const std::string& text, const std::string& caption,
                                     unsigned style) {
  messages_.push_back({text, caption, style});
  if (queuedAnswers_.empty()) return DefaultAnswer(style);
  const int answer = queuedAnswers_.front();
  queuedAnswers_.erase(queuedAnswers_.begin());
  return answer;
}

void RecordingUserChannel::SetStatusText(const std::string& text) { statusTexts_.push_back(text); }

void RecordingUserChannel::ClearStatusText(const std::string& text) {
  // The blank is appended as a new entry, so the record still holds the cleared text.
  if (!statusTexts_.empty() && statusTexts_.back() == text) SetStatusText("");
}

bool RecordingUserChannel::EscapePressed() {
  if (pendingEscapes_ <= 0) return false;
  --pendingEscapes_;
  return true;
}

void RecordingUserChannel::PlaySound(const std::string& path) { sounds_.push_back(path); }

RangeAnswer UserChannel::ChooseAbrasionAblationRange(int, int, int kind) { return {kIdOk, 1, kind}; }

RangeAnswer RecordingUserChannel::ChooseAbrasionAblationRange(int Z, int N, int kind) {
  ++rangeRequests_;
  // The qualified call bypasses virtual dispatch; an unqualified one would call this override
  // again without end.
  if (rangeAnswers_.empty()) return UserChannel::ChooseAbrasionAblationRange(Z, N, kind);
  const RangeAnswer answer = rangeAnswers_.front();
  rangeAnswers_.erase(rangeAnswers_.begin());
  return answer;
}

void RecordingUserChannel::Clear() {
  messages_.clear();
  statusTexts_.clear();
  sounds_.clear();
  commands_.clear();
  queuedAnswers_.clear();
  pendingEscapes_ = 0;
  rangeAnswers_.clear();
  rangeRequests_ = 0;
}

namespace {
// Per thread: only the thread that installed the GUI's channel talks to the user.
std::unique_ptr<UserChannel>& InstalledChannel() {
  thread_local std::unique_ptr<UserChannel> channel = std::make_unique<RecordingUserChannel>();
  return channel;
}
}  // namespace

UserChannel& User() { return *InstalledChannel(); }

std::unique_ptr<UserChannel> InstallUserChannel(std::unique_ptr<UserChannel> channel) {
  // User() dereferences the pointer unchecked, so the channel must not be null. References from
  // earlier User() calls last only as long as the returned owner.
  return std::exchange(InstalledChannel(), std::move(channel));
}

}  // namespace zefa
