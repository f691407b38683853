/*
 * Swaps in a Qt message handler for the guard's lifetime: non-fatal messages queue in a
 * process-wide list, and a fatal one ends the process at once. Release, called directly or by the
 * destructor, puts the earlier handler back and replays the queue in order.
 */
#include "platform/ui/display_guard.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zefa::ui {
namespace {

struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};

std::vector<HeldMessage>& HeldMessages() {
  static std::vector<HeldMessage> held;
  return held;
}

}  // namespace

DisplayGuard::DisplayGuard() { previous_ = qInstallMessageHandler(&DisplayGuard::Hold); }

DisplayGuard::~DisplayGuard() { Release(); }

void DisplayGuard::Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    // The category is copied as text because the context's pointer need not outlive this call.
    HeldMessages().push_back({type, QString::fromUtf8(context.category ? context.category : ""), message});
    return;
  }
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr, "zefa: no display to open its windows on (DISPLAY %s%s); start it on a desktop or a virtual display such as Xvfb\n",
               display != nullptr ? "is " : "is not set", display != nullptr ? display : "");
  std::fflush(stderr);
  std::_Exit(1);
}

void DisplayGuard::Release() {
  if (released_) return;
  released_ = true;
  // The handler is restored before the replay, so the held messages reach it instead of being
  // queued again.
  qInstallMessageHandler(previous_);
  std::vector<HeldMessage> held = std::exchange(HeldMessages(), {});
  for (const HeldMessage& message : held) {
    const QByteArray category = message.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.isEmpty() ? nullptr : category.constData());
    qt_message_output(message.type, context, message.text);
  }
}

}  // namespace zefa::ui
