#pragma once
// Work that worker threads go on with while the calling thread returns to its
// event loop (a Monte Carlo window's next slice). Before the calling thread
// may change what such work reads (a command, a dialog or a modeless window
// can replace a model, a table or an option), it holds the work: a
// BackgroundWorkHold waits for the work in flight, and while one lives no work
// is left running. The functions that replace program-wide tables take a hold
// themselves before their first write. A work and a hold belong to the thread
// that makes them: a hold on another thread leaves the work alone.

#include <thread>

namespace zefa {

// Registered while it lives.
class BackgroundWork {
 public:
  BackgroundWork();
  virtual ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Returns when the work in flight is done.
  virtual void Settle() = 0;

 private:
  friend class BackgroundWorkHold;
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

}  // namespace zefa
