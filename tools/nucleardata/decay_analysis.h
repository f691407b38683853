#pragma once
// The decay analysis of one nucleus: the decay channels its masses and model
// half-lives open, the competition between them, the chart state they
// predict and whether the nuclide chart's state disagrees. The texts and
// pictures of the analysis dialog come with it as a view.

#include <array>

#include "tools/nucleardata/decay_calculator_views.h"

namespace zefa {

class Celement;
struct ProgramOptions;

// The channels in the order of StateHasDecayMode.
enum ChartDecayChannel : int {
  kChartBetaMinus = 0,
  kChartBetaPlus = 1,
  kChartProton = 2,
  kChartAlpha = 3,
  kChartFission = 4,
};
inline constexpr int kChartDecayChannelCount = 5;

struct DecayChannels {
  std::array<bool, kChartDecayChannelCount> open{};
  std::array<double, kChartDecayChannelCount> halfLife{};  // s

  void Open(int channel, double seconds) {
    open[channel] = true;
    halfLife[channel] = seconds;
  }
  int Count() const;
};

// Of two open beta channels, beta- closes when Qb- + 1.9 < Qb+, else beta+
// when Qb+ + 0.9 < Qb- (MeV).
void CompeteBetaChannels(DecayChannels& channels, double qBetaMinus, double qBetaPlus);
// Closes the channels slower than thresholdStable (all of them when the
// database half-life is), then, with more than one left, those slower than
// Tcut = the fastest x 100 / branchRatio (%), then the slowest until at most
// two are left. Returns Tcut (s).
double KeepLeadingChannels(DecayChannels& channels, double databaseHalfLife, double thresholdStable,
                           double branchRatio);
// The state the channels predict: 0 for an unbound nucleus, one channel or a
// listed pair of channels give their state, anything else 1 (Stable).
int PredictedChartState(bool bound, const DecayChannels& channels);
// Whether the chart state disagrees with the analysis. decayCode is that of
// DecayModes, protonHalfLife (s) that of proton emission.
bool IsChartConflict(int state, bool bound, int decayCode, double protonHalfLife, double thresholdUnbound,
                     const DecayChannels& channels);

// Texts and pictures of the analysis dialog.
enum DecayAnalysisControl : int {
  kAnalysisQBetaMinus = 16686,
  kAnalysisQBetaPlus = 16687,
  kAnalysisS2n = 16688,
  kAnalysisS2p = 16689,
  kAnalysisQAlpha = 16690,
  kAnalysisS1n = 16691,
  kAnalysisS1p = 16692,
  kAnalysisDatabaseHalfLife = 18120,  // then beta, alpha, proton, fission
  kAnalysisPredictedState = 9181,
  kConflictPicture = 9129,
};

struct DecayAnalysis {
  bool bound = false;
  int decayCode = 0;
  bool conflict = false;
  int predictedState = 0;
  double tcut = 0;
  DecayChannels channels;
  DecayCalculatorView view;
};

// The analysis of the nucleus against its chart state under the options.
DecayAnalysis AnalyseDecay(const Celement& nucleus, int chartState, const ProgramOptions& options);

}  // namespace zefa
