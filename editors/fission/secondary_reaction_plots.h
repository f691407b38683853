#pragma once
// The chart of the secondary-reaction coefficients of gSecondaryReactions1:
// one cell per stored nucleus whose primary production cross section is not
// negligible, valued by its secondary-reaction factor.

class QWidget;

namespace zefa {
class Base_SR;
class TGraph;
struct ReducedCrossSectionModel;
}  // namespace zefa

namespace zefa::ui {

// Null for an empty store.
TGraph* PlotSecondaryReactionCoefficients(QWidget* parent, Base_SR& store, const ReducedCrossSectionModel& model);

}  // namespace zefa::ui
