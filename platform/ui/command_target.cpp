#include "platform/ui/command_target.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>
#include <utility>

#include "foundation/background_work.h"
#include "platform/system/command_messages.h"
#include "platform/ui/calculation_input_filter.h"

namespace zefa::ui {

void CommandTarget::OnCommand(int id, Handler handler) { handlers_[id] = std::move(handler); }

void CommandTarget::OnCommandRange(int first, int last, RangeHandler handler) {
  ranges_.push_back({first, last, std::move(handler)});
}

bool CommandTarget::HasCommand(int id) const {
  if (handlers_.count(id)) return true;
  for (const Range& range : ranges_) {
    if (id >= range.first && id <= range.last) return true;
  }
  return false;
}

bool CommandTarget::Command(int id) {
  if (auto it = handlers_.find(id); it != handlers_.end()) {
    it->second();
    return true;
  }
  for (const Range& range : ranges_) {
    if (id >= range.first && id <= range.last) {
      range.handler(id);
      return true;
    }
  }
  return false;
}

bool Send(CommandTarget* target, int id) {
  if (target != nullptr && RefusedUnderCalculation(target, id)) return true;
  // What the command changes, no worker reads meanwhile.
  const BackgroundWorkHold hold;
  const CommandMessages messages;
  return target != nullptr && target->Command(id);
}

bool SendToParent(const QWidget& window, int id) {
  auto* parent = dynamic_cast<CommandTarget*>(window.parentWidget());
  if (Send(parent, id)) return true;
  return parent != gMainWindowTarget && Send(gMainWindowTarget, id);
}

namespace {

// Runs the command from the event loop; while a calculation's Escape poll
// delivers events it waits for the poll to return, behind the posts made before,
// and one that may not run under a holding calculation waits until it ends.
void Queue(std::weak_ptr<CommandTarget*> self, int id) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [self, id] {
        if (PollingForEscape()) return Queue(self, id);
        auto alive = self.lock();
        if (!alive || WaitsForCalculation(*alive, id, [self, id] { Queue(self, id); })) return;
        Send(*alive, id);
      },
      Qt::QueuedConnection);
}

}  // namespace

void Post(CommandTarget* target, int id) {
  if (target != nullptr) Queue(target->self_, id);
}

}  // namespace zefa::ui
