/*
 * Attaches to a dialog's list control, gives it its look and columns, and turns the user's input
 * into commands for the dialog. The constructor installs one event filter on the list and one on
 * its viewport; eventFilter tells them apart by pointer. If the dialog has no such control, list_
 * stays null: the setup methods do nothing and SelectedRow returns -1.
 */
#include "platform/ui/report_list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <numeric>

#include "platform/ui/dialog.h"

namespace zefa::ui {

namespace {

Qt::Alignment ColumnAlignment(int alignment) {
  if (alignment == 1) return Qt::AlignRight | Qt::AlignVCenter;
  if (alignment == 2) return Qt::AlignCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// Widths 1 and 2 with slack 1 in 400 px: the total is 4, so the columns get 100 and 200 px and the
// slack's 100 px go to no column. A total of 0 or less gives every column 0 instead of dividing.
std::vector<int> ReportColumnWidths(const std::vector<int>& relativeWidths, int slack, int width) {
  const long total = slack + std::accumulate(relativeWidths.begin(), relativeWidths.end(), 0L);
  std::vector<int> widths;
  for (const int relative : relativeWidths)
    widths.push_back(total > 0 ? static_cast<int>(static_cast<long>(relative) * width / total) : 0);
  return widths;
}

TMListWindow::TMListWindow(Dialog& parent, int controlId)
    : QObject(&parent), parent_(parent), list_(parent.Control<QTreeWidget>(controlId)) {
  if (list_ == nullptr) return;
  list_->installEventFilter(this);
  // Qt delivers mouse events to the viewport but key events to the list itself, so both need the
  // filter.
  list_->viewport()->installEventFilter(this);
  rows_ = list_->viewport();
}

void TMListWindow::SetupCommonLook() {
  if (list_ == nullptr) return;
  // Both row colours are the same, so alternating rows look alike.
  list_->setStyleSheet(
      "QTreeWidget { color: rgb(50, 0, 100); background-color: rgb(220, 230, 249); "
      "alternate-background-color: rgb(220, 230, 249); }");
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSortingEnabled(false);
  list_->header()->setSectionsClickable(false);
}

void TMListWindow::SetColumns(const std::vector<ReportColumn>& columns, int slack) {
  if (list_ == nullptr) return;
  std::vector<int> relative;
  QStringList titles;
  for (const ReportColumn& column : columns) {
    relative.push_back(column.relativeWidth);
    titles << QString::fromStdString(column.title);
  }
  list_->setColumnCount(static_cast<int>(columns.size()));
  list_->setHeaderLabels(titles);
  // The viewport's width at this moment is shared out; a later resize does not repeat the
  // calculation.
  const std::vector<int> widths = ReportColumnWidths(relative, slack, list_->viewport()->width());
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    list_->setColumnWidth(i, widths[i]);
    list_->headerItem()->setTextAlignment(i, ColumnAlignment(columns[i].alignment));
  }
}

int TMListWindow::SelectedRow() const {
  if (list_ == nullptr) return -1;
  // Only top-level items count as rows.
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->topLevelItem(row)->isSelected()) return row;
  return -1;
}

bool TMListWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only the pointers are compared: the list may be on its way out.
  const QEvent::Type type = event->type();
  // The type is tested first because the cast is valid only for mouse events.
  const bool leftButton = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
                          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (leftButton && watched == rows_ && type == QEvent::MouseButtonDblClick) {
    Send(&parent_, kCmListOpenRow);
    // True ends the event here, so the list's own double-click handling does not run.
    return true;
  }
  if ((leftButton && watched == rows_) || (type == QEvent::KeyPress && watched == list_))
    Post(&parent_, kCmListSelectionChanged);
  // False passes the event on, so the list still handles the click or key itself.
  return false;
}

}  // namespace zefa::ui
