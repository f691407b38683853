#pragma once
// Row selection on a flat tree list (one top-level item per row).

class QTreeWidget;

namespace zefa::ui {

// Makes the row current and selected without the list's signals; false when
// there is no list or no such row.
bool SelectRowQuietly(QTreeWidget* list, int row);
// The first selected row into `row`, scrolled into view; false (row kept)
// when there is no list or nothing is selected.
bool ReadSelectedRow(QTreeWidget* list, int& row);

}  // namespace zefa::ui
