#pragma once
// The commands a Monte Carlo run control sends its plot window.

namespace zefa {

inline constexpr int kCmStartRun = 12053;
inline constexpr int kCmStopRun = 12054;
inline constexpr int kCmContinueRun = 12055;

}  // namespace zefa
