#pragma once
// TSpeedBallWindow: a small decorative child of the main window in which six
// balls turn in three dimensions inside a dark box, a frame every 75 ms, in
// four drawing styles that follow each other over 1600 ticks. A click opens
// the about box. TSpeedCourt holds the balls and draws the frames into an
// off-screen picture. Ball sprites and the box are drawn by the program.

#include <QImage>
#include <array>
#include <vector>

#include "platform/ui/window.h"
#include "views/matrix3d.h"

namespace zefa {

inline constexpr int kSpeedBallTimer = 25303;
inline constexpr int kSpeedBallPeriodMs = 75;
inline constexpr int kSpeedBallCycle = 1600;
inline constexpr int kSpeedBallSprites = 10;

// The drawing style at a tick of the cycle: 3 (clean frames), 1 (trails),
// 2 (clean), 0 (square trails), 400 ticks each.
int SpeedBallStyle(int tick);
// The sprite of a transformed depth: 0 (largest) .. 9, the nearest end outside.
int SpeedBallSprite(int z);
// Side in pixels of sprite 0..9: 23 down to 5.
int SpeedBallSpriteSize(int index);

struct CourtBall {
  std::array<double, 3> position{};  // model position
  int colourSet = 0;                 // 1: red, 0: blue
  int maxLeft = 0, maxTop = 0;       // largest sprite position in the court
  QRect sprite;                      // current sprite rectangle
  int spriteIndex = 0;
};

class TSpeedCourt {
 public:
  TSpeedCourt();

  // A new black picture of the size; each ball's largest left and top.
  void Layout(QSize size);
  // Model positions through the matrix, then drawn in the style; returns the changed area.
  QRect DrawFrame(const Matrix3D& matrix, int style);

  const std::vector<CourtBall>& Balls() const { return balls_; }
  // Centre and largest extent of the model positions.
  std::array<double, 3> Centre() const;
  double Extent() const;
  const QImage& Picture() const { return picture_; }

 private:
  std::vector<CourtBall> balls_;
  std::array<double, 3> low_{}, high_{};
  std::array<std::array<QImage, kSpeedBallSprites>, 2> sprites_;
  QImage picture_;
};

class TSpeedBallWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit TSpeedBallWindow(QWidget* parent);
  ~TSpeedBallWindow() override;

  int Tick() const { return tick_; }
  int Style() const { return style_; }
  double Scale() const { return scale_; }
  QSize CourtSize() const { return courtSize_; }
  const TSpeedCourt& Court() const { return court_; }

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  void EvSize(ui::Size client) override;
  void EvTimer(int id) override;
  void EvLButtonDown(unsigned flags, ui::Point point) override;
  void EvRButtonDown(unsigned flags, ui::Point point) override;

 private:
  QPoint CourtOffset() const { return {courtSize_.width() / 8, courtSize_.height() / 8}; }

  TSpeedCourt court_;
  Matrix3D rotation_;  // accumulated
  Matrix3D step_;      // of one tick
  double scale_ = 1;
  QSize courtSize_;
  QImage background_;
  int tick_ = 0;
  int style_ = 3;
};

}  // namespace zefa
