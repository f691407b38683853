// Every dialog of the program opens within the smallest screen it supports,
// regrouped where it must, and never scrolls above its buttons.

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QSize>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_layouts.h"

namespace zefa::ui {
namespace {

TEST(ProgramDialogSizes, EveryLayoutOpensWithinTheSmallScreenWithoutScrolling) {
  ASSERT_FALSE(ProgramDialogLayouts().empty());
  for (const DialogLayout& layout : ProgramDialogLayouts()) {
    SCOPED_TRACE(::testing::Message() << layout.name << " (" << layout.resourceId << ")");
    Dialog dialog(nullptr, layout.resourceId);
    dialog.show();  // fitted to the screen as it opens
    const QSize opening = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    for (const QSize size : {opening, dialog.minimumSizeHint(), dialog.minimumSize()}) {
      EXPECT_LE(size.width(), kDialogRoom.width());
      EXPECT_LE(size.height(), kDialogRoom.height());
    }
    EXPECT_TRUE(dialog.findChildren<QScrollArea*>().isEmpty()) << "scrolls above its buttons";
  }
}

}  // namespace
}  // namespace zefa::ui
