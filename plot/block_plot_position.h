#pragma once
// A block marker of a plot: a coloured band showing where a block of the beam
// line lies along the plot's x axis, with an optional label.

#include <string>

namespace zefa {

// Marker kinds 0..18.
inline constexpr int kBlockMarkerKinds = 19;
// y1 or y2 standing for the frame's bottom or top.
inline constexpr double kFrameEdge = -777;

struct BlockPlotPosition {
  // Each pair is put in order.
  BlockPlotPosition(int kind, const char* label, double x1, double x2, double y1, double y2);
  // A marker of the external trajectory code's element type 0..18 (kinds from
  // a table) from start to end; apertureType 1 (2) with a positive x (y)
  // half-aperture spans -|a|..|a| in y, otherwise -10000..10000.
  static BlockPlotPosition FromElement(int elementType, const char* name, double start, double end, int apertureType,
                                       double xHalfAperture, double yHalfAperture);

  // Kinds 5, 6, 11 and 12 are narrowed and drawn first.
  bool IsThin() const;

  double x1 = 0;
  double x2 = 0;
  double y1 = 0;
  double y2 = 0;
  int kind = 0;
  std::string label;  // empty: no label
};

}  // namespace zefa
