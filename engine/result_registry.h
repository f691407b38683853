#pragma once
// The registry of calculated nuclei: what the isomer levels need of it so far,
// the summed rate and the isomer entries of the second result table.

#include <array>
#include <memory>

#include "foundation/nucleus.h"

namespace zefa {

// Sum of the rates (result slot 0) of the registry's entries, pps.
extern double gResultRateSum;

// The second result table: indexes 0..29999 the working list of fragments,
// from kIsomerResultBase on the isomer entries (Cisomer), entry i at
// kIsomerResultBase + i for i = 0..gLastIsomerIndex.
inline constexpr int kIsomerResultBase = 30000;
inline constexpr int kMaxIsomerResults = 5000;
inline constexpr int kAuxResultCount = kIsomerResultBase + kMaxIsomerResults;
extern std::array<std::unique_ptr<Celement>, kAuxResultCount> gAuxResults;
// The last isomer entry in use; -1 when there are none.
extern int gLastIsomerIndex;

// The index i of the first isomer entry with the nucleus's Z and A; -1 when
// there are no isomer entries, -2 when none matches.
int FindIsomerResult(const Celement& nucleus);
// Deletes the isomer entries.
void ClearIsomerEntries();

}  // namespace zefa
