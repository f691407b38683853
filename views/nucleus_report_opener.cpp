/*
 * Keeps one process-wide opener and forwards report requests to it.
 */
#include "views/nucleus_report_opener.h"

#include <utility>

namespace zefa {

namespace {

NucleusReportOpener& InstalledOpener() {
  // Built on first use, so an install made during static initialization already finds it ready.
  static NucleusReportOpener opener;
  return opener;
}

}  // namespace

NucleusReportOpener InstallNucleusReportOpener(NucleusReportOpener opener) {
  return std::exchange(InstalledOpener(), std::move(opener));
}

void OpenNucleusReport(QWidget& parent, const Creglage& nucleus, int mode) {
  if (const NucleusReportOpener& opener = InstalledOpener()) opener(parent, nucleus, mode);
}

}  // namespace zefa
