/*
 * Swaps in a process-wide Qt message handler that appends warning texts to the log a static
 * pointer names, and puts the former handler back on destruction.
 */
#pragma once
// Collects the Qt warnings issued during its life.

#include <QStringList>
#include <QtGlobal>

namespace zefa::testing_support {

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
    // Other message types are dropped here, not passed on to the previous handler.
    if (type == QtWarningMsg && current_ != nullptr) current_->messages_.append(text);
  }

  static inline WarningLog* current_ = nullptr;
  QtMessageHandler previous_;
  QStringList messages_;
};

}  // namespace zefa::testing_support
