#pragma once
// What the dialog tests share: the test layouts registered, a log of Qt
// warnings, and actions run once a modal dialog is up.

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <vector>

#include "platform/ui/dialog_layouts.h"
#include "testing/warning_log.h"

namespace zefa::ui {

// The layouts of platform/ui/tests/*.ui (generated).
const std::vector<DialogLayout>& TestDialogLayouts();

using testing_support::WarningLog;

}  // namespace zefa::ui

namespace zefa::testing {

inline constexpr int kTestDialog = 9001;

class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ui::RegisterDialogLayouts(ui::TestDialogLayouts()); }
};

// Runs the action from the event loop of the modal run that follows.
inline void WhenRunning(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

}  // namespace zefa::testing
