/*
 * Writes the links between parent fragments and the daughters they produce as tab-separated text.
 * One report starts from a parent, one from a daughter, and a table lists all links; the last two
 * share the column helpers, so their rows stay alike. The reports only build strings, and
 * WriteLinkReport saves them.
 */
#include "tools/setup/production_link_reports.h"

#include <filesystem>

#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "foundation/text_format.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"

namespace zefa {

namespace {

// The qualified call uses the base class's text even for derived fragment types, so a nucleus is
// named alike in rows, headings and file names.
std::string NucleusText(const Celement& nucleus) { return nucleus.Celement::GetText(0); }

bool IsExactParent(const Ccalc& fragment, const P2calc& parent) {
  return fragment.Matches(parent, parent.mechanism, parent.stages);
}

// Must be given the same count as ChargeColumns, or headings and values drift apart.
std::string ChargeColumnHeaders(int chargeColumns) {
  std::string text;
  for (int i = 0; i < chargeColumns; ++i) text += Format("\tQ%d", i);
  return text;
}

std::string ChargeColumns(const P2calc& parent, int chargeColumns) {
  if (chargeColumns <= 0) return {};
  std::string text;
  for (int i = 0; i < parent.stages; ++i) text += Format("\t%d+", parent.GetChargeState(i));
  // Pads short parents so the later columns line up: two stages in four columns end with two **
  // entries. The column count has to be at least the largest number of stages, since all stages
  // are written.
  for (int i = parent.stages; i < chargeColumns; ++i) text += "\t**";
  return text;
}

std::string LinkColumns(const P2D& link) {
  // The producer is used unchecked, so callers skip links without one first. This part also ends
  // the row.
  const P2calc& parent = *link.producer;
  return Format("\t%d\t%.2f\t%.2f\t%.2e\t%.2e\t%.2e\n", parent.mechanism, link.energy, link.energySigma, parent.rate,
                link.crossSection, link.rate);
}

std::string MeanAndSigma(const char* name, const GaussParams& p, const char* unit) {
  return Format("%s= %.2f+/-%.2f %s\n", name, p.mean, p.sigma, unit);
}

}  // namespace

std::string FragmentLinksPath(const std::string& folder, const char* kind, const Celement& fragment, int k) {
  // Targets are counted from 0 in the code and from 1 in the file name: k = 0 gives target1.
  return (std::filesystem::path(folder) / Format("%s_%s_links_target%d.txt", kind, NucleusText(fragment).c_str(), k + 1))
      .string();
}

std::string AllLinksPath(const std::string& folder, int k) {
  return (std::filesystem::path(folder) / Format("all_links_target%d.txt", k + 1)).string();
}

std::string ParentLinksReport(const D2calcArray& daughters, Ccalc& fragment, int mainMechanism) {
  const P2calc* parent = daughters.FindParent(fragment, mainMechanism);
  // The main mechanism has priority; -1 is tried only when it yields no parent. With neither, the
  // report is empty.
  if (parent == nullptr) parent = daughters.FindParent(fragment, -1);
  if (parent == nullptr) return {};
  // The caller's fragment takes over the parent's settings and mechanism. This must come before
  // the link counts and the row search, which compare against it.
  fragment.AssignSetting(*parent);
  fragment.SetMechanism(parent->mechanism);
  const std::string name = NucleusText(fragment);
  std::string text = Format("Fragment: %s    (parent)", name.c_str());
  for (int i = 0; i < parent->stages; ++i) text += Format("%d+ ", parent->GetChargeState(i));
  text += Format("\n\nNumber of daughter links for all %s charge states and reactions = %d\n", name.c_str(),
                 daughters.CountLinks(fragment, false));
  text += Format("Number of daughter links for concrete %s ion+reaction = %d\n", name.c_str(),
                 daughters.CountLinks(fragment, true));
  // A mechanism number outside the name table prints an empty name instead of reading past its
  // end.
  const bool known = parent->mechanism >= 0 && parent->mechanism < kMechanismCount;
  text += Format("Reaction = %s\n", known ? gMechanismNames[parent->mechanism] : "");
  text += Format("Charge state order\t= %d\n\n", parent->stages);
  text += Format("Intensity\t= %.2e pps\n", parent->rate);
  text += Format("Before target: Energy = %.2f(+/-%.2f) MeV/u\n", parent->entranceEnergy, parent->entranceEnergySigma);
  text += Format("After target : Energy = %.2f(+/-%.2f) MeV/u\n", parent->exitEnergy, parent->exitEnergySigma);
  text += "\nN`\tDaugh.\tCS\n";
  int row = 0;
  // A parent does not list its daughters here, so the links of all daughters are searched for
  // those it produced. Only matching links get a row number.
  for (int i = 0; i < daughters.Count(); ++i)
    for (const P2D& link : daughters.At(i).Points())
      if (link.producer != nullptr && IsExactParent(fragment, *link.producer))
        text += Format("%d\t%s\t%.2e\n", ++row, NucleusText(daughters.At(i)).c_str(), link.crossSection);
  return text;
}

std::string DaughterLinksReport(D2calcArray& daughters, const Celement& fragment, int chargeColumns) {
  D2calc* daughter = daughters.Find(fragment);
  if (daughter == nullptr) return {};
  // Done before the transmission parameters and the averages below are read.
  daughter->FillDistributions(false);
  const Trans2block& t = daughter->Transmission();
  std::string text = Format("Fragment: %s    (daughter)\n\n", NucleusText(*daughter).c_str());
  text += Format("Total Intensity\t= %.2e pps\n", daughter->total);
  text += Format("Average CS\t= %.2e mb\n", daughter->crossSection);
  text += Format("Average Energy\t= %.2f+/-%.2f MeV/u\n", daughter->energyMean, daughter->energySigma);
  text += MeanAndSigma("X-position\t", t.Params(kPositionXSlot), "mm");
  text += MeanAndSigma("Y-position\t", t.Params(kPositionYSlot), "mm");
  text += MeanAndSigma("AX-angle\t\t", t.Params(kAngleXSlot), "mrad");
  text += MeanAndSigma("AY-angle\t\t", t.Params(kAngleYSlot), "mrad");
  text += Format("Number of parent links\t= %d\n\n", static_cast<int>(daughter->Points().size()));
  text += "N`\tParent" + ChargeColumnHeaders(chargeColumns) + "\tRea-n\tEnergy\tdEnergy\tP_Intens\tCS(mb)\tLinkInten\n";
  int row = 0;
  for (const P2D& link : daughter->Points()) {
    // Links without a producer get neither a row nor a number, although the count printed above
    // includes them.
    if (link.producer == nullptr) continue;
    text += Format("%d\t%s", ++row, NucleusText(*link.producer).c_str()) + ChargeColumns(*link.producer, chargeColumns) +
            LinkColumns(link);
  }
  return text;
}

std::string AllLinksTable(const D2calcArray& daughters, int chargeColumns, int linkCount, TMyGauge* gauge) {
  std::string text =
      "N`\tDaugh.\tParent" + ChargeColumnHeaders(chargeColumns) + "\tRea-n\tEnergy\tdEnergy\tP_Intens\tCS\tLinkInten\n";
  int row = 0;
  for (int i = 0; i < daughters.Count(); ++i) {
    const std::string daughter = NucleusText(daughters.At(i));
    for (const P2D& link : daughters.At(i).Points()) {
      if (link.producer == nullptr) continue;
      text += Format("%d\t%s\t%s", ++row, daughter.c_str(), NucleusText(*link.producer).c_str()) +
              ChargeColumns(*link.producer, chargeColumns) + LinkColumns(link);
    }
    // Progress in whole percent after each daughter: 50 rows of 200 links show 25. The test on
    // linkCount also prevents a division by zero.
    if (gauge != nullptr && linkCount > 0) gauge->SetValue(row * 100 / linkCount);
  }
  return text;
}

bool WriteLinkReport(const std::string& path, const std::string& text) {
  // Empty text is not tested here. The two fragment reports return it for an unknown fragment, so
  // the caller decides whether to write it. A failed write is shown to the user and also returned
  // as false.
  if (WriteFileAtomically(path, text)) return true;
  User().MessageBox("Can't open file!", path, mb::kOk | mb::kIconError);
  return false;
}

}  // namespace zefa
