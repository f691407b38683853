#pragma once
// TShowBitWin: a window of its own showing one of the program's pictures,
// chosen by a small index: the two-solenoid scheme (5), the nuclear shell
// scheme (6), the electrostatic deflector (7), typical fitting constraints
// (8), the periodic table (17); any other index shows a separator layout.
// The window fits itself to the screen, zooms by its menu or the mouse (left
// button in, right button out) and scrolls by its bars and keys. It lives on
// by itself until the user closes it.

#include <QImage>
#include <QString>

#include "platform/ui/window.h"

namespace zefa {

inline constexpr int kCmZoomIn = 18700;
inline constexpr int kCmZoomOut = 18701;

// The resource path of the picture of an index.
QString PicturePath(int index);

// The opening zoom (at most 1) and the frame of a picture window: the picture
// fits the screen less 90 x 130 pixels, the frame is 45 x 65 pixels larger
// than the zoomed picture and centred.
struct PicturePlacement {
  double zoom = 1.0;
  ui::Rect frame;
};
PicturePlacement PlacePicture(ui::Size picture, ui::Size screen);

class TShowBitWin : public ui::Window {
  Q_OBJECT

 public:
  // Opens the window, titled, with the picture of the index, as a top-level
  // window of its own (its frame, with the zoom menu, is the parent widget).
  TShowBitWin(QWidget* parent, const QString& title, int index);

  double Zoom() const { return zoom_; }
  ui::Size PictureSize() const { return {pictureSize_.width(), pictureSize_.height()}; }
  QWidget& Frame() const { return *parentWidget(); }

  void CmZoomIn();
  void CmZoomOut();
  // Scroll ranges: the zoomed picture less the client area, in pixels.
  void AdjustScroller();

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  void EvSize(ui::Size client) override;
  void EvLButtonDown(unsigned flags, ui::Point point) override;
  void EvRButtonDown(unsigned flags, ui::Point point) override;
  bool EvKeyDown(int key) override;

 private:
  void SetZoom(double zoom);

  QImage picture_;  // drawn at twice the picture's size, for screens of 200 %
  QSize pictureSize_;
  double zoom_ = 1.0;
};

}  // namespace zefa
