#pragma once
// Waiting without freezing the program.

namespace zefa::ui {

// Returns after ms milliseconds; meanwhile the program's events are handled
// as usual (painting, timers, input) in a nested event loop, but under a
// calculation that holds the line, the results or the document, which keeps
// the input and the commands that would change them
// (platform/ui/calculation_input_filter.h).
void Wait(int ms);

}  // namespace zefa::ui
