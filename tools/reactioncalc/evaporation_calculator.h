#pragma once
// The evaporation calculator: one de-excitation cascade of an excited
// nucleus, of the beam's prefragments or of a CSEV file of excited nuclei, and
// what the calculator shows of it: the start values from the fusion table,
// the result file names, the check of the last Z and the read-out of a run
// for the final nucleus.

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "deexcitation/fusion_target_table.h"
#include "foundation/nucleus.h"
#include "settings/channel_flags.h"

namespace zefa {

class ManagementAbrationAblation;

// The initial situation of a run.
enum EvaporationInitialMode : int {
  kEvaporateExcitedNucleus = 0,
  kEvaporateBeamFragments = 1,
  kEvaporateInitialFile = 2,
};

// The channels the calculator shows: 1n .. 3He, fission and break-up.
inline constexpr int kShownEvaporationChannels = 10;

struct ExcitationWindow {
  double lower = 0, upper = 0;  // MeV
};

// The exit and entrance rows' excitation energies, at least 0; a window
// narrower than 0.2 MeV becomes its mean +- 0.1 (the lower end at least 0).
ExcitationWindow ExcitationWindowFromFusionTable(const std::array<FusionTargetPoint, 3>& table);
// (entrance + 2 middle + exit) / 4 of the fusion cross section, at least 1e-12 mb.
double InitialCrossSectionFromFusionTable(const std::array<FusionTargetPoint, 3>& table);
// The smaller Z less 1, 0 when that Z is below 2.
int DefaultLastZ(int settingZ, int initialZ);
// Mode 0 under fusion-residue and fusion-fission, the beam's fragments otherwise.
int InitialModeForMechanism(int mechanism);
// The ManagementAbrationAblation mode of an initial mode.
int EvaporationRunModeCode(int mode);
// The message that refuses the last Z in modes 0 and 1; empty when it may run.
std::string LastZProblem(int mode, double lastZ, int initialZ);

struct EvaporationResultNames {
  std::string crossSections, references, fission;  // full paths
};

// The names in folder: mode 0 "f" and the initial nucleus, mode 1 the beam's
// and the target's A and Z, mode 2 the time of now; with csevName (renaming)
// the CSEV file's stem and the extensions .cs, .pd, .fcs instead of .zcs,
// .zpd, .zfcs.
EvaporationResultNames MakeEvaporationResultNames(int mode, const Celement& initial, const Celement& target,
                                                 const std::tm& now, const std::string& folder,
                                                 const std::string& csevName = "");
// The names among those of the ticked boxes that exist already.
std::vector<std::string> ExistingResultFiles(const EvaporationResultNames& names, const std::array<bool, 3>& ticked);

// The texts of the result cells for one run and final nucleus; " " stands
// for a blank cell.
struct EvaporationReadout {
  std::string count;
  std::array<std::string, kShownEvaporationChannels> channelSums;
  std::string initialTotal, residueTotal;
  bool finalReached = false;
  std::string initialCS, residueCS, incomingSum, outgoingSum, parentName, daughterName;
  std::string meanExcitation, temperature, fissionExcitation;
  std::string particleThreshold, separationEnergy, fissionBarrier;
  bool negativeThreshold = false;
  std::array<std::string, kShownEvaporationChannels> parents, daughters;
};

// fission: the fission switch, which the lowest decay threshold regards.
EvaporationReadout ReadEvaporationRun(ManagementAbrationAblation& run, const Celement& finalNucleus, bool fission);

}  // namespace zefa
