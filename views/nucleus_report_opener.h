#pragma once
// The seam through which the chart opens the per-nucleus report window: the
// report's module installs the opener at start-up; until then nothing opens.

#include <functional>

class QWidget;

namespace zefa {

class Creglage;

// Opens a modeless report on the nucleus over the parent; mode 0 the full
// report, 1 without the charge-state lines.
using NucleusReportOpener = std::function<void(QWidget& parent, const Creglage& nucleus, int mode)>;

// Installs the opener and returns the one it replaces.
NucleusReportOpener InstallNucleusReportOpener(NucleusReportOpener opener);
// Opens the report through the installed opener; nothing without one.
void OpenNucleusReport(QWidget& parent, const Creglage& nucleus, int mode);

}  // namespace zefa
