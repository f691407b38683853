#pragma once
// What the dialog tests share: the test layouts registered, a log of Qt
// warnings, and actions run once a modal dialog is up.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "platform/ui/dialog_layouts.h"

namespace zefa::ui {

// The layouts of platform/ui/tests/*.ui (generated).
const std::vector<DialogLayout>& TestDialogLayouts();

inline constexpr int kTestDialog = 9001;

class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterDialogLayouts(TestDialogLayouts()); }
};

// Collects the Qt warnings issued during its life.
class WarningLog {
 public:
  WarningLog() : previous_(qInstallMessageHandler(&Record)) { current_ = this; }
  ~WarningLog() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  WarningLog(const WarningLog&) = delete;
  WarningLog& operator=(const WarningLog&) = delete;

  const QStringList& Messages() const { return messages_; }

 private:
  static void Record(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && current_ != nullptr) current_->messages_.append(text);
  }

  static inline WarningLog* current_ = nullptr;
  QtMessageHandler previous_;
  QStringList messages_;
};

// Runs the action from the event loop of the modal run that follows.
inline void WhenRunning(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

}  // namespace zefa::ui
