/*
 * Builds three text tables of an evaporation run in memory and writes the wanted ones at the end.
 * The constructor settles the paths, fixes which channels have columns and adds the headers;
 * WriteRows then appends one nucleus at a time, and Close adds the sums and writes. All three
 * texts grow even if not requested, and without Close nothing reaches the disk. Headers, rows and
 * sums must list the channels in the same order, for which they share the switches copied at
 * construction.
 */
#include "deexcitation/evaporation_result_files.h"

#include <filesystem>

#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "settings/evaporation_settings.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"

namespace zefa {
namespace {

constexpr const char* kDashCell = "---------";
constexpr const char* kEmptyCell = "|        ";
constexpr const char* kZcsDashes = "-------------------------------------";
constexpr const char* kZcsFullDashes = "--------------------------------------------------------------------";

// Both forms are nine characters wide for two-digit exponents, matching kDashCell. Zero, negative
// and NaN values leave the cell blank.
std::string ValueCell(double value) { return value > 0 ? Format("|%7.2e", value) : kEmptyCell; }

// A bar, three blanks and the label, padded or cut to the width.
std::string LabelCell(const std::string& label, std::size_t width = 9) {
  // At the default width four characters go to the bar and blanks, so five remain for the label
  // and the rest is cut.
  std::string cell = "|   " + label;
  cell.resize(width, ' ');
  return cell;
}

std::string VersionLine(const std::string& path) {
  return Format("%s:     %s\n", ("Version " + std::string(kProgramVersionText)).c_str(), path.c_str());
}

}  // namespace

std::array<std::string, 3> DefaultResultFileNames(const ManagementAbrationAblation& run) {
  const Celement& p = run.Projectile();
  const Celement& t = run.Target();
  const Celement& nucleus = run.Nucleus();
  switch (run.Mode()) {
    case kRunAbrasionAblation: {
      // Mass number in three digits, then charge in two: A 238, Z 92 on A 9, Z 4 gives
      // "23892_00904".
      const std::string stem = Format("%03d%02d_%03d%02d", p.GetA(), p.GetZ(), t.GetA(), t.GetZ());
      return {stem + ".zcs", stem + ".zpd", stem + ".zfcs"};
    }
    case kRunOneNucleus: {
      const std::string stem = "f" + nucleus.GetText();
      return {stem + ".zcr", stem + ".zpd", stem + ".zfcs"};
    }
    default: {
      const std::string stem = Format("s_%03d%02d_file", nucleus.GetA(), nucleus.GetZ());
      return {stem + ".zcs", stem + ".zpd", stem + ".zfcs"};
    }
  }
}

void ReportRunProblem(const std::string& text) {
  User().SetStatusText(text);
  // A message box waits for an answer, which would hold up an unattended run.
  if (gUnattendedRun == 0) User().MessageBox(text, "Attention!", mb::kOk | mb::kIconWarning);
}

EvaporationResultFiles::EvaporationResultFiles(const ManagementAbrationAblation& run,
                                               const EvaporationFiles& request) {
  // These three arrays are indexed by Kind, so their order must follow zcs, zpd, zfcs.
  const std::array<bool, 3> wanted = {request.zcs, request.zpd, request.zfcs};
  const std::array<std::string, 3> given = {request.zcsName, request.zpdName, request.zfcsName};
  const std::array<std::string, 3> defaults = DefaultResultFileNames(run);
  const std::filesystem::path folder = gPaths[kCrossSectionFolderPath];
  const bool any = wanted[kZcs] || wanted[kZpd] || wanted[kZfcs];
  if (any && folder.empty()) ReportRunProblem("No cross-section folder is set: the result files are not written.");
  for (int kind = 0; kind < 3; ++kind) {
    File& file = files_[kind];
    file.wanted = wanted[kind] && !folder.empty();
    if (!file.wanted) continue;
    // An absolute name given by the caller replaces the folder, as the path operator / does; the
    // folder must still be set for the file to be wanted.
    file.path = (folder / (given[kind].empty() ? defaults[kind] : given[kind])).string();
    file.text = VersionLine(file.path);
  }
  for (int k = 0; k < kDecayChannelCount; ++k) {
    on_[k] = gEvaporationChannels[k] != 0;
    // P_ counts the active channels up to break-up and Q_ also gamma, so with all switched on they
    // are 10 and 11. Gamma has no parent column, since it does not change Z or N. The headers
    // below depend on both counts.
    if (on_[k] && k <= kChannelBreakup) ++P_;
    if (on_[k]) ++Q_;
  }
  fullZcs_ = gEvaporationSettings.FullCsFile != 0;
  WriteZcsHeader();
  WriteZpdHeader();
  WriteZfcsHeader();
}

EvaporationResultFiles::~EvaporationResultFiles() = default;

std::string EvaporationResultFiles::ZpdDashes(int cells) const {
  std::string line = "-------";
  for (int i = 0; i < cells; ++i) line += kDashCell;
  return line + "\n";
}

void EvaporationResultFiles::WriteZcsHeader() {
  std::string& t = files_[kZcs].text;
  t += kZcsDashes;
  if (fullZcs_) t += kZcsFullDashes;
  t += "\n Z | N | CS rest | CS sum  | CS init ";
  if (fullZcs_) t += "|CSparent|CSevapor| par | dau |N_P|N_D| CS geom| factorl|  Ex_L |  Ex_H ";
  t += "\n";
}

void EvaporationResultFiles::WriteZpdHeader() {
  std::string& t = files_[kZpd].text;
  t += ZpdDashes(2 * P_ + Q_ + 1);
  // The padding puts each bar at the start of its group: 16 + 9 P_ characters cover Z, N, the
  // initial value and the parents. The daughter title itself takes 14, so the padding is held at 0
  // when there is one daughter column.
  t += "Parents" + std::string(9 + 9 * P_, ' ') + "|   Daughters " + std::string(std::max(9 * Q_ - 14, 0), ' ') +
       "|    Parent to RESIDUE \n";
  // The cells are two initial values, P_ parents, Q_ daughters and P_ below-threshold parents,
  // hence 2 P_ + Q_ + 2.
  const std::string dashes = ZpdDashes(2 * P_ + Q_ + 2);
  t += dashes;
  t += " Z | N " + LabelCell("Init ");
  // Group 0 is the parents, 1 the daughters and 2 the parent contributions to the residue; only
  // the daughters include gamma.
  for (int group = 0; group < 3; ++group) {
    for (int k = 0; k < kDecayChannelCount; ++k) {
      if (on_[k] && (group == 1 || k <= kChannelBreakup)) t += LabelCell(kChannelNames[k]);
    }
  }
  t += LabelCell("Init", 8) + "\n";
  t += dashes;
}

void EvaporationResultFiles::WriteZfcsHeader() {
  std::string& t = files_[kZfcs].text;
  t += "-----------------------------------------\n";
  t += " A | Z | N |  CS fis  | <Excit> | d_Excit \n";
}

void EvaporationResultFiles::WriteRows(const AbraAbla& a) {
  std::string& zcs = files_[kZcs].text;
  zcs += Format("%3d|%3d|%8.3e|%8.3e|%8.3e", a.GetZ(), a.GetN(), a.csRest, a.csSum, a.csInit);
  if (fullZcs_) {
    zcs += Format("|%7.2e|%7.2e|%5s|%5s| %1d | %1d |%7.2e|%7.2e|%7.3f|%7.3f", a.csParent, a.csEvapor, a.par.c_str(),
                  a.dau.c_str(), a.N_P, a.N_D, a.csGeom > 0 ? a.csGeom : 0.0, a.factorl, a.Ex_L, a.Ex_H);
  }
  zcs += "\n";

  std::string& zpd = files_[kZpd].text;
  zpd += Format("%3d|%3d", a.GetZ(), a.GetN()) + ValueCell(a.csInit);
  // Three loops in the group order of the header; changing one alone would shift values under the
  // wrong labels.
  for (int k = 0; k <= kChannelBreakup; ++k)
    if (on_[k]) zpd += ValueCell(a.fromParent[k]);
  for (int k = 0; k < kDecayChannelCount; ++k)
    if (on_[k]) zpd += ValueCell(a.toDaughter[k]);
  for (int k = 0; k <= kChannelBreakup; ++k)
    if (on_[k]) zpd += ValueCell(a.parentBelowThreshold[k]);
  zpd += ValueCell(a.initBelowThreshold) + "\n";

  // Nuclei without a fission cross section get no row, so this table may be shorter than the
  // others.
  if (a.toDaughter[kChannelFission] > 0) {
    files_[kZfcs].text += Format("%3d|%3d|%3d| %7.2e |  %6.1f | %6.1f\n", a.GetA(), a.GetZ(), a.GetN(),
                                 a.toDaughter[kChannelFission], a.fissionMean, a.fissionSigma);
  }
}

void EvaporationResultFiles::Close(const ManagementAbrationAblation& run) {
  files_[kZcs].text += Format("  sum  |%8.3e|         |%8.3e\n", run.totalRest, run.totalInit);

  std::string& zpd = files_[kZpd].text;
  zpd += ZpdDashes(2 * P_ + Q_ + 2);
  zpd += "   |sum" + ValueCell(run.totalInit);
  // No sums are kept for the parent group, but its P_ cells must be filled to keep the daughter
  // sums under their columns.
  for (int k = 0; k < P_; ++k) zpd += kEmptyCell;
  for (int k = 0; k < kDecayChannelCount; ++k)
    if (on_[k]) zpd += ValueCell(run.totalToDaughter[k]);
  for (int k = 0; k <= kChannelBreakup; ++k)
    if (on_[k]) zpd += ValueCell(run.totalBelowThreshold[k]);
  zpd += Format("| %6.1e\n", run.totalInitBelowThreshold);

  files_[kZfcs].text += Format("  sum  |%8.3e\n", run.totalToDaughter[kChannelFission]);

  for (const File& file : files_) {
    // An unwanted file is skipped before any write is tried. The first failure ends the loop, so
    // the user sees one message and the remaining files are not attempted.
    if (!file.wanted || WriteFileAtomically(file.path, file.text)) continue;
    ReportRunProblem("Cannot write the result file " + file.path);
    break;
  }
}

}  // namespace zefa
