// Every dialog of the program opens within the smallest screen it supports,
// with its OK button in view.

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QSize>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_layouts.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

TEST(ProgramDialogSizes, EveryLayoutOpensWithinTheSmallScreenWithItsButtonsInView) {
  ASSERT_FALSE(ProgramDialogLayouts().empty());
  for (const DialogLayout& layout : ProgramDialogLayouts()) {
    SCOPED_TRACE(::testing::Message() << layout.name << " (" << layout.resourceId << ")");
    Dialog dialog(nullptr, layout.resourceId);
    const QSize opening = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    for (const QSize size : {opening, dialog.minimumSizeHint(), dialog.minimumSize()}) {
      EXPECT_LE(size.width(), kDialogRoom.width());
      EXPECT_LE(size.height(), kDialogRoom.height());
    }
    QWidget* ok = testing_support::FindById(dialog, kIdOk);
    for (QWidget* holder = ok; holder != nullptr; holder = holder->parentWidget())
      EXPECT_EQ(qobject_cast<QScrollArea*>(holder), nullptr) << "the OK button scrolls out of view";
  }
}

}  // namespace
}  // namespace zefa::ui
