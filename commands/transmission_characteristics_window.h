#pragma once
// The window of the transmission characteristics: the row's curves along the
// chart lines, or its chart of cells, marked at the beam (the compound
// nucleus of fusion-residue) and noted with the settings.

#include "commands/transmission_characteristics.h"

class QWidget;

namespace zefa {

class TGraph;

inline constexpr int kCmTransmissionCharacteristics = 36299;

TGraph* ShowTransmissionCharacteristics(QWidget* parent, const TransmissionRequest& request);

}  // namespace zefa
