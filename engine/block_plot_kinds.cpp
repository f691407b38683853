/*
 * Translates an item id into a plot request and answers, per kind, how many plots there are, where
 * they stand and what their axes say. DecodeBlockPlotId splits the id into kind and position,
 * walks the line to the block and may then exchange the block or the kind. The kind it returns,
 * not the decoded one, selects the entries of the constant tables behind the other functions.
 * Those functions do not check their arguments, so kind must be in the enum's range and plot below
 * the kind's plot count.
 */
#include "engine/block_plot_kinds.h"

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"

namespace zefa {

namespace {

// A kind owns 500 ids but uses positions 0 to 495, so the last four are refused: 36301 + 496 =
// 36797 decodes to nothing.
constexpr int kMaxBlockPosition = 495;
constexpr int kNone = kNoResultElement;

// Rows are looked up by the value of BlockPlotKind, so their order must follow the enum. A row
// with fewer than six plots leaves the remaining titles null and the remaining elements 0, which
// is not kNone, so readers must stop at the plot count.
const BlockPlotKindSpec kBlockPlotKindSpecs[kBlockPlotKindCount] = {
    {6,
     {"x'angular I", "y'angular I", "x space OU", "y space OU", "Momentum OC", "Energy OC"},
     {kXAngularElement, kYAngularElement, kXSpaceElement, kYSpaceElement, kNone, kNone},
     ""},
    {4, {"x'input", "y'input", "x'output", "y'output"}, {kXAngularElement, kYAngularElement, kNone, kNone}, " => Angle"},
    {3, {"input", "output before slits", "output after slits"}, {kNone, kXSpaceElement, kNone}, " => Xspace"},
    {3, {"input", "output before slits", "output after slits"}, {kNone, kYSpaceElement, kNone}, " => Yspace"},
    {2, {"input", "output"}, {kNone, kNone}, " => Moment"},
    {2, {"input", "output"}, {kNone, kNone}, " => Energy"},
    {2, {"input", "output"}, {kNone, kNone}, " => TKE"},
    {1, {""}, {kXSpaceElement}, " => ErhoPlot"},
    {1, {""}, {kXSpaceElement}, " => Beam & SetFragment Charge States"},
    {6, {"momentum", "energy", "x-space", "y-space", "x-angle", "y-angle"}, {kNone, kNone, kNone, kNone, kNone, kNone},
     " => Debug"},
    {6, {"DF-energy", "MK-real", "MK-base", "MK-acquired", "AdisX", "AdisY"}, {kNone, kNone, kNone, kNone, kNone, kNone},
     " => DebugFission"},
    {1, {""}, {kXSpaceElement}, " => BrhoPlot"},
    {1, {""}, {kXSpaceElement}, " => WedgePlot"},
    {2, {"input", "output"}, {kXSpaceElement, kNone}, " => Xspace"},
    {2, {"input", "output"}, {kYSpaceElement, kNone}, " => Yspace"},
    {3, {"input", "input after slits", "output"}, {kNone, kNone, kNone}, " => Moment"},
    {3, {"input", "input after slits", "output"}, {kNone, kNone, kNone}, " => Energy"},
    {3, {"input", "input after slits", "output"}, {kNone, kNone, kNone}, " => TKE"},
    {6, {"-dP", "+dP", "-dX", "+dX", "-dY", "+dY"}, {kNone, kNone, kNone, kNone, kNone, kNone}, " => DebugDelta"},
};

// Plots fill the area column by column: plot 0 is top left, plot 1 below it, plot 2 at the top of
// the next column.
const BlockPlotFrame kSixFrames[] = {{0, 1000, 333, 500},   {0, 500, 333, 0},   {334, 1000, 666, 500},
                                     {334, 500, 666, 0},    {667, 1000, 1000, 500}, {667, 500, 1000, 0}};
const BlockPlotFrame kFourFrames[] = {
    {0, 1000, 500, 500}, {0, 500, 500, 0}, {500, 1000, 1000, 500}, {500, 500, 1000, 0}};
const BlockPlotFrame kThreeFrames[] = {{0, 1000, 500, 500}, {100, 500, 900, 0}, {500, 1000, 1000, 500}};
// Plots 0 and 2 take the full height, while plot 1 keeps its frame and now overlaps both.
const BlockPlotFrame kThreeTallFrames[] = {{0, 1000, 500, 0}, {100, 500, 900, 0}, {500, 1000, 1000, 0}};
const BlockPlotFrame kTwoFrames[] = {{0, 1000, 500, 0}, {500, 1000, 1000, 0}};
const BlockPlotFrame kOneFrame = {0, 1000, 1000, 0};

bool IsMomentumFamily(int kind) { return kind >= kMomentumKind && kind <= kTotalEnergyKind; }

}  // namespace

std::optional<BlockPlotRequest> DecodeBlockPlotId(int id) {
  const int offset = id - kBlockPlotFirstId;
  // Needed before the division, which rounds towards zero: an offset of -3 would otherwise give
  // kind 0.
  if (offset < 0) return std::nullopt;
  int kind = offset / kBlockPlotKindStep;
  const int position = offset % kBlockPlotKindStep;
  if (kind >= kBlockPlotKindCount || position > kMaxBlockPosition) return std::nullopt;
  BLOCK* block = gFirstBlock;
  // Position 0 is gFirstBlock itself; a line shorter than the position ends the walk with null.
  for (int i = 0; block && i < position; ++i) block = block->NextNotFit();
  if (!block) return std::nullopt;

  const int decoded = kind;
  // The position stays as decoded after the move to the stripper. The X, Y and wedge kinds keep
  // the target.
  if (block == gTargetBlock && (kind == kAngularKind || IsMomentumFamily(kind) || kind == kErhoKind ||
                                kind == kChargeStatesKind || kind == kBrhoSelectionKind))
    block = gStripperBlock;
  // Adding 11 turns kinds 2 to 6 into 13 to 17. Id 38303 has offset 2002, so kind 4 at position 2,
  // and becomes kind 15 when that block is matter. Momentum, energy and TKE at positions 0 and 1
  // do not pass this test.
  if (block->IsMatter() && (kind == kXSpaceKind || kind == kYSpaceKind || (IsMomentumFamily(kind) && position > 1)))
    kind += 11;
  else if (IsMomentumFamily(decoded) && block->IsGasFilledSeparator())
    kind += 11;
  return BlockPlotRequest{kind, position, block};
}

const BlockPlotKindSpec& KindSpec(int kind) { return kBlockPlotKindSpecs[kind]; }

BlockPlotFrame KindFrame(int kind, int plot, bool slitsShown) {
  switch (KindSpec(kind).plots) {
    case 6: return kSixFrames[plot];
    case 4: return kFourFrames[plot];
    case 3: return slitsShown ? kThreeFrames[plot] : kThreeTallFrames[plot];
    case 2: return kTwoFrames[plot];
    default: return kOneFrame;
  }
}

const char* KindXTitle(int kind, int plot, int plane) {
  // Follows the plot order of kind 0, whose momentum plot has a rigidity axis.
  static const char* const kSelection[] = {"Angle (mrad)", "Angle (mrad)", "X (mm)",
                                           "Y (mm)",       "Brho (Tm)",    "Energy (MeV/u)"};
  switch (kind) {
    case kBlockSelectionKind: return kSelection[plot];
    case kAngularKind: return "Angle (mrad)";
    case kXSpaceKind: case kMatterXKind: return "X (mm)";
    case kYSpaceKind: case kMatterYKind: return "Y (mm)";
    case kChargeStatesKind: case kWedgeSelectionKind: return plane == 1 ? "Y (mm)" : "X (mm)";
    case kMomentumKind: case kMatterMomentumKind: return "P (MeV/c)";
    case kBrhoSelectionKind: return "Brho (Tm)";
    case kErhoKind: return "Erho (MJ/C)";
    case kEnergyKind: case kMatterEnergyKind: return "Energy (MeV/u)";
    case kTotalEnergyKind: case kMatterTotalEnergyKind: return "Energy (MeV)";
    default: return "";
  }
}

// No plane is needed here, because X and Y positions are both in mm.
const char* KindYUnit(int kind, int plot) {
  static const char* const kSelection[] = {"mrad", "mrad", "mm", "mm", "Tm", "(MeV/u)"};
  switch (kind) {
    case kBlockSelectionKind: return kSelection[plot];
    case kAngularKind: return "mrad";
    case kXSpaceKind: case kYSpaceKind: case kChargeStatesKind: case kWedgeSelectionKind:
    case kMatterXKind: case kMatterYKind: return "mm";
    case kBrhoSelectionKind: return "Tm";
    case kErhoKind: return "MJ/C";
    case kMomentumKind: case kMatterMomentumKind: return "P (MeV/c)";
    case kEnergyKind: case kMatterEnergyKind: return "(MeV/u)";
    case kTotalEnergyKind: case kMatterTotalEnergyKind: return "(MeV)";
    default: return "";
  }
}

}  // namespace zefa
