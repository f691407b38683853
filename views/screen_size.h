#pragma once
// The size of the screen the program's windows place themselves on.

#include "platform/ui/geometry.h"

namespace zefa {

// The primary screen's size in pixels; 1024 x 768 without a screen.
ui::Size ScreenSize();

}  // namespace zefa
