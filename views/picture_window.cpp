/*
 * Shows a resource picture in its own top-level frame, with zooming and scrolling. The constructor
 * reads the picture, takes the opening zoom and frame from PlacePicture, and only then attaches
 * the scroller and shows the frame. Menu commands and mouse buttons end in SetZoom, which renews
 * the scroll ranges and asks for a repaint. Drawing and ranges both use the picture's natural size
 * times the zoom, so the two must change together.
 */
#include "views/picture_window.h"

#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/system/user_channel.h"
#include "platform/ui/dc.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/scroller.h"
#include "views/screen_size.h"

namespace zefa {
namespace {

struct PictureEntry {
  int index;
  const char* path;
};

constexpr PictureEntry kPictures[] = {
    {5, ":/images/pictures/two_solenoids.svg"},         {6, ":/images/pictures/shell_levels.svg"},
    {7, ":/images/pictures/electrostatic_deflector.svg"}, {8, ":/images/pictures/fitting_constraints.svg"},
    {17, ":/images/pictures/periodic_table.svg"},
};
constexpr char kSeparatorLayout[] = ":/images/pictures/separator_layout.svg";

// The top-level frame that holds the picture window under its zoom menu; deleted when closed.
QWidget* MakeFrame(QWidget* parent) {
  // The picture window is a child of this frame, so closing the frame destroys both.
  auto* frame = new QWidget(parent, Qt::Window);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return frame;
}

}  // namespace

QString PicturePath(int index) {
  for (const PictureEntry& entry : kPictures)
    if (entry.index == index) return entry.path;
  return kSeparatorLayout;
}

PicturePlacement PlacePicture(ui::Size picture, ui::Size screen) {
  PicturePlacement placement;
  // The tighter direction decides, and 1.0 keeps small pictures from being enlarged. A 2000 x 1000
  // picture on a 1090 x 1130 screen gives 1000/2000 and 1000/1000, hence zoom 0.5.
  placement.zoom = std::min(1.0, std::min(static_cast<double>(screen.cx - 90) / picture.cx,
                                          static_cast<double>(screen.cy - 130) / picture.cy));
  // In the same example the frame is 1045 x 565, with its corner at (22, 282) after integer
  // halving.
  const int width = static_cast<int>(picture.cx * placement.zoom + 45);
  const int height = static_cast<int>(picture.cy * placement.zoom + 65);
  const int x = (screen.cx - width) / 2;
  const int y = (screen.cy - height) / 2;
  placement.frame = {x, y, x + width, y + height};
  return placement;
}

// The frame is built before the base class, so it is already the parent widget when the body calls
// Frame().
TShowBitWin::TShowBitWin(QWidget* parent, const QString& title, int index) : ui::Window(MakeFrame(parent)) {
  QWidget& frame = Frame();
  frame.setWindowTitle(title);
  SetBkgndColour(ui::Rgb(255, 255, 255));
  frame.layout()->addWidget(this);
  // A provisional place and size: the placement replaces them once the picture is read, while a
  // failed read leaves them in force.
  frame.move(100, 100);
  frame.resize(100, 100);
  const QString path = PicturePath(index);
  const QImage picture = ui::ReadResourceImage(path);
  // The frame is shown even on failure, because the closing is done by Paint when it finds
  // picture_ null.
  if (picture.isNull()) {
    User().MessageBox("Could Not Open BMP-file", path.toStdString(), mb::kOk);
    frame.show();
    return;
  }
  pictureSize_ = picture.size();
  // This second reading is for sharpness only. The natural size stays in pictureSize_, and using
  // picture_.size() for layout would double everything.
  picture_ = ui::ReadResourceImage(path, pictureSize_ * 2);
  const PicturePlacement placement = PlacePicture(PictureSize(), ScreenSize());
  zoom_ = placement.zoom;

  auto* menu = new QMenuBar(&frame);
  QObject::connect(menu->addAction(" Zoom &In "), &QAction::triggered, this, [this] { ui::Send(this, kCmZoomIn); });
  QObject::connect(menu->addAction(" Zoom &Out "), &QAction::triggered, this, [this] { ui::Send(this, kCmZoomOut); });
  frame.layout()->setMenuBar(menu);
  OnCommand(kCmZoomIn, [this] { CmZoomIn(); });
  OnCommand(kCmZoomOut, [this] { CmZoomOut(); });

  SetScrollBars(true, true);
  AttachScroller(1, 1, pictureSize_.width(), pictureSize_.height());
  frame.move(placement.frame.left, placement.frame.top);
  frame.resize(placement.frame.Width(), placement.frame.Height());
  frame.show();
  setFocus();
}

// The zoom is stored first because AdjustScroller computes the ranges from it.
void TShowBitWin::SetZoom(double zoom) {
  zoom_ = zoom;
  AdjustScroller();
  Invalidate();
}

void TShowBitWin::CmZoomIn() { SetZoom(zoom_ * 2); }

void TShowBitWin::CmZoomOut() { SetZoom(zoom_ * 0.5); }

void TShowBitWin::AdjustScroller() {
  // A size event can come before the scroller is attached, or after a failed read, when there is
  // nothing to scroll.
  if (picture_.isNull() || GetScroller() == nullptr) return;
  const ui::Rect client = ClientRect();
  ui::Scroller& scroller = *GetScroller();
  // The range is the part of the zoomed picture that does not fit: a width of 1000 at zoom 0.5 in
  // a client 300 wide leaves 200 pixels, then divided by the scroll unit.
  scroller.SetRange(static_cast<int>(pictureSize_.width() * zoom_ - client.Width()) / scroller.XUnit(),
                    static_cast<int>(pictureSize_.height() * zoom_ - client.Height()) / scroller.YUnit());
}

void TShowBitWin::Paint(ui::DC& dc, bool, const ui::Rect&) {
  if (picture_.isNull()) {
    // The close waits for the event loop, so that the window is not taken down in the middle of
    // its own painting.
    QTimer::singleShot(0, &Frame(), &QWidget::close);
    return;
  }
  dc.StretchImage(picture_, {0, 0, static_cast<int>(pictureSize_.width() * zoom_),
                             static_cast<int>(pictureSize_.height() * zoom_)});
}

void TShowBitWin::EvSize(ui::Size) { AdjustScroller(); }

void TShowBitWin::EvLButtonDown(unsigned, ui::Point) { CmZoomIn(); }

void TShowBitWin::EvRButtonDown(unsigned, ui::Point) { CmZoomOut(); }

// Returns true for a key handled here and false for others. Page keys move by a page and arrows by
// a line, with negative steps going up or left.
bool TShowBitWin::EvKeyDown(int key) {
  ui::Scroller* scroller = GetScroller();
  if (scroller == nullptr) return false;
  switch (key) {
    case Qt::Key_PageUp: scroller->ScrollBy(0, -scroller->YPage()); return true;
    case Qt::Key_PageDown: scroller->ScrollBy(0, scroller->YPage()); return true;
    case Qt::Key_End: return true;
    case Qt::Key_Home: scroller->ScrollTo(0, 0); return true;
    case Qt::Key_Left: scroller->ScrollBy(-scroller->XLine(), 0); return true;
    case Qt::Key_Up: scroller->ScrollBy(0, -scroller->YLine()); return true;
    case Qt::Key_Right: scroller->ScrollBy(scroller->XLine(), 0); return true;
    case Qt::Key_Down: scroller->ScrollBy(0, scroller->YLine()); return true;
    default: return false;
  }
}

}  // namespace zefa
