// A dialog layout taller than its room flows into columns above its buttons.

#include "platform/ui/column_flow.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

namespace zefa::ui {
namespace {

// Six groups of 150 px in a column (two of them side by side in a row of
// columns), a row of single controls and the buttons below.
struct TallDialog {
  TallDialog() {
    auto* root = new QVBoxLayout(&dialog);
    for (int i = 0; i < 6; ++i) {
      groups[i] = new QGroupBox(QString("Group %1").arg(i));
      groups[i]->setFixedSize(200, 150);
    }
    root->addWidget(groups[0]);
    auto* pair = new QHBoxLayout;  // a row of columns flows apart
    pair->addWidget(groups[1]);
    pair->addWidget(groups[2]);
    root->addLayout(pair);
    root->addWidget(groups[3]);
    root->addWidget(groups[4]);
    root->addWidget(groups[5]);
    auto* controls = new QHBoxLayout;  // a row of single controls stays a row
    controls->addWidget(first = new QPushButton("first"));
    controls->addWidget(second = new QPushButton("second"));
    root->addLayout(controls);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok = new QPushButton("OK"));
    root->addLayout(buttons);
  }
  QDialog dialog;
  QGroupBox* groups[6];
  QPushButton *first, *second, *ok;
};

int Bottom(const QWidget& widget) { return widget.geometry().bottom(); }

TEST(ColumnFlow, ATallLayoutFlowsIntoColumnsInReadingOrderAboveItsButtons) {
  TallDialog tall;
  const QSize room(1000, 500);
  ASSERT_GT(tall.dialog.sizeHint().height(), room.height());
  FlowIntoColumns(tall.dialog, room);
  EXPECT_LE(tall.dialog.sizeHint().height(), room.height());
  EXPECT_LE(tall.dialog.sizeHint().width(), room.width());
  tall.dialog.resize(tall.dialog.sizeHint());
  tall.dialog.layout()->activate();
  QRect all;
  for (QGroupBox* group : tall.groups) {
    EXPECT_EQ(group->parentWidget(), &tall.dialog);
    EXPECT_LT(Bottom(*group), tall.ok->geometry().top());
    all |= group->geometry();
  }
  // Top to bottom, then left to right.
  for (int i = 1; i < 6; ++i) {
    const QRect before = tall.groups[i - 1]->geometry(), after = tall.groups[i]->geometry();
    EXPECT_TRUE(after.top() > before.top() || after.left() > before.left()) << i;
  }
  EXPECT_GT(all.width(), 2 * 200);  // more than one column
  EXPECT_EQ(tall.first->geometry().top(), tall.second->geometry().top());
  EXPECT_LT(Bottom(*tall.first), tall.ok->geometry().top());
}

TEST(ColumnFlow, ALayoutThatFitsOrCannotFitIsLeftAsItIs) {
  for (const QSize room : {QSize(1000, 2000), QSize(250, 500)}) {
    TallDialog tall;
    QLayout* rows = tall.dialog.layout()->itemAt(0)->layout();
    const QSize before = tall.dialog.sizeHint();
    FlowIntoColumns(tall.dialog, room);
    EXPECT_EQ(tall.dialog.sizeHint(), before);
    EXPECT_EQ(tall.dialog.layout()->itemAt(0)->layout(), rows);
  }
}

}  // namespace
}  // namespace zefa::ui
