#pragma once
// Points, sizes and rectangles in the window system's integer coordinates.
// A rectangle's right and bottom edges are exclusive: (10, 10, 20, 15) covers
// columns 10..19 and rows 10..14.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

namespace zefa::ui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  Rect Union(const Rect& other) const {
    if (other.IsEmpty()) return *this;
    if (IsEmpty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  Rect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline QPoint ToQPoint(Point p) { return {p.x, p.y}; }
inline Point FromQPoint(QPoint p) { return {p.x(), p.y()}; }
inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
inline QSize ToQSize(Size s) { return {s.cx, s.cy}; }

}  // namespace zefa::ui
