#pragma once
// Calculations > Optimum Target (29705): the request dialogs, the scan of the
// optimum-target core, its three plot windows (cross section, transmissions,
// rate) and the charge-state optimisation steps. gRunMode tells the callers
// apart: 0 the menu, 1 the batch tool (no dialogs, no window stays open),
// 4 the third charge-state step.

#include "commands/scan_support.h"

class QWidget;

namespace zefa {

class OptimumTargetEngine;
class TGraph;

inline constexpr int kCmOptimumTarget = 29705;
// How long a batch run shows each rate window before it closes it, ms.
inline int gBatchRateWindowPauseMs = 2000;

// Runs the command; the rate window when one stays open, else null.
// brhoLimit: in a batch run the upper rigidity (Tm) of the first field element, 0 none.
TGraph* CmOptimumTarget(QWidget* parent, OptimumTargetEngine& engine, const ChartPick& pick, double brhoLimit = 0);

}  // namespace zefa
