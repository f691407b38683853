#pragma once
// DisplayGuard: while the application object is made, a display that cannot be
// opened ends the program with one line on the standard error stream and exit
// status 1, instead of Qt's abort. Messages Qt gives meanwhile are held and
// passed on when the application object was made.

#include <QtGlobal>

namespace zefa::ui {

class DisplayGuard {
 public:
  DisplayGuard();
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;

  // The application object exists: passes the held messages on and restores Qt's handler.
  void Release();

 private:
  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message);

  QtMessageHandler previous_ = nullptr;
  bool released_ = false;
};

}  // namespace zefa::ui
