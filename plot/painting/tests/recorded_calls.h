#pragma once
// Reading what a recording device context kept: calls counted by their start, rectangles.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zefa::testing {

struct RecordedBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The number of calls that start with the prefix.
inline int CountStarting(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// Whether the call draws a rectangle; its corners go to box.
inline bool ReadRectangle(const std::string& call, RecordedBox& box) {
  return std::sscanf(call.c_str(), "Rectangle %d %d %d %d", &box.left, &box.top, &box.right, &box.bottom) == 4;
}

}  // namespace zefa::testing
