#pragma once
// TShowCalc: the window of a nucleus's calculation report (NucleusReport) in
// the report style, modeless, with a column of buttons: the transmission
// statistics of the first entry, print and save, the database, decay and
// branching dialogs, outside pages of nuclear data, the isomer chart and the
// isomer database, and the discovery document. The dialogs of other parts
// open through the dialog registry by resource id. The window keeps its
// report's lines and its nucleus, never the registry's entries: a button finds
// the nucleus's entries as they are when it is pressed (results cleared or
// calculated anew meanwhile), and says so when they are gone.

#include <memory>

#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/nucleus.h"
#include "views/list_show_window.h"
#include "views/nucleus_report.h"

namespace zefa {

// Commands of the report's own buttons (Print 12043 and File Save 14321 are the base's).
inline constexpr int kCmTransmissionAnalysis = 14320;
inline constexpr int kCmNuclideDatabase = 12052;
inline constexpr int kCmDecayAnalysis = 12837;
inline constexpr int kCmBranchingRatio = 12838;
inline constexpr int kCmIsomerDatabase = 14322;
inline constexpr int kCmDiscovery = 12051;
// Sent to the main window: open the discovery document of gSelectedNucleus.
inline constexpr int kCmOpenDiscoveryDocument = 19061;

class TShowCalc : public TListShowWindow {
  Q_OBJECT

 public:
  // The report of the nucleus in mode 0 (full) or 1 (nuclear data); the
  // window deletes itself when closed.
  TShowCalc(QWidget* parent, const Celement& nucleus, int mode);

  const Celement& Nucleus() const { return nucleus_; }
  int Mode() const { return mode_; }

 private:
  // Adds the button below the previous one.
  void AddReportButton(int id, const QString& text);
  // gSelectedNucleus takes the nucleus; the registered dialog runs on it.
  void RunNucleusDialog(int resourceId);
  // The statistics of the nucleus's first entry now (of the stand-in when the
  // report had none and none came since); a word when its entries are gone.
  void CmTransmissionAnalysis();
  void CmIsomerChart();
  void CmDiscovery();

  Celement nucleus_;
  int mode_;
  // A copy of the report's stand-in, for a nucleus that had no entries.
  std::unique_ptr<Ccalc> standIn_;
  int nextButtonY_ = 2;
};

// Opens a report window on the nucleus over the parent: the chart's report
// opener (views/nucleus_report_opener.h), installed at start-up.
void ShowNucleusReport(QWidget& parent, const Creglage& nucleus, int mode);

}  // namespace zefa
