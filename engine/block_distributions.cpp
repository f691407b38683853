/*
 * Computes the distribution plots of one block for the first entries of the result table. Each
 * entry is transmitted through the line, which leaves its distributions in the global blocks, and
 * these are copied into the entry's curves before the next transmission replaces them. The x
 * ranges grow along the way; afterwards the curves are scaled to rates and the slit and acceptance
 * markers are set, except for the two phase-space debug kinds, which stay unscaled. A sentinel in
 * a panel's values marks an entry with nothing to show, and the later passes skip it.
 */
#include "engine/block_distributions.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "beamline/block.h"
#include "beamline/kinematic_distributions.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/transport_services.h"
#include "beamline/wedge_block.h"
#include "engine/block_debug_views.h"
#include "engine/plot_exchange.h"
#include "engine/rate_at_block.h"
#include "engine/result_registry.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// A slit window whose half width reaches this limit is neither marked nor allowed to stretch the
// rigidity axis.
constexpr double kRigidityWindowLimit = 5.0;  // Tm
constexpr double kMegaJoulePerCoulombPerVolt = 1e-6;

// The charge-state stage at the block: field elements up to it, less one.
int ChargeStageAt(const BLOCK* block) {
  // A block that is the third field element, or lies between the third and the fourth, gives a
  // count of 3 and stage 2. Blocks up to and including the first field element give stage 0. If
  // the block is not met, the walk runs to the end and counts every field element it passes.
  int count = 0;
  for (const BLOCK* b = gFirstBlock; b; b = b->NextEnabledNotFit()) {
    count += b->IsFieldElement() ? 1 : 0;
    if (b == block) break;
  }
  return std::max(count - 1, 0);
}

// Fills the curves of one entry at the plotted block.
class EntryCurves {
 public:
  // Holds references to the plot and the fragment, so an object must not outlive them; it is made
  // as a temporary for one entry.
  EntryCurves(BlockDistributionPlot& plot, int entry, const Ccalc& fragment, int stage, bool atProduction)
      : plot_(plot), entry_(entry), fragment_(fragment), atProduction_(atProduction),
        block_(*plot.block), previous_(plot.block->PrevEnabledNotFit()) {
    const int states = fragment.GetChargeStateCount();
    // A stage past the recorded charge states takes the last one: with three states, stage 5 reads
    // index 2. With none recorded the charge is Z.
    charge_ = states > 0 ? fragment.GetChargeState(std::min(stage, states - 1)) : fragment.GetZ();
  }

  void Fill();

 private:
  distribution& Curve(int plot) { return *plot_.panels[plot].curves[entry_]; }
  // The curve stays allocated, so curves and values keep the same entry index.
  void Skip(int plot) { plot_.panels[plot].values[entry_] = kNotPlotted; }
  void Copy(int plot, const distribution* source) {
    if (source) Curve(plot).Assign(*source);
    else Skip(plot);
  }
  // The beam's Gaussian of half width `sigma` around `centre` on -+ 4 sigma.
  void Beam(int plot, double sigma, double centre) { Curve(plot).SetGaussian(-4 * sigma, 4 * sigma, centre, sigma); }
  // An entry made in this block has no incoming angles, so the block's own are shown. Otherwise
  // they come from the enabled block upstream, and at the head of the line, where there is none,
  // from the beam's Gaussian.
  void EnteringAngles(int plot, int plane) {
    if (atProduction_) Copy(plot, block_.Plane(plane).angles.get());
    else if (previous_) Copy(plot, previous_->Plane(plane).angles.get());
    else Beam(plot, gBeam.TransportWidth(plane == 0 ? kA : kB), gBeamOffset.Angle(plane));
  }
  void EnteringPositions(int plot, int plane) {
    if (previous_) Copy(plot, previous_->Plane(plane).centredPositions.get());
    else Beam(plot, gBeam.TransportWidth(plane == 0 ? kX : kY), gBeamOffset.Shift(plane));
  }
  // kind 0: energy per nucleon; 1: total kinetic energy; 2: Brho; 3: Erho.
  enum Conversion { kToEnergy, kToTotalEnergy, kToBrho, kToErho };
  void Convert(int plot, const distribution* momentum, Conversion conversion) {
    if (!momentum) return Skip(plot);
    distribution& curve = Curve(plot);
    switch (conversion) {
      case kToEnergy: MomentumToEnergyDistribution(fragment_, *momentum, curve); break;
      case kToTotalEnergy:
        // The total energy goes through the energy per nucleon, whose axis is then stretched by
        // the mass: with a mass of 40, 10 MeV/u lands at 400 MeV.
        MomentumToEnergyDistribution(fragment_, *momentum, curve);
        curve.ScaleX(fragment_.GetNuclearMass(), false);
        break;
      // Momentum and charge alone fix Brho, while Erho also depends on the velocity and therefore
      // needs the nucleus. Both use the charge at the block's stage, which may be lower than Z.
      case kToBrho: MomentumToBrhoDistribution(charge_, *momentum, curve); break;
      case kToErho:
        MomentumToErhoDistribution(fragment_, charge_, *momentum, curve);
        curve.ScaleX(kMegaJoulePerCoulombPerVolt, false);  // V to the axis' MJ/C
        break;
    }
  }
  void MatterMomenta(Conversion conversion, bool convert);

  BlockDistributionPlot& plot_;
  int entry_;
  const Ccalc& fragment_;
  bool atProduction_;
  BLOCK& block_;
  BLOCK* previous_;
  int charge_ = 0;
};

// Plots 0, 1 and 2 are the momentum behind the upstream block, at this block's entrance and at its
// exit. The first is skipped for an entry made in this block, and also when no upstream block
// exists, through the null checks of Convert and Copy. The conversion is ignored when `convert` is
// false.
void EntryCurves::MatterMomenta(Conversion conversion, bool convert) {
  const distribution* momenta[] = {previous_ ? previous_->ExitMomentum() : nullptr, block_.EntranceMomentum(),
                                   block_.ExitMomentum()};
  for (int p = 0; p < 3; ++p) {
    if (p == 0 && atProduction_) Skip(p);
    else if (convert) Convert(p, momenta[p], conversion);
    else Copy(p, momenta[p]);
  }
}

// Reads the state that the latest transmission left in the blocks, so it has to run before the
// next entry is transmitted. The plot numbers used here are the same ones that PanelWeight,
// SlitPanel and StartsAtZero rely on; renumbering a kind means changing all of them.
void EntryCurves::Fill() {
  const int plane = plot_.markerPlane;
  switch (plot_.kind) {
    case kBlockSelectionKind:
      for (int p = 0; p < 2; ++p) {
        EnteringAngles(p, p);
        const BLOCK_Component& c = block_.Plane(p);
        Copy(2 + p, atProduction_ ? c.centredPositions.get() : c.positions.get());
      }
      Convert(4, block_.ExitMomentum(), kToBrho);
      Convert(5, block_.ExitMomentum(), kToEnergy);
      break;
    case kAngularKind:
      for (int p = 0; p < 2; ++p) {
        // Skipped here instead of calling EnteringAngles, whose branch for such entries would
        // repeat the block's own angles already shown in plots 2 and 3.
        if (atProduction_) Skip(p);
        else EnteringAngles(p, p);
        Copy(2 + p, block_.Plane(p).angles.get());
      }
      break;
    case kXSpaceKind:
    case kYSpaceKind: {
      // The difference serves as the plane index, so the Y kind has to follow the X kind directly
      // in the numbering; the matter kinds below depend on the same rule.
      const int p = plot_.kind - kXSpaceKind;
      EnteringPositions(0, p);
      Copy(1, block_.Plane(p).positions.get());
      Copy(2, block_.Plane(p).centredPositions.get());
      break;
    }
    case kMatterXKind:
    case kMatterYKind: {
      const int p = plot_.kind - kMatterXKind;
      if (atProduction_) Skip(0);
      else EnteringPositions(0, p);
      Copy(1, block_.Plane(p).centredPositions.get());
      break;
    }
    case kMomentumKind:
      Copy(0, block_.EntranceMomentum());
      Copy(1, block_.ExitMomentum());
      break;
    case kEnergyKind:
    case kTotalEnergyKind: {
      const Conversion conversion = plot_.kind == kEnergyKind ? kToEnergy : kToTotalEnergy;
      Convert(0, block_.EntranceMomentum(), conversion);
      Convert(1, block_.ExitMomentum(), conversion);
      break;
    }
    case kMatterMomentumKind: MatterMomenta(kToEnergy, false); break;
    case kMatterEnergyKind: MatterMomenta(kToEnergy, true); break;
    case kMatterTotalEnergyKind: MatterMomenta(kToTotalEnergy, true); break;
    case kBrhoSelectionKind: Convert(0, block_.EntranceMomentum(), kToBrho); break;
    case kErhoKind: Convert(0, block_.EntranceMomentum(), kToErho); break;
    case kWedgeSelectionKind:
    case kChargeStatesKind: Copy(0, block_.Plane(plane).positions.get()); break;
    default: break;
  }
}

// The weights of step "scale": w0 1, w1 angular, w2 angular and space, w3 block.
double PanelWeight(int kind, int plot, const std::array<double, 4>& w) {
  // Each plot gets the share of the rate that is left at its stage. With weights {1, 0.8, 0.4,
  // 0.3} and a rate of 1000, the three matter-momentum plots integrate to 1000, 400 and 300.
  switch (kind) {
    case kBlockSelectionKind: return plot >= 4 ? w[3] : w[0];
    case kAngularKind: return plot >= 2 ? w[3] : w[0];
    case kXSpaceKind:
    case kYSpaceKind: return plot == 1 ? w[1] : plot == 2 ? w[3] : w[0];
    case kMomentumKind:
    case kEnergyKind:
    case kTotalEnergyKind:
    case kMatterXKind:
    case kMatterYKind: return plot == 1 ? w[3] : w[0];
    case kErhoKind:
    case kBrhoSelectionKind: return w[1];
    case kMatterMomentumKind:
    case kMatterEnergyKind:
    case kMatterTotalEnergyKind: return plot == 1 ? w[2] : plot == 2 ? w[3] : w[0];
    default: return w[0];
  }
}

std::array<double, 4> EntryWeights(const Ccalc& entry, const BLOCK& block, bool gated) {
  // With a gate block the rate is taken there and the weights must not reduce it again; a block
  // without result columns has no factors to apply.
  if (gated || block.FirstResultColumn() < 0) return {1, 1, 1, 1};
  auto element = [&](int offset) {
    const int column = block.FirstResultColumn() + offset;
    // A result with too few columns counts the missing factor as 1, which leaves the products
    // unchanged.
    return column < entry.GetResultCount() ? entry.GetResult(column) : 1.0;
  };
  const double w1 = element(kXAngularElement) * element(kYAngularElement);
  // Angular factors 0.9 and 0.8 give w1 = 0.72; space factors 0.5 and 1 then give w2 = 0.36. The
  // block weight is read from its own column, not built from these products.
  return {1.0, w1, w1 * element(kXSpaceElement) * element(kYSpaceElement), element(0)};
}

bool StartsAtZero(int kind, int plot) {
  // Momenta and energies cannot be negative. The range tests need the kinds between the named ends
  // to stay consecutive in the numbering.
  return (kind >= kMomentumKind && kind <= kTotalEnergyKind) ||
         (kind >= kMatterMomentumKind && kind <= kMatterTotalEnergyKind) || (kind == kBlockSelectionKind && plot >= 4);
}

void ScaleCurves(BlockDistributionPlot& plot, int count) {
  plot.gate = YieldGateBlock(plot.block);
  for (int i = 0; i < count; ++i) {
    const double rate = RateAtBlock(plot.gate ? plot.gate : plot.block, i, false);
    const std::array<double, 4> weights = EntryWeights(*gResults[i], *plot.block, plot.gate != nullptr);
    for (int j = 0; j < static_cast<int>(plot.panels.size()); ++j) {
      BlockPlotPanel& panel = plot.panels[j];
      // Without this the sentinel would enter the y range and be overwritten by a height.
      if (panel.values[i] == kNotPlotted) continue;
      distribution& curve = *panel.curves[i];
      // The integral has to be set before the call below, because the entry's value and the y
      // range are taken from that call's result.
      curve.NormalizeIntegral(std::fabs(rate * PanelWeight(plot.kind, j, weights)));
      panel.values[i] = curve.NormalizeToMax(false);
      panel.yLow = std::min(panel.yLow, panel.values[i]);
      panel.yHigh = std::max(panel.yHigh, panel.values[i]);
    }
  }
  for (int j = 0; j < static_cast<int>(plot.panels.size()); ++j) {
    BlockPlotPanel& panel = plot.panels[j];
    // Bounds still inverted mean that no curve contributed, for instance when no entry reaches the
    // block; a default range keeps the axis valid.
    if (panel.yLow > panel.yHigh) panel.yLow = 0, panel.yHigh = 1;
    if (panel.xLow > panel.xHigh) {
      panel.xLow = -1, panel.xHigh = 1;
      continue;
    }
    // The margin is a tenth of the span on each side: 2 to 12 becomes 1 to 13. For an energy axis
    // 0.5 to 10.5 would become -0.5 to 11.5, and the clipping below sets the lower end to 0. An
    // upper end of exactly 0 is left in place.
    const double span = panel.xHigh - panel.xLow;
    panel.xLow -= 0.1 * span;
    if (panel.xHigh != 0) panel.xHigh += 0.1 * span;
    if (StartsAtZero(plot.kind, j) && panel.xLow < 0 && panel.xHigh > 0) panel.xLow = 0;
  }
}

// The range can only grow, so the order of the calls does not matter, and bounds that start
// inverted are set by the first call.
void Widen(BlockPlotPanel& panel, double low, double high) {
  panel.xLow = std::min(panel.xLow, low);
  panel.xHigh = std::max(panel.xHigh, high);
}

// A panel holds one marker, so a second call would replace the first; SetMarkers gives each kind's
// markers separate panels.
void Mark(BlockPlotPanel& panel, double centre, double half) {
  panel.markerCentre = centre;
  panel.markerHalf = half;
}

// The plot that shows the slits of a plane; -1 none.
int SlitPanel(int kind, int plane, int markerPlane) {
  switch (kind) {
    case kBlockSelectionKind: return 2 + plane;
    case kXSpaceKind: return plane == 0 ? 1 : -1;
    case kYSpaceKind: return plane == 1 ? 1 : -1;
    case kMatterXKind: return plane == 0 ? 0 : -1;
    case kMatterYKind: return plane == 1 ? 0 : -1;
    case kWedgeSelectionKind:
    case kChargeStatesKind: return plane == markerPlane ? 0 : -1;
    default: return -1;
  }
}

// Runs after ScaleCurves, so the room left around a marker is not widened again by that function's
// margin, and a panel without curves already has its default range to grow from.
void SetMarkers(BlockDistributionPlot& plot) {
  BLOCK& block = *plot.block;
  if (plot.kind == kBlockSelectionKind || plot.kind == kAngularKind) {
    for (int p = 0; p < 2; ++p) {
      const BLOCK_Component& c = block.Plane(p);
      if (!c.acceptanceInUse) continue;
      Widen(plot.panels[p], -1.2 * c.angularAcceptance, 1.2 * c.angularAcceptance);
      Mark(plot.panels[p], 0, c.angularAcceptance);
    }
  }
  for (int p = 0; p < 2; ++p) {
    const int j = SlitPanel(plot.kind, p, plot.markerPlane);
    const SlitRange& slits = block.Plane(p).slits;
    if (j < 0 || !slits.IsEnabled()) continue;
    Widen(plot.panels[j], 1.2 * slits.Lower(), 1.2 * slits.Upper());
    Mark(plot.panels[j], slits.Centre(), slits.HalfWidth());
  }
  if ((plot.kind == kBlockSelectionKind || plot.kind == kBrhoSelectionKind) && block.IsOptical() &&
      !block.IsGasFilledSeparator()) {
    const int plane = plot.kind == kBlockSelectionKind ? 0 : plot.markerPlane;
    const SlitRange& slits = block.Plane(plane).slits;
    if (slits.IsEnabled()) {
      // The cast is valid only because IsOptical() was tested above.
      auto& optic = static_cast<BLOCK_Optic&>(block);
      // Turns the slit opening in mm into a rigidity window around the main field. With 0.002
      // Tm/mm, slits from -10 to 30 mm and a field of 1.5 Tm, the centre is 1.52 and the half
      // width 0.04, so the axis is made to cover at least 1.472 to 1.568. The coefficient may be
      // negative, hence the absolute value for the half width.
      const double c = optic.BrhoPerMillimetre(plane, true);
      const double centre = c * slits.Centre() + optic.MainField();
      const double half = std::fabs(c * slits.HalfWidth());
      // Plot 4 is the one that Fill gives the Brho curve in the block-selection kind.
      BlockPlotPanel& panel = plot.panels[plot.kind == kBlockSelectionKind ? 4 : 0];
      if (half < kRigidityWindowLimit) {
        Widen(panel, centre - 1.2 * half, centre + 1.2 * half);
        Mark(panel, centre, half);
      }
    }
  }
  // Puts the lower end at a tenth of the smallest curve value; the 0 of an empty panel stays 0.
  for (BlockPlotPanel& panel : plot.panels) panel.yLow *= 0.1;
  if (plot.kind == kDebugFissionKind) {
    // The three energy plots share one x range.
    double low = 1e50, high = -1e50;
    for (int j = 0; j < 3; ++j) low = std::min(low, plot.panels[j].xLow), high = std::max(high, plot.panels[j].xHigh);
    for (int j = 0; j < 3; ++j) plot.panels[j].xLow = low, plot.panels[j].xHigh = high;
  }
}

// Kinds 9 and 18: both ranges widened by 5 % of their span on each side; a
// range of one value by 5 % of that value (of 1 for 0), so that a constant
// curve keeps a drawable axis.
void WidenDebugRange(double& low, double& high, double emptyLow, double emptyHigh) {
  if (low > high) low = emptyLow, high = emptyHigh;
  const double span = high - low;
  // A range of 0 to 200 becomes -10 to 210, and a single value of 40 becomes 38 to 42. Single
  // values below 1 in magnitude get the margin of 1, so 0.3 becomes 0.25 to 0.35.
  const double margin = 0.05 * (span > 0 ? span : std::max(std::fabs(high), 1.0));
  low -= margin;
  high += margin;
}
void WidenDebugRanges(BlockDistributionPlot& plot) {
  for (BlockPlotPanel& panel : plot.panels) {
    WidenDebugRange(panel.xLow, panel.xHigh, -1, 1);
    WidenDebugRange(panel.yLow, panel.yHigh, 0, 1);
  }
}

// Allocates a curve for every entry in every panel, with its value at 1, so that the filling code
// can assign without a null check and has to mark only the entries that have nothing to show.
BlockDistributionPlot EmptyPlot(const BlockPlotRequest& request, int count, const DebugPlotChoice& debug) {
  BlockDistributionPlot plot;
  plot.kind = request.kind;
  plot.block = request.block;
  plot.markerPlane = BlockPlotMarkerPlane(request.kind, request.block);
  const BlockPlotKindSpec& spec = KindSpec(request.kind);
  plot.title = BlockPlotTitle(request, debug);
  const BLOCK& b = *request.block;
  const bool slitsShown = b.Plane(0).slits.IsEnabled() || b.Plane(1).slits.IsEnabled();
  plot.panels.resize(spec.plots);
  for (int j = 0; j < spec.plots; ++j) {
    BlockPlotPanel& panel = plot.panels[j];
    if (spec.plots > 1) panel.title = spec.titles[j];
    panel.frame = KindFrame(request.kind, j, slitsShown);
    // The middle plot is hidden but not removed, so the plot numbers used by the filling and
    // scaling code still hold.
    panel.visible = !(spec.plots == 3 && j == 1 && !slitsShown);
    panel.resultElement = spec.elements[j];
    panel.xTitle = KindXTitle(request.kind, j, plot.markerPlane);
    panel.yTitle = std::string("Yield (pps/") + KindYUnit(request.kind, j) + ")";
    for (int i = 0; i < count; ++i) {
      panel.curves.push_back(std::make_unique<distribution>(-1.0, 1.0, gDefaultBinCount));
      panel.values.push_back(1.0);
    }
  }
  // Has to follow the loop, because it replaces axis titles and a panel title set there.
  if (IsDebugPlotKind(request.kind)) SetDebugPanelTexts(plot, debug.abscissa);
  return plot;
}

// The production block of a secondary-target entry, and whether the entry is
// made downstream of the plotted block.
struct EntryOrigin {
  bool downstream = false;
  bool atProduction = false;
};
EntryOrigin OriginOf(const Ccalc& entry, BLOCK* block) {
  // The offset from the first secondary-target mechanism is the index of the matter block that
  // produces the entry. Entries of any other mechanism, or without such a block, get both flags
  // false and are treated as arriving from upstream.
  const int mechanism = entry.GetMechanism();
  if (mechanism < kSecondaryTarget1 || mechanism > kSecondaryTarget3) return {};
  BLOCK* production = MatterBlockAt(mechanism - kSecondaryTarget1);
  if (!production) return {};
  if (production == block) return {false, true};
  return {IsUpstreamOf(block, production), false};
}

// Puts the main mechanism of the options back on every way out.
struct MechanismKept {
  MechanismKept() : mechanism(gOptions->MainMechanism) {}
  ~MechanismKept() { gOptions->MainMechanism = mechanism; }
  MechanismKept(const MechanismKept&) = delete;
  MechanismKept& operator=(const MechanismKept&) = delete;
  int mechanism;
};

}  // namespace

int BlockPlotMarkerPlane(int kind, BLOCK* block) {
  auto dispersive = [](BLOCK* b) {
    auto& optic = static_cast<BLOCK_Optic&>(*b);
    // The plane with the larger dispersion in magnitude wins, and a tie gives X: dispersions of -2
    // in X and 1.5 in Y select X.
    return std::fabs(optic.Dispersion(1, true)) > std::fabs(optic.Dispersion(0, true)) ? 1 : 0;
  };
  if (kind == kBrhoSelectionKind) return block->IsOptical() ? dispersive(block) : 0;
  if (kind == kWedgeSelectionKind) {
    // The search begins at the plotted block, so a wedge decides by its own plane, and otherwise
    // the nearest wedge upstream does. It stops at the stripper without testing it.
    for (BLOCK* b = block; b && b != gStripperBlock; b = b->PrevEnabled())
      if (b->GetKind() == kWedgeBlock) return static_cast<BLOCK_Wedge*>(b)->plane == 1 ? 1 : 0;
    return 0;
  }
  if (kind == kChargeStatesKind) {
    for (BLOCK* b = block; b && b != gStripperBlock && b != gTargetBlock; b = b->PrevEnabled())
      if (b->IsOptical()) return dispersive(b);
  }
  return 0;
}

std::string BlockPlotTitle(const BlockPlotRequest& request, const DebugPlotChoice& debug) {
  const bool previous = debug.previous && (request.kind == kDebugKind || request.kind == kDebugDeltaKind);
  // The target's item shows the distributions after the stripper; without one they are the target's own.
  const bool noStripper = request.block == gStripperBlock && gStripperBlock->MaterialThickness() <= 0;
  const BLOCK& named = request.position == 0 && noStripper ? *gTargetBlock : *request.block;
  return named.GetLabel() + KindSpec(request.kind).windowSuffix + (previous ? "Previous" : "");
}

int PlottedEntryCount(int count) { return std::min(count, static_cast<int>(gOptions->NDistributions)); }

BlockDistributionPlot ComputeBlockDistributions(const BlockPlotRequest& request, int count,
                                                const std::function<void(int)>& progress,
                                                const DebugPlotChoice& debug) {
  // The loops index gResults with this count: a last index of 4 allows at most five entries, a
  // last index of -1 none, and a negative request becomes 0.
  count = std::clamp(count, 0, gLastResultIndex + 1);
  BlockDistributionPlot plot = EmptyPlot(request, count, debug);
  const int stage = ChargeStageAt(request.block);
  const MechanismKept kept;
  const bool debugKind = IsDebugPlotKind(request.kind);
  const bool unscaledDebug = debugKind && request.kind != kDebugFissionKind;
  const ScopedValue<bool> previous(gCapturePreviousPhaseSpace, debugKind && debug.previous);
  distrFour phaseSpace(kPhaseSpaceCoordinates, kOrdinaryPhaseSpace);
  phaseSpace.SetBlock(request.block);
  for (int i = 0; i < count; ++i) {
    // Three entries report 0, 33 and 66; 100 is not reached here. The division is safe from a zero
    // count because the loop is then not entered.
    if (progress) progress(100 * i / count);
    Ccalc& entry = *gResults[i];
    // Set before the transmission, so that code reading the global option sees this entry's
    // mechanism.
    gOptions->MainMechanism = entry.GetMechanism();
    const EntryOrigin origin = OriginOf(entry, request.block);
    // One record serves all entries, so it is emptied first; otherwise points of the preceding
    // entry could pass the intensity test below.
    if (debugKind) phaseSpace.Reset();
    // An entry made downstream does not exist yet at this block, so it is not transmitted at all.
    // The debug kinds also require intensity in the captured record.
    bool carried = !origin.downstream &&
                   TransmitNucleus(entry, nullptr, debugKind ? &phaseSpace : nullptr, false, false) != kAbsentValue;
    if (debugKind) carried = carried && phaseSpace.HasIntensity();
    if (!carried) {
      for (BlockPlotPanel& panel : plot.panels) panel.values[i] = kNotPlotted;
      continue;
    }
    if (debugKind) {
      FillDebugCurves(plot, i, phaseSpace, debug.abscissa);
      // Overwritten for each carried entry, so the finished plot shows the statistics of the last
      // one.
      if (unscaledDebug) plot.note = DebugStatisticsNote(gBlockCapture);
    } else {
      EntryCurves(plot, i, entry, stage, origin.atProduction).Fill();
    }
    for (BlockPlotPanel& panel : plot.panels) {
      if (panel.values[i] == kNotPlotted) continue;
      distribution& curve = *panel.curves[i];
      Widen(panel, curve.LowX(), curve.HighX());
      // For the other kinds the y range comes from ScaleCurves, after the curves have been set to
      // their rates.
      if (!unscaledDebug) continue;
      panel.yLow = std::min(panel.yLow, curve.MinValue());
      panel.yHigh = std::max(panel.yHigh, curve.MaxValue());
    }
  }
  // These curves show coordinates, spreads or an intensity in arbitrary units, so they take no
  // rates and no markers, and their lower y end is not cut to a tenth.
  if (unscaledDebug) {
    WidenDebugRanges(plot);
    return plot;
  }
  ScaleCurves(plot, count);
  SetMarkers(plot);
  return plot;
}

}  // namespace zefa
