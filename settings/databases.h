#pragma once
// The nuclide and isomer dBase tables. The application opens them at start-up
// and closes them at teardown; null or not open means the table is not available.

#include "platform/dbase/dbase.h"

namespace zefa {

inline DBF* gNuclideDatabase = nullptr;
inline DBF* gIsomerDatabase = nullptr;

// The table is there and open.
inline bool IsDatabaseOpen(const DBF* table) { return table && table->handle != 0; }

}  // namespace zefa
