#pragma once
// Editing a utility's ion in the beam dialog, with the pick on the chart of nuclides.

#include "foundation/projectile.h"
#include "platform/ui/dialog.h"

namespace zefa {
class BEAM;
}

namespace zefa::ui {

// Runs the beam dialog on a copy of the ion. When it ends asking for a pick on
// the chart, the owner hides, the main window picks (gSelectedNucleus) and the
// beam dialog reopens on the picked nucleus. On OK the ion takes the copy and
// gSelectedNucleus the ion's nucleus; any other end discards the copy.
bool EditIonPickingOnChart(Dialog& owner, Cproj& ion, BEAM* emittance, int tableMode, bool warnUnstable);

}  // namespace zefa::ui
