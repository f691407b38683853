#pragma once
// TMListWindow: the report list of the dialogs that show a table of rows with
// an icon column. It is attached to a list control (QTreeWidget) of the
// dialog's layout and tells the dialog, by command, when the user clicked,
// moved or double-clicked in it; the dialog owns the rows, columns and look.
//
// 111 is posted after every left-button press and key press, so the dialog's
// handler runs once the list has moved its selection; 142 is sent for a
// double-click, which the list does not process further (its second press
// posts no 111).

#include <QObject>
#include <string>
#include <vector>

class QTreeWidget;

namespace zefa::ui {

class Dialog;

inline constexpr int kCmListSelectionChanged = 111;
inline constexpr int kCmListOpenRow = 142;

struct ReportColumn {
  std::string title;
  int alignment;  // 0 left, 1 right, 2 centred
  int relativeWidth;
};

// Column i of a list width W (px) gets w_i x W / (slack + sum of all w),
// truncated toward zero.
std::vector<int> ReportColumnWidths(const std::vector<int>& relativeWidths, int slack, int width);

class TMListWindow : public QObject {
  Q_OBJECT

 public:
  TMListWindow(Dialog& parent, int controlId);

  QTreeWidget* List() const { return list_; }
  // The common look: text RGB(50, 0, 100) on RGB(220, 230, 249), report rows,
  // single selection kept visible, no sorting.
  void SetupCommonLook();
  // The columns, their widths shared out over the list's client width.
  void SetColumns(const std::vector<ReportColumn>& columns, int slack);
  // The first selected row, searching from the top; -1 when none is.
  int SelectedRow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Dialog& parent_;
  QTreeWidget* list_ = nullptr;
  const QObject* rows_ = nullptr;  // the list's viewport
};

}  // namespace zefa::ui
