/*
 * Lays the beam line out as plot markers. It walks the enabled blocks from the stripper on, adds
 * up their lengths into a path coordinate, and pairs each block's stretch of path with its slit
 * bounds across the line. The orientation of the line then decides which of the two extents is
 * horizontal. Marker bands of axes are worked out separately, from material thickness alone. No
 * state is kept between calls.
 */
#include "app/monte_carlo_run_markers.h"

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/drift_block.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/matrix.h"
#include "beamline/matter_blocks.h"
#include "engine/beam_rotation.h"
#include "montecarlo/monte_carlo_gate.h"

namespace zefa {

namespace {

constexpr int kXType = 0;
constexpr int kYType = 2;
constexpr int kMonteCarloRunMarkersRangeType = 13;
constexpr int kMultipoleMarkerKind = 18;
constexpr double kUnbounded = 100000;
constexpr double kEndGap = 0.01;    // m
constexpr double kNoBand = 0.5e-10;

int MarkerKind(const BLOCK& block) {
  if (block.GetKind() != kDriftBlock) return block.GetKind();
  const int type = static_cast<const BLOCK_Drift&>(block).DriftType();
  return type == kMagneticMultipole || type == kElectricQuadrupole ? kMultipoleMarkerKind : block.GetKind();
}

struct Extent {
  double low, high;
};

// The outer slit bounds of the block in the plane across the line.
Extent AcrossExtent(BLOCK& block, int acrossType, bool localFrame) {
  const int plane = acrossType == kXType ? 0 : acrossType == kYType ? 1 : -1;
  if (plane < 0 || !block.IsOptical()) return {-kUnbounded, kUnbounded};
  const SlitRange& x = block.X().slits;
  const SlitRange& y = block.Y().slits;
  // Both planes are filled although one is returned, because the rotation mixes x and y: after a
  // quarter turn the extent in y comes from the x slits.
  VECTOR low(4), high(4);
  low[kX] = x.LowerBound(), low[kY] = y.LowerBound();
  high[kX] = x.UpperBound(), high[kY] = y.UpperBound();
  if (!localFrame) {
    RotateTransverse(low, low, block.FrameRotation(), 0);
    RotateTransverse(high, high, block.FrameRotation(), 0);
  }
  const int c = plane == 0 ? kX : kY;
  return {low[c], high[c]};
}

}  // namespace

double McLayerThickness(BLOCK* block) {
  if (!block) return 0;
  if (block->IsGasFilledSeparator()) {
    // A separator without a gas material counts as thickness 0 instead of dereferencing null.
    const Compound* gas = static_cast<BLOCK_GFS*>(block)->GasMaterial(true);
    return gas ? gas->GetThickness(kMillimetreEffective) : 0;
  }
  return block->IsMatter() ? static_cast<BLOCK_Compound*>(block)->Material().GetThickness(kMillimetreEffective) : 0;
}

std::vector<BlockPlotPosition> EnvelopeBlockMarkers(BLOCK* last, int acrossType, bool localFrame, bool lineAlongX) {
  std::vector<BlockPlotPosition> markers;
  double path = 0;
  // Without a stripper block the loop does not start and the list stays empty.
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabledNotFit() : nullptr; b; b = b->NextEnabledNotFit()) {
    const double length = b->GetLength();
    // A block 0.5 m long that starts at path 2 m is drawn from 2.01 to 2.49, which leaves a
    // visible gap between neighbours.
    const Extent along{path + kEndGap, path + length - kEndGap};
    const Extent across = AcrossExtent(*b, acrossType, localFrame);
    const Extent& horizontal = lineAlongX ? along : across;
    const Extent& vertical = lineAlongX ? across : along;
    markers.emplace_back(MarkerKind(*b), b->GetLabel().c_str(), horizontal.low, horizontal.high, vertical.low,
                         vertical.high);
    // The path advances after the band is stored, so the next block starts where this one ends.
    // The stop test also comes after storing, which keeps the last block or the cup in the list.
    path += length;
    if (b == last || b->IsFaradayCup()) break;
  }
  return markers;
}

McMarkerBand McAxisMarker(const TransPlot_component& axis) {
  if (axis.type != kMonteCarloRunMarkersRangeType) return {kNoBand, kNoBand};
  // Half-width and centre are the same number so that the band starts at 0: 0.3 mm gives 0.15
  // around 0.15.
  const double half = McLayerThickness(axis.block) / 2;
  return {half, half};
}

}  // namespace zefa
