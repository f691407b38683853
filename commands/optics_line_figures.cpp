/*
 * Turns the beam line into data for line figures: matrix elements, quadrupole fields, beam sigmas
 * and envelopes against the path. Each builder takes the blocks from OpticsPlotWalk, creates plots
 * with empty curves, fills in points block by block while Extend gathers the range of the values,
 * and sets the axis limits only after the last block. The matrix and sigma builders use the
 * optical blocks alone, with one point per block after a starting point; the envelope builder uses
 * every block of the walk, with two points each. The plot index ties the tables of titles,
 * elements and frames together.
 */
#include "commands/optics_line_figures.h"

#include <algorithm>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/matrix.h"
#include "engine/beam_rotation.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kQuadrupoleMarkerKind = 18;
// A negative weight marks a curve that still receives its points but does not stretch the axis
// range, because only curves with a weight above zero are passed to Extend.
constexpr double kHiddenCurve = -777;
constexpr const char* kCoordinateSymbols[kPhaseSpaceSize] = {"X", "T", "Y", "P", "L", "D"};

// The numbers read left, top, right, bottom on a scale of 0 to 1000, with the vertical one growing
// upwards. Plots fill column by column, so plots 0 and 1 stand one above the other, and the X and
// Y partners of the envelope share a column.
constexpr LinePlotFrame kSixFrames[6] = {{0, 1000, 333, 500},   {0, 500, 333, 0},    {334, 1000, 666, 500},
                                         {334, 500, 666, 0},    {667, 1000, 1000, 500}, {667, 500, 1000, 0}};
// The first six plots keep the column order of the six-plot layout in the two upper rows; the last
// three, those of L, run along the bottom row.
constexpr LinePlotFrame kNineFrames[9] = {{0, 1000, 333, 666},   {0, 666, 333, 333},   {334, 1000, 666, 666},
                                          {334, 666, 666, 333},  {667, 1000, 1000, 666}, {667, 666, 1000, 333},
                                          {0, 333, 333, 0},      {334, 333, 666, 0},   {667, 333, 1000, 0}};
constexpr LinePlotFrame kTwoFrames[2] = {{0, 1000, 500, 0}, {500, 1000, 1000, 0}};

// Drifts with a quadrupole field are marked as quadrupoles.
int MarkerKind(const BLOCK& block, bool quadrupoleDrifts) {
  // The kind is tested before the cast, since only a drift block has a drift type.
  if (quadrupoleDrifts && block.GetKind() == kDriftBlock) {
    const int type = static_cast<const BLOCK_Drift&>(block).DriftType();
    if (type == kMagneticMultipole || type == kElectricQuadrupole) return kQuadrupoleMarkerKind;
  }
  return block.GetKind();
}

BlockPlotPosition Marker(const BLOCK& block, bool quadrupoleDrifts, double start, double length) {
  return BlockPlotPosition(MarkerKind(block, quadrupoleDrifts), block.GetLabel().c_str(), start - 0.001,
                           start + length, kFrameEdge, kFrameEdge);
}

double LineLength() { return gLastBlock ? gLastBlock->PathPosition() : 0; }

// Curves, labels and weights grow together, so one index means the same curve in all three. The
// builders fill points 0 to intervals, one more than the number of intervals.
void AddCurve(LinePlot& plot, double lineLength, int intervals, std::string label) {
  plot.curves.push_back(std::make_unique<distribution2>(-0.2, lineLength + 0.2, intervals, "", ""));
  plot.labels.push_back(std::move(label));
  plot.weights.push_back(1.0);
}

void PutPoint(distribution2& curve, int i, double x, double value) {
  curve.SetX(i, x);
  curve.PutValue(i, value);
}

std::vector<BLOCK_Optic*> OpticalBlocks(const std::vector<BLOCK*>& walk) {
  std::vector<BLOCK_Optic*> optical;
  for (BLOCK* b : walk)
    if (b->IsOptical()) optical.push_back(static_cast<BLOCK_Optic*>(b));
  return optical;
}

// The stripper's marker, then one per optical block (path along the optical blocks).
std::vector<BlockPlotPosition> OpticalMarkers(const std::vector<BLOCK_Optic*>& optical, bool quadrupoleDrifts) {
  std::vector<BlockPlotPosition> markers;
  if (gStripperBlock) markers.emplace_back(gStripperBlock->GetKind(), gStripperBlock->GetLabel().c_str(), 0,
                                           gStripperBlock->GetLength(), kFrameEdge, kFrameEdge);
  // Only the lengths of optical blocks are added up, so the markers line up with the matrix and
  // sigma curves, which sum the same blocks.
  double d = 0;
  for (BLOCK_Optic* b : optical) {
    markers.push_back(Marker(*b, quadrupoleDrifts, d, b->GetLength()));
    d += b->GetLength();
  }
  return markers;
}

// --- Matrix elements ------------------------------------------------------------

struct ElementCode {
  int row;
  int column;
};

struct MatrixPlotSpec {
  const char* title;
  const char* yTitle;
  std::vector<ElementCode> codes;
  bool lengthUnitInTitle;
};

// The order of the rows matters: ElementShown chooses its filters by plot index, and the frames
// are assigned by it as well. In the first four rows the two same-plane elements come before the
// two that couple the planes. The six-plot layout uses the first six rows and so leaves out those
// of L.
const MatrixPlotSpec kMatrixPlots[9] = {
    {"R/R", "R/R", {{kX, kX}, {kY, kY}, {kX, kY}, {kY, kX}}, false},
    {"A/R", "A/R (mrad/mm)", {{kA, kX}, {kB, kY}, {kA, kY}, {kB, kX}}, true},
    {"R/A", "R/A (mm/mrad)", {{kX, kA}, {kY, kB}, {kX, kB}, {kY, kA}}, true},
    {"A/A", "A/A", {{kA, kA}, {kB, kB}, {kA, kB}, {kB, kA}}, false},
    {"R/D", "R/D (mm/%)", {{kX, kDelta}, {kY, kDelta}}, true},
    {"A/D", "A/D (mrad/%)", {{kA, kDelta}, {kB, kDelta}}, false},
    {"L/R", "L/R ", {{kL, kX}, {kL, kY}}, false},
    {"L/A", "L/A (mm/mrad)", {{kL, kA}, {kL, kB}}, true},
    {"L/D", "L/D (mm/%)", {{kL, kDelta}}, true},
};

bool InXPlane(int c) { return c == kX || c == kA; }
bool InYPlane(int c) { return c == kY || c == kB; }

// Whether the curve of the code in plot p is drawn; local curves show the block's own matrix.
bool ElementShown(const MatrixPlotOptions& o, int p, ElementCode code, bool local) {
  if ((o.matrix == 0 && local) || (o.matrix == 1 && !local)) return false;
  // In plots 0 to 5 the row tells the plane; in plots 6 and 7 the row is L, so the column tells
  // it. Plot 8, L/D, belongs to neither plane and is not filtered here. With xy 0 the Y-plane
  // elements are hidden, with 2 none, otherwise the X-plane ones.
  if (p <= 7 && o.xy != 2) {
    const int c = p <= 5 ? code.row : code.column;
    if (o.xy == 0 ? InYPlane(c) : InXPlane(c)) return false;
  }
  // With diagonal 0 the same-plane elements stay, with 2 all do, otherwise the coupling ones. For
  // example, with 0, X/Y has coupling true, which equals the test value true, and is hidden, while
  // X/X has coupling false and stays.
  if (p <= 3 && o.diagonal != 2) {
    const bool coupling = (InXPlane(code.row) && InYPlane(code.column)) || (InYPlane(code.row) && InXPlane(code.column));
    if (coupling == (o.diagonal == 0)) return false;
  }
  return true;
}

std::string MatrixYTitle(const MatrixPlotSpec& spec, int dimension) {
  std::string title = spec.yTitle;
  const std::size_t mm = title.find("mm");
  // Only the first letter of "mm" is overwritten: with dimension 1, "A/R (mrad/mm)" becomes "A/R
  // (mrad/cm)".
  if (spec.lengthUnitInTitle && mm != std::string::npos) title[mm] = dimension == 1 ? 'c' : 'm';
  return title;
}

// A copy of the matrix in the length unit of the option.
OPTICAL_MATRIX InUnit(const OPTICAL_MATRIX& m, int dimension) {
  OPTICAL_MATRIX copy;
  copy = m;
  // The unit is changed on the copy, so the block keeps its matrix in its own unit.
  MATRIX::SetLengthUnit(copy, dimension == 1 ? kUnitCm : kUnitMm, kFirstOrderMatrix);
  return copy;
}

// Fields (kG) of a magnetic-multipole drift: scratch, initial, current; 0 for other blocks.
std::array<double, 3> QuadrupoleFields(const BLOCK& block) {
  if (block.GetKind() != kDriftBlock) return {0, 0, 0};
  const auto& drift = static_cast<const BLOCK_Drift&>(block);
  // An electric quadrupole gets a quadrupole marker from MarkerKind but gives zeros here, as only
  // magnetic multipoles contribute to the plot in kG.
  if (drift.DriftType() != kMagneticMultipole) return {0, 0, 0};
  return {drift.ScratchQuadField(), drift.InitialQuadField(), drift.QuadrupoleField()};
}

double MatrixLow(double min) { return min < 0 ? min * 1.3 : min - 0.7; }
double MatrixHigh(double max) { return max > 0 ? max * 1.3 : max + 0.7; }

// --- Envelope ---------------------------------------------------------------------

struct EnvelopePlotSpec {
  const char* title;
  const char* yTitle;
};

constexpr EnvelopePlotSpec kEnvelopePlots[6] = {
    {"x'angular", "X-Angle (mrad)"}, {"y'angular", "Y-Angle (mrad)"}, {"x space", "X (mm)"},
    {"y space", "Y (mm)"},           {"Momentum", "P (MeV/c)"},       {"Energy", "Energy (MeV/u)"},
};

// Entrance and exit triples of the plot's quantity.
std::array<DistributionSummary, 2> EnvelopeTriples(BLOCK& b, int plot) {
  // Plots 0 and 1 take the angles of planes 0 and 1; plots 2 and 3 take the positions of the same
  // planes, hence the minus 2. Positions are compared before and after the slits, the other
  // quantities at entrance and exit.
  switch (plot) {
    case 0:
    case 1: {
      const BLOCK_Component& plane = b.Plane(plot);
      return {plane.summaries[kEntranceAngleSummary], plane.summaries[kExitAngleSummary]};
    }
    case 2:
    case 3: {
      const BLOCK_Component& plane = b.Plane(plot - 2);
      return {plane.summaries[kBeforeSlitsSummary], plane.summaries[kAfterSlitsSummary]};
    }
    case 4:
      return {b.MomentumSummaries()[kEntranceMomentumSummary], b.MomentumSummaries()[kExitMomentumSummary]};
    default:
      return {b.MomentumSummaries()[kEntranceEnergySummary], b.MomentumSummaries()[kExitEnergySummary]};
  }
}

double Edge(const DistributionSummary& s, int curve) { return curve == 0 ? s.mean : curve == 1 ? s.low : s.high; }

}  // namespace

void LinePlot::Extend(double value) {
  min = std::min(min, value);
  max = std::max(max, value);
}

std::vector<BLOCK*> OpticsPlotWalk() {
  std::vector<BLOCK*> walk;
  for (BLOCK* b = gStripperBlock; b; b = b->NextEnabled()) {
    walk.push_back(b);
    // The cup itself is kept as the last block, and the blocks after it are left out. Without a
    // stripper block the walk is empty.
    if (b->IsFaradayCup()) break;
  }
  return walk;
}

MatrixPlotOptions MatrixPlotOptionsFromSettings() {
  const ProgramOptions& o = *gOptions;
  // The values are matched to the fields by position, so reordering the fields of
  // MatrixPlotOptions requires the same change here.
  return {o.EnvelopeXY, o.EnvelopeL != 0, o.EnvelopeMatrix, o.EnvelopeDimension, o.EnvelopeDiagonal};
}

MatrixElementFigures BuildMatrixElementFigures(const MatrixPlotOptions& options) {
  const std::vector<BLOCK_Optic*> optical = OpticalBlocks(OpticsPlotWalk());
  const int intervals = static_cast<int>(optical.size());
  const double lineLength = LineLength();
  MatrixElementFigures f;
  LineFigure& e = f.elements;
  e.title = "First order matrix elements";
  e.lineLength = lineLength;
  e.markers = OpticalMarkers(optical, true);
  const int plotCount = options.lRow ? 9 : 6;
  for (int p = 0; p < plotCount; ++p) {
    const MatrixPlotSpec& spec = kMatrixPlots[p];
    LinePlot plot;
    plot.title = spec.title;
    plot.yTitle = MatrixYTitle(spec, options.dimension);
    const int k = static_cast<int>(spec.codes.size());
    // Each element gets two curves: 0 to k-1 show the cumulative matrix and k to 2k-1 the block's
    // own. For R/R, k is 4, so curve 5 is the local Y/Y.
    for (int j = 0; j < 2 * k; ++j) {
      const ElementCode code = spec.codes[j % k];
      const bool local = j >= k;
      AddCurve(plot, lineLength, intervals,
               Format("%s/%s  %s", kCoordinateSymbols[code.row], kCoordinateSymbols[code.column],
                      local ? "local" : "glob"));
      if (!ElementShown(options, p, code, local)) plot.weights.back() = kHiddenCurve;
      // At the start nothing has acted on the beam yet, so the curves begin with the identity
      // matrix: 1 for X/X, 0 for X/T.
      PutPoint(*plot.curves.back(), 0, 0, code.row == code.column && code.row < kL ? 1.0 : 0.0);
    }
    plot.frame = options.lRow ? kNineFrames[p] : kSixFrames[p];
    plot.markerHalfWidth = p == 0 || p == 3 ? 1 : 1e-5;
    e.plots.push_back(std::move(plot));
  }

  LineFigure& q = f.quadrupoles;
  q.title = "Quadrupole field strengths";
  q.lineLength = lineLength;
  q.markers = e.markers;
  LinePlot fields;
  fields.yTitle = "Quad field [kG]";
  for (const char* label : {"Scratch quad fields", "Initial quad fields (@ loading) before fudging ",
                            "Current quads fields"}) {
    AddCurve(fields, lineLength, intervals, label);
    PutPoint(*fields.curves.back(), 0, 0, 0);
  }

  // d is the path at the block's exit and middle the path at its centre. For lengths 2 and 4,
  // middle is 1 and then 1 + 0.5 * (2 + 4) = 4, while d is 2 and then 6.
  double d = 0, middle = 0, previousLength = 0;
  for (int p = 1; p <= intervals; ++p) {
    BLOCK_Optic& b = *optical[p - 1];
    const double length = b.GetLength();
    d += length;
    middle += 0.5 * (previousLength + length);
    previousLength = length;
    const std::array<double, 3> quads = QuadrupoleFields(b);
    for (int c = 0; c < 3; ++c) {
      // The three points of a block lie 0.01 apart around its centre, so equal fields stand side
      // by side instead of covering one another.
      PutPoint(*fields.curves[c], p, middle + 0.01 * (c - 1), quads[c]);
      fields.Extend(quads[c]);
    }
    // The cumulative matrix must come first, because the curves with j < k read entry 0 below.
    // Converting once per block serves all the plots.
    const OPTICAL_MATRIX matrices[2] = {InUnit(b.CumulativeMatrix(), options.dimension),
                                        InUnit(b.OwnMatrix(), options.dimension)};
    for (int i = 0; i < plotCount; ++i) {
      LinePlot& plot = e.plots[i];
      const int k = static_cast<int>(kMatrixPlots[i].codes.size());
      for (int j = 0; j < 2 * k; ++j) {
        const ElementCode code = kMatrixPlots[i].codes[j % k];
        const double value = matrices[j < k ? 0 : 1](code.row, code.column);
        PutPoint(*plot.curves[j], p, d, value);
        if (plot.weights[j] > 0) plot.Extend(value);
      }
    }
  }
  for (LinePlot& plot : e.plots) {
    plot.yLow = MatrixLow(plot.min);
    plot.yHigh = MatrixHigh(plot.max);
  }
  // Fields that are all zero get the range -0.2 to 0.3, so the axis keeps a height.
  fields.yLow = fields.min < 0 ? fields.min * 1.1 : fields.min - 0.2;
  fields.yHigh = fields.max > 0 ? fields.max * 1.1 : fields.max + 0.3;
  fields.drawing = {1, 1, 4, 0};
  fields.markerHalfWidth = 1;
  q.plots.push_back(std::move(fields));
  return f;
}

LineFigure BuildBeamSigmaFigure(int which) {
  // A value other than 2 selects gBeam, and the note below then calls the sigmas primary.
  const BEAM& start = which == 2 ? gOpticsBeam : gBeam;
  const std::vector<BLOCK_Optic*> optical = OpticalBlocks(OpticsPlotWalk());
  const int intervals = static_cast<int>(optical.size());
  LineFigure f;
  f.title = Format("Beam Sigmas [#%1d]", which);
  f.lineLength = LineLength();
  f.markers = OpticalMarkers(optical, false);
  f.note = Format("%s Beam Sigmas are used [#%1d]", which == 2 ? "Optimization" : "Primary", which);
  struct SigmaPlotSpec {
    const char* title;
    const char* yTitle;
    std::vector<int> coordinates;
  };
  const SigmaPlotSpec specs[2] = {{"spatial", "Spatial:  X, Y, L  (mm)", {kX, kY, kL}},
                                  {"angular", "Angular:  T, P  (mrad)", {kA, kB}}};
  for (int i = 0; i < 2; ++i) {
    LinePlot plot;
    plot.title = specs[i].title;
    plot.yTitle = specs[i].yTitle;
    plot.frame = kTwoFrames[i];
    for (int c : specs[i].coordinates) {
      AddCurve(plot, f.lineLength, intervals, Format(" %s ", kCoordinateSymbols[c]));
      PutPoint(*plot.curves.back(), 0, 0, start[c]);
    }
    f.plots.push_back(std::move(plot));
  }
  double d = 0;
  for (int p = 1; p <= intervals; ++p) {
    BLOCK_Optic& b = *optical[p - 1];
    d += b.GetLength();
    // The sigmas are in mm: the cumulative matrix is taken in mm too.
    const OPTICAL_MATRIX cumulative = InUnit(b.CumulativeMatrix(), 0);
    BEAM sigmas;
    // Each block's sigmas are computed afresh from the starting beam with the cumulative matrix,
    // not from the previous block's result, so the loop carries only the path from block to block.
    MATRIX::PropagateSigma(sigmas, cumulative, start);
    for (int i = 0; i < 2; ++i) {
      LinePlot& plot = f.plots[i];
      for (std::size_t j = 0; j < specs[i].coordinates.size(); ++j) {
        // j is both the place of the coordinate in the spec and the index of its curve, as the
        // curves were added in that order.
        const double value = sigmas[specs[i].coordinates[j]];
        PutPoint(*plot.curves[j], p, d, value);
        plot.Extend(value);
      }
    }
  }
  for (LinePlot& plot : f.plots) {
    plot.yLow = plot.min < 0 ? plot.min * 1.3 : plot.min - 1;
    plot.yHigh = plot.max > 0 ? plot.max * 1.3 : plot.max + 1;
  }
  return f;
}

LineFigure BuildEnvelopeFigure(const std::string& nucleusText, bool labFrame) {
  const std::vector<BLOCK*> walk = OpticsPlotWalk();
  const int n = static_cast<int>(walk.size());
  LineFigure f;
  f.title = Format("Envelope for %s", nucleusText.c_str());
  f.lineLength = LineLength();
  for (int p = 0; p < 6; ++p) {
    LinePlot plot;
    plot.title = kEnvelopePlots[p].title;
    plot.yTitle = kEnvelopePlots[p].yTitle;
    // Each block gives an entrance and an exit point, so n blocks fill points 0 to 2n-1, which
    // makes 2n-1 intervals.
    for (const char* label : {"mean", " ", " "}) AddCurve(plot, f.lineLength, 2 * n - 1, label);
    plot.frame = kSixFrames[p];
    plot.drawing = {0, 1, 1, 1};
    plot.markerHalfWidth = 1e-5;
    f.plots.push_back(std::move(plot));
  }
  double d = 0;
  for (int b = 0; b < n; ++b) {
    BLOCK& block = *walk[b];
    const double length = block.GetLength();
    f.markers.push_back(Marker(block, true, d, length));
    d += length;
    const bool turn = labFrame && block.FrameRotation() != 0;
    for (int p = 0; p < 6; ++p) {
      const std::array<DistributionSummary, 2> own = EnvelopeTriples(block, p);
      // The exclusive or with 1 swaps the members of a pair: 0 with 1, and 2 with 3. Momentum and
      // energy have no partner and name themselves.
      const int other = p < 4 ? (p ^ 1) : p;  // the other plane of the transverse pairs
      const std::array<DistributionSummary, 2> partner = EnvelopeTriples(block, other);
      // Angles run from the block's start to its end, while the other quantities have both points
      // at the end and show a step there. For a block of length 2 starting at 0, the angle points
      // lie at 0 and 2.001, the position points at 2 and 2.001.
      const double entranceX = p < 2 ? d - length : d;
      LinePlot& plot = f.plots[p];
      for (int c = 0; c < 3; ++c) {
        double entrance = Edge(own[0], c), exit = Edge(own[1], c);
        if (turn && p < 4) {
          const bool xPlane = p % 2 == 0;
          // The first four slots hold X entrance, X exit, Y entrance and Y exit, not a position
          // and an angle per plane. The rotation combines slot 0 with 2 and slot 1 with 3, so one
          // call turns both ends of the block. Mean, low and high are each turned together with
          // the same edge of the other plane.
          VECTOR v(kPhaseSpaceSize);
          v[0] = xPlane ? entrance : Edge(partner[0], c);
          v[1] = xPlane ? exit : Edge(partner[1], c);
          v[2] = xPlane ? Edge(partner[0], c) : entrance;
          v[3] = xPlane ? Edge(partner[1], c) : exit;
          RotateTransverse(v, v, block.FrameRotation(), 0);
          // Only this plot's own plane is taken back; the partner plot repeats the rotation for
          // the other one.
          entrance = v[xPlane ? 0 : 2];
          exit = v[xPlane ? 1 : 3];
        }
        PutPoint(*plot.curves[c], 2 * b, entranceX, entrance);
        PutPoint(*plot.curves[c], 2 * b + 1, d + 0.001, exit);
        plot.Extend(entrance);
        plot.Extend(exit);
      }
    }
    // The exit point lies 0.001 past the block's end, so a gap of 0.002 keeps the next entrance
    // point beyond it even for a block of zero length, and the path values of a curve keep rising.
    d += 0.002;
  }
  for (LinePlot& plot : f.plots) {
    // The factor depends on the sign because each limit has to move outwards: a minimum of 100
    // becomes 70 and one of -10 becomes -13, while a maximum of -10 becomes -7.
    plot.yLow = plot.min >= 0 ? plot.min * 0.7 : plot.min * 1.3;
    plot.yHigh = plot.max > 0 ? plot.max * 1.3 : plot.max * 0.7;
  }
  return f;
}

}  // namespace zefa
