/*
 * Works on the list's top-level items by index and treats a null list, a negative row and a row
 * past the end as a plain failure.
 */
#include "platform/ui/tree_rows.h"

#include <QTreeWidget>

namespace zefa::ui {

bool SelectRowQuietly(QTreeWidget* list, int row) {
  QTreeWidgetItem* item = list != nullptr && row >= 0 ? list->topLevelItem(row) : nullptr;
  if (item == nullptr) return false;
  // Holds back the list's signals until the function returns, then restores their former state.
  const QSignalBlocker blocker(list);
  list->setCurrentItem(item);
  return true;
}

bool ReadSelectedRow(QTreeWidget* list, int& row) {
  const QList<QTreeWidgetItem*> selected = list != nullptr ? list->selectedItems() : QList<QTreeWidgetItem*>();
  if (selected.isEmpty()) return false;
  // Reached only with a non-null list, since a null one gives an empty selection.
  list->scrollToItem(selected.front());
  row = list->indexOfTopLevelItem(selected.front());
  return true;
}

}  // namespace zefa::ui
