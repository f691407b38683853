/*
 * Gives the window tests a window that writes down its handler calls as text, and a way to send it
 * wheel turns. The handlers append entries to one public log, which Count and Logged search, and
 * the optional callbacks let a test act from inside a paint or timer.
 */
#pragma once
// A window that logs the calls of its handlers, and input the tests send to windows.

#include <QApplication>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/dc.h"
#include "platform/ui/window.h"

namespace zefa::ui {

// Sits in the namespace of Point because GoogleTest finds PrintTo by the argument's type; failed
// checks then show coordinates, not raw bytes.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

}  // namespace zefa::ui

namespace zefa::testing {

class RecordingWindow : public ui::Window {
 public:
  using ui::Window::Window;

  // Compares whole entries, arguments included, unlike Logged below.
  int Count(const std::string& call) const { return static_cast<int>(std::count(log.begin(), log.end(), call)); }
  bool Logged(const std::string& handler) const {
    // The added space makes the handler name match in full, so "Size" would not match an entry
    // that merely begins with those letters.
    return std::any_of(log.begin(), log.end(), [&](const std::string& call) { return call.starts_with(handler + " "); });
  }

  std::vector<std::string> log;
  std::vector<int> handledKeys;             // EvKeyDown answers true for these
  std::function<void(int id)> onTimer;      // runs after a timer is logged
  std::function<void(ui::DC& dc)> onPaint;  // draws after a paint is logged

 protected:
  void Paint(ui::DC& dc, bool erase, const ui::Rect& r) override {
    Add("Paint " + std::to_string(erase) + " (" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
        std::to_string(r.right) + "," + std::to_string(r.bottom) + ")");
    // Logged first, so the entry is there even if the callback ends a loop. An unset callback has
    // to be skipped, since calling an empty std::function throws.
    if (onPaint) onPaint(dc);
  }
  void EvSize(ui::Size client) override { Add("Size " + std::to_string(client.cx) + "x" + std::to_string(client.cy)); }
  void EvLButtonDown(unsigned flags, ui::Point p) override { AddMouse("LButtonDown", flags, p); }
  void EvLButtonUp(unsigned flags, ui::Point p) override { AddMouse("LButtonUp", flags, p); }
  void EvLButtonDblClk(unsigned flags, ui::Point p) override { AddMouse("LButtonDblClk", flags, p); }
  void EvRButtonDown(unsigned flags, ui::Point p) override { AddMouse("RButtonDown", flags, p); }
  void EvRButtonUp(unsigned flags, ui::Point p) override { AddMouse("RButtonUp", flags, p); }
  void EvMouseMove(unsigned flags, ui::Point p) override { AddMouse("MouseMove", flags, p); }
  bool EvKeyDown(int key) override {
    Add("KeyDown " + std::to_string(key));
    // The key is logged whether or not it counts as handled.
    return std::count(handledKeys.begin(), handledKeys.end(), key) > 0;
  }
  void EvTimer(int id) override {
    Add("Timer " + std::to_string(id));
    if (onTimer) onTimer(id);
  }
  void EvVScroll(ui::ScrollCode code, int thumbPosition) override {
    Add("VScroll " + std::to_string(static_cast<int>(code)) + " " + std::to_string(thumbPosition));
    // Passed on so that the window still scrolls; the mouse handlers above only log.
    ui::Window::EvVScroll(code, thumbPosition);
  }

 private:
  void Add(const std::string& call) { log.push_back(call); }
  void AddMouse(const char* name, unsigned flags, ui::Point p) {
    // Tests compare this text exactly: flags 1 at 5, 6 gives "LButtonDown 1 (5,6)".
    Add(std::string(name) + " " + std::to_string(flags) + " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
  }
};

// A turn of the mouse wheel over the middle of the widget; notches > 0 turn it away from the user.
inline void TurnWheel(QWidget& widget, int notches) {
  const QPointF middle = QRectF(widget.rect()).center();
  // Qt counts wheel angles in eighths of a degree, and 120 is one usual notch, so -1 sends -120, a
  // turn towards the user.
  QWheelEvent event(middle, widget.mapToGlobal(middle), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // Handled before the call returns, so a test can check the effect at once.
  QApplication::sendEvent(&widget, &event);
}

}  // namespace zefa::testing
