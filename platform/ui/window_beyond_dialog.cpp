#include "platform/ui/window_beyond_dialog.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace zefa::ui {

namespace {

// Lives as the window's child and watches the dialog that owns it.
class OwningDialogWatch final : public QObject {
 public:
  explicit OwningDialogWatch(QWidget& window) : QObject(&window), window_(window) { WatchOwner(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A hide the program makes: the dialog closes (a minimised one is hidden by the system).
    if (watched == owner_ && event->type() == QEvent::Hide && !event->spontaneous()) PassToOwnersOwner();
    return false;
  }

 private:
  void WatchOwner() {
    owner_ = qobject_cast<QDialog*>(window_.parentWidget());
    if (owner_) owner_->installEventFilter(this);
  }

  void PassToOwnersOwner() {
    owner_->removeEventFilter(this);
    const bool shown = window_.isVisible();
    const QRect geometry = window_.geometry();
    const Qt::WindowStates states = window_.windowState();
    window_.setParent(owner_->parentWidget(), window_.windowFlags());
    window_.setGeometry(geometry);
    window_.setWindowState(states);
    if (shown) window_.show();
    WatchOwner();
  }

  QWidget& window_;
  QPointer<QDialog> owner_;
};

}  // namespace

void KeepBeyondOwningDialogs(QWidget& window) { new OwningDialogWatch(window); }

}  // namespace zefa::ui
