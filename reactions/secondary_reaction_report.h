#pragma once
// The plain-text report "contribution.txt" of a target-output run of the
// secondary-reaction calculation: which nuclei of the window feed the selected
// nucleus through secondary reactions, and what of it leaves the target.

#include <span>
#include <string>

namespace zefa {

// One nucleus of the run, in list order (the beam first), per beam particle.
struct SecondaryReactionRow {
  int Z = 0;
  int N = 0;
  double contribution = 0;        // into the selected nucleus
  double total = 0;               // after the target, with secondary reactions and losses
  double withoutCorrections = 0;  // thin-target yield
  double relation = 0;            // total over primary
};

// Writes the report to SecondaryReactionReportPath, replacing it. It also reads
// the beam, the target block, the selected nucleus, the options and the first
// set of gSecondaryTransmissions. A file that cannot be written is reported on
// the status line and, unless the run is unattended, in a message box; the
// result is then false.
bool WriteSecondaryReactionReport(std::span<const SecondaryReactionRow> rows);

// "contribution.txt" in the work directory.
std::string SecondaryReactionReportPath();

}  // namespace zefa
