#pragma once
// The request dialogs of the fission mechanisms' plots, started from the
// choices kept for the program run, which take the accepted ones after OK:
// the cross-section plots and the fission-fragment property plots. They are
// the fission plot commands' runners by resource id.

class QWidget;

namespace zefa {

struct ModelPlotValues;
struct PlotRangeChoice;
struct PlotTypeChoice;

// Fusion fission (2, the selected nucleus as the residue), Coulomb fission (3)
// or abrasion fission (4..6); false on Cancel and for other mechanisms.
bool AskFissionCrossSectionPlot(QWidget* parent, int mechanism, PlotTypeChoice& type, PlotRangeChoice& range,
                                ModelPlotValues& values);

// The property plots' kept choices: the mode (Coulomb fission: excitation by
// hand; abrasion fission: the region), the fragment quantity and fragments,
// and the Coulomb-fission values entered by hand.
struct FissionPropertyPlotMemory {
  int mode = 0;
  int quantity = 0;
  int bothFragments = 1;
  double excitation = 20.0;  // MeV
  double crossSection = 1.0;
};
inline FissionPropertyPlotMemory gFissionPropertyPlotMemory;

// Fusion fission (2), Coulomb fission (3) or abrasion fission (4..6); false
// on Cancel and for other mechanisms.
bool AskFissionPropertyPlot(QWidget* parent, int mechanism, PlotTypeChoice& type, PlotRangeChoice& range,
                            ModelPlotValues& values);

// Makes the dialogs above the runners of the fission plot requests.
void RegisterFissionPlotRequestDialogs();

}  // namespace zefa
