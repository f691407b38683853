#pragma once
// The separator drawing: a plan view of the enabled blocks as a chain of
// symbols along the beam, each bending block turning the chain, each block in
// the colour of its kind. A fit runs ten measuring passes that set the scale
// (pixels per metre) so the drawing fills the view inside the margin, and
// centres it; a drawing pass draws the chain and gives every block drawn its
// hit rectangle. Everything is drawn through a drawing context; a measuring
// pass makes no call to it.
//
// Units: pixels of the view; block lengths and radii m, shifts mm, angles of
// the beam direction degrees (0 to the right, growing clockwise on screen).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/colour.h"
#include "platform/ui/dc.h"
#include "platform/ui/geometry.h"

namespace zefa {

class BLOCK;

// The drawing cursor: a local frame (origin, direction) and a point in it.
struct SchemeCursor {
  double OriginX = 0, OriginY = 0;  // screen point of the local origin
  double X = 0, Y = 0;              // the last projected screen point
  double Along = 0;                 // along the beam direction
  double Across = 0;                // across it, positive to the right of the beam
  double Direction = 0;             // degrees

  // X = OX + cos(a) Along - sin(a) Across, Y = OY + sin(a) Along + cos(a) Across.
  void Project();
};

// Smallest and largest X and Y reached by the last measuring pass.
struct SchemeBounds {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
};
inline SchemeBounds gSchemeBounds;
// Set once the current pass has passed a Faraday cup.
inline uint8_t gSchemeAfterFaradayCup = 0;

// An active fitting constraint while the option "ShowFit" is on.
bool FitShown(const BLOCK& fit);

// Colour roles: indexes of SchemeOptions::colours.
enum SchemeColourRole : int {
  kSchemeTarget = 0, kSchemeStripper, kSchemeDipole, kSchemeElecDipole, kSchemeQuadrupole, kSchemeWedge,
  kSchemeWien, kSchemeMaterial, kSchemeDrift, kSchemeSlits, kSchemeRotate, kSchemeSelected, kSchemeShift,
  kSchemeGasFilled, kSchemeCompensatingDipole, kSchemeFaradayCup, kSchemeRfSeparator, kSchemeRfBuncher,
  kSchemeSolenoid, kSchemeDelay, kSchemeFit, kSchemeDisabled,
};
// The colour of a role from gSchemeOptions.
ui::Colour SchemeColour(int role);

// What the drawing keeps of a block: its hit rectangle (right and bottom
// exclusive; empty until drawn) and its hover flag.
struct SchemeMark {
  ui::Rect hit;
  bool hover = false;
};

class SchemeDrawing {
 public:
  static constexpr int kFitPasses = 10;

  // A drawing pass from the drawing origin (the window draws the background first).
  void Draw(ui::DC& dc);
  // Ten measuring passes for a client area of the size: sets scale, mark size
  // and origin; clears every hover flag.
  void Fit(ui::Size client);

  double Scale() const { return scale_; }
  double MarkSize() const { return markSize_; }
  double OriginX() const { return originX_; }
  double OriginY() const { return originY_; }
  // The scale after each of the adjustable passes of the last fit.
  const std::vector<double>& FitScales() const { return fitScales_; }
  // The first paint puts the origin at (margin, margin).
  void PlaceAtMargin(int margin) { originX_ = originY_ = margin; }

  // The mark of a block of the line. The marks are kept by address for one line generation:
  // after an edit they are forgotten, so a moved block, or a new one at a freed address, takes
  // no mark of the drawing before.
  SchemeMark& Mark(const BLOCK* block);
  // The block (enabled, in line order) whose hit rectangle holds the point; null when none,
  // and until the line is drawn again after an edit.
  BLOCK* BlockAt(ui::Point p) const;

 private:
  class Pass;
  void Run(ui::DC& dc, bool measuring);

  double scale_ = 5.0;
  double markSize_ = 1;
  double originX_ = 0, originY_ = 0;
  std::vector<double> fitScales_;
  std::unordered_map<const BLOCK*, SchemeMark> marks_;
  std::uint64_t markedOn_ = 0;  // the line generation of the marks
};

}  // namespace zefa
