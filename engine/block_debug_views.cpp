/*
 * Fills the six plots of the debug kinds from a phase-space record captured at a block. The record
 * is keyed on the abscissa and then one coordinate per plot is copied into the given entry's
 * curve. The fission view keys on energy and also draws on the target's kinematics matrices, which
 * it projects and rebuilds, so it alters shared state. A curve without a source is marked with a
 * sentinel value that the later range and scaling passes skip.
 */
#include "engine/block_debug_views.h"

#include "beamline/beam_line.h"
#include "beamline/kinematics_matrix.h"
#include "beamline/matter_blocks.h"
#include "engine/block_distributions.h"
#include "engine/plot_exchange.h"
#include "foundation/text_format.h"
#include "numerics/phase_space_set.h"

namespace zefa {

namespace {

constexpr int kDebugPlots = 6;
// Plot j reads element j here and takes its label from element j of kSpreadTitles, so the two
// orders have to agree.
constexpr int kSpreadCoordinates[kDebugPlots] = {kMomentumLowerSpread, kMomentumUpperSpread, kLowerXEntry,
                                                 kUpperXEntry,         kLowerYEntry,         kUpperYEntry};
// Indexed by coordinate number less one, since abscissas count from 1: abscissa 3 gives "X (mm)".
constexpr const char* kCoordinateTitles[kDebugPlots] = {"P (MeV/c)", "E (MeV/u)", "X (mm)",
                                                        "Y (mm)",    "AX (mrad)", "AY (mrad)"};
constexpr const char* kSpreadTitles[kDebugPlots] = {"-dP (MeV/c)", "+dP (MeV/c)", "-dX (mm)",
                                                    "+dX (mm)",    "-dY (mm)",    "+dY (mm)"};
// Kind 10's plots.
enum FissionDebugPlot : int { kFissionIntensity = 0, kRealSpectrum, kBaseSpectrum, kAcquiredKernel, kAnglesX, kAnglesY };

// A missing source leaves the curve itself untouched; only the entry's value tells later passes to
// ignore it.
void CopyOrSkip(BlockDistributionPlot& plot, int panel, int entry, const distribution* source) {
  if (source) plot.panels[panel].curves[entry]->Assign(*source);
  else plot.panels[panel].values[entry] = kNotPlotted;
}

void FillFissionCurves(BlockDistributionPlot& plot, int entry, distrFour& set) {
  set.SetKey(kEnergyCoordinate, true);
  CopyOrSkip(plot, kFissionIntensity, entry, &set.Coordinate(kIntensityCoordinate));
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  if (!kinematics.HoldsPoints()) {
    // Without points in the matrices only the intensity plot, filled above, is kept; the other
    // five are marked as not plotted.
    for (int j = kRealSpectrum; j < kDebugPlots; ++j) CopyOrSkip(plot, j, entry, nullptr);
    return;
  }
  for (int axis = 0; axis < 2; ++axis) {
    kinematics.FillProjection(kIntensityBranch1, axis, false, false, false);
    kinematics.FillProjection(kIntensityBranch2, axis, true, true, false);
  }
  kinematics.Build(kBothBranches, false, false, true);
  distribution* base = kinematics.BaseDistribution();
  distribution* kernel = kinematics.Distribution(kHorizontalProjection);
  distribution* const pair[2] = {base, kernel};
  // The plot's own curve receives the convolution, so the base and the kernel stay intact for the
  // copies into their own plots below.
  distribution& real = *plot.panels[kRealSpectrum].curves[entry];
  real.Assign(*base);
  real.ConvolvePair(pair, kInterpolateLinear, false, false);
  CopyOrSkip(plot, kBaseSpectrum, entry, base);
  CopyOrSkip(plot, kAcquiredKernel, entry, kernel);
  CopyOrSkip(plot, kAnglesX, entry, kinematics.AngularDistribution(0));
  CopyOrSkip(plot, kAnglesY, entry, kinematics.AngularDistribution(1));
}

}  // namespace

bool IsDebugPlotKind(int kind) { return kind == kDebugKind || kind == kDebugFissionKind || kind == kDebugDeltaKind; }

// The abscissa must lie in 1..6 for the two phase-space kinds, as it is used as an index less one;
// the fission kind ignores it. With abscissa 3, plot 2 shows the intensity and the others keep
// their own coordinate.
void SetDebugPanelTexts(BlockDistributionPlot& plot, int abscissa) {
  for (int j = 0; j < static_cast<int>(plot.panels.size()); ++j) {
    BlockPlotPanel& panel = plot.panels[j];
    switch (plot.kind) {
      case kDebugKind:
        if (j == abscissa - 1) panel.title = "intensity";
        panel.xTitle = kCoordinateTitles[abscissa - 1];
        panel.yTitle = j == abscissa - 1 ? "Yield (a.u.)" : kCoordinateTitles[j];
        break;
      case kDebugDeltaKind:
        panel.xTitle = kCoordinateTitles[abscissa - 1];
        panel.yTitle = kSpreadTitles[j];
        break;
      default:
        panel.xTitle = j <= kAcquiredKernel ? "Energy (MeV/u)" : "Angle (mrad)";
        // Removes the yield title that EmptyPlot set before this call.
        panel.yTitle.clear();
    }
  }
}

void FillDebugCurves(BlockDistributionPlot& plot, int entry, distrFour& set, int abscissa) {
  if (plot.kind == kDebugFissionKind) return FillFissionCurves(plot, entry, set);
  set.SetKey(abscissa, true);
  for (int j = 0; j < kDebugPlots; ++j) {
    // Plot j normally shows coordinate j + 1. With abscissa 3 the plots read coordinates 1, 2,
    // intensity, 4, 5 and 6, because a coordinate against itself would only be a straight line.
    const int coordinate = plot.kind == kDebugDeltaKind ? kSpreadCoordinates[j]
                           : j == abscissa - 1          ? kIntensityCoordinate
                                                        : j + 1;
    CopyOrSkip(plot, j, entry, &set.Coordinate(coordinate));
  }
}

// The eight conversions and the eight arguments are matched by position alone, so a change to one
// list needs the same change in the other.
std::string DebugStatisticsNote(const BlockCapture& capture) {
  const auto& s = capture.statistics;
  return Format("<P~-~>=%.0f$MeV$/~c~  <P~+~>=%.0f$MeV$/~c~  <dX~P~>=%.1f$mm$  <dY~P~>=%.1f$mm$  sig(X)=%.1f$mm$  "
                "sig(Y)=%.1f$mm$  sig(A~X~)=%.1f$mr$  sig(A~Y~)=%.1f$mr$",
                s[kLowerMomentumSpread], s[kUpperMomentumSpread], s[kXMomentumSpread], s[kYMomentumSpread],
                s[kXBeamSigma], s[kYBeamSigma], s[kXAngleSigma], s[kYAngleSigma]);
}

}  // namespace zefa
