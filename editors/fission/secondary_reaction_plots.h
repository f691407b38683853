#pragma once
// What a secondary-reaction store holds, as plots: the chart of its
// coefficients (one cell per nucleus whose primary production cross section
// is not negligible, valued by its factor) and its reduced cross sections,
// grouped by a quantity held constant as the user chooses.

class QWidget;

namespace zefa {
class Base_SR;
class TGraph;
struct PlotRangeChoice;
struct PlotTypeChoice;
struct ReducedCrossSectionModel;
}  // namespace zefa

namespace zefa::ui {

// Null for an empty store.
TGraph* PlotSecondaryReactionCoefficients(QWidget* parent, Base_SR& store, const ReducedCrossSectionModel& model);

// Asks the plot type (TPlotCSnewDlg); null for an empty store or Cancel.
TGraph* PlotReducedCrossSections(QWidget* parent, Base_SR& store, const ReducedCrossSectionModel& model);
// The plot of the choice: curves per group value, one summary curve (plot
// types 5..8) or, when chart, cells over the group values and the x axis.
// Points without a nucleus, without a stored entry or without a value are
// left out and counted in the second note.
TGraph* PlotReducedCrossSections(QWidget* parent, Base_SR& store, const ReducedCrossSectionModel& model,
                                 const PlotTypeChoice& type, const PlotRangeChoice& range, bool chart);

}  // namespace zefa::ui
