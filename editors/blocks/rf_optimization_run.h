#pragma once
// The RF-separator optimisation run (main-window command 19059): over the
// grid of gTargetWedgeSettings, the separator's tuning variable T (phase shift
// or slit centre) against the full slit width W of the slit block, the rates of
// the rectangle of nuclei around the setting fragment are calculated by the
// main window (its registry emptied on purpose at every point, not by a request
// to clear, which would wait for the separator's modal dialog to close); the
// setting fragment's rate and purity give the figures of merit, written to the
// analysis log (gRfOptimisationFile, against the results folder) and shown as
// four cell plots. The log replaces the previous one only when the run completes.
// Without a slit block nothing happens; the run ends with the references,
// gAbortCalculation and the registry cleared.

#include <string>

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

void CmRFSeparatorOptimization();

// Note line 0 of the plots: the reaction, then the one-letter codes of the
// enabled blocks after the stripper up to the first enabled Faraday cup, cut
// with "..." after 26.
std::string RfConfigurationNote();
// The same with the setting fragment in a display mode and a text after it.
std::string ConfigurationNote(int settingMode, const std::string& afterSetting);

// "it remains %02d:%02d:%02d": the time left after `done` of `total` points
// took `elapsed` seconds.
std::string RemainingTimeText(int done, int total, double elapsed);

}  // namespace zefa::ui
