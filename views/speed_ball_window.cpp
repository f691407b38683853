/*
 * Animates six shaded balls that turn together inside a black box. Each timer tick adds one step
 * to the rotation, builds a matrix from model space to pixels and has the court draw a frame into
 * an off-screen picture; painting only copies that picture over the box's background. The picture
 * lives on between frames, so the drawing style decides whether earlier balls stay visible as
 * trails. Sizes, scale and picture come from the resize handler, and ticks do nothing until it has
 * seen a usable size. A click with either button posts the About command to the main window.
 */
#include "views/speed_ball_window.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <sstream>

#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "platform/ui/dc.h"
#include "views/bevelled_panel.h"

namespace zefa {

namespace {

// A letter (c: red ball) and the model position of each ball.
constexpr const char* kBallLines[] = {"h   0.8  0.8  1", "h  -0.8 -0.8 -1", "c 0.2  0   0.2",
                                      "h   0 0.2  0.2", "c -0.2 0   -0.2", "h  0  -0.2 -0.2"};

CourtBall ParseBall(const char* line) {
  std::istringstream in(line);
  std::string letter;
  CourtBall ball;
  in >> letter >> ball.position[0] >> ball.position[1] >> ball.position[2];
  ball.colourSet = letter == "c" ? 1 : 0;
  return ball;
}

// A shaded ball on a transparent square.
QImage MakeSprite(int size, int colourSet) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor light = colourSet == 1 ? QColor(255, 196, 180) : QColor(190, 215, 255);
  const QColor dark = colourSet == 1 ? QColor(150, 20, 10) : QColor(20, 50, 150);
  QRadialGradient gradient(QPointF(size * 0.35, size * 0.35), size * 0.65);
  gradient.setColorAt(0, light);
  gradient.setColorAt(1, dark);
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  // The half-pixel inset keeps the antialiased rim inside the image; a circle on the full square
  // would look flattened at its edges.
  painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
  return image;
}

}  // namespace

// Picks the drawing style from the tick, 400 ticks each: tick 399 gives entry 0, style 3, and tick
// 400 gives entry 1, style 1. The table has four entries, so the cycle must not exceed 1600 ticks.
int SpeedBallStyle(int tick) {
  static constexpr int kStyles[] = {3, 1, 2, 0};
  return kStyles[std::clamp(tick, 0, kSpeedBallCycle - 1) / 400];
}

int SpeedBallSprite(int z) { return std::clamp(z, 0, kSpeedBallSprites - 1); }

// Nearer balls are larger: index 0 is 23 pixels wide and each step back takes off 2, so index 3
// gives 17. The number of sprites must keep the last size positive.
int SpeedBallSpriteSize(int index) { return 23 - 2 * index; }

TSpeedCourt::TSpeedCourt() {
  for (const char* line : kBallLines) balls_.push_back(ParseBall(line));
  low_ = high_ = balls_[0].position;
  for (const CourtBall& b : balls_)
    for (int k = 0; k < 3; ++k) {
      low_[k] = std::min(low_[k], b.position[k]);
      high_[k] = std::max(high_[k], b.position[k]);
    }
  for (int set = 0; set < 2; ++set)
    for (int i = 0; i < kSpeedBallSprites; ++i) sprites_[set][i] = MakeSprite(SpeedBallSpriteSize(i), set);
}

std::array<double, 3> TSpeedCourt::Centre() const {
  return {(low_[0] + high_[0]) / 2, (low_[1] + high_[1]) / 2, (low_[2] + high_[2]) / 2};
}

// The longest side of the bounding box. For these balls x and y span 1.6 and z spans 2, so it is
// 2; it divides the court size in the scale and must not be 0.
double TSpeedCourt::Extent() const {
  return std::max({high_[0] - low_[0], high_[1] - low_[1], high_[2] - low_[2]});
}

void TSpeedCourt::Layout(QSize size) {
  picture_ = QImage(size, QImage::Format_RGB32);
  picture_.fill(Qt::black);
  const int smallest = SpeedBallSpriteSize(kSpeedBallSprites - 1);
  for (CourtBall& b : balls_) {
    b.maxLeft = size.width() - smallest;
    b.maxTop = size.height() - smallest;
    // The old rectangles belong to the previous picture; an empty one adds nothing to the next
    // frame's changed area.
    b.sprite = QRect();
  }
}

// Draws one frame and returns the area covering each ball's old and new place. Style 3 blackens
// the whole picture first, style 2 only the old squares, style 1 draws over what is there and so
// leaves trails, and style 0 puts a black square behind each ball.
QRect TSpeedCourt::DrawFrame(const Matrix3D& matrix, int style) {
  const int n = static_cast<int>(balls_.size());
  std::vector<double> points;
  for (const CourtBall& b : balls_) points.insert(points.end(), b.position.begin(), b.position.end());
  std::vector<int> moved(3 * n);
  matrix.TransformPoints(points.data(), moved.data(), n);
  // Sorting indexes instead of points keeps each ball matched with its entry in the transformed
  // coordinates.
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  // Farthest (largest z) first, so nearer balls cover them.
  for (int pass = 0; pass < n; ++pass)
    for (int i = 0; i + 1 < n; ++i)
      if (moved[3 * order[i] + 2] < moved[3 * order[i + 1] + 2]) std::swap(order[i], order[i + 1]);

  if (style == 3) picture_.fill(Qt::black);
  QPainter painter(&picture_);
  // All old squares are erased before any ball is drawn; erasing inside the loop would cut holes
  // in balls just drawn.
  if (style == 2)
    for (const CourtBall& b : balls_) painter.fillRect(b.sprite, Qt::black);
  QRect changed;
  for (int i : order) {
    CourtBall& b = balls_[i];
    // The old place must be added before the rectangle is overwritten below, or the screen would
    // keep the ball there.
    changed |= b.sprite;
    b.spriteIndex = SpeedBallSprite(moved[3 * i + 2]);
    const QImage& sprite = sprites_[b.colourSet][b.spriteIndex];
    int left = std::min(moved[3 * i] - sprite.width() / 2, b.maxLeft);
    int top = std::min(moved[3 * i + 1] - sprite.height() / 2, b.maxTop);
    if (left <= 0) left = 1;
    if (top <= 0) top = 1;
    b.sprite = QRect(left, top, sprite.width(), sprite.height());
    changed |= b.sprite;
    if (style == 0) painter.fillRect(b.sprite, Qt::black);
    painter.drawImage(b.sprite.topLeft(), sprite);
  }
  return changed;
}

TSpeedBallWindow::TSpeedBallWindow(QWidget* parent) : ui::Window(parent) {
  setGeometry(400, 300, 100, 100);
  step_.RotateX(2.8);
  step_.RotateY(4.48);
  step_.RotateZ(1.2);
  SetTimer(kSpeedBallTimer, kSpeedBallPeriodMs);
}

TSpeedBallWindow::~TSpeedBallWindow() { KillTimer(kSpeedBallTimer); }

void TSpeedBallWindow::EvSize(ui::Size client) {
  if (client.cx <= 0 || client.cy <= 0) return;
  // A deep black box: walls of an eighth of the size.
  background_ = BevelledPanel({client.cx, client.cy}, Qt::black, std::min(client.cx, client.cy) / 8);
  // Multiplying before dividing keeps the integer result close: 99 gives 79.
  courtSize_ = QSize(client.cx * 8 / 10, client.cy * 8 / 10);
  const double e = court_.Extent();
  scale_ = std::min(courtSize_.width() / e, courtSize_.height() / e) * 0.65;
  court_.Layout(courtSize_);
  Invalidate(true);
}

void TSpeedBallWindow::EvTimer(int id) {
  if (id != kSpeedBallTimer || courtSize_.isEmpty()) return;
  if (tick_ >= kSpeedBallCycle) tick_ = 0;
  const int style = SpeedBallStyle(tick_);
  // Entering the clean styles repaints the box, which removes the trails.
  const bool repaint = style != style_ && (style == 3 || style == 2);
  style_ = style;
  ++tick_;
  rotation_.PreMultiply(step_);
  const std::array<double, 3> centre = court_.Centre();
  const int w = std::max(courtSize_.width(), 1), h = std::max(courtSize_.height(), 1);
  Matrix3D m;
  m.Translate(-centre[0], -centre[1], -centre[2]);
  m.PreMultiply(rotation_);
  // Y is negated because screen rows grow downwards. In an 80 by 80 court the scale is 80 / 2 *
  // 0.65 = 26 and the depth factor 16 * 26 / 80 = 5.2. The farthest ball is about 1.51 from the
  // centre, so depth stays within about 8 ± 7.9 however the balls turn.
  m.ScaleAxes(scale_, -scale_, 16 * scale_ / w);
  m.Translate(w / 2, h / 2, 8);
  const QRect changed = court_.DrawFrame(m, style_);
  if (repaint) {
    Invalidate(true);
  } else if (!changed.isEmpty()) {
    const QRect r = changed.translated(CourtOffset());
    // QRect's right and bottom are the last pixels inside, hence the added 1: left 10 and width 23
    // give right 32, passed on as 33.
    InvalidateRect({r.left(), r.top(), r.right() + 1, r.bottom() + 1}, false);
  }
}

void TSpeedBallWindow::Paint(ui::DC& dc, bool, const ui::Rect&) {
  if (background_.isNull()) return;
  dc.StretchImage(background_, {0, 0, background_.width(), background_.height()});
  const QPoint o = CourtOffset();
  dc.StretchImage(court_.Picture(), {o.x(), o.y(), o.x() + courtSize_.width(), o.y() + courtSize_.height()});
}

void TSpeedBallWindow::EvLButtonDown(unsigned, ui::Point) { ui::Post(ui::gMainWindowTarget, kCmAbout); }
void TSpeedBallWindow::EvRButtonDown(unsigned, ui::Point) { ui::Post(ui::gMainWindowTarget, kCmAbout); }

}  // namespace zefa
