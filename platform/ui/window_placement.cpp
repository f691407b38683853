/*
 * Cleans window titles and fits windows to their screen from one application-wide event filter,
 * and stacks windows above a running modal dialog. The filter reacts to two events: a title change
 * runs the text through CaptionText(), and a window's first show runs its frame through
 * FitToScreen(). Stacking is separate and called per window; it leaves an OpenerWatch behind when
 * a modal dialog is in the way, which calls StackAboveOpener() again once that dialog hides.
 */
#include "platform/ui/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <cctype>

namespace zefa::ui {

namespace {

constexpr const char* kPlacedProperty = "zefaWindowPlaced";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A lone separator does not count, but "/x" does. A drive needs letter, colon and separator, so
// "C:/" passes and "C:x" does not.
bool StartsAbsolutePath(std::string_view word) {
  if (word.empty()) return false;
  if (IsSeparator(word[0])) return word.size() > 1;
  return word.size() > 2 && std::isalpha(static_cast<unsigned char>(word[0])) && word[1] == ':' &&
         IsSeparator(word[2]);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Passes each word with its offset in the text. Text that begins with a blank yields an empty word
// at offset 0 first, so onWord has to accept one.
template <class OnWord>
void ForEachWord(std::string_view text, OnWord onWord) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    onWord(i, text.substr(i, end - i));
    i = end;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == end && i < text.size()) ++i;
  }
}

std::string_view FileNameOfPath(std::string_view path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

class WindowPlacement : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !widget->isWindow()) return false;
    if (event->type() == QEvent::WindowTitleChange) {
      const std::string title = widget->windowTitle().toStdString();
      const std::string plain = CaptionText(title);
      // Setting the title raises another title change, which comes back here and ends once
      // CaptionText() alters nothing. "$/a/b" thus becomes "/a/b" and then "b".
      if (plain != title) widget->setWindowTitle(QString::fromStdString(plain));
    } else if (event->type() == QEvent::Show && !widget->property(kPlacedProperty).toBool()) {
      // Marked before the checks below, so a window first shown maximized is not fitted on a later
      // show either.
      widget->setProperty(kPlacedProperty, true);
      const QScreen* screen = widget->screen();
      constexpr Qt::WindowStates kScreenStates = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
      if (screen == nullptr || (widget->windowState() & kScreenStates)) return false;
      const QRect frame = widget->frameGeometry();
      const QRect available = screen->availableGeometry();
      const QRect fitted = FitToScreen(frame, available);
      if (fitted == frame) return false;
      // FitToScreen() works on the frame, while resize() takes the size without it.
      const QSize border = frame.size() - widget->size();
      widget->resize(fitted.size() - border);
      // A window that cannot shrink so far keeps its minimum size, on the screen still.
      QRect placed(fitted.topLeft(), widget->size() + border);
      if (!available.contains(placed)) placed.moveCenter(available.center());
      widget->move(placed.topLeft());
    }
    return false;
  }
};

}  // namespace

std::string CaptionText(std::string_view title) {
  std::string plain;
  plain.reserve(title.size());
  std::size_t copied = 0;
  // Copies the text between paths unchanged. In "Edit - /data/run.inp" the path starts at 7 and is
  // 13 long, so "Edit - " and "run.inp" are appended and copying resumes at 20.
  ForEachWord(title, [&](std::size_t at, std::string_view word) {
    if (!StartsAbsolutePath(word)) return;
    plain.append(title.substr(copied, at - copied));
    plain.append(FileNameOfPath(word));
    copied = at + word.size();
  });
  plain.append(title.substr(copied));
  std::erase_if(plain, [](char c) { return c == '$' || c == '~'; });
  return plain;
}

std::string PathInText(std::string_view text) {
  std::string path;
  ForEachWord(text, [&](std::size_t, std::string_view word) {
    if (path.empty() && StartsAbsolutePath(word)) path = word;
  });
  return path;
}

QRect FitToScreen(const QRect& frame, const QRect& available) {
  // An available area of 1000 by 800 leaves room for 900 by 720, so a 1200 by 500 frame becomes
  // 900 by 500 and is centred.
  const QSize room(static_cast<int>(available.width() * kWindowScreenShare),
                   static_cast<int>(available.height() * kWindowScreenShare));
  const QSize size = frame.size().boundedTo(room);
  QRect fitted(frame.topLeft(), size);
  if (size != frame.size() || !available.contains(fitted)) fitted.moveCenter(available.center());
  return fitted;
}

namespace {

void MakeTransientFor(QWidget& window, QWidget* parent) {
  // Native window handles exist only once a window has been created; without both of them nothing
  // changes.
  if (parent && parent != &window && parent->windowHandle() && window.windowHandle())
    window.windowHandle()->setTransientParent(parent->windowHandle());
}

// Hands the window over to the main window (or a modal dialog that runs
// then) when the modal dialog it was stacked on hides.
class OpenerWatch : public QObject {
 public:
  OpenerWatch(QWidget& window, QWidget& opener, QWidget* mainWindow)
      : QObject(&window), window_(&window), opener_(&opener), main_(mainWindow) {
    opener.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == opener_ && event->type() == QEvent::Hide) {
      opener_->removeEventFilter(this);
      // After the dialog's opener took the focus back.
      QTimer::singleShot(0, window_, [window = window_, main = main_] {
        if (window && window->isVisible()) StackAboveOpener(*window, main);
      });
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> window_, opener_, main_;
};

}  // namespace

void StackAboveOpener(QWidget& window, QWidget* mainWindow) {
  QWidget* modal = QApplication::activeModalWidget();
  // A dialog that is the window itself or its ancestor does not block it, so the normal parent
  // applies.
  if (modal == nullptr || modal == &window || modal->isAncestorOf(&window)) {
    MakeTransientFor(window, window.parentWidget() ? window.parentWidget()->window() : mainWindow);
  } else {
    MakeTransientFor(window, modal);
    new OpenerWatch(window, *modal, mainWindow);
  }
  window.raise();
}

QObject* InstallWindowPlacement(QApplication& application) {
  auto* watcher = new WindowPlacement(&application);
  application.installEventFilter(watcher);
  return watcher;
}

}  // namespace zefa::ui
