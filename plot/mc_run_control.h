#pragma once
// McRunControl: the start-pause-continue button of a Monte Carlo plot window
// and its states, and what each press asks of the window.

namespace zefa {

enum McRunState : int { kMcNotStarted = -1, kMcRunning = 0, kMcPaused = 1, kMcRunningAgain = 2 };
inline bool McRunGoing(int state) { return state == kMcRunning || state == kMcRunningAgain; }

// Images of the run button.
enum class McRunButtonImage { kStart, kStop, kContinue };

// What the run control asks of its plot window.
class McRunWindow {
 public:
  virtual ~McRunWindow() = default;
  // Handles a command of the window at once (start 12053, stop 12054, continue 12055).
  virtual void SendCommand(int id) = 0;
  virtual void SetRunButtonImage(McRunButtonImage image) = 0;
  virtual void ShowToolBox(bool show) = 0;
  // Every plot's copy of the state.
  virtual void SetPlotsRunState(int state) = 0;
  virtual void InvalidateRunButton() = 0;
  virtual void RepaintAll() = 0;
  // Transmission runs (modes 28 to 30): the records are prepared again before
  // a paused run goes on; pausing stops the ray file.
  virtual void PrepareRecordsAgain() {}
  // Transmission runs count the blocks' statistics from their start.
  virtual void ResetLineStatistics() {}
  virtual void StopRayFile() {}
  // A transmission run without weights loses the identification button.
  virtual bool HasRecordWeights() const { return true; }
  virtual void RemoveIdentificationButton() {}
  // A paused run whose source gave all it will cannot go on: the window tells the user why
  // and the run stays paused; false when it can go on.
  virtual bool TellWhyItCannotGoOn() { return false; }
};

class McRunControl {
 public:
  McRunControl(int plotMode, McRunWindow& window) : mode_(plotMode), window_(window) {}

  int State() const { return state_; }
  // Not started -> running; running -> paused; paused -> running again (unless the window
  // tells why it cannot go on).
  void PressRunButton();
  // A left click presses the button when it is on the button, or anywhere
  // before the start of a run of modes 26 to 30.
  bool ClickPresses(bool onButton) const;
  // 12054: the tool box comes back.
  void CmStopAcquisition();
  // 12055: running again, the tool box hidden.
  void CmContinueAcquisition();
  // 7451: presses the button only while the run goes.
  void CmPauseMonteCarlo();

 private:
  bool TransmissionRun() const { return mode_ >= 28 && mode_ <= 30; }
  void SetState(int state);

  int mode_;
  McRunWindow& window_;
  int state_ = kMcNotStarted;
};

}  // namespace zefa
