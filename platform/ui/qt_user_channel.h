#pragma once
// The user channel of the GUI: Qt message boxes, the main window's status bar,
// the calculation Escape poll, Qt Multimedia sounds and the main window's commands.

#include <QString>
#include <functional>
#include <string>

#include "platform/system/user_channel.h"
#include "platform/ui/sound_player.h"

namespace zefa::ui {

class QtUserChannel : public UserChannel {
 public:
  using StatusSink = std::function<void(const QString& text)>;
  using RangeChooser = std::function<RangeAnswer(int Z, int N, int kind)>;

  // Where status texts go (the main window's status bar); the window that sets
  // it resets it before it goes. Without a sink status texts are dropped.
  void SetStatusSink(StatusSink sink) { statusSink_ = std::move(sink); }

  // A modal QMessageBox over the active window with the style's buttons, default
  // button and icon; returns the answer id of the button pressed. "\r\n", "\n\r"
  // and single '\r' or '\n' break the line once.
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  void SetStatusText(const std::string& text) override;
  void ClearStatusText(const std::string& text) override;
  // PollEscape: the windows go on painting while a calculation runs.
  bool EscapePressed() override;
  void PlaySound(const std::string& path) override;
  // The range dialog set at start-up; without one the unattended answer.
  void SetRangeChooser(RangeChooser chooser) { rangeChooser_ = std::move(chooser); }
  RangeAnswer ChooseAbrasionAblationRange(int Z, int N, int kind) override;
  // Posted, not run at once: a refresh must not rebuild the views and the
  // calculation-block table under the calculation that asks for it.
  void SendMainWindowCommand(int id) override;

 private:
  StatusSink statusSink_;
  std::string statusText_;  // the last text set
  RangeChooser rangeChooser_;
  SoundPlayer sounds_;
};

}  // namespace zefa::ui
