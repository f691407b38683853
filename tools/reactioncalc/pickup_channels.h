#pragma once
// Nucleon pick-up: the beam takes protons and/or neutrons from the target
// nucleus while it may lose others by abrasion. Each channel (dN, dZ) gets a
// production cross section and an excitation-energy window; the result is
// written as a CSEV file of excited initial nuclei.

#include <functional>
#include <string>
#include <vector>

#include "reactions/csev_file.h"
#include "settings/program_options.h"

namespace zefa {

struct PickupChannel {
  int dN = 0;  // change of the beam's neutron number: > 0 picked up, < 0 abraded
  int dZ = 0;  // change of its proton number
  double AbrasionProbability = 0;
  double PickupProbability = 0;
  double PoissonProbability = 0;
  double Weight = 0;
  double CrossSection = 0;    // mb
  double ExcitationLow = 0;   // MeV
  double ExcitationHigh = 0;  // MeV
};

enum PickupMode { kPickupProtons = 1, kPickupNeutrons = 2, kPickupProtonsAndNeutrons = 3 };
enum PickupCrossSectionMode { kPickupGeometrical = 0, kPickupManual = 1 };

// The channels of a pick-up mode: 105 of protons (dZ 1..5, dN -10..10), 105
// of neutrons (dN 1..5, dZ -10..10), or those of neutrons followed by dZ
// 1..5, dN -10..10 with every dN > 0 held by the placeholder (-1, -1), so
// that each channel picking up both kinds appears once.
std::vector<PickupChannel> MakePickupTable(int mode);

struct PickupSystem {
  int beamZ = 0;
  int beamN = 0;
  double beamEnergy = 0;  // MeV/u
  int targetZ = 0;
  int targetN = 0;
};

// Geometric abrasion cross sections (mb) by the mass number left: of the
// beam's prefragments and of the target nucleus abraded by the beam.
struct PickupGeometry {
  std::function<double(int)> beamSide;
  std::function<double(int)> targetSide;
};

struct PickupPassage {
  double radiusSum = 0;      // fm
  double beta = 0;
  double time = 0;           // s
  double meanTransfers = 0;  // lambda x time
  double noTransfer = 0;     // exp(-meanTransfers)
};

// 1.28 A^(1/3) - 0.76 + 0.8 A^(-1/3), fm.
double PickupNuclearRadius(double A);
PickupPassage CalculatePickupPassage(const PickupSystem& system, double lambda);

// Fills every channel of the table and returns the statistics of those with
// a cross section. Manual mode shares the manual cross section (mb) by the
// channels' weights; when no channel has a weight every cross section is 0
// and *unweighted, when given, is set. Geometrical mode needs the geometry.
InitialSetStatistics CalculatePickupChannels(std::vector<PickupChannel>& table, const PickupSystem& system,
                                             const ProgramOptions& options, double manualCrossSection,
                                             const PickupGeometry* geometry, bool* unweighted = nullptr);

// The CSEV text of the channels with a cross section; beamName and
// targetName head it.
std::string PickupCsevText(const std::vector<PickupChannel>& table, const PickupSystem& system,
                           const std::string& beamName, const std::string& targetName,
                           const ProgramOptions& options, double manualCrossSection);

// Writes the text to path; on success currentName becomes path, relative to
// folder when it lies there. false when the file cannot be written, and then
// currentName stays.
bool WritePickupCsevFile(const std::string& path, const std::string& text, const std::string& folder,
                         std::string& currentName);

}  // namespace zefa
