#pragma once
// The optics plot commands of the main window: the envelope of one nucleus
// along the line (18885), the first-order matrix elements with the optional
// quadrupole field window (18882), the beam sigmas of the primary beam (18880)
// and of the optics optimisation (18879). Each opens its plot windows and
// returns; a cancelled dialog opens none.

class QWidget;

namespace zefa {

struct LineFigure;
class TGraph;

namespace ui {
class CommandTarget;
}

inline constexpr int kCmEnvelopePlot = 18885;
inline constexpr int kCmFirstOrderMatrixPlot = 18882;
inline constexpr int kCmPrimaryBeamSigmaPlot = 18880;
inline constexpr int kCmOptimizationBeamSigmaPlot = 18879;

// A plot window of the figure, shown (maximised on request).
TGraph* ShowLineFigure(QWidget* parent, const LineFigure& figure, bool maximised);

// The envelope window; null when the nucleus chooser is cancelled.
TGraph* CmEnvelopePlot(QWidget* parent);
// The matrix-element window; null when the options dialog is cancelled.
TGraph* CmFirstOrderMatrixPlot(QWidget* parent);
// which 2: the optimisation sigmas; any other value the primary beam's.
TGraph* PlotBeamSigmas(QWidget* parent, int which);

void BindOpticsLinePlotCommands(ui::CommandTarget& target, QWidget* parent);

}  // namespace zefa
