/*
 * Drives a list inside a dialog with simulated mouse and key input and compares the commands the
 * dialog receives with the row selected at that moment. Some commands are posted rather than sent,
 * so the tests run processEvents before they compare the record. A separate test checks the
 * arithmetic that fits column widths into a given width.
 */
#include "platform/ui/report_list_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/dialog.h"
#include "platform/ui/tests/dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::DialogTest;

constexpr int kReportListDialog = 9002;
constexpr int kReportList = 9862;

// Records each list command with the row selected when it arrived.
class ListParent : public Dialog {
 public:
  ListParent() : Dialog(nullptr, kReportListDialog), list(*this, kReportList) {
    list.SetupCommonLook();
    for (int row = 0; row < 6; ++row) new QTreeWidgetItem(list.List(), QStringList{QString::number(row)});
  }
  // Other ids go to Dialog::Command. Reading the selection here, not after the input, shows
  // whether a command came before or after the row changed.
  bool Command(int id) override {
    if (id != kCmListSelectionChanged && id != kCmListOpenRow) return Dialog::Command(id);
    commands.push_back({id, list.SelectedRow()});
    return true;
  }
  QPoint RowCentre(int row) const { return list.List()->visualItemRect(list.List()->topLevelItem(row)).center(); }

  TMListWindow list;
  std::vector<std::pair<int, int>> commands;  // command, selected row
};

class ReportListView : public DialogTest {};

TEST_F(ReportListView, ClicksKeysAndDoubleClicksReachTheParent) {
  ListParent parent;
  parent.show();
  QWidget* rows = parent.list.List()->viewport();

  QTest::mouseClick(rows, Qt::LeftButton, {}, parent.RowCentre(2));
  QApplication::processEvents();
  ASSERT_EQ(parent.commands, (std::vector<std::pair<int, int>>{{111, 2}}));  // after the selection moved

  parent.commands.clear();
  QTest::keyClick(parent.list.List(), Qt::Key_Down);
  // The letter matches none of the rows, which are named 0 to 5, yet a second notice with row 3 is
  // expected.
  QTest::keyClick(parent.list.List(), Qt::Key_A);
  QApplication::processEvents();
  EXPECT_EQ(parent.commands, (std::vector<std::pair<int, int>>{{111, 3}, {111, 3}}));

  parent.commands.clear();
  QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(5, rows->height() - 2));  // below the last row
  QApplication::processEvents();
  EXPECT_EQ(parent.commands.size(), 1u);

  parent.commands.clear();
  // A double-click: a click, then the second press arrives as the double-click.
  QTest::mouseClick(rows, Qt::LeftButton, {}, parent.RowCentre(4));
  QTest::mouseDClick(rows, Qt::LeftButton, {}, parent.RowCentre(4));
  QApplication::processEvents();
  EXPECT_EQ(parent.commands, (std::vector<std::pair<int, int>>{{142, 4}, {111, 4}}));  // 142 sent, 111 posted
}

// Widths of 680 plus the slack of 3 just fit into 683 and stay as they are. At 400 the expected
// values equal width * 400 / 683 rounded down, such as 200 to 117 and 90 to 52. Spare width is not
// handed out: {1, 1} in 3 stays {1, 1}.
TEST(ReportColumnWidths, ShareTheWidthOutAfterTheSlack) {
  const std::vector<int> ion = {90, 60, 90, 200, 120, 120};
  EXPECT_EQ(ReportColumnWidths(ion, 3, 683), ion);
  EXPECT_EQ(ReportColumnWidths(ion, 3, 400), (std::vector<int>{52, 35, 52, 117, 70, 70}));
  EXPECT_EQ(ReportColumnWidths({1, 1}, 0, 3), (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace zefa::ui
