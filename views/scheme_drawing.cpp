/*
 * Walks the enabled blocks from gFirstBlock on and turns them into symbols, with a cursor that
 * carries position and direction from one block to the next. One Pass serves two jobs: measuring,
 * it only grows gSchemeBounds; drawing, it paints and records hit rectangles in the marks. Both
 * jobs must advance the cursor by nearly the same lengths, or the fitted scale no longer suits the
 * picture. Fit sets the scale, mark size and origin that a later Draw uses. The marks belong to
 * one value of gLineGeneration and are dropped when it changes.
 */
#include "views/scheme_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "beamline/axis_blocks.h"
#include "beamline/beam_line.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/fit_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/wien_filter_block.h"
#include "platform/ui/measuring_dc.h"
#include "settings/program_options.h"
#include "settings/scheme_options.h"

namespace zefa {

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// A drift without length counts as slits; kinds not listed, the fit block among them, share the
// fit colour.
int ColourRole(const BLOCK& b) {
  switch (b.GetKind()) {
    case kTargetBlock: return kSchemeTarget;
    case kStripperBlock: return kSchemeStripper;
    case kWedgeBlock: return kSchemeWedge;
    case kMaterialBlock: return kSchemeMaterial;
    case kFaradayCupBlock: return kSchemeFaradayCup;
    case kDipoleBlock: return kSchemeDipole;
    case kWienBlock: return kSchemeWien;
    case kDriftBlock: return b.GetLength() > 0 ? kSchemeDrift : kSchemeSlits;
    case kRotateBlock: return kSchemeRotate;
    case kShiftBlock: return kSchemeShift;
    case kElecDipBlock: return kSchemeElecDipole;
    case kGasFSBlock: return kSchemeGasFilled;
    case kCompDipBlock: return kSchemeCompensatingDipole;
    case kRFseparBlock: return kSchemeRfSeparator;
    case kRFbuncherBlock: return kSchemeRfBuncher;
    case kSolenoidBlock: return kSchemeSolenoid;
    case kDelayBlock: return kSchemeDelay;
    default: return kSchemeFit;
  }
}

bool IsBend(int kind) {
  return kind == kDipoleBlock || kind == kCompDipBlock || kind == kElecDipBlock || kind == kGasFSBlock;
}

int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

// The cast is unchecked, so the caller must know that the block is a fit; Shape and Element ask
// IsFit first.
bool FitShown(const BLOCK& b) {
  return static_cast<const BLOCK_Fit&>(b).active == 1 && gOptions != nullptr && gOptions->ShowFit != 0;
}

// The role indexes the colours directly and must be one of SchemeColourRole's values.
ui::Colour SchemeColour(int role) { return gSchemeOptions.colours[role]; }

// X and Y follow a change of origin, direction or position only through this call. With Direction
// 90, Along 10 and Across 0 the point lies at (OriginX, OriginY + 10), ten pixels further down.
void SchemeCursor::Project() {
  const double a = Direction / kDegreesPerRadian;
  X = OriginX + std::cos(a) * Along - std::sin(a) * Across;
  Y = OriginY + std::sin(a) * Along + std::cos(a) * Across;
}

// One pass over the line: the cursor, the pass kind and the block being drawn.
class SchemeDrawing::Pass {
 public:
  // Scale and mark size are copied here, so a new value in the owner counts from the next pass on.
  Pass(SchemeDrawing& owner, ui::DC& dc, bool measuring)
      : owner_(owner), dc_(dc), measuring_(measuring), s_(owner.scale_), g_(owner.markSize_) {}

  void Run() {
    c_.Direction = gSchemeOptions.angle;
    if (measuring_) {
      // The bounds start at zero rather than at extremes, so they include the start of the chain,
      // which a measuring pass puts at (0, 0).
      gSchemeBounds = {};
    } else {
      c_.OriginX = owner_.originX_;
      c_.OriginY = owner_.originY_;
      c_.Project();
      MovePen();
    }
    gSchemeAfterFaradayCup = 0;
    for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabled()) {
      // The pointer stays good while further marks are added, because std::unordered_map does not
      // move its elements on insertion.
      mark_ = &owner_.Mark(b);
      if (measuring_) mark_->hover = false;
      colour_ = SchemeColour(gSchemeAfterFaradayCup ? kSchemeDisabled
                             : mark_->hover         ? kSchemeSelected
                                                    : ColourRole(*b));
      Shape(*b);
      // Set after the cup's own shape, so the cup keeps its colour and only the blocks behind it
      // turn to the disabled one.
      if (b->IsFaradayCup()) gSchemeAfterFaradayCup = 1;
    }
  }

 private:
  // Chooses the symbol by kind. Where measuring takes a shortcut through Reserve, the reserved
  // length has to follow the advance of the drawn symbol.
  void Shape(BLOCK& b) {
    const int kind = b.GetKind();
    if (b.IsMatter() && kind != kFaradayCupBlock) {
      // Matter of zero thickness takes no room on the axis: the cursor does not move and nothing
      // is marked.
      if (static_cast<BLOCK_Compound&>(b).MaterialThickness() == 0) return;
      Begin();
      // Equals Plate's advance: 2 g_ to the centre of the plate and 2 g_ beyond it.
      if (measuring_) Reserve(4 * g_, s_);
      else Plate();
    } else if (kind == kFaradayCupBlock) {
      Begin();
      Disc(1.5 * g_);
    } else if (IsBend(kind)) {
      Begin();
      Bend(static_cast<BLOCK_D&>(b));
    } else if (kind == kShiftBlock) {
      Begin();
      Shift(static_cast<BLOCK_Shift&>(b));
    } else if (kind == kRotateBlock || kind == kDelayBlock) {
      const double size = s_ * (kind == kRotateBlock ? 0.05 : 0.1) + g_;
      Begin();
      // Disc advances 2.7 + 3 = 5.7 sizes, so 6 leaves a little room. At 32 pixels per metre and
      // mark size 2 a rotation has size 0.05 * 32 + 2 = 3.6: 21.6 pixels reserved, about 20.5
      // drawn.
      if (measuring_) Reserve(6 * size, 4 * size);
      else Disc(size);
    } else if (!measuring_ || b.GetLength() > 0) {
      Element(static_cast<BLOCK_Optic&>(b));
    } else if (!b.IsFit()) {
      Begin();
      // Element gives a block without length the same 4 g_, and a shown fit the single g_ reserved
      // below.
      Reserve(4 * g_, s_);
    } else if (FitShown(b)) {
      Begin();
      Reserve(g_, s_);
    }
  }

  // Marking ----------------------------------------------------------------

  void Begin() {
    // Starts a block at the cursor. Drawing resets the hit rectangle to this one point, so that
    // MarkPoint can grow it without keeping anything of the previous drawing.
    c_.Project();
    if (measuring_) {
      MarkPoint();
    } else {
      mark_->hit = {Trunc(c_.X), Trunc(c_.Y), Trunc(c_.X), Trunc(c_.Y)};
    }
  }
  void MarkPoint() {
    if (measuring_) {
      gSchemeBounds.minX = std::min(gSchemeBounds.minX, c_.X);
      gSchemeBounds.maxX = std::max(gSchemeBounds.maxX, c_.X);
      gSchemeBounds.minY = std::min(gSchemeBounds.minY, c_.Y);
      gSchemeBounds.maxY = std::max(gSchemeBounds.maxY, c_.Y);
    } else {
      ui::Rect& r = mark_->hit;
      r.left = std::min(r.left, Trunc(c_.X));
      r.top = std::min(r.top, Trunc(c_.Y));
      // Left and top are cut down, while right and bottom are rounded, as they are exclusive
      // edges: X = 10.7 gives left 10 and right 11.
      r.right = std::max(r.right, Trunc(c_.X + 0.5));
      r.bottom = std::max(r.bottom, Trunc(c_.Y + 0.5));
    }
  }
  // The screen point of (along, across) in the current frame; the cursor keeps its point.
  ui::Point At(double along, double across, bool mark) {
    // The second Project brings X and Y back in line with the restored position; callers go on
    // using them after the call.
    const double a = c_.Along, b = c_.Across;
    c_.Along = along;
    c_.Across = across;
    c_.Project();
    if (mark) MarkPoint();
    const ui::Point p{Trunc(c_.X), Trunc(c_.Y)};
    c_.Along = a;
    c_.Across = b;
    c_.Project();
    return p;
  }
  void Reserve(double length, double halfHeight) {
    // Only the far end is marked here, above and below the axis; the near end was marked by Begin.
    c_.Along += length;
    At(c_.Along, c_.Across + halfHeight, true);
    At(c_.Along, c_.Across - halfHeight, true);
  }
  // The filled polygon through the corners (along, across pairs), all marked unless told.
  void Fill(std::initializer_list<std::pair<double, double>> corners, bool mark = true) {
    std::vector<ui::Point> points;
    for (const auto& [along, across] : corners) points.push_back(At(along, across, mark));
    if (!measuring_) dc_.Polygon(points);
  }

  // Pen and brush -----------------------------------------------------------

  void MovePen() {
    if (!measuring_) dc_.MoveTo({Trunc(c_.X), Trunc(c_.Y)});
  }
  void LinePen() {
    if (!measuring_) dc_.LineTo({Trunc(c_.X), Trunc(c_.Y)});
  }
  // Selects pen and brush for a shape and restores them when it ends.
  class Tools {
   public:
    // Does nothing while measuring, so both the constructor and the destructor must test the flag
    // before touching the context.
    Tools(Pass& pass, int penWidth, ui::Colour fill) : pass_(pass) {
      if (pass_.measuring_) return;
      pen_ = pass_.dc_.SelectPen({pass_.colour_, penWidth});
      brush_ = pass_.dc_.SelectBrush(ui::Brush::Solid(fill));
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;
    ~Tools() {
      if (pass_.measuring_) return;
      // Objects of this class may nest, as the band inside Bend does; scopes end in reverse order,
      // so each one puts back what it found.
      pass_.dc_.SelectPen(pen_);
      pass_.dc_.SelectBrush(brush_);
    }

   private:
    Pass& pass_;
    ui::Pen pen_;
    ui::Brush brush_;
  };

  // Shapes ------------------------------------------------------------------

  void Plate() {
    Tools tools(*this, 1, colour_);
    c_.Along += 2 * g_;
    c_.Project();
    MovePen();
    // The half thickness is cut to whole pixels, whereas the advance along the axis keeps its
    // fraction.
    const double u0 = c_.Along, d = Trunc(g_);
    Fill({{u0 - d, -0.9 * s_}, {u0 - d, 0.9 * s_}, {u0 + d, 0.9 * s_}, {u0 + d, -0.9 * s_}});
    c_.Along = u0 + 2 * g_;
    c_.Project();
    MovePen();
    MarkPoint();
  }

  void Disc(double x) {
    // The centre lies 2.7 x after the start and the exit 3 x after the centre. For a cup with mark
    // size 2, x is 3: l is 6, the circle is 16 pixels wide, and the axis advances 17.1 pixels.
    Tools tools(*this, 1, colour_);
    c_.Along += 2.7 * x;
    c_.Project();
    MovePen();
    const double u0 = c_.Along;
    const int x0 = Trunc(c_.X), y0 = Trunc(c_.Y);
    const int l = Trunc(2 * x);
    for (const auto& [along, across] : {std::pair{u0 - l, -l}, {u0 - l, +l}, {u0 + l, +l}, {u0 + l, -l}})
      At(along, across, true);
    if (!measuring_) {
      const int w = Trunc(2.7 * l);
      dc_.Ellipse({x0 - w / 2, y0 - w / 2, x0 - w / 2 + w, y0 - w / 2 + w});
    }
    c_.Along = u0 + 3 * x;
    c_.Project();
    MovePen();
    MarkPoint();
  }

  // Moves the axis sideways by the first offset (mm) and then turns it by the second (mrad),
  // starting a new local frame at the present point.
  void Shift(BLOCK_Shift& b) {
    Tools tools(*this, 2, colour_);
    const double offset = b.Offset()[0];
    c_.OriginX = c_.X;
    c_.OriginY = c_.Y;
    c_.Along = 0;
    // Across grows to the right of the beam, so a positive offset goes left: 50 mm at 32 pixels
    // per metre is 1.6 pixels.
    c_.Across = -offset * s_ * 0.001;
    c_.Project();
    if (offset != 0) {
      LinePen();
      c_.OriginX = c_.X;
      c_.OriginY = c_.Y;
      c_.Along = c_.Across = 0;
    }
    // The turn must follow the sideways step, which is taken square to the old direction. 10 mrad
    // adds about 0.573 degrees.
    c_.Direction += b.Offset()[1] * 0.001 * kDegreesPerRadian;
    c_.Project();
    MarkPoint();
    // The diamond is 2 q long and keeps at least 4 pixels at small scales; its corner at (2q, 0)
    // is the exit, so Fill marks that too.
    const double q = std::max(0.4 * s_, 2.0);
    Fill({{0, 0}, {q, q}, {2 * q, 0}, {q, -q}});
    c_.Along = 2 * q;
    c_.Across = 0;
    c_.Project();
    MovePen();
  }

  // Draws a box on the axis, with a stretch for quadrupoles before and after it. k is the box's
  // share of the length; hf is its half height as a factor of the scale.
  void Element(BLOCK_Optic& b) {
    if (b.IsFit() && !FitShown(b)) return;
    Begin();
    int nb = b.QuadrupolesBefore(), ne = b.QuadrupolesAfter();
    const int n = nb + ne;
    const double length = b.GetLength();
    double k = b.GetKind() == kWienBlock ? static_cast<BLOCK_Wien&>(b).LengthRatio() : 1.0;
    double hf = 1.1;
    bool box = true;
    switch (b.GetKind()) {
      case kSolenoidBlock: hf = 0.7; break;
      case kFitBlock: hf = 1.2; break;
      case kDriftBlock: {
        static constexpr double kDriftHeights[] = {0.3, 0.05, 0.85, 0.5};
        const int type = static_cast<BLOCK_Drift&>(b).DriftType();
        hf = type >= 0 && type < 4 ? kDriftHeights[type] : 1.1;
        // A beamline drift with quadrupoles has no box: with k = 0 the whole length becomes the
        // first stretch, and the corners are only marked, to give the hit rectangle some height.
        if (type == kBeamlineDrift && n > 0 && length > 0) {
          hf = 1.1;
          box = false;
          k = 0;
          nb = n;
          ne = 0;
        }
        if (length <= 0) hf = 1.3;
        break;
      }
      default: break;
    }
    double p = length * s_;
    double half, centre, exit, q = 0, q2 = 0;
    // Without length the symbol gets a size in mark units instead, so it stays visible at every
    // scale.
    if (p == 0) {
      half = b.IsFit() ? 0.1 * g_ : 0.5 * g_;
      p = b.IsFit() ? g_ : 4 * g_;
      centre = c_.Along + p / 2;
      exit = centre + p / 2;
    } else if (k == 1) {
      // One pixel is taken off at each end, which leaves a gap between neighbouring boxes.
      half = p / 2 - 1;
      centre = c_.Along + p / 2;
      exit = centre + p / 2;
    } else {
      // The length outside the box is shared by the number of quadrupoles, or halved when there
      // are none. With p = 64, k = 0.5 and one on each side: q = 32, q1 = q2 = 16, centre at 32,
      // exit at 64.
      q = (1 - k) * p;
      const double q1 = n == 0 ? q / 2 : nb * q / n;
      q2 = n == 0 ? q / 2 : ne * q / n;
      half = (p - q) / 2 - 1;
      centre = c_.Along + (p - q) / 2 + q1;
      exit = centre + (p - q) / 2 + q2;
      Stretch(q1, nb, b.QuadrupolesBeforeHidden());
    }
    Tools tools(*this, 1, colour_);
    c_.Along = centre;
    c_.Project();
    MovePen();
    const double h = hf * s_;
    const std::initializer_list<std::pair<double, double>> corners = {
        {centre - half, -h}, {centre - half, h}, {centre + half, h}, {centre + half, -h}};
    if (box) {
      Fill(corners);
    } else {
      for (const auto& [along, across] : corners) At(along, across, true);
    }
    if (q2 > 0) {
      c_.Along = centre + (p - q) / 2;
      Stretch(q2, ne, b.QuadrupolesAfterHidden());
    }
    c_.Along = exit;
    c_.Project();
    MovePen();
    MarkPoint();
  }

  // A stretch of the axis with n evenly spaced quadrupoles; the line starts at
  // the pen, the stretch at the cursor; nothing in it is marked.
  void Stretch(double length, int n, bool hidden) {
    // n quadrupoles leave n + 1 equal gaps between centres. A length of 30 with n = 2 gives a
    // pitch of 10, centres at 10 and 20, and a half width q of 2.5.
    const double start = c_.Along;
    if (hidden) n = 0;
    double pitch = length / (n + 1);
    const double q = pitch / 4;
    // Quadrupoles under two pixels wide are left out, and a single line spans the stretch.
    if (q < 1 && n > 0) {
      n = 0;
      pitch = length;
    }
    Tools tools(*this, Trunc(0.1 * s_ + 1),
                SchemeColour(gSchemeAfterFaradayCup ? kSchemeDisabled : kSchemeQuadrupole));
    c_.Along += pitch;
    c_.Project();
    LinePen();
    for (int i = 0; i < n; ++i) {
      const double u0 = c_.Along;
      Fill({{u0 - q, -0.6 * s_}, {u0 - q, 0.6 * s_}, {u0 + q, 0.6 * s_}, {u0 + q, -0.6 * s_}}, false);
      c_.Along = u0 + q;
      c_.Project();
      MovePen();
      c_.Along = u0 + pitch;
      c_.Project();
      LinePen();
    }
    // Sets the exact end, free of the rounding summed up in the loop.
    c_.Along = start + length;
    c_.Project();
  }

  // The entrance or exit edge: a line across the band, the pen back on the axis.
  std::pair<ui::Point, ui::Point> Edge(double w) {
    const ui::Point a = At(c_.Along, c_.Across + w, true);
    const ui::Point b = At(c_.Along, c_.Across - w, true);
    if (!measuring_) {
      dc_.MoveTo(a);
      dc_.LineTo(b);
    }
    MovePen();
    return {a, b};
  }

  void Bend(BLOCK_D& b) {
    double angle = b.Angle();
    double r = b.Radius() * s_;
    // Under one degree the sector would be too thin to see, so it is drawn as 1 degree at a radius
    // of 1 m; the end of the method takes that degree back.
    const bool straight = std::fabs(angle) < 1;
    if (straight) {
      angle = 1;
      r = s_;
    }
    const double theta0 = c_.Direction;
    // The half width stays below the radius, so the inner edge at r - w keeps at least a fifth of
    // r.
    const double w = std::min(0.8 * r, s_);
    const double free = std::max(b.GetLength() * s_ - b.GeometricLength() * s_, 0.0);
    const int nb = b.QuadrupolesBefore(), ne = b.QuadrupolesAfter();
    double q1, q2;
    // Shares the straight length: with 1 and 3 quadrupoles and 40 pixels free, 10 go before and 30
    // after. A side without any gets a third of a metre, at least one pixel, and the other side
    // the rest.
    if (nb >= 1 && ne >= 1) {
      q1 = nb * free / (nb + ne);
      q2 = free - q1;
    } else if (nb == 0 && ne == 0) {
      q1 = q2 = free / 2;
    } else if (nb == 0) {
      q1 = std::max(s_ / 3, 1.0);
      q2 = free - q1;
    } else {
      q2 = std::max(s_ / 3, 1.0);
      q1 = free - q2;
    }
    c_.Project();
    MarkPoint();
    Stretch(q1, nb, b.QuadrupolesBeforeHidden());

    Tools tools(*this, 1, colour_);
    const auto [e1, e2] = Edge(w);
    // A positive angle has its centre to the right of the beam. Once the origin sits there, the
    // axis point is at Across = -side * r, and turning Direction alone moves it along the arc.
    const double side = angle > 0 ? 1 : -1;
    c_.Across += side * r;
    c_.Project();
    const ui::Point centre{Trunc(c_.X), Trunc(c_.Y)};
    c_.OriginX = c_.X;
    c_.OriginY = c_.Y;
    c_.Along = 0;
    const double rho = -side * r;
    c_.Across = rho;
    double remaining = angle;
    // Marks the band at each 90 degrees of turn, as the two edges alone would miss the bulge of a
    // long arc. For 200 degrees it marks at 90 and 180, then at 190 and 200.
    while (std::fabs(remaining) > 90) {
      remaining -= side * 90;
      c_.Direction += side * 90;
      At(0, rho + w, true);
      At(0, rho - w, true);
    }
    c_.Direction += remaining / 2;
    At(0, rho, true);
    At(0, rho + w, true);
    At(0, rho - w, true);
    c_.Direction += remaining / 2;
    c_.Project();
    // The exit becomes the origin of a new frame, so the next block continues in the turned
    // direction.
    c_.OriginX = c_.X;
    c_.OriginY = c_.Y;
    c_.Along = c_.Across = 0;
    c_.Project();
    const auto [x1, x2] = Edge(w);
    Stretch(q2, ne, b.QuadrupolesAfterHidden());
    MarkPoint();

    if (!measuring_ && !(x1 == e1 && x2 == e2)) {
      Tools band(*this, 2, colour_);
      dc_.MoveTo(e2);
      // Arc angles run anticlockwise from the right, the reverse of Direction. A beam to the right
      // that turns clockwise enters above the centre, at 90, and sweeps by -angle; the other turn
      // enters below it, at 270.
      const double start = 90 - theta0 + (angle < 0 ? 180 : 0);
      for (double radius = r + w; radius >= r - w; radius -= 1) dc_.AngleArc(centre, Trunc(radius), start, -angle);
    }
    if (straight) {
      c_.Direction -= 1;
      c_.Project();
      MovePen();
    }
  }

  SchemeDrawing& owner_;
  ui::DC& dc_;
  const bool measuring_;
  const double s_;
  const double g_;
  SchemeCursor c_;
  SchemeMark* mark_ = nullptr;
  ui::Colour colour_ = 0;
};

void SchemeDrawing::Run(ui::DC& dc, bool measuring) { Pass(*this, dc, measuring).Run(); }

void SchemeDrawing::Draw(ui::DC& dc) { Run(dc, false); }

// Searches the scale by halving steps from 32: 16, 8, 4 and so on to 0.0625, adding the step when
// the drawing fits inside the margins and subtracting it otherwise. The result stays below 64
// pixels per metre.
void SchemeDrawing::Fit(ui::Size client) {
  ui::MeasuringDC measuring;
  const int margin = gSchemeOptions.margin;
  scale_ = 32;
  double step = 32;
  fitScales_.clear();
  for (int pass = 1; pass <= kFitPasses; ++pass) {
    // The mark size feeds into the measured lengths, so it has to follow the scale before each
    // pass.
    markSize_ = scale_ > 8 ? 2 : 1;
    Run(measuring, true);
    // The last pass only measures, so the bounds used for centring below belong to the final
    // scale.
    if (pass == kFitPasses) break;
    const double w = std::max(gSchemeBounds.maxX - gSchemeBounds.minX, 1.0);
    const double h = std::max(gSchemeBounds.maxY - gSchemeBounds.minY, 1.0);
    const double fx = client.cx - 2 * margin - w;
    const double fy = client.cy - 2 * margin - h;
    step /= 2;
    scale_ = std::min(fx, fy) < 0 ? std::max(scale_ - step, 0.01) : scale_ + step;
    fitScales_.push_back(scale_);
  }
  originX_ = client.cx / 2 - (gSchemeBounds.minX + gSchemeBounds.maxX) / 2;
  originY_ = client.cy / 2 - (gSchemeBounds.minY + gSchemeBounds.maxY) / 2;
}

SchemeMark& SchemeDrawing::Mark(const BLOCK* block) {
  // The first request after an edit drops every mark, so a reference obtained before that must not
  // be kept.
  if (markedOn_ != gLineGeneration) {
    marks_.clear();
    markedOn_ = gLineGeneration;
  }
  return marks_[block];
}

BLOCK* SchemeDrawing::BlockAt(ui::Point p) const {
  // Marks of an earlier generation are keyed by addresses that may no longer hold the same blocks.
  if (markedOn_ != gLineGeneration) return nullptr;
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabled()) {
    const auto it = marks_.find(b);
    if (it != marks_.end() && it->second.hit.Contains(p)) return b;
  }
  return nullptr;
}

}  // namespace zefa
