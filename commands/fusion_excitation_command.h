#pragma once
// The fusion excitation function in a plot window: the four fusion cross
// sections over the energy range, the residue and the de-excitation channels
// when asked, two vertical lines at the Bass barrier and at the beam energy in
// the middle of the target; the residue curve written to its ".zexf" file in
// the cross-section folder when asked.

#include "commands/fusion_excitation_function.h"
#include "plot/plot_type_choice.h"

class QWidget;

namespace zefa {

class Celement;
class TGraph;

// The window (shown), or null without beam, target or fusion compound. The
// number of intervals is gFusionPlotPoints, the label set follows
// "Probabilty_CN"; a file that cannot be written is told, the plot stays.
TGraph* PlotFusionExcitationFunction(QWidget* parent, ExcitationFunctionRequest request, const Celement& residue);

// The energy range the fusion dialogs start from (centre of mass): 0.8 x the
// lower of the Coulomb and Bass barriers of the beam on the target up to 10 x
// the Coulomb barrier.
ModelPlotValues FusionEnergyRangePreset();
// The excitation function the fusion dialogs asked for, with the choice of
// showing the first-chance fission and break-up channels.
TGraph* PlotExcitationFunctionOfAnswers(QWidget* parent, const PlotRangeChoice& range, const ModelPlotValues& values,
                                        const Celement& residue);

}  // namespace zefa
