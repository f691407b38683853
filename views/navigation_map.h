#pragma once
// TNavigation: a small overview of the whole chart of nuclides. Every
// existing nucleus is a block of pixels in its state's background colour
// over a background picture with arrows and the projectile and fragment
// buttons; a white square marks the selected nucleus. A click selects a
// nucleus, the projectile or the setting fragment, or scrolls the chart by a
// page, through commands to the parent (the main window). The map repaints
// twice a second while the selection changes.

#include <QCursor>
#include <QImage>

#include "platform/ui/window.h"
#include "views/navigation_layout.h"

namespace zefa {

class TNavigation : public ui::Window {
  Q_OBJECT

 public:
  // Id and period of the timer that watches the selection.
  static constexpr int kTimerId = 25304;
  static constexpr int kTimerMs = 500;

  explicit TNavigation(QWidget* parent);
  ~TNavigation() override;

  const NavigationLayout& Layout() const { return layout_; }
  const QImage& Map() const { return map_; }

  // Rebuilds the picture, the scales and the zones for the size; nothing for an empty size.
  void BuildMap(ui::Size size);
  // Acts on a click of either button at the point.
  void Click(ui::Point point);

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  void EvSize(ui::Size client) override;
  void EvLButtonDown(unsigned flags, ui::Point point) override;
  void EvRButtonDown(unsigned flags, ui::Point point) override;
  void EvMouseMove(unsigned flags, ui::Point point) override;
  void EvTimer(int id) override;

 private:
  NavigationLayout layout_;
  QImage map_;
  QCursor buttonCursor_;
  QCursor mapCursor_;
};

}  // namespace zefa
