#pragma once
// Element coefficients the start-up reads from the stopping-power library.

namespace zefa {

// k = 4: standard atomic weight (u); k = 5: density of the condensed element (g/cm3);
// Z = 1..103. -1 for any other Z or k.
double Get_SCOEF(int z, int k);

// The eight gaseous elements j = 1..8 (H, He, N, O, Ne, Ar, Kr, Xe) at 760 Torr and
// 293.15 K: k = 1 their Z, k = 2 their density (g/cm3). -1 for any other j or k.
double Get_SCOEFGAS(int j, int k);

}  // namespace zefa
