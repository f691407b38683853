#pragma once
// The initial-fissile-nuclei search: which fissile nuclei, made by abrasion of
// the beam or by its Coulomb fission, feed one final fission fragment.
// Stage I runs one abrasion-ablation cascade of the beam down to Z_stop and
// lists the fissile nuclei of the region; stage II gives every used fissile
// nucleus (or its three excitation samples) to the fission-fragment model,
// sums the final fragment's cross sections and folds the weighted samples into
// the result histograms. The batch repeats stage II over a Z-N list.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deexcitation/af_fissile_region.h"
#include "foundation/nucleus.h"
#include "numerics/distribution.h"
#include "settings/program_paths.h"

namespace zefa {

class AbraAbla;
class ManagementAbrationAblation;

enum IfnStatistics : int { kIfnMean = 0, kIfnMostProbable = 1, kIfnMedian = 2 };

// The search's settings, kept for the running program (shared by every
// opening of the analyser, never saved).
struct IfnSettings {
  bool detailedOutput = false;
  bool generalLog = true;
  bool showAfterBatchRun = true;  // the gated chart after each batch fragment
  bool threePoints = false;       // three excitation samples per nucleus
  int statistics = kIfnMedian;
  bool coulombFission = true;
};
inline IfnSettings gIfnSettings;

// The Z-N list of the batch: entry 83 of the path table, empty until chosen, never saved.
inline constexpr int kIfnListFilePath = 83;
inline std::string& gIfnListFile = gPaths[kIfnListFilePath];

// The three-point sampling of a fissile nucleus's excitation: offsets in
// widths, shares of its cross section, and the width of each sample.
inline constexpr std::array<double, 3> kIfnPointOffsets = {0, -1.1775, 1.1775};
inline constexpr std::array<double, 3> kIfnPointWeights = {0.6871527369, 0.1564236315, 0.1564236315};
inline constexpr double kIfnPointWidthFactor = 0.7562409812;
// More used nuclei than this make stage II do nothing.
inline constexpr int kIfnMaxUsedNuclei = 3000;

// One sampled fissile nucleus and what it gives the final fragment.
class IFN_element : public AF_FissileNucleus {
 public:
  // Sample k (0 the mean, 1 lower, 2 upper) of a fissile nucleus; with one
  // point the nucleus's own values.
  IFN_element(const Celement& nucleus, double crossSection, double excitation, double width, int k, bool threePoints);

  int point = 0;
  double excitation = 0;    // MeV
  double width = 0;         // MeV
  double crossSection = 0;  // mb
  double finalCS = 0;       // mb of the final fragment
  double fragmentExcitation = 0;  // MeV
  double nucleons = 0, neutrons = 0, protons = 0;  // evaporated to reach the final fragment
  double velocity = 0;      // cm/ns in the centre of mass
};

// The result histograms of stage II.
enum IfnHistogram : int {
  kIfnFissileExcitation = 0,
  kIfnFragmentExcitation,
  kIfnVelocity,
  kIfnNucleons,
  kIfnNeutrons,
  kIfnProtons,
  kIfnHistogramCount
};

// The Coulomb fission of the beam: its cross section (mb) and the median and
// side widths (MeV) of its excitation.
struct IfnCoulombChannel {
  double total = 0, centre = 0, left = 0, right = 0;
};

// A centre with its left and right widths.
struct IfnStatistic {
  double centre = 0, left = 0, right = 0;
};

// Mean and standard deviation, or the most probable value or the median with
// the widths on either side.
IfnStatistic HistogramStatistic(distribution& histogram, int statistics);
// "%.2f    (%.2f)" with the mean, else "%.1f  (-%.1f; +%.1f)" for
// excitations (decimals 1), "%.3f ..." for the velocity, "%.2f ..." otherwise.
std::string StatisticText(const IfnStatistic& s, int statistics, int decimals);

class InitialFissileNucleiSearch {
 public:
  explicit InitialFissileNucleiSearch(const Celement& finalFragment);
  ~InitialFissileNucleiSearch();
  InitialFissileNucleiSearch(const InitialFissileNucleiSearch&) = delete;
  InitialFissileNucleiSearch& operator=(const InitialFissileNucleiSearch&) = delete;

  // 0 no results, 1 stage I done, 2 stage II done.
  int State() const { return state_; }
  const Celement& FinalFragment() const { return finalFragment_; }
  // A new final fragment: the detailed output name rebuilt; results kept (the batch).
  void SetFinalFragment(const Celement& fragment);
  // Z_stop and N_stop from the beam and the coefficients; results dropped.
  void ApplyCoefficients();
  int Zstop() const { return zStop_; }
  int Nstop() const { return nStop_; }

  // Only in state 0 and with valid coefficients: the cascade of the beam down
  // to Z_stop, then UseRun. False when it did not run.
  bool RunStageOne(bool parentWindow);
  // Stage I on a finished run: the beam's Coulomb-fission channel added when
  // chosen, the nuclei counted; state 1.
  void UseRun(std::unique_ptr<ManagementAbrationAblation> run);
  // State 1 with the stage-II results freed and the nuclei counted again.
  void Recount();
  // State 0.
  void Reset();
  // With a stage-I run and 1 to 3000 used nuclei: the gated search, its files, state 2.
  bool RunStageTwo();
  // Stage II for every fragment of a Z-N list of `rows` rows; afterEach runs
  // after each computed fragment when the settings ask for the chart.
  void RunBatch(const std::string& listPath, int rows, const std::function<void()>& afterEach);
  bool InBatch() const { return batch_; }

  // Stage-I results.
  ManagementAbrationAblation* Run() const { return run_.get(); }
  int InRegion() const { return inRegion_; }
  int Used() const { return used_; }
  double TotalCrossSection() const { return total_; }
  double WorkEstimate() const { return workEstimate_; }
  const IfnCoulombChannel& CoulombChannel() const { return coulomb_; }
  // A nucleus of the run is fissile (fission cross section above 0) and used in stage II.
  static double FissionCrossSection(const AbraAbla& nucleus);
  bool IsUsed(const AbraAbla& nucleus) const;

  // Stage-II results.
  const std::vector<IFN_element>& Elements() const { return elements_; }
  double GatedCrossSection() const { return gatedCS_; }
  distribution& Histogram(int kind) { return *histograms_[kind]; }
  const IfnStatistic& Statistic(int kind) const { return statistics_[kind]; }
  const IfnStatistic& ZStatistic() const { return zStatistic_; }
  const IfnStatistic& NStatistic() const { return nStatistic_; }

  // The detailed output file, the log file.
  std::string detailedOutputPath;
  std::string logPath;
  // "<folder>/AAAZZ_AAAZZ_AAAZZ_p<points><a|p|m>.zfncs" of beam, target and final fragment.
  void RebuildDetailedOutputName();

 private:
  void AddCoulombFission();
  void Count();
  void FreeStageTwo();
  // The fission-fragment model of one element.
  void ComputeElement(IFN_element& element, std::vector<std::vector<std::pair<double, double>>>& points,
                      distribution& zHistogram, distribution& nHistogram);
  void ComputeStatistics(const std::vector<std::vector<std::pair<double, double>>>& points,
                         distribution& zHistogram, distribution& nHistogram);
  // False when the log could not be written (told to the user).
  bool AppendLog(double elapsed) const;
  std::string DetailedRow(const IFN_element& element, int number) const;

  Celement finalFragment_;
  int state_ = 0;
  bool batch_ = false;
  std::unique_ptr<ManagementAbrationAblation> run_;
  int zStop_ = 0, nStop_ = 0;
  int inRegion_ = 0, used_ = 0;
  double total_ = 0, workEstimate_ = 0;
  IfnCoulombChannel coulomb_;
  std::vector<IFN_element> elements_;
  double gatedCS_ = 0;
  std::array<std::unique_ptr<distribution>, kIfnHistogramCount> histograms_;
  std::array<IfnStatistic, kIfnHistogramCount> statistics_{};
  IfnStatistic zStatistic_, nStatistic_;
};

}  // namespace zefa
