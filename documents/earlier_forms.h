#pragma once
// Values files of earlier versions hold past the ranges the reader keeps now,
// where the earlier reader gave them a clear meaning: read from such a file, a
// key takes what the earlier reader took (or the end of its range, where the
// program no longer goes as far) and the reading message names line and key.
// Files of the current version are held to the ranges.

#include <cstddef>
#include <string>
#include <string_view>

#include "documents/document_key.h"

namespace zefa {

// What a layer takes for a density not above 0 (g/cm3) and for a defect share
// outside 0-100 % (Ctarget::SetDensity, Ctarget::UpdateDefect).
inline constexpr double kDensityOfNone = 1.0;
inline constexpr double kDefectShareOfNone = 1.0;

// A file of an earlier version is being read.
bool ReadingEarlierVersion();

// The key, reading a file of an earlier version, takes its number as the rule says.
ConfigKey TakingEarlier(ConfigKey key, EarlierNumber rule);

// The number at `place` (from 0) of a value of several, holding `held`, which
// the key no longer takes: from a file of an earlier version `taken` in its
// stead, which earlier versions took as `earlier` ("1 %"), with a note;
// otherwise the value is refused, the number to lie in `range`.
double TakenOrRefused(ValueReader& in, std::size_t place, double held, double taken, const std::string& earlier,
                      const std::string& range);

// A compensating dipole's search end stored up to a half turn: the nearest
// angle inside the quarter turn that the key writes.
EarlierNumber InclinationSearchEnd();
// A point count above the most the program takes: that most.
EarlierNumber PointCountAboveTheMost();
// A Wien filter's electric field below the least: the least, to which
// earlier versions raised it.
EarlierNumber WienFieldBelowTheLeast();
// An electrode gap below the least: `floor` (in the key's `units`), which
// earlier versions took in its stead.
EarlierNumber ElectrodeGapBelowTheLeast(double floor, std::string_view units);
// A density of 0 as the value's number `place` (counted from 0): what
// earlier versions took for it.
EarlierNumber DensityOfNone(std::size_t place);

}  // namespace zefa
