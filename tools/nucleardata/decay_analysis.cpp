/*
 * Decides which decay channels of a nucleus are open, which of them lead, and whether the nuclide
 * chart agrees. DecayAnalyser collects half-lives first and energies second, because the energy
 * rows open channels with the half-lives already found. The open channels then pass through the
 * beta competition and the half-life cut, and what is left gives both the conflict flag and the
 * predicted state. Texts and picture flags for the dialog are filled along the way in the same
 * result.
 */
#include "tools/nucleardata/decay_analysis.h"

#include <algorithm>
#include <string>
#include <utility>

#include "deexcitation/decay_half_lives.h"
#include "deexcitation/half_life_methods.h"
#include "foundation/chart_tables.h"
#include "foundation/mass_model.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

int DecayChannels::Count() const { return static_cast<int>(std::count(open.begin(), open.end(), true)); }

// Both channels stay open in the band between the two margins. Qb- = 0.5 and Qb+ = 3 close beta-,
// since 2.4 < 3; Qb- = 2 and Qb+ = 1 close beta+, since 1.9 < 2; Qb- = 1 and Qb+ = 2 close
// neither.
void CompeteBetaChannels(DecayChannels& channels, double qBetaMinus, double qBetaPlus) {
  if (!channels.open[kChartBetaMinus] || !channels.open[kChartBetaPlus]) return;
  if (qBetaMinus + 1.9 < qBetaPlus)
    channels.open[kChartBetaMinus] = false;
  else if (qBetaPlus + 0.9 < qBetaMinus)
    channels.open[kChartBetaPlus] = false;
}

// Example: open half-lives of 1, 50 and 5000 s with a branch ratio of 1 % give Tcut = 1 * 100 / 1
// = 100 s, so the 5000 s channel closes and two are left.
double KeepLeadingChannels(DecayChannels& channels, double databaseHalfLife, double thresholdStable,
                           double branchRatio) {
  // Starting from the threshold gives Tcut a defined value even when no channel survives the loop.
  double fastest = thresholdStable;
  for (int k = 0; k < kChartDecayChannelCount; ++k) {
    if (!channels.open[k]) continue;
    if (databaseHalfLife > thresholdStable || channels.halfLife[k] > thresholdStable)
      channels.open[k] = false;
    else
      fastest = std::min(fastest, channels.halfLife[k]);
  }
  // The floor of 1e-5 keeps a branch ratio of zero from dividing by zero.
  const double tcut = fastest * 100 / std::max(branchRatio, 1e-5);
  if (channels.Count() <= 1) return tcut;
  do {
    int slowest = -1;
    for (int k = 0; k < kChartDecayChannelCount; ++k) {
      if (!channels.open[k]) continue;
      // Channels beyond Tcut close before the slowest is chosen. Of equal half-lives the first
      // index counts as slowest, so when both beta channels share one half-life and one must go,
      // beta- closes first.
      if (channels.halfLife[k] > tcut)
        channels.open[k] = false;
      else if (slowest < 0 || channels.halfLife[k] > channels.halfLife[slowest])
        slowest = k;
    }
    // With more than two channels open, the loop above has met a survivor, so slowest is a valid
    // index here.
    if (channels.Count() > 2) channels.open[slowest] = false;
  } while (channels.Count() > 2);
  return tcut;
}

// Ranking plays no part, only which channels are open. Proton with beta-, proton with fission, no
// channel, or more than two channels match no entry and give Stable.
int PredictedChartState(bool bound, const DecayChannels& channels) {
  if (!bound) return kStateAbsent;
  const auto& open = channels.open;
  if (channels.Count() == 1) {
    constexpr std::pair<int, int> kSingle[] = {
        {kChartBetaMinus, 3}, {kChartBetaPlus, 2}, {kChartAlpha, 5}, {kChartProton, 8}, {kChartFission, 11}};
    for (auto [channel, state] : kSingle)
      if (open[channel]) return state;
  }
  if (channels.Count() == 2) {
    struct Pair { int first, second, state; };
    constexpr Pair kPairs[] = {{kChartAlpha, kChartBetaPlus, 6},    {kChartProton, kChartBetaPlus, 9},
                               {kChartProton, kChartAlpha, 10},     {kChartBetaMinus, kChartBetaPlus, 4},
                               {kChartBetaMinus, kChartAlpha, 7},   {kChartFission, kChartAlpha, 14},
                               {kChartFission, kChartBetaPlus, 12}, {kChartFission, kChartBetaMinus, 13}};
    for (const Pair& pair : kPairs)
      if (open[pair.first] && open[pair.second]) return pair.state;
  }
  return kStateStable;
}

// Absent and unbound states agree with an unbound nucleus, and also with a bound one of decay code
// 5 or 6 whose proton half-life is below the threshold. For the other states an unbound nucleus is
// a conflict, and this is tested before the unknown state is let through.
bool IsChartConflict(int state, bool bound, int decayCode, double protonHalfLife, double thresholdUnbound,
                     const DecayChannels& channels) {
  if (state == kStateAbsent || state == kStateUnbound) {
    const bool shortProtonEmitter = (decayCode == 5 || decayCode == 6) && protonHalfLife < thresholdUnbound;
    return bound && !shortProtonEmitter;
  }
  if (!bound) return true;
  if (state == kStateUnknown) return false;
  if (state == kStateStable) return channels.Count() != 0;
  // The match must be exact: a channel the chart lacks and a chart decay the analysis lacks both
  // count as conflicts.
  for (int k = 0; k < kChartDecayChannelCount; ++k)
    if (channels.open[k] != StateHasDecayMode(state, k)) return true;
  return false;
}

namespace {

constexpr double kNoValue = -777;
constexpr double kShownAsStable = 9e19;

// One row of energies: the value's text and which of its three pictures
// (closed, open, unbound) shows; none without a value.
struct EnergyRow {
  int text;
  std::array<int, 3> pictures;
};
constexpr EnergyRow kRowQBetaMinus{kAnalysisQBetaMinus, {9140, 9141, 9142}};
constexpr EnergyRow kRowQBetaPlus{kAnalysisQBetaPlus, {9144, 9145, 9146}};
constexpr EnergyRow kRowS1p{kAnalysisS1p, {9148, 9149, 9150}};
constexpr EnergyRow kRowS2p{kAnalysisS2p, {9152, 9153, 9154}};
constexpr EnergyRow kRowS1n{kAnalysisS1n, {9158, 9159, 9160}};
constexpr EnergyRow kRowS2n{kAnalysisS2n, {9162, 9163, 9164}};
constexpr EnergyRow kRowQAlpha{kAnalysisQAlpha, {9165, 9166, 9167}};
constexpr std::array<int, 3> kFissionPictures = {9170, 9171, 9172};
enum RowPicture : int { kClosed = 0, kOpen = 1, kMakesUnbound = 2, kNoPicture = -1 };

// Turns one picture on and the other two off. kNoPicture equals no index, so it hides the three
// together.
void ShowPicture(DecayCalculatorView& view, const std::array<int, 3>& pictures, int shown) {
  for (int i = 0; i < 3; ++i) view.shown[pictures[i]] = i == shown;
}

// Serves one analysis: Run moves the result out, so an object cannot be run twice. It keeps
// references, so nucleus and options must outlive it.
class DecayAnalyser {
 public:
  DecayAnalyser(const Celement& nucleus, const ProgramOptions& options) : nucleus_(nucleus), options_(options) {}

  DecayAnalysis Run(int chartState) {
    int code = 0;
    result_.bound = !IsUnbound(nucleus_, &code);
    result_.decayCode = code;
    // The order is fixed: Energies reads the half-lives, may clear bound and opens the channels
    // that the steps after it narrow down.
    HalfLives();
    Energies();
    CompeteBetaChannels(result_.channels, qBetaMinus_, qBetaPlus_);
    result_.tcut = KeepLeadingChannels(result_.channels, tdb_, options_.HalflifeThresholdStable,
                                       options_.DecayBranchRatio);
    // Uses the bound flag as Energies left it, which may differ from the first answer of
    // IsUnbound.
    result_.conflict = IsChartConflict(chartState, result_.bound, code, tp_, options_.HalflifeThresholdUnbound,
                                       result_.channels);
    result_.predictedState = PredictedChartState(result_.bound, result_.channels);
    Text(kAnalysisPredictedState, gNuclideStateText[result_.predictedState]);
    result_.view.shown[kConflictPicture] = result_.conflict;
    // A member is not moved implicitly on return, so the move is spelled out to spare a copy of
    // the view.
    return std::move(result_);
  }

 private:
  void Text(int id, std::string text) { result_.view.texts[id] = std::move(text); }
  // As used in this class, codes 0 to 3 are S1n, S2n, S1p and S2p, 4 is Q alpha, and 5 and 6 are
  // Qb- and Qb+.
  double Property(int code, int massCode = kWorkingTableCode) const {
    return NuclearProperty(nucleus_, code, nullptr, massCode);
  }

  void HalfLives() {
    const bool bound = result_.bound;
    // Stands in for a missing model half-life. Half the threshold is short enough to pass the
    // stability cut, yet long enough to lose against a fast channel.
    const double stableHalf = options_.HalflifeThresholdStable * 0.5;
    tdb_ = HalfLifeByMethod(nucleus_, 0, false);
    Text(kAnalysisDatabaseHalfLife, tdb_ > kShownAsStable ? "stable"
                                    : tdb_ < 0            ? (bound ? " " : "unbound")
                                                          : Format("%.2e", tdb_));
    std::string text = " ";
    if (bound) {
      tbeta_ = HalfLifeByMethod(nucleus_, 1, false);
      if (tbeta_ < 0) {
        // Set even when neither beta Q value is positive; that does no harm because Energies opens
        // a beta channel only for Q > 0. For an unbound nucleus this block is skipped and tbeta_
        // keeps kNoValue.
        tbeta_ = stableHalf;
        text = Property(5) > 0 || Property(6) > 0 ? "* 1e-4 *" : " ";
      } else {
        text = Format("%.2e", tbeta_);
      }
    }
    Text(kAnalysisDatabaseHalfLife + 1, text);
    text = " ";
    if (bound) {
      talpha_ = HalfLifeByMethod(nucleus_, 2, false);
      if (talpha_ < 0) {
        const bool energetic = Property(4) > 6;
        talpha_ = energetic ? stableHalf : 1e20;
        text = energetic ? "* 1e-5 *" : " ";
      } else {
        text = Format("%.2e", talpha_);
      }
    }
    Text(kAnalysisDatabaseHalfLife + 2, text);
    tp_ = HalfLifeByMethod(nucleus_, 3, false);
    const int Z = nucleus_.GetZ();
    // A negative half-life means unbound above Z = 2. For Z up to 2 the cell stays blank, as it
    // does for values beyond 9e19 s.
    Text(kAnalysisDatabaseHalfLife + 3, tp_ < 0 && Z > 2                  ? "xp-unbound"
                                        : tp_ > kShownAsStable || Z <= 2 || tp_ < 0 ? " "
                                                                           : Format("%.1e", tp_));
    tsf_ = HalfLifeByMethod(nucleus_, 4, false);
    // A missing fission half-life becomes 1e20 s, so its text is blank and a stability threshold
    // below that keeps fission closed.
    if (tsf_ < 0) tsf_ = 1e20;
    Text(kAnalysisDatabaseHalfLife + 4, tsf_ > kShownAsStable ? " " : Format("%.1e", tsf_));
  }

  // Shows the energy; false (and no picture) without a value.
  bool ShowEnergy(const EnergyRow& row, double value) {
    // The caller picks the picture when this returns true, so pictures are set here just for the
    // missing value.
    const bool known = value != kNoValue;
    Text(row.text, known ? Format("%.4f", value) : " ");
    if (!known) ShowPicture(result_.view, row.pictures, kNoPicture);
    return known;
  }

  // A proton row: closed when bound, else unbound or open with T_p.
  void ProtonRow(const EnergyRow& row, double separation, int unboundCode) {
    if (!ShowEnergy(row, separation)) return;
    int picture = kClosed;
    // A separation energy of zero counts as not bound. One- and two-proton rows share the proton
    // channel and tp_, so opening it from both has the effect of opening it once.
    if (separation <= 0) {
      picture = result_.decayCode == unboundCode || tp_ < options_.HalflifeThresholdUnbound ? kMakesUnbound : kOpen;
      if (picture == kMakesUnbound)
        result_.bound = false;
      else
        result_.channels.Open(kChartProton, tp_);
    }
    ShowPicture(result_.view, row.pictures, picture);
  }

  void Energies() {
    const int formula = gMassModel != nullptr ? gMassModel->GetMassFormula() : 0;
    // Rows in this method share one mass code, while the Property calls in HalfLives use the
    // default one.
    const int massCode = s_mass::MakeCode(0, 2, formula);
    const int Z = nucleus_.GetZ(), N = nucleus_.GetN();
    const double qbm = Property(5, massCode), qbp = Property(6, massCode);
    qBetaMinus_ = qbm;
    qBetaPlus_ = qbp;
    if (ShowEnergy(kRowQBetaMinus, qbm)) {
      ShowPicture(result_.view, kRowQBetaMinus.pictures, qbm > 0 ? kOpen : kClosed);
      if (qbm > 0) result_.channels.Open(kChartBetaMinus, tbeta_);
    }
    if (ShowEnergy(kRowQBetaPlus, qbp)) {
      ShowPicture(result_.view, kRowQBetaPlus.pictures, qbp > 0 ? kOpen : kClosed);
      if (qbp > 0) result_.channels.Open(kChartBetaPlus, tbeta_);
    }
    // The neutron rows only show pictures; a negative separation energy here neither clears bound
    // nor opens a channel.
    for (const auto& [row, code] : {std::pair{kRowS1n, 0}, std::pair{kRowS2n, 1}}) {
      const double separation = Property(code, massCode);
      if (ShowEnergy(row, separation)) ShowPicture(result_.view, row.pictures, separation > 0 ? kClosed : kMakesUnbound);
    }
    // A lone proton has no separation energy, so its row is left without text or picture.
    ProtonRow(kRowS1p, Z == 1 && N == 0 ? kNoValue : Property(2, massCode), 3);
    if (Z == 2 && N == 0) {
      // ShowEnergy blanks the text and hides the pictures, so the unbound picture has to be
      // switched on after it.
      ShowEnergy(kRowS2p, kNoValue);
      ShowPicture(result_.view, kRowS2p.pictures, kMakesUnbound);
      result_.bound = false;
    } else {
      ProtonRow(kRowS2p, Property(3, massCode), 4);
    }
    AlphaRow(Property(4, massCode));
    // Fission opens on the half-life alone, and a value equal to the threshold counts as open.
    const bool fissionOpen = !(tsf_ > options_.HalflifeThresholdStable);
    ShowPicture(result_.view, kFissionPictures, fissionOpen ? kOpen : kClosed);
    if (fissionOpen) result_.channels.Open(kChartFission, tsf_);
  }

  void AlphaRow(double qAlpha) {
    if (!ShowEnergy(kRowQAlpha, qAlpha)) return;
    int picture = kClosed;
    if (qAlpha >= 0) {
      // Tests run from fastest to slowest: unbound first, then open up to the stability threshold.
      // An alpha decay slower than that keeps the closed picture although Q is not negative.
      if (result_.decayCode == 7 || talpha_ < options_.HalflifeThresholdUnbound) {
        picture = kMakesUnbound;
        result_.bound = false;
      } else if (talpha_ <= options_.HalflifeThresholdStable) {
        picture = kOpen;
        result_.channels.Open(kChartAlpha, talpha_);
      }
    }
    ShowPicture(result_.view, kRowQAlpha.pictures, picture);
  }

  const Celement& nucleus_;
  const ProgramOptions& options_;
  DecayAnalysis result_;
  double tdb_ = kNoValue, tbeta_ = kNoValue, talpha_ = kNoValue, tp_ = kNoValue, tsf_ = kNoValue;
  double qBetaMinus_ = kNoValue, qBetaPlus_ = kNoValue;
};

}  // namespace

DecayAnalysis AnalyseDecay(const Celement& nucleus, int chartState, const ProgramOptions& options) {
  // The temporary analyser lives until the end of this statement, so its references to the
  // arguments stay valid for the run.
  return DecayAnalyser(nucleus, options).Run(chartState);
}

}  // namespace zefa
