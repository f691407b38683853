#pragma once
// The controls that show a six-coordinate beam record, shared by the beam and beam
// vector dialogs: value edits 1204-1209 (X, T, Y, P, L, D), unit statics 1210-1215
// and the length-unit radio buttons "mm" (1202) and "cm" (1203).

#include "beamline/beam.h"
#include "foundation/quantity_ranges.h"

namespace zefa::ui {

class Dialog;

inline constexpr int kMmRadio = 1202;
inline constexpr int kCmRadio = 1203;
inline constexpr int kFirstBeamValue = 1204;
inline constexpr int kFirstBeamUnit = 1210;
inline constexpr int kLengthUnitGroup = 1270;

const char* LengthUnitName(int unit);
// Makes the six value edits checked numbers of the document's range, in mm.
void PrepareBeamValueEdits(Dialog& dialog);
// A range of lengths in mm as the unit shows it.
QuantityRange LengthRangeInUnit(const QuantityRange& millimetres, int unit);
// "%.4f", tidied.
void ShowBeamValues(Dialog& dialog, const BEAM& beam);
// A refused value leaves its coordinate as it was.
void ReadBeamValues(const Dialog& dialog, BEAM& beam);
// The unit statics: the length unit for X, Y and L, "mrad" for the angles, "%" for D; the edits
// take the document's range in the unit shown (a tenth of the mm range in cm).
void ShowBeamUnits(Dialog& dialog, int unit);
// cm when "mm" is not checked.
int CheckedLengthUnit(const Dialog& dialog);
void CheckLengthUnit(Dialog& dialog, int unit);
// Reads the edits into the beam, converts it to the checked unit (positions x 0.1
// from mm to cm, x 10 back) and shows it again; returns the factor applied to lengths.
double ApplyCheckedLengthUnit(Dialog& dialog, BEAM& beam);

}  // namespace zefa::ui
