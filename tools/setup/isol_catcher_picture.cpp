/*
 * Lays the set-up out along the beam for drawing and words the titles and notes around it. Two
 * depths advance together: the real one, and the drawn one, in which a layer takes up at least the
 * minimum size. The points collected on the way become the map from one to the other. Steps go in
 * beam order, because each starts where the one before it ended.
 */
#include "tools/setup/isol_catcher_picture.h"

#include <algorithm>
#include <cstdio>

#include "foundation/interpolation.h"
#include "foundation/mechanisms.h"

namespace zefa {

namespace {

// Cuts the text off after 511 characters. The values go through C varargs, so strings have to come
// as c_str().
std::string IsolPrinted(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

IsolCatcherPicture BuildIsolCatcherPicture(const o_isol_catcher& settings) {
  IsolCatcherPicture picture;
  const double s = settings.minimumSize;
  const double r = settings.targetRadius;
  // Nothing is stretched before the first layer, so real and drawn depth start out equal.
  std::vector<std::array<double, 2>> points = {{0, 0}, {settings.sourceToTarget, settings.sourceToTarget}};
  double zReal = settings.sourceToTarget;
  double zDrawn = settings.sourceToTarget;
  auto addLayer = [&](const Compound& material, int kind, const std::string& label) {
    const double w = material.GetThickness(kMillimetre);
    // With a minimum of 1 mm, a 0.1 mm layer at 20 mm is drawn from 20 to 21 while the real depth
    // reaches 20.1. The point (20.1, 21) records this, and what follows is drawn 0.9 mm further
    // on.
    const double wDrawn = std::max(w, s);
    picture.markers.push_back({kind, label, zDrawn, zDrawn + wDrawn, r});
    if (kind == kIsolTargetMarker) {
      picture.targetCentre = zDrawn + wDrawn / 2;
      picture.targetHalfWidth = wDrawn / 2;
    }
    zDrawn += wDrawn;
    zReal += w;
    points.push_back({zReal, zDrawn});
  };
  // Takes layers first to last - 1. One without thickness is left out, as it would be drawn at the
  // minimum size and put two points at the same real depth.
  auto addUsedLayers = [&](int first, int last) {
    for (int i = first; i < last; ++i)
      if (settings.layerUsed[i] && settings.layers[i].GetThickness(kMgPerCm2Effective) > 0)
        addLayer(settings.layers[i], kIsolLayerMarker, std::to_string(i + 1));
  };
  addUsedLayers(0, 3);
  addLayer(settings.target, kIsolTargetMarker, "T");
  addUsedLayers(3, kIsolLayerCount);

  // The gap is the same in both depths, so the shift gathered so far carries over unchanged.
  zReal += settings.targetToCatcher;
  zDrawn += settings.targetToCatcher;
  points.push_back({zReal, zDrawn});

  static constexpr std::array<const char*, kIsolCatcherSlices> kLabels = {"C", "A", "T", "C", "H", "E", "R"};
  const double thickness = settings.catcher.GetThickness(kMillimetre);
  const double w = thickness / kIsolCatcherSlices;
  // Each slice is widened on its own: a 3.5 mm catcher has slices of 0.5 mm, and a minimum of 1 mm
  // draws it 7 mm long.
  const double wDrawn = std::max(w, s);
  for (int m = 0; m < kIsolCatcherSlices; ++m) {
    const double halfHeight = InterpolateLinear(0, settings.catcherRadius1, thickness, settings.catcherRadius2,
                                                (m + 0.5) * wDrawn);
    picture.markers.push_back({kIsolCatcherMarker, kLabels[m], zDrawn, zDrawn + wDrawn, halfHeight});
    zDrawn += wDrawn;
    zReal += w;
    points.push_back({zReal, zDrawn});
  }
  picture.xMax = zDrawn + 2;

  // The last argument is the index of the last point: with no layers used there are 11 points, and
  // it is 10.
  picture.depthMap = std::make_unique<distribution2>(0, 1, static_cast<int>(points.size()) - 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    picture.depthMap->SetPoint(static_cast<int>(i), points[i][0], points[i][1]);
  picture.depthMap->UpdateRange();
  return picture;
}

std::string IsolAxisTitle(int coordinate, double minimumSize) {
  static constexpr std::array<const char*, 5> kTitles = {"Z  [mm]", "R(XY) [mm]", "R(XYZ) [mm]", "X  [mm]",
                                                         "Y  [mm]"};
  std::string title = kTitles[std::clamp(coordinate, 0, 4)];
  // Overwrites one of the two blanks after Z, so the length stays. The star follows the setting
  // alone, even when no layer was thin enough to be widened.
  if (coordinate == 0) title[1] = minimumSize > 0 ? '*' : ' ';
  return title;
}

std::string IsolWindowTitle(int place) {
  static constexpr std::array<const char*, 3> kTitles = {"Reaction (fragment production) place",
                                                         "Fragment stopping and reaction places",
                                                         "Projectile stopping and reaction places"};
  return kTitles[std::clamp(place, 0, 2)];
}

std::array<std::string, 3> IsolRunNotes(const o_isol_catcher& settings) {
  Compound target = settings.target;
  Compound catcher = settings.catcher;
  // Any value other than 1 is named as fragmentation.
  const int mechanism = settings.reaction == 1 ? kFusionResidue : kProjectileFragmentation;
  return {IsolPrinted("Projectile: %s", settings.projectile.GetText(2).c_str()) +
              IsolPrinted("; I=%.1e pps;   Fragment: %s", settings.projectile.GetIntensity(kPps),
                          settings.fragment.GetText(10).c_str()) +
              IsolPrinted(";   Reaction: %s", gMechanismNames[mechanism]),
          IsolPrinted("Target : %s,  Radius : %.1f mm;  Source-Target distance: %.1f mm", target.GetText(3).c_str(),
                      settings.targetRadius, settings.sourceToTarget),
          IsolPrinted("Catcher : %s,  Radius : %.1f-%.1f mm;  Target-Catcher distance: %.1f mm",
                      catcher.GetText(3).c_str(), settings.catcherRadius1, settings.catcherRadius2,
                      settings.targetToCatcher)};
}

}  // namespace zefa
