/*
 * Prepares a run of the evaporation calculator and turns its result into cell texts. Before a run,
 * the fusion table supplies the excitation window and initial cross section, the mode is
 * translated for the run, and the last Z and the result file names are worked out. After a run,
 * ReadEvaporationRun copies the totals first and then looks up the final nucleus, whose record
 * fills the remaining cells. The functions keep no state of their own between calls, but the
 * read-out moves the cursor of the run it is given.
 */
#include "tools/reactioncalc/evaporation_calculator.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "deexcitation/evaporation_run.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"

namespace zefa {
namespace {

constexpr double kLeastWindowWidth = 0.2;           // MeV
constexpr double kLeastInitialCrossSection = 1e-12;  // mb
constexpr double kNoOpenChannel = 1e20;              // thresholds at or above it mean none
constexpr int kFusionResidueMechanism = 1;
constexpr int kFusionFissionMechanism = 2;

std::string TidiedReadout(const char* format, double value) {
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

std::string CrossSectionCell(double value) { return Format("%.2e", value); }

// The tested threshold is separate from the printed value, so one quantity can decide whether the
// cell of another stays blank.
std::string ThresholdCell(double value, double threshold) {
  return threshold >= kNoOpenChannel ? " " : Format("%.2f", value);
}

}  // namespace

// Row 2 gives the lower end and row 0 the upper one, both raised to 0 if negative.
ExcitationWindow ExcitationWindowFromFusionTable(const std::array<FusionTargetPoint, 3>& table) {
  ExcitationWindow w{std::max(table[2].ExcitationEnergy, 0.0), std::max(table[0].ExcitationEnergy, 0.0)};
  // A lower end above the upper one gives a negative width and is caught here too: 50 and 20
  // become 34.9 to 35.1. Near zero the clamp cuts the window short, so 0 and 0 become 0 to 0.1.
  if (!(w.upper - w.lower >= kLeastWindowWidth)) {
    const double mean = 0.5 * (w.upper + w.lower);
    w = {std::max(mean - 0.5 * kLeastWindowWidth, 0.0), mean + 0.5 * kLeastWindowWidth};
  }
  return w;
}

double InitialCrossSectionFromFusionTable(const std::array<FusionTargetPoint, 3>& table) {
  // The middle row counts double: 1, 3 and 5 give (1 + 6 + 5) / 4 = 3.
  const double cs = (table[0].FusionCS + 2 * table[1].FusionCS + table[2].FusionCS) / 4;
  return std::max(cs, kLeastInitialCrossSection);
}

int DefaultLastZ(int settingZ, int initialZ) {
  // Settings of 50 and 40 give 39, while a smaller Z of 1 gives 0, a value that LastZProblem
  // refuses in modes 0 and 1.
  const int Z = std::min(settingZ, initialZ);
  return Z >= 2 ? Z - 1 : 0;
}

int InitialModeForMechanism(int mechanism) {
  return mechanism == kFusionResidueMechanism || mechanism == kFusionFissionMechanism ? kEvaporateExcitedNucleus
                                                                                      : kEvaporateBeamFragments;
}

// A mode other than the first two is run as an initial file.
int EvaporationRunModeCode(int mode) {
  switch (mode) {
    case kEvaporateExcitedNucleus:
      return kRunOneNucleus;
    case kEvaporateBeamFragments:
      return kRunAbrasionAblation;
    default:
      return kRunInitialFile;
  }
}

std::string LastZProblem(int mode, double lastZ, int initialZ) {
  // Both ends of the range are allowed, and an initial file is accepted whatever the last Z is.
  if (mode == kEvaporateInitialFile || (lastZ >= 1 && lastZ <= initialZ)) return "";
  return Format("Last Z must be >= 1 and  =< %d !", initialZ);
}

EvaporationResultNames MakeEvaporationResultNames(int mode, const Celement& initial, const Celement& target,
                                                 const std::tm& now, const std::string& folder,
                                                 const std::string& csevName) {
  // A CSEV name counts only in the file mode; the other modes ignore it and keep their own base
  // and extensions.
  const bool renamed = mode == kEvaporateInitialFile && !csevName.empty();
  std::string base;
  if (renamed) base = std::filesystem::path(csevName).stem().string();
  else if (mode == kEvaporateExcitedNucleus) base = "f" + initial.GetText();
  else if (mode == kEvaporateBeamFragments)
    base = Format("%03d%02d_%03d%02d", initial.GetA(), initial.GetZ(), target.GetA(), target.GetZ());
  else base = Format("file_%d_%d_-_%2d_%02d", now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min);
  // The extension is appended to the text rather than replaced, so a dot inside the base survives:
  // a CSEV file run.1.csev leads to run.1.cs. A beam of A 48, Z 20 on a target of A 9, Z 4 has the
  // base 04820_00904.
  const std::filesystem::path stem = std::filesystem::path(folder) / base;
  auto named = [&](const char* zefaExtension, const char* renamedExtension) {
    return stem.string() + (renamed ? renamedExtension : zefaExtension);
  };
  return {named(".zcs", ".cs"), named(".zpd", ".pd"), named(".zfcs", ".fcs")};
}

std::vector<std::string> ExistingResultFiles(const EvaporationResultNames& names, const std::array<bool, 3>& ticked) {
  // The order of the paths must match that of the ticked boxes: cross sections, references,
  // fission.
  const std::array<const std::string*, 3> paths = {&names.crossSections, &names.references, &names.fission};
  std::vector<std::string> existing;
  std::error_code error;
  // With the error code passed in, a path that cannot be examined counts as not existing instead
  // of throwing.
  for (int k = 0; k < 3; ++k)
    if (ticked[k] && std::filesystem::exists(*paths[k], error)) existing.push_back(*paths[k]);
  return existing;
}

EvaporationReadout ReadEvaporationRun(ManagementAbrationAblation& run, const Celement& finalNucleus, bool fission) {
  EvaporationReadout r;
  r.channelSums.fill(" ");
  r.parents.fill(" ");
  r.daughters.fill(" ");
  r.count = Format("%d", run.GetCount());
  // These sums are printed even when they are 0, unlike the final nucleus's channel cells further
  // down.
  for (int k = 0; k < kShownEvaporationChannels; ++k) r.channelSums[k] = CrossSectionCell(run.totalToDaughter[k]);
  r.initialTotal = CrossSectionCell(run.totalInit);
  r.residueTotal = CrossSectionCell(run.totalRest);
  // The totals above belong to the whole run and stay valid when the final nucleus is not found;
  // finalReached then remains false. The lookup has to precede Cursor, which supplies the record
  // read below.
  if (!run.Find(finalNucleus.GetZ(), finalNucleus.GetN(), false)) return r;
  const AbraAbla& a = *run.Cursor();
  r.finalReached = true;
  // This lowest threshold, with the fission switch taken into account, decides whether the
  // particle threshold and the fission barrier are shown or left blank, and its sign sets
  // negativeThreshold.
  const double T = a.LowestThreshold(fission);
  const auto channels = [](const ChannelValues& v) {
    return std::accumulate(v.begin(), v.begin() + kShownEvaporationChannels, 0.0);
  };
  r.initialCS = CrossSectionCell(a.csInit);
  r.residueCS = CrossSectionCell(a.csRest);
  r.incomingSum = CrossSectionCell(channels(a.fromParent));
  r.outgoingSum = CrossSectionCell(channels(a.toDaughter));
  r.parentName = a.par;
  r.daughterName = a.dau;
  r.meanExcitation = TidiedReadout("%.2f", std::max(a.mean, 0.0));
  r.temperature = TidiedReadout("%.2f", std::max(a.temperature, 0.0));
  // The mean fission energy is used only if fission has a cross section here; otherwise the cell
  // is made from 0.
  r.fissionExcitation = TidiedReadout("%.2f", a.toDaughter[kChannelFission] > 0 ? a.fissionMean : 0.0);
  r.particleThreshold = ThresholdCell(a.LowestThreshold(false), T);
  r.separationEnergy = ThresholdCell(a.LowestSeparationEnergy(), a.LowestSeparationEnergy());
  r.fissionBarrier = ThresholdCell(a.Threshold(kChannelFission), T);
  r.negativeThreshold = T < 0;
  for (int k = 0; k < kShownEvaporationChannels; ++k) {
    // Channels without a cross section keep the blank text set at the start.
    if (a.fromParent[k] > 0) r.parents[k] = CrossSectionCell(a.fromParent[k]);
    if (a.toDaughter[k] > 0) r.daughters[k] = CrossSectionCell(a.toDaughter[k]);
  }
  return r;
}

}  // namespace zefa
