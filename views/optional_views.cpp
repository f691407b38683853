/*
 * Creates, deletes and places the optional child windows above the charts. The commands bound in
 * InstallOptionalViews change which views exist and then run the caller's arrange callback, since
 * a toggle alone places nothing. Arrange turns the views that exist into rectangles through
 * LayOutTopViews and applies them. The two guarded pointers are the shared state: a null pointer
 * means that the view is absent and takes no room.
 */
#include "views/optional_views.h"

#include <algorithm>

#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "platform/ui/window.h"
#include "settings/program_options.h"
#include "settings/scheme_options.h"
#include "views/scheme_window.h"
#include "views/speed_ball_window.h"

namespace zefa {

namespace {

constexpr int kSpeedBallCells = 2;
constexpr int kMapCells = 4;

// [left, left + cells x width) clipped to the area; at least one pixel.
ui::Rect Take(const TopViewsArea& area, int left, int cells) {
  // With left 100, 2 cells of 30 pixels and a right edge of 150, the end 160 is clipped to 150.
  int right = std::min(left + cells * area.cellWidth, area.right);
  // A view starting at the right edge still gets one pixel of width, so it may end one pixel past
  // the area: left 150 gives 150 to 151.
  if (right <= left) right = left + 1;
  return {left, area.top, right, area.bottom};
}

}  // namespace

TopViewsLayout LayOutTopViews(const TopViewsArea& area, bool speedBall, bool map, bool scheme) {
  TopViewsLayout layout;
  int left = area.left;
  if (speedBall) {
    layout.speedBall = Take(area, left, kSpeedBallCells);
    left = layout.speedBall.right;
  }
  if (map) {
    layout.map = Take(area, left, kMapCells);
    left = layout.map.right;
  }
  if (scheme) {
    TopViewsArea drawing = area;
    // The drawing's height comes from the options, not from area.bottom. An option of 0 or less
    // counts as one cell.
    drawing.bottom = area.top + std::max(1, gSchemeOptions.height) * area.cellHeight;
    layout.scheme = Take(drawing, left, std::max(1, gSchemeOptions.width));
  }
  return layout;
}

// The host owns this object as a Qt child, and the object name is the key by which
// FindOptionalViews finds it.
OptionalViews::OptionalViews(QWidget& host) : QObject(&host), host_(host) { setObjectName("OptionalViews"); }

TScheme* OptionalViews::Scheme() const { return scheme_; }

TSpeedBallWindow* OptionalViews::SpeedBall() const { return speedBall_; }

void OptionalViews::CreateShown() {
  // The null check matters: with the option on and a view present, the toggle would delete that
  // view.
  if (gSchemeOptions.show == 1 && scheme_ == nullptr) ToggleScheme();
  if (gOptions != nullptr && gOptions->Animation3D == 1 && speedBall_ == nullptr) ToggleSpeedBall();
}

void OptionalViews::ToggleScheme() {
  if (gSchemeOptions.show == 1 && scheme_ == nullptr) {
    scheme_ = new TScheme(&host_);
    scheme_->show();
  } else {
    // Deleting the view clears the QPointer by itself, and deleting null does nothing, so a toggle
    // with the option off and no view has no effect.
    delete scheme_.data();
  }
}

void OptionalViews::ToggleSpeedBall() {
  if (gOptions != nullptr && gOptions->Animation3D == 1 && speedBall_ == nullptr) {
    speedBall_ = new TSpeedBallWindow(&host_);
    speedBall_->show();
  } else {
    delete speedBall_.data();
  }
}

void OptionalViews::Arrange(const TopViewsArea& area, QWidget* map) {
  const TopViewsLayout layout = LayOutTopViews(area, speedBall_ != nullptr, map != nullptr, scheme_ != nullptr);
  if (speedBall_) speedBall_->setGeometry(ui::ToQRect(layout.speedBall));
  if (map) map->setGeometry(ui::ToQRect(layout.map));
  if (scheme_) scheme_->setGeometry(ui::ToQRect(layout.scheme));
  RefreshScheme();
}

void OptionalViews::RefreshScheme() {
  if (scheme_) ui::Send(scheme_, kCmRefreshScheme);
}

void OptionalViews::ResizeScheme() {
  if (scheme_) scheme_->EvSize({0, 0});
}

OptionalViews& InstallOptionalViews(ui::Window& mainWindow, std::function<void()> arrange) {
  auto* views = new OptionalViews(mainWindow);
  // The handlers keep a plain pointer to views, which lives as a child of mainWindow. The arrange
  // callback is copied because the parameter ends with this function.
  mainWindow.OnCommand(kCmToggleScheme, [views, arrange] {
    views->ToggleScheme();
    arrange();
  });
  mainWindow.OnCommand(kCmToggleSpeedBall, [views, arrange] {
    views->ToggleSpeedBall();
    arrange();
  });
  mainWindow.OnCommand(kCmRefreshScheme, [views] { views->RefreshScheme(); });
  mainWindow.OnCommand(kCmResizeScheme, [views] { views->ResizeScheme(); });
  return *views;
}

OptionalViews* FindOptionalViews(const QWidget& mainWindow) {
  return mainWindow.findChild<OptionalViews*>("OptionalViews", Qt::FindDirectChildrenOnly);
}

}  // namespace zefa
