#pragma once
// The windows of the Databases menu: the nuclide database (1541), the isomer
// database (1542) and the ion mass calculator (1032).

namespace zefa::ui {

// Puts the database windows into the dialog registry; each refuses to open,
// and says so, while its table is not loaded.
void RegisterDatabaseDialogs();

}  // namespace zefa::ui
