#pragma once
// The plot windows of the two-solenoid utility: the six plots of the computed
// curves over the distance from the target, the parameter scan at one place,
// and the outline of one solenoid.

#include <QWidget>

#include "tools/setup/twinsol_file.h"
#include "tools/setup/twinsol_places.h"

namespace zefa {
class G_twinsol;
class TGraph;
class TwinsolCurves;
class o_solenoid;
}  // namespace zefa

namespace zefa::ui {

// The shown families' chosen coordinate, the tracked ray's velocities, the
// spatial and angular coordinates, the XY plane and the fields at the ray;
// with the comparison curves when given and switched on.
TGraph* PlotTwinsolCurves(QWidget* parent, G_twinsol& model, TwinsolCurves& curves, TwinsolCurves* comparison,
                          const TwinsolPlotOptions& options);

// Scans the parameter entry and draws the quantity entry's group at the place;
// the model is restored. Null, after telling the user, when the parameter's
// range is empty; Escape stops the scan and the points computed are drawn.
TGraph* PlotTwinsolScan(QWidget* parent, G_twinsol& model, TwinsolCurves& curves, int parameterEntry,
                        int quantityEntry, const TwinsolPlace& place);

// The coil, the body and the electrode of one solenoid as outlines along its block.
TGraph* PlotSolenoidScheme(QWidget* parent, const o_solenoid& coil);

}  // namespace zefa::ui
