#pragma once
// Command ids between the chart of nuclides, its navigation map and the main window.

namespace zefa {

// To the chart: centre on gSelectedNucleus and repaint.
inline constexpr int kCmChartRefresh = 26201;
// To the chart: page scrolls 211..219 (211 centres on the selection).
inline constexpr int kCmChartScrollFirst = 211;
inline constexpr int kCmChartScrollLast = 219;
// To the main window from the map: 221..229 are forwarded to the chart as 211..219.
inline constexpr int kCmMapScrollFirst = 221;
inline constexpr int kCmMapScrollLast = 229;
inline constexpr int kCmMapToChartOffset = kCmMapScrollFirst - kCmChartScrollFirst;
// To the main window (from the map, plot windows and dialogs): send kCmChartRefresh
// to the chart and activate it.
inline constexpr int kCmRefreshIsoTable = 26204;
// To the main window from the chart: calculate gSelectedNucleus under every active mechanism.
inline constexpr int kCmChartCalculateNucleus = 7778;

}  // namespace zefa
