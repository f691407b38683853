/*
 * Checks selecting and reading rows on a three-row tree, with a counter that shows whether the
 * list signalled a change.
 */
#include "platform/ui/tree_rows.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

namespace zefa::ui {
namespace {

TEST(TreeRowsTest, SelectsQuietlyAndReadsTheSelection) {
  QTreeWidget list;
  for (int i = 0; i < 3; ++i) new QTreeWidgetItem(&list, QStringList{QString::number(i)});
  int notices = 0;
  QObject::connect(&list, &QTreeWidget::itemSelectionChanged, [&notices] { ++notices; });
  int row = -1;
  EXPECT_FALSE(ReadSelectedRow(&list, row));
  EXPECT_EQ(row, -1);
  EXPECT_TRUE(SelectRowQuietly(&list, 2));
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(ReadSelectedRow(&list, row));
  EXPECT_EQ(row, 2);
  // -1 and 3 lie just outside the valid rows 0 to 2.
  for (int missing : {-1, 3}) EXPECT_FALSE(SelectRowQuietly(&list, missing)) << missing;
  EXPECT_FALSE(SelectRowQuietly(nullptr, 0));
  EXPECT_FALSE(ReadSelectedRow(nullptr, row));
  // The failed read must leave the 2 from the last good read in place.
  EXPECT_EQ(row, 2);
}

}  // namespace
}  // namespace zefa::ui
