#include "platform/system/user_channel.h"

#include <utility>

namespace zefa {

int DefaultAnswer(unsigned style) {
  const unsigned defaultButton = (style & mb::kDefaultButtonMask) >> 8;  // 0, 1 or 2
  switch (style & mb::kButtonsMask) {
    case mb::kOkCancel: {
      static constexpr int answers[] = {kIdOk, kIdCancel};
      return answers[defaultButton > 1 ? 0 : defaultButton];
    }
    case mb::kAbortRetryIgnore: {
      static constexpr int answers[] = {kIdAbort, kIdRetry, kIdIgnore};
      return answers[defaultButton > 2 ? 0 : defaultButton];
    }
    case mb::kYesNoCancel: {
      static constexpr int answers[] = {kIdYes, kIdNo, kIdCancel};
      return answers[defaultButton > 2 ? 0 : defaultButton];
    }
    case mb::kYesNo: {
      static constexpr int answers[] = {kIdYes, kIdNo};
      return answers[defaultButton > 1 ? 0 : defaultButton];
    }
    case mb::kRetryCancel: {
      static constexpr int answers[] = {kIdRetry, kIdCancel};
      return answers[defaultButton > 1 ? 0 : defaultButton];
    }
    default:
      return kIdOk;
  }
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

bool RecordingUserChannel::EscapePressed() {
  if (pendingEscapes_ <= 0) return false;
  --pendingEscapes_;
  return true;
}

void RecordingUserChannel::PlaySound(const std::string& path) { sounds_.push_back(path); }

void RecordingUserChannel::Clear() {
  messages_.clear();
  statusTexts_.clear();
  sounds_.clear();
  queuedAnswers_.clear();
  pendingEscapes_ = 0;
}

namespace {
std::unique_ptr<UserChannel>& InstalledChannel() {
  static std::unique_ptr<UserChannel> channel = std::make_unique<RecordingUserChannel>();
  return channel;
}
}  // namespace

UserChannel& User() { return *InstalledChannel(); }

std::unique_ptr<UserChannel> InstallUserChannel(std::unique_ptr<UserChannel> channel) {
  return std::exchange(InstalledChannel(), std::move(channel));
}

}  // namespace zefa
