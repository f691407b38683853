#pragma once
// Calculations > Brho scanning (29707): the rigidity of the first field element
// behind the stripper is swept over a range, the line behind it retuned and
// the chosen fragment recalculated at every point; its rate (and, when asked,
// the rate of a rectangle of nuclei) is plotted against the rigidity with the
// rigidity of the peak. The separator, the setting fragment and the options
// are as before afterwards.

#include <string>

#include "commands/scan_support.h"
#include "editors/mechanisms/scan_request_dialogs.h"
#include "numerics/distribution.h"

class QWidget;

namespace zefa {

class CalculationCommands;
class CalculationHost;
class Creglage;
class TGraph;

inline constexpr int kCmBrhoScanning = 29707;

// What the request dialog edits; kept while the program runs.
struct BrhoScanSettings {
  double brhoMin = 1.0;  // Tm
  double brhoMax = 5.0;
  // Corners of the background rectangle (Z 0: not set yet), background and
  // primary-beam flags.
  ui::ScanArea area{0, 0, 0, 0, 1, 0};
};
inline BrhoScanSettings gBrhoScanSettings;

// The scan's request dialog on gSelectedNucleus, opened again after a pick
// behind its Table of Nuclides button; true on OK.
bool RunBrhoScanDialog(QWidget* parent, BrhoScanSettings& settings, const ChartPick& pick);

// The rates of one scan on the rigidity grid.
struct RigidityScan {
  RigidityScan(double brhoMin, double brhoMax, int intervals);

  distribution setting;     // the setting fragment's own charge states
  distribution all;         // all entries of its nucleus
  distribution background;  // the whole registry after the rectangle
  std::string legends[3];
  // The settings summaries of the plot's notes, taken while the fragment was the setting fragment.
  std::string notes[2];
  double largest = 0;
  double smallestPositive = 1e50;
  bool backgroundOn = false;
  bool aborted = false;
  int lastWhole = -1;  // the last point calculated whole
  // Rigidity of the peak and the fragment's rate there; optimum -777 when
  // nothing was found or the scan was stopped.
  double optimum = -777;
  double events = 0;
};

// Puts the range in order (exchanged when reversed, max = min + 1 Tm when
// equal) and scans the fragment over it as the setting fragment; progress
// gets 0..100. The separator and the setting fragment are as before afterwards.
RigidityScan ScanRigidity(BrhoScanSettings& settings, const Creglage& fragment, int intervals, CalculationHost& host,
                          CalculationCommands& calculations, const std::function<void(int)>& progress);

// The command: the request, the checks of the chosen nucleus, the scan on it
// as the setting fragment, and the plot window (returned; null when ended early).
TGraph* CmBrhoScanning(QWidget* parent, CalculationHost& host, CalculationCommands& calculations,
                       const ChartPick& pick);

}  // namespace zefa
