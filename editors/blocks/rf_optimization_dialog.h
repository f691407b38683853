#pragma once
// T_RFopt_Dlg: the settings of an RF-separator optimisation (the scan of the
// separator's tuning variable, phase shift or slit centre, against the full
// slit width): ranges and point counts, the weights of the combined figure,
// the rectangle of nuclei around the setting fragment, the primary beam and
// the analysis log (gRfOptimisationFile). "Make Analysis" (OK) stores them in
// gTargetWedgeSettings. The default ranges (0 .. 180 degrees or -P .. P mm,
// widths 2 mm .. P, P the largest deflection) apply on the first run and
// whenever the separator's tuning mode changed since the last one.

#include "beamline/rf_separator_block.h"
#include "platform/ui/dialog.h"

namespace zefa {
struct TargetWedgeSettings;
}

namespace zefa::ui {

enum RfOptimizationControl : int {
  kRfReactionText = 9220,
  kRfTuningText = 9230,
  kRfScanLabel = 9281,
  kRfScanMinEdit = 9203,
  kRfScanMaxEdit = 9204,
  kRfScanPointsEdit = 9205,
  kRfWidthMinEdit = 9206,
  kRfWidthMaxEdit = 9207,
  kRfWidthPointsEdit = 9208,
  kRfDefaultRangesButton = 9209,
  kRfFirstWeightEdit = 9231,  // WI, WP, WIP
  kRfProtonsEdit = 9215,
  kRfNeutronsEdit = 9216,
  kRfPrimaryBeamBox = 9221,
  kRfLogNameText = 9217,
  kRfBrowseLogButton = 9218,
  kRfMakeDefaultBox = 10519,
  kRfErrorText = 9219,
};

// The names of the separator's position choices (TuneOnPosition).
inline constexpr const char* kRfPositionNames[] = {"0 (+/-)", "0 (-/+)", "Minimum", "Maximum", "manually (+/-)",
                                                  "manually (-/+)"};
// The scanned variable's axis title, short label and dialog label, by tuning mode.
struct RfScanTexts {
  const char* axis;
  const char* shortLabel;
  const char* dialogLabel;
};
inline constexpr RfScanTexts kRfScanTexts[] = {
    {"RF Phase shift(deg)", "Phase(deg)", "Phase shift (deg)"},
    {"Slits Centre (mm)", "Center(mm)", "Slits center (mm)"},
};
// The tuning-mode text of the dialog (with line breaks) or of the plots.
std::string RfTuningText(const BLOCK_Kicker& separator, bool dialog);

// The reaction line of the optimisation dialogs: beam with its energy, target
// material and the chosen nucleus, "48Ca(140.0 MeV/u) + Be -> 42S".
std::string OptimisationReactionText();
// The file dialog of an analysis log, starting at the path; after OK the path
// chosen, relative to the optimisation results folder when it lies in it.
bool ChooseAnalysisLog(std::string& path);
// The fields the target-and-wedge and the RF-separator scans share, in the
// controls of the same ids in both dialogs: the rectangle of nuclei, the
// weights and the primary beam; hidden error line and "Make default" off on
// show, the option group marked on read when "Make default" is checked.
void CheckSharedScanFields(Dialog& dialog);
void ShowSharedScanFields(Dialog& dialog, const TargetWedgeSettings& s);
void ReadSharedScanFields(const Dialog& dialog, TargetWedgeSettings& s);

class T_RFopt_Dlg : public Dialog {
  Q_OBJECT

 public:
  T_RFopt_Dlg(QWidget* parent, BLOCK_Kicker& separator, double maximumDeflection);

  // The separator's tuning mode at the last "Make Analysis"; -1 before the first.
  static int sLastTuningMode;

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void CmDefaultRanges();
  void CmBrowse();
  void ShowRanges();
  void ShowLogName();
  double Number(int id) const;

  BLOCK_Kicker& separator_;
  double deflection_;
};

// Registers the dialog as 9200 on the RF separator. Its "Make Analysis" names
// the separator and its optimisation block in gTargetWedgeSettings for the run.
void RegisterRfOptimizationDialog();

}  // namespace zefa::ui
