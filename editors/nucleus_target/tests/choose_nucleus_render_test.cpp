/*
 * Opens the three nucleus-choosing dialogs side by side on 238U, whose state the fixture has put
 * into the chart, and measures whether the state label is wide enough for its text. The label is
 * found by the same id, kStateText, in all three, so one loop serves them. Pictures are saved
 * under a name for each dialog, and the 200 % rendering must give an image.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "editors/nucleus_target/choose_ion_dialog.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;

// Every dialog renders at 100 % and 200 % (for a look),
// with the longest state text fully shown.
TEST_F(ChooseNucleusTest, DialogsRenderWithRoomForTheLongestStateText) {
  Celement nucleus(92, 146, 80, true);
  Creglage fragment(92, 146);
  std::unique_ptr<Dialog> dialogs[] = {
      std::make_unique<TCNSDlg>(nullptr, nucleus, nullptr, 0, nullptr, false, kChooseNucleusDialog),
      std::make_unique<TCN1Dlg>(nullptr, nucleus, nullptr, 1, nullptr, false),
      std::make_unique<TCN2Dlg>(nullptr, fragment, nullptr, 0, nullptr),
  };
  const char* names[] = {"choose_nucleus", "choose_ion", "choose_fragment"};
  for (int i = 0; i < 3; ++i) {
    Dialog& dialog = *dialogs[i];
    dialog.show();
    auto* state = dialog.Control<QLabel>(kStateText);
    ASSERT_NE(state, nullptr) << names[i];
    // The long text is set by hand, since 238U itself shows another state; adjustSize then lets
    // the layout react before the width is measured.
    state->setText("Beta+ and Beta+p decay");
    dialog.adjustSize();
    EXPECT_GE(state->contentsRect().width(), state->fontMetrics().horizontalAdvance(state->text())) << names[i];
    state->setText("Alpha decay");
    testing_support::SaveRenderings(dialog, names[i]);
    EXPECT_FALSE(testing_support::Render(dialog, 2.0).isNull()) << names[i];
  }
}

}  // namespace
}  // namespace zefa::ui
