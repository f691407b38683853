#pragma once
// Values files hold past the ranges the reader keeps now, where a writer of
// them or the reader and model of earlier versions gave them a clear meaning:
// whatever the file's version line, such a key takes what the earlier reader
// took (or the end of its range, where the program no longer goes as far) and
// the reading message names line and key.

#include <cstddef>
#include <string>
#include <string_view>

#include "documents/document_key.h"

namespace zefa {

// What a layer takes for a density not above 0 (g/cm3) and for a defect share
// outside 0-100 % (Ctarget::SetDensity, Ctarget::UpdateDefect).
inline constexpr double kDensityOfNone = 1.0;
inline constexpr double kDefectShareOfNone = 1.0;

// The key takes its number as the rule says.
ConfigKey TakingEarlier(ConfigKey key, EarlierNumber rule);

// `taken` in place of the number at `place` (from 0) of a value of several,
// holding `held`, which the key no longer takes, and which earlier versions
// took as `earlier` ("1 %"); noted.
double TakenAsEarlier(ValueReader& in, std::size_t place, double held, double taken, const std::string& earlier);

// A compensating dipole's search end stored up to a half turn: the nearest
// angle inside the quarter turn that the key writes.
EarlierNumber InclinationSearchEnd();
// A whole number above the most of `range` (a point count): that most.
EarlierNumber AboveTheMost(const QuantityRange& range);
// A number from `from` to below the least of `range`: that least, to which
// the model or the dialog of earlier versions raised it (a Wien filter's
// field, a breakup temperature, a solenoid's coil length).
EarlierNumber BelowTheLeast(const QuantityRange& range, double from);
// A whole number from `from` up, past the choices: `taken`, the choice the
// reader of earlier versions put in its place.
EarlierNumber ChoiceFrom(int from, int taken);
// An electrode gap below the least: `floor` (in the key's `units`), which
// earlier versions took in its stead.
EarlierNumber ElectrodeGapBelowTheLeast(double floor, std::string_view units);
// A density of 0 as the value's number `place` (counted from 0): what
// earlier versions took for it.
EarlierNumber DensityOfNone(std::size_t place);

}  // namespace zefa
