#pragma once
// The quantity kinds of the per-block distribution plots: how an item id
// names a kind and a block, and per kind the number of plots, their titles,
// frames, axis titles and the block's result element each curve carries.
//
// Item id = 36301 + 500 x kind + position; the position counts the blocks from
// gFirstBlock with BLOCK::NextNotFit (0 target, 1 stripper).

#include <optional>

namespace zefa {

class BLOCK;

inline constexpr int kBlockPlotFirstId = 36301;
inline constexpr int kBlockPlotKindStep = 500;

enum BlockPlotKind : int {
  kBlockSelectionKind = 0,
  kAngularKind = 1,
  kXSpaceKind = 2,
  kYSpaceKind = 3,
  kMomentumKind = 4,
  kEnergyKind = 5,
  kTotalEnergyKind = 6,
  kErhoKind = 7,
  kChargeStatesKind = 8,
  kDebugKind = 9,
  kDebugFissionKind = 10,
  kBrhoSelectionKind = 11,
  kWedgeSelectionKind = 12,
  kMatterXKind = 13,
  kMatterYKind = 14,
  kMatterMomentumKind = 15,
  kMatterEnergyKind = 16,
  kMatterTotalEnergyKind = 17,
  kDebugDeltaKind = 18,
};
inline constexpr int kBlockPlotKindCount = 19;

// The item id of a kind at a position.
constexpr int BlockPlotId(int kind, int position) { return kBlockPlotFirstId + kBlockPlotKindStep * kind + position; }

struct BlockPlotRequest {
  int kind;      // effective kind (target moved to the stripper, matter kinds added)
  int position;  // as decoded
  BLOCK* block;  // the block whose distributions are shown
};

// The kind and block of an item id; nothing when the position lies beyond
// the line or the id is no plot item.
std::optional<BlockPlotRequest> DecodeBlockPlotId(int id);

// Plot frame in thousandths of the plot area, y up.
struct BlockPlotFrame {
  double left, top, right, bottom;
};

// Result elements of a block's row that a curve may carry.
inline constexpr int kNoResultElement = -1;
inline constexpr int kXSpaceElement = 1;
inline constexpr int kYSpaceElement = 2;
inline constexpr int kXAngularElement = 3;
inline constexpr int kYAngularElement = 4;

struct BlockPlotKindSpec {
  int plots;
  const char* titles[6];
  int elements[6];
  const char* windowSuffix;  // appended to the block's label in the window title
};
const BlockPlotKindSpec& KindSpec(int kind);

// Frame of plot i; slitsShown false gives the three-plot kinds full-height
// outer plots (their middle plot is then hidden).
BlockPlotFrame KindFrame(int kind, int plot, bool slitsShown);

// Axis titles of plot i; the y title is "Yield (pps/<unit>)". plane: the
// marker plane (0 X, 1 Y) of kinds 8 and 12.
const char* KindXTitle(int kind, int plot, int plane);
const char* KindYUnit(int kind, int plot);

}  // namespace zefa
