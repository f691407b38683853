#pragma once
// TShowCalc: the window of a nucleus's calculation report (NucleusReport) in
// the report style, modeless, with a column of buttons: the transmission
// statistics of the first entry, print and save, the database, decay and
// branching dialogs, outside pages of nuclear data, the isomer chart and the
// isomer database, and the discovery document. The dialogs of other parts
// open through the dialog registry by resource id.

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

  const NucleusReport& Report() const { return report_; }

 private:
  // Adds the button below the previous one.
  void AddReportButton(int id, const QString& text);
  // gSelectedNucleus takes the nucleus; the registered dialog runs on it.
  void RunNucleusDialog(int resourceId);
  void CmTransmissionAnalysis();
  void CmIsomerChart();
  void CmDiscovery();

  NucleusReport report_;
  int nextButtonY_ = 2;
};

// Opens a report window on the nucleus over the parent: the chart's report
// opener (views/nucleus_report_opener.h), installed at start-up.
void ShowNucleusReport(QWidget& parent, const Creglage& nucleus, int mode);

}  // namespace zefa
