/*
 * Runs a nested event loop that a one-shot precise timer quits.
 */
#include "platform/ui/wait.h"

#include <QEventLoop>
#include <QTimer>

namespace zefa::ui {

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace zefa::ui
