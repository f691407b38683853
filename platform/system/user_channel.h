#pragma once
// The core's only way to reach the user: message boxes, the status line, the
// Escape poll and sounds. The GUI installs its own channel at start-up; tests
// and batch runs use the recording channel, which answers with the default button.

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zefa {

// Message-box styles and answers, with the values the stored settings and callers use.
namespace mb {
inline constexpr unsigned kOk = 0x0;
inline constexpr unsigned kOkCancel = 0x1;
inline constexpr unsigned kAbortRetryIgnore = 0x2;
inline constexpr unsigned kYesNoCancel = 0x3;
inline constexpr unsigned kYesNo = 0x4;
inline constexpr unsigned kRetryCancel = 0x5;
inline constexpr unsigned kButtonsMask = 0xF;
inline constexpr unsigned kIconError = 0x10;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconWarning = 0x30;
inline constexpr unsigned kIconInformation = 0x40;
inline constexpr unsigned kIconMask = 0xF0;
inline constexpr unsigned kDefaultButton2 = 0x100;
inline constexpr unsigned kDefaultButton3 = 0x200;
inline constexpr unsigned kDefaultButtonMask = 0xF00;
}  // namespace mb

enum DialogAnswer : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

// The answers of the style's buttons, in the order the default-button bits count them.
std::span<const int> ButtonAnswers(unsigned style);
// The answer a message box of this style gives when its default button is pressed.
int DefaultAnswer(unsigned style);

// The answer to the range request of an abrasion-ablation run: OK or Cancel,
// the lowest Z to calculate, and the run kind (-1: the cross section was typed
// into the user cross sections instead).
struct RangeAnswer {
  int result = kIdOk;
  int lastZ = 1;
  int kind = 0;
};

class UserChannel {
 public:
  virtual ~UserChannel() = default;
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  // Clears the status line when it still shows `text` (none set since).
  virtual void ClearStatusText(const std::string& /*text*/) {}
  // True when the next pending input is an Escape key-down, which it takes.
  // Answers at once: never waits for input and leaves any other input pending.
  virtual bool EscapePressed() = 0;
  // Plays a wave file; silent where there is no audio.
  virtual void PlaySound(const std::string& path) = 0;
  // Asks for the range of an abrasion-ablation run of the given kind, started
  // for the fragment (Z, N). Unattended answer: OK, all nuclei (last Z 1).
  virtual RangeAnswer ChooseAbrasionAblationRange(int Z, int N, int kind);
  // Asks the main window to run a command id (refresh requests of long
  // calculations); the GUI runs it once the calculation has returned.
  virtual void SendMainWindowCommand(int) {}
};

// Records every call; message boxes answer with their default button unless an
// answer was queued, Escape is reported as often as queued, range requests
// give the queued answers, then the unattended one.
class RecordingUserChannel : public UserChannel {
 public:
  struct Message {
    std::string text;
    std::string caption;
    unsigned style;
  };

  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  void SetStatusText(const std::string& text) override;
  void ClearStatusText(const std::string& text) override;
  bool EscapePressed() override;
  void PlaySound(const std::string& path) override;
  RangeAnswer ChooseAbrasionAblationRange(int Z, int N, int kind) override;
  void SendMainWindowCommand(int id) override { commands_.push_back(id); }

  void QueueRangeAnswer(const RangeAnswer& answer) { rangeAnswers_.push_back(answer); }
  int RangeRequests() const { return rangeRequests_; }
  void QueueAnswer(int answer) { queuedAnswers_.push_back(answer); }
  void QueueEscapes(int count) { pendingEscapes_ += count; }

  const std::vector<Message>& Messages() const { return messages_; }
  const std::vector<std::string>& StatusTexts() const { return statusTexts_; }
  const std::vector<std::string>& Sounds() const { return sounds_; }
  const std::vector<int>& Commands() const { return commands_; }
  void Clear();

 private:
  std::vector<Message> messages_;
  std::vector<std::string> statusTexts_;
  std::vector<std::string> sounds_;
  std::vector<int> commands_;
  std::vector<int> queuedAnswers_;
  int pendingEscapes_ = 0;
  std::vector<RangeAnswer> rangeAnswers_;
  int rangeRequests_ = 0;
};

// The calling thread's installed channel; a recording channel until another
// is installed on that thread.
UserChannel& User();
// Installs a channel for the calling thread and returns the one it replaces.
std::unique_ptr<UserChannel> InstallUserChannel(std::unique_ptr<UserChannel> channel);

}  // namespace zefa
