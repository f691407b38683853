#pragma once
// The plot windows of the kinematics calculator: the four-plot reaction
// kinematics window ("Reaction's Kinematics") and the three-plot Rutherford
// scattering window. Both are shown maximised and belong to the user.

#include <QWidget>

#include "tools/calculators/kinematics_plot_curves.h"

namespace zefa {
class KinematicsCalculator;
class TGraph;
}

namespace zefa::ui {

// With Q = -777 the user is told that Q is taken as 0; the plot is drawn anyway.
TGraph* ShowReactionKinematicsPlot(QWidget* parent, const ReactionKinematicsRequest& request);
// The calculator's reaction, marked at the detector of the entered angle's product.
TGraph* ShowCalculatorKinematicsPlot(QWidget* parent, const KinematicsCalculator& calculator);
// Nothing when the beam stops before the reaction place.
TGraph* ShowRutherfordPlot(QWidget* parent, KinematicsCalculator& calculator);

}  // namespace zefa::ui
