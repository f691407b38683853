#pragma once
// What a catcher run window draws besides the events: the layers along the beam
// as markers over a depth axis stretched so that layers thinner than the minimum
// size stay visible, the axis and window titles and the three note lines.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "numerics/distribution2.h"
#include "tools/setup/isol_catcher.h"

namespace zefa {

// Marker kinds of the plot's block bands.
inline constexpr int kIsolLayerMarker = 5;
inline constexpr int kIsolTargetMarker = 8;
inline constexpr int kIsolCatcherMarker = 12;
inline constexpr int kIsolCatcherSlices = 7;

struct IsolLayerMarker {
  int kind = 0;
  std::string label;
  double z1 = 0, z2 = 0;    // drawn depth (mm)
  double halfHeight = 0;    // mm
};

struct IsolCatcherPicture {
  std::unique_ptr<distribution2> depthMap;  // real z to drawn z (mm)
  std::vector<IsolLayerMarker> markers;
  double targetCentre = 0;     // drawn z of the target's middle
  double targetHalfWidth = 0;  // drawn
  double xMax = 0;             // upper end of the drawn depth axis
};

IsolCatcherPicture BuildIsolCatcherPicture(const o_isol_catcher& settings);

// Titles of the coordinates 0..4 (Z, R(XY), R(XYZ), X, Y); the Z title reads
// "Z* [mm]" when thin layers are drawn wider.
std::string IsolAxisTitle(int coordinate, double minimumSize);
std::string IsolWindowTitle(int place);
std::array<std::string, 3> IsolRunNotes(const o_isol_catcher& settings);

}  // namespace zefa
