/*
 * Builds the whole report as one string and hands it to the file writer in a single call. Small
 * helpers format the table cells to fixed widths and guard the divisions, Row joins them into a
 * line, and Characteristics adds the closing summary from the first set of transmission curves.
 * The rows come from the caller, but the heading and summary read global state, so the beam,
 * target block, options and selected nucleus must be set before the call.
 */
#include "reactions/secondary_reaction_report.h"

#include <algorithm>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/calculated_fragment.h"
#include "deexcitation/evaporation_run.h"
#include "foundation/constants.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/time_stamp.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_transmissions.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"

namespace zefa {

namespace {

constexpr const char* kReportFile = "contribution.txt";
// The double just below 1e-130: smaller divisors give no ratio.
constexpr double kSmallestDivisor = 9.999999999999999e-131;
// Eight characters wide, like the numbers it replaces, so the columns stay aligned.
constexpr const char* kNoRatio = "   ..   ";
// The width of a table row whose exponents have two digits; a change to the format in Row needs a
// matching change here.
constexpr int kSeparatorWidth = 76;
constexpr int kSymbolOnly = 7;

std::string Separator() { return std::string(kSeparatorWidth, '=') + "\n"; }

// Keeps the cell at eight characters: 1.23e-05 fits with two decimals, but an exponent of three
// digits leaves room for only one, as in 1.2e-120.
std::string AmountText(double withoutCorrections) {
  if (withoutCorrections <= 0) return "       0";
  return Format(withoutCorrections > 1e-100 ? "%8.2e" : "%8.1e", withoutCorrections);
}

std::string RatioText(const SecondaryReactionRow& row) {
  if (row.withoutCorrections < kSmallestDivisor) return kNoRatio;
  const double r = row.total / row.withoutCorrections;
  // Ratios above 1 print in short form, such as 1.25, and the others with an exponent, so 0.5
  // appears as 5.00e-01.
  return Format(r > 1 ? "%8.3g" : "%8.2e", r);
}

// The relation arrives already divided, but it is still blanked when the yield without corrections
// is too small, so both ratio cells of such a row are empty together.
std::string RelationText(const SecondaryReactionRow& row) {
  const double v = row.relation;
  if (row.withoutCorrections < kSmallestDivisor || v <= 0) return kNoRatio;
  // Fixed notation stops below 10000 because 9999.999 already fills the eight characters.
  return Format(v >= 1 && v < 10000 ? "%8.3f" : "%8.2e", v);
}

std::string Row(const SecondaryReactionRow& row) {
  const Celement nucleus(row.Z, row.N, -1);
  return Format("%3d%2s|%3d|%3d|   %.2e  |   %.2e |  %s  | %s | %s |\n", nucleus.GetA(),
                nucleus.GetText(kSymbolOnly).c_str(), row.Z, row.N, row.contribution, row.total,
                AmountText(row.withoutCorrections).c_str(), RatioText(row).c_str(), RelationText(row).c_str());
}

double Ratio(double value, double divisor) { return divisor < kSmallestDivisor ? kAbsentValue : value / divisor; }

// The five amounts of the selected nucleus at the exit of the calculation thickness.
std::string Characteristics(const Celement& selected) {
  const SecondaryTransmissionSet& curves = gSecondaryTransmissions[0];
  double at[kSecondaryTransmissionCount] = {};
  // The exit lies at half the point count: 16 points read index 8, limited to GetN() for a shorter
  // curve. A missing curve leaves its amount at 0.
  for (int i = 0; i < kSecondaryTransmissionCount; ++i)
    if (curves[i]) at[i] = curves[i]->GetValue(std::min(gSecondaryReactionPoints / 2, curves[i]->GetN()));
  const double total = at[0];
  std::string text = Format("\n Characteristics of fragment output (%3d%s) after target\n\n", selected.GetA(),
                            selected.GetText(kSymbolOnly).c_str());
  // The labels rely on the order of the curves in the set: total, primary, secondary, lost,
  // without corrections. Reordering the set would put amounts under the wrong labels.
  text += Format("Total output                %.2e\n", total);
  text += Format("Primary fragments output    %.2e\n", at[1]);
  text += Format("Secondary fragments output  %.2e\n", at[2]);
  text += Format("Lost fragments              %.2e\n", at[3]);
  text += Format("Output without corrections  %.2e\n", at[4]);
  text += Format("B/C                         %.2e\n", Ratio(total, at[4]));
  text += Format("Totat Output/ Primary       %.2e\n", Ratio(total, at[1]));
  return text;
}

}  // namespace

// The global pointers are dereferenced without a check, so none of them may be null here. An empty
// span still gives a report with heading and summary.
bool WriteSecondaryReactionReport(std::span<const SecondaryReactionRow> rows) {
  TimeStamp now;
  GetTimeStamp(now);
  Compound& target = gTargetBlock->Material();
  const Celement& selected = *gSelectedNucleus;
  const std::string selectedName = selected.GetText(0);
  const std::string selectedSymbol = selected.GetText(kSymbolOnly);

  std::string text = Format("   ZEFA CALCULATIONS  %s\n\n", Format("Version %s", kProgramVersionText.data()).c_str());
  text += Format("Date : %d/%d/%d    Time : %2d:%02d:%02d\n\n", now.month, now.day, now.year, now.hour, now.minute,
                 now.second);
  // The qualified call takes the text of the nucleus itself, whatever GetText the projectile's
  // class may declare.
  text += Format("    Projectile : %s at %g MeV/u\n", gProjectile->Celement::GetText(2).c_str(), gProjectile->GetEnergy());
  text += Format("    Target     : %s Thickness : %-6g mg/cm2 (%-6g microns)\n", target.GetText(0).c_str(),
                 target.GetThickness(kMgPerCm2Effective), target.GetThickness(kMicronEffective));
  text += Format("    Settings calculated on %s\n", selectedName.c_str());
  // The method is printed one higher than the option holds, so a stored 2 reads as 3.
  text += Format("    Methods: EPAX Cross Section=%d     NP=%i\n", gOptions->CrossSectionSR + 1, gDefaultBinCount);
  text += "\n\n" + Separator();
  text += Format("          CONTRIBUTION OF SECONDARY REACTIONS  in output of %s\n\n", selectedName.c_str());
  text += Separator();
  // The column borders must line up with the format in Row. B/C is the fragment's total over its
  // yield without corrections.
  text += "     |   |   |      A      |      B     |      C     |    B/C   | relation |\n";
  text += " A El| Z | N |contribution | fragment   |   output   |          |  TOTAL / |\n";
  text += "     |   |   |from fragment|output with |  without   |          |  PRIMARY |\n";
  text += Format("     |   |   | into %3d%2s  |second.react|corrections |          |   after  |\n", selected.GetA(),
                 selectedSymbol.c_str());
  text += "     |   |   | w/out loss  |   & loss   |   & loss   |          |  target  |\n";
  text += Separator();
  // Nuclei that add nothing to the selected one are left out, so the table can be shorter than the
  // list passed in.
  for (const SecondaryReactionRow& row : rows)
    if (row.contribution > 0) text += Row(row);
  text += Separator();
  text += Characteristics(selected);
  const std::string path = SecondaryReactionReportPath();
  if (WriteFileAtomically(path, text)) return true;
  const std::string message = "Cannot write the secondary-reaction report " + path;
  User().SetStatusText(message);
  // A message box would hold up an unattended run until someone closed it; the status line and the
  // false result still tell of the failure.
  if (!gUnattendedRun) User().MessageBox(message, "Secondary reactions", mb::kOk | mb::kIconWarning);
  return false;
}

// Built anew at each call, so it follows a change of the work directory.
std::string SecondaryReactionReportPath() { return JoinPath(gPaths[kWorkDirectoryPath], kReportFile); }

}  // namespace zefa
