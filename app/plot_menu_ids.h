#pragma once
// Ids of the per-block items of the plot and Monte Carlo sub-menus. Family i
// (0..9 the 1D-Plot distributions, 10 the Monte Carlo transmission) holds the
// item of slot s (0..493) under the id 36303 + 500 i + s, behind its fixed
// items Target 36301 + 500 i (families 0..8) and Stripper 36302 + 500 i. The
// frame sends the per-block ids to the main window as messages that carry the
// id as their first parameter.

#include <optional>

namespace zefa {

inline constexpr int kPlotMenuFirstId = 36303;
inline constexpr int kPlotMenuFamilyStep = 500;
inline constexpr int kPlotMenuFamilyCount = 11;
inline constexpr int kMonteCarloFamily = 10;
inline constexpr int kPlotMenuSlotCount = 494;

// Messages of the per-block items: plot (families 0..9) and Monte Carlo (family 10).
inline constexpr int kPerBlockPlotMessage = 0x8FBE;
inline constexpr int kPerBlockMonteCarloMessage = 0x8FBF;

constexpr int PlotMenuItemId(int family, int slot) {
  return kPlotMenuFirstId + kPlotMenuFamilyStep * family + slot;
}
constexpr int PlotMenuTargetId(int family) { return PlotMenuItemId(family, -2); }
constexpr int PlotMenuStripperId(int family) { return PlotMenuItemId(family, -1); }

struct PlotMenuItemRef {
  int family;
  int slot;
};

// The family and slot of a per-block item id; nothing for any other id.
constexpr std::optional<PlotMenuItemRef> DecodePlotMenuId(int id) {
  for (int family = 0; family < kPlotMenuFamilyCount; ++family) {
    const int slot = id - PlotMenuItemId(family, 0);
    if (slot >= 0 && slot < kPlotMenuSlotCount) return PlotMenuItemRef{family, slot};
  }
  return std::nullopt;
}

// The message the frame sends the main window for a menu id: kPerBlockPlotMessage
// or kPerBlockMonteCarloMessage for a per-block item, 0 for an ordinary command.
constexpr int PerBlockMenuMessage(int id) {
  const std::optional<PlotMenuItemRef> item = DecodePlotMenuId(id);
  if (!item) return 0;
  return item->family == kMonteCarloFamily ? kPerBlockMonteCarloMessage : kPerBlockPlotMessage;
}

}  // namespace zefa
