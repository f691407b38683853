#pragma once
// The optional views along the top of the main window's chart area: the
// speed-ball view (2 chart cells wide), then the navigation map (4 cells),
// then the separator drawing (the scheme options' width x height in cells,
// clipped at the chart's right edge). Each is created and destroyed by its
// option's toggle command; the main window's arrangement places them.

#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/ui/geometry.h"

namespace zefa {

class TScheme;
class TSpeedBallWindow;

namespace ui {
class Window;
}

// Where the optional views may go: from left to right (exclusive) between top
// and bottom, in chart cells of the given width and height.
struct TopViewsArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int cellWidth = 0;
  int cellHeight = 0;
};

struct TopViewsLayout {
  ui::Rect speedBall;  // empty without the view
  ui::Rect map;
  ui::Rect scheme;
};
// Each view takes its width from where the previous ended, at least 1 pixel,
// the right edge clipped to the area.
TopViewsLayout LayOutTopViews(const TopViewsArea& area, bool speedBall, bool map, bool scheme);

class OptionalViews : public QObject {
  Q_OBJECT

 public:
  explicit OptionalViews(QWidget& host);

  TScheme* Scheme() const;
  TSpeedBallWindow* SpeedBall() const;

  // At start-up: the views whose options are on.
  void CreateShown();
  // 19027: the drawing is created when its option is on and there is none, else deleted.
  void ToggleScheme();
  // 19023: the same for the speed-ball view and its option.
  void ToggleSpeedBall();
  // Places the views and the map (may be null), then refits the drawing (26210).
  void Arrange(const TopViewsArea& area, QWidget* map);
  // 26210 and 26211 to the drawing, when it exists.
  void RefreshScheme();
  void ResizeScheme();

 private:
  QWidget& host_;
  QPointer<TScheme> scheme_;
  QPointer<TSpeedBallWindow> speedBall_;
};

// Makes the main window's optional views and binds 19027, 19023, 26210 and
// 26211 on it; each toggle ends with arrange (the main window's 19056).
OptionalViews& InstallOptionalViews(ui::Window& mainWindow, std::function<void()> arrange);
// The main window's optional views; null before they are installed.
OptionalViews* FindOptionalViews(const QWidget& mainWindow);

}  // namespace zefa
