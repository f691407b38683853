#pragma once
// The eleven channel switches of the evaporation model (1n, 2n, 1p, 2p, a, d,
// t, 3he, Fis, Brkup, Gamma) as settings texts show them. Other parts call
// this text DecayModeSwitchText.

#include <array>
#include <cstdint>
#include <string>

namespace zefa {

using ChannelSwitches = std::array<int16_t, 11>;

inline constexpr ChannelSwitches kDefaultChannelSwitches = {1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0};

// '1' (on) or '0' (off) per switch in order, a blank before the 5th and the
// 9th: the default switches give "1010 1000 110".
std::string ChannelFlagsText(const ChannelSwitches& switches);

}  // namespace zefa
