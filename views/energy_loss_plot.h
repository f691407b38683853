#pragma once
// The plot window of the energy lost in a block, in pps/MeV: the loss
// distribution scaled to the rate entering the block, drawn from 0.9 x its
// lowest to 1.1 x its highest energy loss and up to 1.3 x its maximum.

#include <string>

namespace zefa {
class distribution;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

// Normalises loss to rateIn (its integral) and shows the window; returns it.
TGraph* PlotEnergyLoss(distribution& loss, double rateIn, const std::string& blockLabel, const std::string& nucleus);

}  // namespace zefa::ui
