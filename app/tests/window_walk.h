#pragma once
// Windows walked as a user walks them: a window opened by a command or a
// button, acted on (typing, clicking, closing) as it shows, and every window
// the walk left open closed after it.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/ui/dialog.h"

namespace zefa::testing_support {

// Acts on the modal dialogs the code opens while it lives: the first by act,
// every other one, and the first again when act left it open, by Cancel.
class ModalActs {
 public:
  explicit ModalActs(std::function<void(QDialog&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(0);
  }
  bool Acted() const { return acted_; }

 private:
  void Tick() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || busy_) return;
    busy_ = true;
    if (!acted_) {
      acted_ = true;
      act_(*dialog);
    } else if (++rejects_[dialog] <= 2) {
      dialog->reject();
    } else {
      dialog->done(kIdCancel);
    }
    busy_ = false;
  }

  std::function<void(QDialog&)> act_;
  QTimer timer_;
  bool acted_ = false;
  bool busy_ = false;
  std::map<QDialog*, int> rejects_;
};

// Acts on the modal dialog that shows next (one opened by a click of act's
// caller): call it just before the click.
inline void WhenNextModalShows(std::function<void(ui::Dialog&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    if (auto* dialog = qobject_cast<ui::Dialog*>(QApplication::activeModalWidget())) act(*dialog);
  });
}

class WindowWalk {
 public:
  // The windows shown now; the walks act on those opened later.
  void TakeShownWindows() {
    shown_.clear();
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) shown_.insert(window);
  }

  // Opens a window by open and acts on it by act: a modal one as it shows, a
  // modeless one once open returns. Then every window it left is closed.
  // True when a window was met.
  bool Walk(const std::function<void()>& open, const std::function<void(QWidget&)>& act) {
    bool met = false;
    {
      ModalActs acts([&](QDialog& dialog) { act(dialog); });
      open();
      met = acts.Acted();
    }
    for (const QPointer<QWidget>& window : NewWindows()) {
      if (window == nullptr || !window->isVisible() || window->isModal()) continue;
      met = true;
      act(*window);
      QApplication::processEvents();
    }
    for (const QPointer<QWidget>& window : NewWindows())
      if (window != nullptr && window->isVisible()) window->close();
    QApplication::processEvents();
    return met;
  }

  std::vector<QPointer<QWidget>> NewWindows() const {
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (!shown_.count(window)) windows.emplace_back(window);
    return windows;
  }

 private:
  std::set<QWidget*> shown_;
};

}  // namespace zefa::testing_support
