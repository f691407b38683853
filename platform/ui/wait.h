#pragma once
// Waiting without freezing the program.

namespace zefa::ui {

// Returns after ms milliseconds; meanwhile the program's events are handled
// as usual (painting, timers, input) in a nested event loop.
void Wait(int ms);

}  // namespace zefa::ui
