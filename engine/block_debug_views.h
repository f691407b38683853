#pragma once
// The developer views of the per-block distribution plots. Kind 9 shows every
// coordinate of the fragment's phase space at the block against a chosen
// abscissa (the abscissa's own plot shows the intensity), kind 18 the six
// spreads of the bins (-dP, +dP, -dX, +dX, -dY, +dY); in fission mode (kind
// 10) the intensity over energy with the target's reaction-kinematics
// distributions: the energy spectrum ("MK-base"), the energy kernel acquired
// in the target and stripper ("MK-acquired"), their convolution ("MK-real")
// and the two angle projections.

#include <string>

namespace zefa {

struct BlockCapture;
struct BlockDistributionPlot;
class distrFour;

bool IsDebugPlotKind(int kind);

// Titles and axis titles of the debug kinds' plots for the abscissa
// coordinate (1 momentum .. 6 Y angle).
void SetDebugPanelTexts(BlockDistributionPlot& plot, int abscissa);

// Entry i's curves from the phase space captured at the block, which is keyed
// on the abscissa (kind 10: the energy) and fitted first.
void FillDebugCurves(BlockDistributionPlot& plot, int entry, distrFour& set, int abscissa);

// The line of the block statistics recorded with the phase space.
std::string DebugStatisticsNote(const BlockCapture& capture);

}  // namespace zefa
