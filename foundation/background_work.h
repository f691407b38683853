#pragma once
// Work that worker threads go on with while the calling thread returns to its
// event loop (a Monte Carlo window's next slice). Before the calling thread
// may change what such work reads (a command, a dialog or a modeless window
// can replace a model, a table or an option), it holds the work: a
// BackgroundWorkHold waits for the work in flight, and while one lives no work
// is left running. The functions that replace program-wide tables take a hold
// themselves before their first write, and check it there
// (ExpectBackgroundWorkHeld). A work and a hold belong to the thread that makes
// them: a hold on another thread leaves the work alone. The outermost hold is
// where a command begins: it follows the table files then
// (FollowTableFilesAtCommand).

#include <thread>
#include <vector>

namespace zefa {

// Registered while it lives.
class BackgroundWork {
 public:
  BackgroundWork();
  virtual ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Returns when the work in flight is done.
  virtual void Settle() {}
  // A hold begins, every work of the thread settled whatever the order they registered in.
  virtual void HoldBegins() {}
  // The outermost hold of the thread ended: what it changed is done.
  virtual void HoldEnds() {}

 private:
  friend class BackgroundWorkHold;
  friend void SettleBackgroundWork();
  // The works of this thread.
  static std::vector<BackgroundWork*> OwnWork();
  std::thread::id owner_;
};

class BackgroundWorkHold {
 public:
  BackgroundWorkHold();
  ~BackgroundWorkHold();
  BackgroundWorkHold(const BackgroundWorkHold&) = delete;
  BackgroundWorkHold& operator=(const BackgroundWorkHold&) = delete;
};

// True while a BackgroundWorkHold of this thread lives: no work may be left running.
bool BackgroundWorkHeld();

// Waits for the work in flight of this thread without beginning a hold: for a
// reader of what the work may write, which changes nothing.
void SettleBackgroundWork();

// Before the first write of a function that replaces what the work reads: an
// assertion that a hold lives, and the count of the checks that found one.
void ExpectBackgroundWorkHeld();
// The checks of this thread that found the work held.
long HeldWriteChecks();

}  // namespace zefa
