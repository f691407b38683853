#pragma once
// The start-up stage reached (1, 2, 5 .. 9); teardown frees what it created.
// Stage 2 and above: the nuclide tables are loaded.

namespace zefa {

inline int gInitStage = 0;

}  // namespace zefa
