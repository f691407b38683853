#pragma once
// Helpers of the GUI tests: controls by id, typing and clicking, rendering.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace zefa::testing_support {

// The descendant of root (or root itself) whose property "id" is id; null when none.
QWidget* FindById(QWidget& root, int id);
template <class T>
T* FindControl(QWidget& root, int id) {
  return qobject_cast<T*>(FindById(root, id));
}

// Types text into the edit with this id as a user would, key by key, after
// selecting what it held (deleting it when text is empty); the edit's filter and limit apply.
void TypeInto(QWidget& root, int id, const QString& text);
// Moves on from the edit with this id as a user does with the Tab key (it loses the focus).
void LeaveField(QWidget& root, int id);
// A left click on the control with this id where a user would click it:
// the middle, or the box of a check or radio box.
void ClickControl(QWidget& root, int id);

// Acts on the modal dialog of type T (a QMessageBox, QFileDialog, ...) once the
// code under test has opened it; call it just before that code. A dialog the
// act left open is closed without an answer, so that a test whose click was
// lost fails instead of waiting for ever.
template <class T>
void WhenModalShows(std::function<void(T&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no modal " << T::staticMetaObject.className();
    act(*dialog);
    if (dialog->isVisible()) static_cast<QDialog*>(dialog)->done(0);
  });
}

// The visible top-level windows of type T.
template <class T>
std::vector<T*> VisibleWindows() {
  std::vector<T*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) windows.push_back(window);
  return windows;
}

// The widget drawn into an image at the given scale (2 = 200 %).
QImage Render(QWidget& widget, double scale = 1.0);
// Renders at 100 % and 200 % to <name>.png and <name>@2x.png in the run's
// RenderingsFolder() (testing/test_paths.h), for a look.
void SaveRenderings(QWidget& widget, const QString& name);

}  // namespace zefa::testing_support
