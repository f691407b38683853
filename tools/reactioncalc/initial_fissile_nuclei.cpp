/*
 * Finds which fissile nuclei feed one chosen final fission fragment, with state_ recording how far
 * the search has come. The first stage takes over a cascade run, may add the beam's Coulomb
 * fission to it, and counts the nuclei that pass the thresholds. The second stage walks that run
 * again with the same IsUsed test, passes each nucleus or its three samples through the fission
 * model, and weights the results by the yield of the final fragment. These points are then folded
 * into histograms and reduced to a centre with widths. The counts size and time the second stage,
 * so changed thresholds or sampling need a Recount before RunStageTwo.
 */
#include "tools/reactioncalc/initial_fissile_nuclei.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "deexcitation/abra_abla.h"
#include "deexcitation/electromagnetic_excitation.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/fission_fragment_yields.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/escape_poll.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/random.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "numerics/histogram_folding.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "reactions/abrasion_fission_limits.h"
#include "reactions/fission_kinematics.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "tools/reactioncalc/two_column_file.h"

namespace zefa {
namespace {

constexpr int kIfnHistogramIntervals = 300;
// The Coulomb-fission curve of the beam: 32 intervals on 2 to 70 MeV.
constexpr int kCoulombCurveIntervals = 32;
constexpr double kCoulombCurveLow = 2, kCoulombCurveHigh = 70;
constexpr double kSpeedOfLightCmPerNs = 29.9792458;
constexpr const char* kDetailedHeader = "!~\tEl\tZ\tN\tPri\tCS\tE*\tVcm\tdN\tdZ\n";

using Clock = std::chrono::steady_clock;
using WeightedPoints = std::vector<std::pair<double, double>>;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string RemainingText(double seconds) {
  // An estimate that has run below zero is shown as zero; the hours wrap at 24, so 90000 s reads
  // 01:00:00.
  const long s = std::lround(std::max(seconds, 0.0));
  return Format(": remains %02ld:%02ld:%02ld", s / 3600 % 24, s / 60 % 60, s % 60);
}

// The weighted points of one quantity folded into its histogram.
void FoldWeightedPoints(const WeightedPoints& points, distribution& histogram, double sigma) {
  histogram.Clear();
  if (points.empty()) return;
  // A curve of n intervals takes n + 1 points and needs at least one interval. A single sample is
  // therefore put twice at the same x, the second time with weight 0, so it is not counted double.
  const int n = std::max<int>(static_cast<int>(points.size()) - 1, 1);
  distribution2 curve(0, 1, n);
  for (int i = 0; i <= n; ++i) {
    const auto& [x, w] = points[std::min<std::size_t>(i, points.size() - 1)];
    curve.PutPoint(i, x, i < static_cast<int>(points.size()) ? w : 0.0);
  }
  curve.UpdateRange();
  FoldIntoHistogram(curve, histogram, sigma);
}

// The smoothing sigma in the unit of each quantity: MeV for the excitations, cm/ns for the
// velocity. The evaporated nucleon, neutron and proton numbers share the default. With three
// samples the fissile excitation is smoothed less, by the factor that also narrows each sample.
double FoldingWidth(int kind) {
  switch (kind) {
    case kIfnFissileExcitation:
      return gPrefragmentSettings.widthByAbradedMass[1] * (gIfnSettings.threePoints ? kIfnPointWidthFactor : 1.0);
    case kIfnFragmentExcitation:
      return gOptions->FisEXsigma;
    case kIfnVelocity:
      return 0.007;
    default:
      return 0.1;
  }
}

}  // namespace

// The base class gets the undivided values; only this element's own fields are split. For 10 mb,
// 100 MeV and width 20 MeV, sample 1 becomes 1.564 mb at 76.45 MeV with width 15.12 MeV. The
// excitation must be shifted before the width is narrowed, because the offsets count in full
// widths. The three weights add up to 1, so the nucleus keeps its cross section.
IFN_element::IFN_element(const Celement& nucleus, double cs, double ex, double w, int k, bool threePoints)
    : AF_FissileNucleus(nucleus, cs, ex, 1), excitation(ex), width(w), crossSection(cs) {
  if (!threePoints) return;
  point = k;
  crossSection *= kIfnPointWeights[k];
  excitation += kIfnPointOffsets[k] * width;
  width *= kIfnPointWidthFactor;
}

IfnStatistic HistogramStatistic(distribution& histogram, int statistics) {
  // An empty histogram gives zeros for the centre and both widths.
  if (histogram.MaxValue() <= 0) return {};
  if (statistics == kIfnMean) {
    const double sigma = histogram.ComputeMeanAndSigma();
    return {histogram.StoredMean(), sigma, sigma};
  }
  IfnStatistic s;
  // Both calls share one centre variable, left side first, so their order matters. Every choice
  // other than mean or most probable is treated as the median.
  s.left = histogram.LeftSigma(statistics == kIfnMostProbable ? 1 : 2, &s.centre);
  s.right = histogram.RightSigma(3, &s.centre);
  return s;
}

InitialFissileNucleiSearch::InitialFissileNucleiSearch(const Celement& finalFragment)
    : logPath(JoinPath(gCrossSectionFolder, "IFN.log")), finalFragment_(finalFragment.GetZ(), finalFragment.GetN()) {
  // FreeStageTwo and the folding dereference each of these pointers unchecked, so all must exist
  // from construction on.
  for (auto& h : histograms_) h = std::make_unique<distribution>(0, 1, kIfnHistogramIntervals);
  RebuildDetailedOutputName();
}

// Defined here because the header only forward-declares ManagementAbrationAblation, and the
// unique_ptr needs the complete type to delete it.
InitialFissileNucleiSearch::~InitialFissileNucleiSearch() = default;

void InitialFissileNucleiSearch::SetFinalFragment(const Celement& fragment) {
  finalFragment_ = Celement(fragment.GetZ(), fragment.GetN());
  RebuildDetailedOutputName();
}

// RunStageOne hands zStop_ to the cascade and IsUsed compares with nStop_; both are 0 until this
// has run. A present result was made with the old limits and is dropped.
void InitialFissileNucleiSearch::ApplyCoefficients() {
  const int Z = gProjectile ? gProjectile->GetZ() : 0;
  const int N = gProjectile ? gProjectile->GetN() : 0;
  zStop_ = StopNumber(Z, gOptions->AbrasionFissionZbCoef);
  nStop_ = StopNumber(N, gOptions->AbrasionFissionNbCoef);
  if (state_ > 0) Reset();
}

double InitialFissileNucleiSearch::FissionCrossSection(const AbraAbla& nucleus) {
  return nucleus.toDaughter[kChannelFission];
}

// Count and RunStageTwo both select with this test, which keeps the expected and the computed
// number of elements equal. A cross section exactly at the threshold is not used. Z is not tested
// here, since the cascade itself gets zStop_ as its limit.
bool InitialFissileNucleiSearch::IsUsed(const AbraAbla& nucleus) const {
  const double cs = FissionCrossSection(nucleus);
  return cs > 0 && nucleus.GetN() >= nStop_ && cs > gOptions->AbrasionFissionCSthreshold;
}

bool InitialFissileNucleiSearch::RunStageOne(bool parentWindow) {
  if (state_ != 0 || gProjectile == nullptr || !AbrasionFissionCoefficientsValid(*gOptions)) return false;
  // Reset keeps the old run in memory, so it is released here before the next cascade is built.
  run_.reset();
  const Celement beam(gProjectile->GetZ(), gProjectile->GetN());
  UseRun(std::make_unique<ManagementAbrationAblation>(parentWindow, beam, 0, kRunAbrasionAblation, false, zStop_,
                                                      EvaporationFiles{}, 10, 20, 1, kShapeGaussian,
                                                      &finalFragment_, 0));
  return true;
}

// Takes ownership of the run. The Coulomb channel has to be added before Count, or the beam
// nucleus would be missing from the totals. Clearing coulomb_ first leaves zeros when the channel
// is switched off.
void InitialFissileNucleiSearch::UseRun(std::unique_ptr<ManagementAbrationAblation> run) {
  FreeStageTwo();
  run_ = std::move(run);
  coulomb_ = {};
  if (gIfnSettings.coulombFission && gProjectile != nullptr) AddCoulombFission();
  Count();
  state_ = 1;
}

void InitialFissileNucleiSearch::AddCoulombFission() {
  distribution2 curve(kCoulombCurveLow, kCoulombCurveHigh, kCoulombCurveIntervals);
  EMFissionProbability(false, curve, gProjectile->GetEnergy(), kCoulombCurveHigh);
  IfnCoulombChannel& c = coulomb_;
  c.total = curve.Integral();
  c.left = curve.LeftSigma(2, &c.centre);
  c.right = curve.RightSigma(3, &c.centre);
  // The cascade of the beam holds the beam itself as its first prefragment: then that nucleus takes the channel.
  const int Z = gProjectile->GetZ(), N = gProjectile->GetN();
  // Whether the beam was just added or was found in the run, the cursor is expected to stand on it
  // afterwards. A centre of 12 MeV with widths 3 and 5 gives an initial range of 9 to 17 MeV.
  if (!run_->AddInitial(Z, N, c.centre - c.left, c.centre + c.right, c.total, kShapeGaussian) &&
      !run_->Find(Z, N, false))
    return;
  AbraAbla& beam = *run_->Cursor();
  // The Coulomb value replaces the nucleus's fission cross section and is not added to it.
  // FissionCrossSection reads this same slot, so counting and stage two need no special case for
  // the beam.
  beam.toDaughter[kChannelFission] = c.total;
  beam.fissionMean = c.centre;
  beam.fissionSigma = c.left;
}

void InitialFissileNucleiSearch::Count() {
  inRegion_ = used_ = 0;
  total_ = workEstimate_ = 0;
  if (!run_) return;
  for (AbraAbla* a = run_->First(); a != nullptr; a = run_->Next()) {
    const double cs = FissionCrossSection(*a);
    if (cs <= 0) continue;
    // The total covers every nucleus that fissions, including those below the threshold or N_stop;
    // only the used ones add to the work estimate.
    total_ += cs;
    ++inRegion_;
    if (!IsUsed(*a)) continue;
    ++used_;
    // The time for one nucleus is taken to grow with the square of its excitation; RunStageTwo
    // measures its progress in the same unit.
    workEstimate_ += a->fissionMean * a->fissionMean;
  }
  // Slightly low, because the outer samples add their offsets: 100 MeV with width 20 MeV is
  // estimated as 30000, while its samples sum to about 31109.
  if (gIfnSettings.threePoints) workEstimate_ *= 3;
}

// For changed thresholds or sampling. The Coulomb channel stays as UseRun left it, so switching
// that option needs a new stage one.
void InitialFissileNucleiSearch::Recount() {
  state_ = 1;
  FreeStageTwo();
  Count();
}

// The run itself is kept, but with used_ at 0 RunStageTwo refuses to start until stage one has
// been done again.
void InitialFissileNucleiSearch::Reset() {
  state_ = 0;
  FreeStageTwo();
  inRegion_ = used_ = 0;
  total_ = workEstimate_ = 0;
}

// Leaves state_ alone; the callers set it as they need.
void InitialFissileNucleiSearch::FreeStageTwo() {
  elements_.clear();
  gatedCS_ = 0;
  for (auto& h : histograms_) h->Clear();
  statistics_.fill({});
  zStatistic_ = nStatistic_ = {};
}

bool InitialFissileNucleiSearch::RunStageTwo() {
  if (!run_ || used_ < 1 || used_ > kIfnMaxUsedNuclei) return false;
  // The file is opened before the earlier results are freed, so a failure here leaves them in
  // place.
  std::unique_ptr<AtomicFileWriter> detailed;
  if (gIfnSettings.detailedOutput) {
    detailed = std::make_unique<AtomicFileWriter>(detailedOutputPath);
    if (detailed->Failed()) {
      User().MessageBox("Can't open result file!", detailedOutputPath, mb::kOk | mb::kIconError);
      return false;
    }
    detailed->Write(kDetailedHeader);
  }
  TMyGauge gauge("Initial Fissile Nuclei Search", -100 - static_cast<int>(100 * Random()),
                 -static_cast<int>(100 * Random()));
  gauge.SetText("Initialization");
  gauge.Start();
  gauge.SetValue(0);
  const Clock::time_point start = Clock::now();
  gAbortCalculation = 0;
  FreeStageTwo();

  const int points = gIfnSettings.threePoints ? 3 : 1;
  const std::size_t capacity = static_cast<std::size_t>(used_) * points;
  elements_.reserve(capacity);
  std::vector<WeightedPoints> weighted(kIfnHistogramCount);
  distribution zHistogram(0, 200, 200), nHistogram(0, 500, 500);
  double workDone = 0;
  // The capacity test stops the walk at the number counted in stage one, even if the settings have
  // changed since then.
  for (AbraAbla* a = run_->First(); a != nullptr && elements_.size() < capacity; a = run_->Next()) {
    if (!IsUsed(*a)) continue;
    for (int k = 0; k < points && elements_.size() < capacity; ++k) {
      elements_.emplace_back(*a, FissionCrossSection(*a), a->fissionMean, a->fissionSigma, k, points == 3);
      IFN_element& element = elements_.back();
      const std::size_t i = elements_.size() - 1;
      std::string status = element.GetText();
      if (i > 0) {
        // Only the previous element is finished at this point, so its work is added now. With
        // 10000 of 30000 done in 2 s, the remaining 20000 are shown as 4 s. The floor of 1
        // prevents a division by zero.
        workDone += elements_[i - 1].excitation * elements_[i - 1].excitation;
        const double rate = SecondsSince(start) / std::max(workDone, 1.0);
        status += RemainingText((workEstimate_ - workDone) * rate);
      }
      gauge.SetText(status);
      gauge.SetValue(static_cast<int>(i * 100 / capacity));
      if (EscapePressed()) gAbortCalculation = 1;
      // After an abort the remaining elements are still listed, with a final cross section of 0,
      // but not computed. The statistics then cover what was finished before.
      if (gAbortCalculation) continue;
      ComputeElement(element, weighted, zHistogram, nHistogram);
      // The row number is the position among all elements, so numbers are missing where an element
      // does not reach the fragment.
      if (detailed && element.finalCS > 0) detailed->Write(DetailedRow(element, static_cast<int>(i) + 1));
    }
  }
  gauge.Finish();
  if (detailed && detailed->Commit() != FileReplaceResult::kWritten)
    User().MessageBox("Can't open result file!", detailedOutputPath, mb::kOk | mb::kIconError);
  // In a batch the flag stays set, so that RunBatch sees it and skips its remaining rows.
  if (!batch_) gAbortCalculation = 0;

  if (gatedCS_ > 0) ComputeStatistics(weighted, zHistogram, nHistogram);
  if (gIfnSettings.generalLog && !AppendLog(SecondsSince(start))) return false;
  state_ = 2;
  return true;
}

// Runs the model for one element and files its results as points weighted by W, the yield of the
// final fragment. Nuclei that feed the fragment strongly thus dominate the statistics. The cross
// section and excitation are set before Compute, and the yield is read after it.
void InitialFissileNucleiSearch::ComputeElement(IFN_element& element, std::vector<WeightedPoints>& points,
                                                distribution& zHistogram, distribution& nHistogram) {
  const auto model = std::make_unique<FissionCS>(element, kAbrasionFissionMiddle);
  FissionCS& fission = *model;
  fission.SetCrossSection(element.crossSection, false);
  fission.SetExcitationEnergy(element.excitation, true);
  const int Zf = finalFragment_.GetZ(), Nf = finalFragment_.GetN();
  fission.Compute(Zf, Zf + 2);
  const double W = fission.FragmentCrossSection(Zf, Nf, false);
  element.finalCS = W > 0 ? W : 0;
  if (W <= 0) return;
  gatedCS_ += W;
  double partnerAtScission = 0;
  fission.FragmentPairExcitation(finalFragment_, element.fragmentExcitation, partnerAtScission);
  element.nucleons = fission.MeanEvaporatedNucleons(finalFragment_);
  element.neutrons = fission.MeanEvaporatedNeutrons(finalFragment_);
  // Protons come from the difference of two separate means, which can be zero or slightly
  // negative; the floor keeps the value positive.
  element.protons = std::max(element.nucleons - element.neutrons, 1e-9);
  points[kIfnFissileExcitation].emplace_back(element.excitation, W);
  points[kIfnFragmentExcitation].emplace_back(element.fragmentExcitation, W);
  points[kIfnNucleons].emplace_back(element.nucleons, W);
  points[kIfnNeutrons].emplace_back(element.neutrons, W);
  points[kIfnProtons].emplace_back(element.protons, W);
  // GetN of the element is its neutron number, but GetN of a histogram is its number of intervals.
  // The clamp keeps the index within 0 to that number.
  zHistogram.AddValue(std::clamp(element.GetZ(), 0, zHistogram.GetN()), W);
  nHistogram.AddValue(std::clamp(element.GetN(), 0, nHistogram.GetN()), W);
  Celement primary, partner;
  double primaryExcitation = 0, partnerExcitation = 0, primaryEnergy = 0, partnerEnergy = 0;
  const double E = gProjectile ? gProjectile->GetEnergy() : 0;
  // When the kinematics finds no solution the velocity stays 0 and gets no point, so this
  // histogram may hold fewer points than the others.
  if (FissionFragmentKinematics(finalFragment_, E, element.excitation, primary, partner, primaryExcitation,
                                partnerExcitation, primaryEnergy, partnerEnergy, fission, false) == 1) {
    element.velocity = BetaFromEnergy(primaryEnergy) * kSpeedOfLightCmPerNs;
    points[kIfnVelocity].emplace_back(element.velocity, W);
  }
}

// The Z and N histograms belong to RunStageTwo and end with it; only their statistics are kept in
// the object.
void InitialFissileNucleiSearch::ComputeStatistics(const std::vector<WeightedPoints>& points,
                                                   distribution& zHistogram, distribution& nHistogram) {
  const int statistics = gIfnSettings.statistics;
  for (int kind = 0; kind < kIfnHistogramCount; ++kind) {
    FoldWeightedPoints(points[kind], *histograms_[kind], FoldingWidth(kind));
    statistics_[kind] = HistogramStatistic(*histograms_[kind], statistics);
  }
  zStatistic_ = HistogramStatistic(zHistogram, statistics);
  nStatistic_ = HistogramStatistic(nHistogram, statistics);
}

void InitialFissileNucleiSearch::RunBatch(const std::string& listPath, int rows,
                                          const std::function<void()>& afterEach) {
  if (rows <= 0) return;
  batch_ = true;
  // The value -777 marks a row that the list did not fill; such rows are skipped below.
  std::vector<int> codes(rows, -777);
  if (ReadTwoColumnFile(listPath, codes.data(), nullptr, rows) <= 0) {
    batch_ = false;
    return;
  }
  const Clock::time_point start = Clock::now();
  TMyGauge gauge("IFN Batch mode", 550, -100);
  gauge.SetText("Initialization");
  gauge.Start();
  gauge.SetValue(0);
  // One cascade serves all rows, since only the final fragment changes. If it cannot run,
  // RunStageTwo returns false for each row.
  if (state_ == 0) RunStageOne(true);
  for (int i = 0; i < rows; ++i) {
    const int code = codes[i];
    // A code is 1000 Z + N: 50082 means Z = 50 and N = 82. The fragment is set even after an
    // abort, so the search ends on the last filled row.
    if (code != -777) SetFinalFragment(Celement(code / 1000, code % 1000));
    std::string status = Format("#%d - %s", i + 1, finalFragment_.GetText().c_str());
    // The mean time of the finished rows times the rows left: 3 of 10 rows in 60 s leave 140 s,
    // shown as 00:02:20.
    if (i > 0) status += RemainingText(SecondsSince(start) / i * (rows - i));
    gauge.SetText(status);
    gauge.SetValue(i * 100 / rows);
    if (code == -777 || gAbortCalculation) continue;
    FreeStageTwo();
    if (RunStageTwo() && gIfnSettings.showAfterBatchRun && afterEach) afterEach();
  }
  gauge.Finish();
  gAbortCalculation = 0;
  batch_ = false;
}

}  // namespace zefa
