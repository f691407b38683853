#pragma once
// The start-up stage reached: 0 before start-up, then 1, 2, 5, 6, 7, 8, 9 as
// the global objects are created; teardown frees what the stage reached made.

namespace zefa {

inline int gInitStage = 0;

}  // namespace zefa
