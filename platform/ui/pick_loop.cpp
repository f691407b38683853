#include "platform/ui/pick_loop.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QThread>
#include <optional>

#include "platform/ui/cursor.h"
#include "platform/ui/window.h"

namespace zefa::ui {
namespace {

bool Inside(const QWidget* window, const QWidget& widget) {
  return window != nullptr && (window == &widget || window->isAncestorOf(&widget));
}

// The window whose own scroll bar the widget is; null for any other widget.
const Window* ScrollBarOwner(const QWidget& widget) {
  const auto* bar = qobject_cast<const QScrollBar*>(&widget);
  if (bar == nullptr) return nullptr;
  const auto* owner = qobject_cast<const Window*>(bar->parentWidget());
  return owner != nullptr && owner->ScrollBar(bar->orientation()) == bar ? owner : nullptr;
}

// Tool tips and pop-ups come and go with the pointer; every other widget is a window of the program.
bool IsProgramWindow(const QWidget& widget) {
  const Qt::WindowType type = widget.window()->windowType();
  return type != Qt::ToolTip && type != Qt::Popup;
}

class PickLoop : public QObject {
 public:
  PickLoop(QWidget& target, QWidget* navigation, const std::function<bool(Point)>& pick)
      : target_(&target), navigation_(navigation), pick_(pick) {}

  int Run() {
    level_ = QThread::currentThread()->loopLevel() + 1;
    qApp->installEventFilter(this);
    loop_.exec();
    qApp->removeEventFilter(this);
    // The loop ends without a result only when the application quits.
    return result_.value_or(kPickQuit);
  }

 protected:
  // True consumes the event. Events of loops nested in this one are theirs.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (QThread::currentThread()->loopLevel() != level_ || !receiver->isWidgetType()) return false;
    // A context menu is asked for by the right click that cancels the pick.
    if (event->type() == QEvent::ContextMenu) return true;
    if (result_) return false;
    const QWidget& widget = static_cast<const QWidget&>(*receiver);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return MousePress(widget, static_cast<const QMouseEvent&>(*event));
      case QEvent::Wheel:
        if (!Inside(target_, widget)) End(kPickWindowGone);
        return false;
      case QEvent::Destroy:
        if (IsProgramWindow(widget)) End(kPickWindowGone);
        return false;
      default:
        return false;
    }
  }

 private:
  bool MousePress(const QWidget& widget, const QMouseEvent& event) {
    if (event.button() == Qt::RightButton) {
      End(kPickCancelled);
      return true;
    }
    if (event.button() != Qt::LeftButton) return false;
    if (&widget == target_) {
      if (pick_(FromQPoint(event.position().toPoint()))) End(kPicked);
      return true;
    }
    if (Inside(navigation_, widget)) return false;
    if (const Window* owner = ScrollBarOwner(widget)) {
      if (owner != target_) End(kPickWindowGone);
      return false;
    }
    return true;
  }

  // The loop returns once the event at hand has been handled.
  void End(int result) {
    result_ = result;
    loop_.exit();
  }

  QPointer<QWidget> target_;
  QPointer<QWidget> navigation_;
  const std::function<bool(Point)>& pick_;
  QEventLoop loop_;
  int level_ = 0;
  std::optional<int> result_;
};

}  // namespace

int RunPickLoop(QWidget& target, QWidget* navigation, const std::function<bool(Point)>& pick) {
  QPointer<QWidget> guard(&target);
  const bool ownCursor = target.testAttribute(Qt::WA_SetCursor);
  const QCursor cursor = target.cursor();
  target.setCursor(PickCursor());
  const int result = PickLoop(target, navigation, pick).Run();
  if (guard && ownCursor) guard->setCursor(cursor);
  if (guard && !ownCursor) guard->unsetCursor();
  return result;
}

}  // namespace zefa::ui
