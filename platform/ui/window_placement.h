#pragma once
// Titles and places of the program's windows: a title shows plain text (no
// raise/lower markup) and a file name rather than a full path; a window opens
// within the screen available to it and afterwards keeps the size the user gives it.

#include <QRect>
#include <string>
#include <string_view>

class QApplication;
class QObject;
class QWidget;

namespace zefa::ui {

// The share of the available screen a window may take when it opens.
inline constexpr double kWindowScreenShare = 0.9;

// The title without the markup characters '$' and '~', each absolute path
// (a word beginning with '/', '\' or a drive letter and colon) cut to its file name.
std::string CaptionText(std::string_view title);

// The first absolute path in the text, or "" when there is none.
std::string PathInText(std::string_view text);

// The window's frame moved and shrunk to lie within kWindowScreenShare of the
// available rectangle (centred on it when it had to shrink or lay outside it).
QRect FitToScreen(const QRect& frame, const QRect& available);

// Watches every top-level window of the application: a title set with markup
// or a path is replaced by its CaptionText, and a window shown the first time
// (not maximized, full-screen or minimized) is fitted to the screen it opens
// on. Returns the watcher, a child of the application; deleting it ends the watching.
QObject* InstallWindowPlacement(QApplication& application);

// Stacks a top-level window that is being shown: while a modal dialog runs
// (one that is not the window's own ancestor) the window becomes transient
// for it, so that it comes up above the dialog and takes input; once that
// dialog hides, the window is transient for its parent's window again (for
// mainWindow when it has no parent) and raised above it. Without a running
// modal dialog it is made transient for that window at once.
void StackAboveOpener(QWidget& window, QWidget* mainWindow);

}  // namespace zefa::ui
