// The result files of the initial-fissile-nuclei search: the name of the
// detailed output, its rows, and the general log with one row per stage II.

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "tools/reactioncalc/initial_fissile_nuclei.h"

namespace zefa {
namespace {

// The 35 columns must keep the order in which AppendLog writes them. The header is written only
// when a log is created, so an existing log keeps the one it has.
constexpr const char* kIfnLogHeader =
    "! Date \tStop Time\tElapsed\t El \tZff\tNf\tZstop\tNstop\tThrshld\tTotalCS\tN_FisN\tNused\tN_P"
    "\tZpfn\t'-sZpfn\t'+sZpfn\tNpfn\t'-sNpfn\t'+sNpfn\tE*pfn\t'-sE*pfn\t'+sE*pfn"
    "\tCSf\tE*iff\t'-sE*iff\t'+sE*iff\tVcm\t'-sVcm\t'+sVcm\tdNiff\t'-sdNiff\t'+sdNiff\tdZiff\t'-sdZiff\t'+sdZiff\n";

// Indexed by IfnStatistics: mean, most probable, median.
constexpr char kStatisticLetters[] = {'a', 'p', 'm'};

// Starts with a tab so that it can be appended directly to a row; the left width precedes the
// right one, as in the header.
std::string StatisticColumns(const IfnStatistic& s, int decimals = 2) {
  return Format("\t%.*f\t%.*f\t%.*f", decimals, s.centre, decimals, s.left, decimals, s.right);
}

}  // namespace

std::string StatisticText(const IfnStatistic& s, int statistics, int decimals) {
  // The mean has one width for both sides, and decimals other than 3 become 2. With decimals 1, a
  // mean reads "45.30    (3.10)" and a median "45.3  (-3.1; +4.0)".
  if (statistics == kIfnMean) {
    const int d = decimals == 3 ? 3 : 2;
    return Format("%.*f    (%.*f)", d, s.centre, d, s.left);
  }
  return Format("%.*f  (-%.*f; +%.*f)", decimals, s.centre, decimals, s.left, decimals, s.right);
}

// A uranium-238 beam on beryllium-9 with final fragment tin-132, three samples and the median
// gives "23892_00904_13250_p3m.zfncs". The first component stands for a compound target. The name
// also depends on the sampling and the statistic, so a change of either needs a new call.
void InitialFissileNucleiSearch::RebuildDetailedOutputName() {
  Celement target;
  if (gTargetBlock != nullptr) {
    const Compound& material = gTargetBlock->Material();
    target = Celement(material.GetComponentZ(0), material.GetComponentN(0));
  }
  const Celement beam = gProjectile ? Celement(gProjectile->GetZ(), gProjectile->GetN()) : Celement();
  // Keeps the index inside the three letters.
  const int statistics = std::clamp(gIfnSettings.statistics, 0, 2);
  detailedOutputPath = JoinPath(
      gCrossSectionFolder,
      Format("%03d%02d_%03d%02d_%03d%02d_p%d%c.zfncs", beam.GetA(), beam.GetZ(), target.GetA(), target.GetZ(),
             finalFragment_.GetA(), finalFragment_.GetZ(), gIfnSettings.threePoints ? 3 : 1,
             kStatisticLetters[statistics]));
}

// The fields follow kDetailedHeader in the search's own source, and both must change together. The
// excitation written is that of the fragment, not of the fissile nucleus.
std::string InitialFissileNucleiSearch::DetailedRow(const IFN_element& e, int number) const {
  return Format("%d\t%s\t%d\t%d\t%d\t%.3e\t%.2f\t%.3f\t%.3f\t%.3f\n", number, e.GetText().c_str(), e.GetZ(),
                e.GetN(), e.point, e.finalCS, e.fragmentExcitation, e.velocity, e.neutrons, e.protons);
}

// Reads the whole log, adds one row and writes everything back in one replacement, so a failed
// write leaves no half row behind.
bool InitialFissileNucleiSearch::AppendLog(double elapsed) const {
  std::string contents;
  if (std::optional<std::string> existing = ReadFileText(logPath, kShownTextFileLimit)) {
    contents = std::move(*existing);
  } else {
    // An error from the existence test counts like an unreadable log, because a file may still be
    // there.
    std::error_code error;
    // A log that exists but cannot be read is never replaced.
    if (std::filesystem::exists(logPath, error) || error) {
      User().MessageBox("Can't open result file!", logPath, mb::kOk | mb::kIconError);
      return false;
    }
    contents = kIfnLogHeader;
  }
  const std::time_t now = std::time(nullptr);
  std::tm stop{};
  localtime_r(&now, &stop);
  // tm_year counts from 1900, so 131 gives the two-digit year 31.
  contents += Format("%02d-%02d-%02d\t%02d:%02d:%02d\t%.1f\t%s\t%d\t%d\t%d\t%d\t%.2e\t%.3e\t%d\t%d\t%d",
                     stop.tm_mday, stop.tm_mon + 1, stop.tm_year + 1900 - 2000, stop.tm_hour, stop.tm_min,
                     stop.tm_sec, elapsed, finalFragment_.GetText().c_str(), finalFragment_.GetZ(),
                     finalFragment_.GetN(), zStop_, nStop_, gOptions->AbrasionFissionCSthreshold, total_,
                     inRegion_, used_, gIfnSettings.threePoints ? 3 : 1);
  // When nothing reached the final fragment these columns hold the zeros set by FreeStageTwo.
  contents += StatisticColumns(zStatistic_) + StatisticColumns(nStatistic_) +
              StatisticColumns(statistics_[kIfnFissileExcitation]);
  contents += Format("\t%.3e", gatedCS_) + StatisticColumns(statistics_[kIfnFragmentExcitation]) +
              StatisticColumns(statistics_[kIfnVelocity], 3) + StatisticColumns(statistics_[kIfnNeutrons]) +
              StatisticColumns(statistics_[kIfnProtons]) + "\n";
  if (WriteFileAtomically(logPath, contents)) return true;
  User().MessageBox("Can't open result file!", logPath, mb::kOk | mb::kIconError);
  return false;
}

}  // namespace zefa
