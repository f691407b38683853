#pragma once
// The window of a systematics plot (1D-Plot > Systematic distributions):
// Q-gg, Q-g, dBE, dBEsn or dBEsn18 along chart lines or as a chart, with the
// checks that come before its request dialog.

#include "commands/systematics_plot.h"

class QWidget;

namespace zefa {

class TGraph;

// Warns of a composite target (Q-gg, which takes its first component) and
// refuses the fission mechanisms; false when refused.
bool SystematicsAllowed(int kind);

TGraph* ShowSystematicsPlot(QWidget* parent, int kind, const SystematicsRequest& request);

struct SystematicsCrossSectionRequest;
// The cross sections against the quantity, always one-dimensional; null when
// the user stopped the run (the request to stop is then cleared, except in
// an unattended run).
TGraph* ShowSystematicsCrossSections(QWidget* parent, int kind, const SystematicsCrossSectionRequest& request);

}  // namespace zefa
