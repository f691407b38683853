#pragma once
// The interruption poll of long calculations. It asks the user channel,
// which answers at once: it never waits for input and never takes input that
// is not an Escape key-down. It does not touch gAbortCalculation.

#include <cstdint>

namespace zefa {

// Asks long calculations to stop; set on Escape or Cancel, cleared by the
// commands that start calculations. Per thread: workers of a parallel run are
// stopped between nuclei by the run itself.
inline thread_local constinit uint8_t gAbortCalculation = 0;

// True when the user pressed Escape (then "break.wav" plays).
bool EscapePressed();

// Consumes the abort request when an interactive command ends, however it
// ends, so that an Escape the command did not act on stops nothing later.
class AbortRequestConsumed {
 public:
  explicit AbortRequestConsumed(bool consume = true) : consume_(consume) {}
  ~AbortRequestConsumed() {
    if (consume_) gAbortCalculation = 0;
  }
  AbortRequestConsumed(const AbortRequestConsumed&) = delete;
  AbortRequestConsumed& operator=(const AbortRequestConsumed&) = delete;

 private:
  bool consume_;
};

}  // namespace zefa
