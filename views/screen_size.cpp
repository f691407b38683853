/*
 * Asks Qt again at each call, so a change of primary screen shows at the next.
 */
#include "views/screen_size.h"

#include <QGuiApplication>
#include <QScreen>

namespace zefa {

ui::Size ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {1024, 768};
  const QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

}  // namespace zefa
