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

}  // namespace zefa
