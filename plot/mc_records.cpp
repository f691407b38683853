/*
 * Runs the counting side of a Monte Carlo transmission plot: it weighs and prepares one run object
 * per isotope, hands out events and sums the pairs that pass. Runs are added after an allocation,
 * then prepared. Each slice is prefetched, which first brings the runs up to date with the line
 * and the settings. Events are then read one by one from the workers, or transported on the
 * calling thread when the workers have none. The count of tried events numbers the events on both
 * paths and survives a new preparation. Once a followed block is lost, the set stays stopped until
 * it is freed.
 */
#include "plot/mc_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "documents/result_stamp_text.h"
#include "foundation/calculated_fragment.h"
#include "foundation/followed_table_files.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/monte_carlo_gate.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "plot/fragment_texts.h"
#include "plot/mc_ray_file.h"
#include "plot/mc_record_workers.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

constexpr int kPopupStep = 25;
constexpr int kStatusStep = 50;

// A format with a single number leaves b unused, which printf allows; text beyond 159 characters
// is cut.
std::string Printed(const char* format, int a, int b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

// With R[0] = 2, R[8 + k] = 30 and R[6] = 60 the weight is 1; for mechanism 10 with R[k] = 0.5 it
// becomes 0.5.
double IsotopeWeight(const Ccalc& fragment, int k) {
  const double r6 = fragment.GetResult(6);
  double w = r6 > 1e-50 ? fragment.GetResult(0) * fragment.GetResult(8 + k) / r6 : 0;
  const int mechanism = fragment.GetMechanism();
  if (mechanism >= 9 && mechanism <= 11) w *= fragment.GetResult(k);
  return w;
}

// Isotope i owns the stretch from i to i + 1 of the sampled axis, so a sample of 2.3 gives ceil 3,
// less 1, isotope 2. A sample of exactly 0 would give -1 and is clamped to 0. Without a sampler,
// turn 7 of 3 isotopes gives 1. The count must be at least 1, for the remainder and the clamp
// alike.
int DrawnIsotope(distribution2P* byWeight, long turn, int count) {
  const int i = byWeight ? static_cast<int>(std::ceil(byWeight->Sample())) - 1 : static_cast<int>(turn % count);
  return std::clamp(i, 0, count - 1);
}

std::string McSettingsStamp() {
  // The settings are there from the stage that makes the projectile on.
  // The runs that read an input rays file read it again after it changed on disk.
  return gInitStage >= 6
             ? DocumentResultsStamp() + "\n" + MonteCarloSettingsText() + GatesStampText() + "\ninput rays " +
                   std::to_string(InputRaysChanges())
             : std::string();
}

namespace {

// The stamp read with no work left writing what it reads (the working mass cells).
std::string SettledStamp() {
  SettleBackgroundWork();
  return McSettingsStamp();
}

}  // namespace

McRecordSet::McRecordSet(int recordKind) : recordKind_(recordKind) {}

namespace {
// The record set whose notice the status line shows; null when none does.
const McRecordSet* gNoticeOwner = nullptr;
}  // namespace

void ClearMcStatusNotice() {
  if (!gNoticeOwner) return;
  gNoticeOwner = nullptr;
  User().SetStatusText("");
}

McRecordSet::~McRecordSet() {
  // A pointer left behind could later match a new set at the same address.
  if (gNoticeOwner == this) ClearMcStatusNotice();
}

void McRecordSet::Notify(const std::string& text) {
  User().SetStatusText(text);
  gNoticeOwner = this;
}

int McRecordSet::AllocateMCRecords(int capacity) {
  FreeMCRecords();
  if (capacity < 1) return capacity;
  capacity_ = capacity;
  runs_.reserve(capacity);
  // One bin of width 1 per isotope: bin i + 1 spans i to i + 1, which DrawnIsotope turns back into
  // index i.
  weights_ = std::make_unique<distribution>(0, capacity, capacity);
  sampler_ = std::make_unique<distribution2P>(capacity);
  for (auto* sums : {&sumX_, &sumY_, &sumXX_, &sumYY_}) sums->assign(capacity, 0);
  passed_.assign(capacity, 0);
  tried_.assign(capacity, 0);
  return 1;
}

void McRecordSet::FreeMCRecords() {
  // The workers go first, as they keep a reference to this set and were built from its runs.
  workers_.reset();
  binding_.reset();
  lineLost_.clear();
  stream_.reset();
  // With an empty stamp the first preparation of the next set is not taken for a change of
  // settings.
  preparedStamp_.clear();
  workersRefused_ = false;
  runs_.clear();
  weights_.reset();
  sampler_.reset();
  capacity_ = 0;
  weightSum_ = rateSum_ = beamPps_ = 0;
  triedEvents_ = passedEvents_ = 0;
  sumX_.clear(), sumY_.clear(), sumXX_.clear(), sumYY_.clear(), passed_.clear(), tried_.clear();
}

int McRecordSet::AddMCRecord(std::unique_ptr<McIsotopeRun> run, double beamIntensityPps) {
  if (!run) return -2;
  if (GetMCRecordCount() >= capacity_) return -1;  // the run object goes with `run`
  // Earlier runs move to the edited line before the new one joins, so that one binding holds for
  // the whole set.
  if (!FollowLine()) return -1;
  if (recordKind_ == 0 || recordKind_ == 2) run->RefreshTransmission();
  if (!binding_) binding_.emplace();
  runs_.push_back(std::move(run));
  beamPps_ = beamIntensityPps;
  Weigh(GetMCRecordCount() - 1);
  return GetMCRecordCount();
}

// Adds to the running sums, so weighing the same index twice counts it twice unless WeighAll
// clears them first.
void McRecordSet::Weigh(int i) {
  const McIsotopeRun& run = *runs_[i];
  const double rate = IsotopeWeight(run.Fragment(), run.TargetResultIndex());
  const double w = run.UnitWeight() ? 1 : rate;
  weightSum_ += w;
  rateSum_ += rate;
  weights_->PutValue(i + 1, w);
  // A beam of 1000 pps over rates 3 and 1 gives 250 per event. The floor keeps the division finite
  // when the rates are all 0.
  beamPerEvent_ = beamPps_ / std::max(rateSum_, 1e-50);
}

int McRecordSet::LeaveOutRunsWithoutModel() {
  int left = 0;
  // Going down from the end, an erased run shifts only indexes already visited.
  for (int i = GetMCRecordCount() - 1; i >= 0; --i) {
    if (!runs_[i]->ModelMissing()) continue;
    runs_.erase(runs_.begin() + i);
    for (auto* sums : {&sumX_, &sumY_, &sumXX_, &sumYY_}) {
      sums->erase(sums->begin() + i);
      // A zero at the end keeps the array at the length of the capacity while later isotopes move
      // down one place with their sums.
      sums->push_back(0);
    }
    for (auto* counts : {&passed_, &tried_}) {
      counts->erase(counts->begin() + i);
      counts->push_back(0);
    }
    ++left;
  }
  if (left > 0) WeighAll();
  return left;
}

void McRecordSet::WeighAll() {
  weightSum_ = rateSum_ = 0;
  // Bins past the current count are cleared too; otherwise runs left out would keep a weight and
  // still be drawn.
  for (int i = 0; i < capacity_; ++i) weights_->PutValue(i + 1, 0);
  for (int i = 0; i < GetMCRecordCount(); ++i) Weigh(i);
}

bool McRecordSet::FollowLine() {
  if (!lineLost_.empty()) return false;
  if (!binding_ || binding_->Current()) return true;
  // The place in the random streams must be saved before the workers go, so that new ones continue
  // instead of repeating events.
  if (workers_) stream_ = workers_->Stream();
  workers_.reset();  // their lines are copies of the old one
  bool gone = false;
  const auto onLine = [this, &gone](const BLOCK* b) {
    BLOCK* now = binding_->Rebound(b);
    if (now && !now->IsEnabled()) now = nullptr;  // switched off: out of the beam line
    if (b && !now && lineLost_.empty()) lineLost_ = binding_->LabelOf(b);
    gone = gone || (b && !now);
    return now;
  };
  // The new runs are gathered aside, so runs_ is replaced only when every block and run was found.
  std::vector<std::unique_ptr<McIsotopeRun>> rebound;
  for (const auto& run : runs_) {
    rebound.push_back(run->Rebound(onLine));
    if (!rebound.back()) gone = true;
  }
  if (rayFile_) rayFile_->Rebind(onLine);
  if (gone) {
    // The label is still empty when a run could not be rebuilt although no block was missing; a
    // general word stands in for it.
    lineLost_ = BlockLeftTheLineText(lineLost_.empty() ? std::string("followed") : lineLost_);
    Notify(lineLost_);
    return false;
  }
  runs_ = std::move(rebound);
  for (auto& run : runs_) run->SetRayFileGeneration(rayFileGeneration_);
  // The new binding is taken last, because onLine looks blocks up through the old one.
  binding_.emplace();
  return true;
}

bool McRecordSet::PrepareOnLineInForce() {
  if (!binding_ || binding_->Current()) return lineLost_.empty();
  if (!FollowLine()) return false;
  PrepareAgain();
  return lineLost_.empty();
}

// The transmission comes before the weights, as in AddMCRecord, since weighing reads the
// fragment's results.
void McRecordSet::PrepareAgain() {
  if (recordKind_ == 0 || recordKind_ == 2)
    for (auto& run : runs_) run->RefreshTransmission();
  WeighAll();
  InitializeMCRecords();
}

int McRecordSet::InitializeMCRecords() {
  if (!FollowLine()) return 0;
  // Before the first preparation the stamp is empty, so the runs keep the gates they came with.
  if (!preparedStamp_.empty() && GatesStampText() != preparedGates_)
    for (auto& run : runs_) run->TakeGatesInForce();
  if (workers_) stream_ = workers_->Stream();
  workers_.reset();  // they copy the runs as they are prepared now
  workersRefused_ = false;
  TMyGauge popup("Isotopes for MC");
  popup.Start();
  popup.SetValue(0);
  const int count = GetMCRecordCount();
  for (int i = 0; i < count; ++i) {
    if (i % kPopupStep == 0) {
      popup.SetText(Printed("Initialization: %d from %d", i + 1, count));
      popup.SetValue((100 * i + 100) / count);
    }
    if ((i + 1) % kStatusStep == 0)
      User().SetStatusText(
          Printed("Initialization %d. Sometimes the Counter is stocked. Do not panic! Check CPU for speed", i + 1));
    const int r = runs_[i]->PrepareIsotope();
    if (r < 0) {
      User().MessageBox("MC array initalization error! Please contact to ZEFA++ authors. Sorry",
                        Printed("Error = %d", r), mb::kIconError);
      preparedStamp_.clear();  // nothing to follow
      // Counting from 1 keeps a failure of isotope 0 (-1) apart from the 0 of a stopped or empty
      // set.
      return -(i + 1);
    }
  }
  if (const int left = LeaveOutRunsWithoutModel(); left > 0)
    User().SetStatusText(Printed("%d of %d isotopes left out: their cross-section model was not calculated", left, count));
  // Built only after runs were left out, so the sampler sees the final weights.
  if (GetMCRecordCount() > 0) sampler_->BuildFromBins(2, false, *weights_);
  popup.Finish();
  TakePreparedStamp();
  return GetMCRecordCount();
}

void McRecordSet::TakePreparedStamp() {
  std::string stamp = SettledStamp();
  if (!preparedStamp_.empty() && stamp != preparedStamp_) {
    ++setupChanges_;
    // The sums restart but triedEvents_ does not, so isotopes drawn in turn go on from where they
    // were.
    ClearSums();
    Notify(kMcSettingsChangedText);
  }
  preparedStamp_ = std::move(stamp);
  preparedGates_ = GatesStampText();
  held_ = BackgroundWorkHeld();  // a hold that lives on may change more
}

bool McRecordSet::FollowSettingsInForce() {
  // A table rewritten on disk is replaced under a hold, and judged: the
  // results of the old contents go, and the runs read the new ones.
  const bool tablesChanged = FollowTableFiles();
  // If a line edit made the runs prepare again just now, TakePreparedStamp already took the new
  // stamp and renewed held_, so the same settings do not cause a second preparation.
  if (!PrepareOnLineInForce() || !(held_ || tablesChanged)) return false;
  held_ = BackgroundWorkHeld();  // a hold that lives on may change more
  if (preparedStamp_.empty() || SettledStamp() == preparedStamp_) return false;
  PrepareAgain();
  return true;
}

void McRecordSet::SetRayFileGeneration(bool on) {
  // The saved stream lets workers made after generation is switched off go on from here.
  if (on && workers_) stream_ = workers_->Stream();
  if (on) workers_.reset();
  rayFileGeneration_ = on;
  for (auto& run : runs_) run->SetRayFileGeneration(on);
}

McIsotopeRun* McRecordSet::GetMCRecord(int i) const {
  return i >= 0 && i < GetMCRecordCount() ? runs_[i].get() : nullptr;
}

BLOCK* McRecordSet::LastBlock() const {
  if (!lineLost_.empty() || runs_.empty()) return nullptr;
  // Until the runs follow an edited line their blocks may be gone: the block is looked up.
  BLOCK* last = runs_[0]->LastBlock();
  return binding_ && !binding_->Current() ? binding_->Rebound(last) : last;
}

void McRecordSet::ClearSums() {
  std::fill(sumX_.begin(), sumX_.end(), 0.0);
  std::fill(sumY_.begin(), sumY_.end(), 0.0);
  std::fill(sumXX_.begin(), sumXX_.end(), 0.0);
  std::fill(sumYY_.begin(), sumYY_.end(), 0.0);
  std::fill(passed_.begin(), passed_.end(), 0);
  std::fill(tried_.begin(), tried_.end(), 0);
}

int McRecordSet::DrawIsotope() {
  const int count = GetMCRecordCount();
  if (count == 0 || !lineLost_.empty()) return -1;
  // The count is read as the turn before it is raised, so the first event has turn 0.
  const int i = DrawnIsotope(WeightSampler(), triedEvents_, count);
  ++triedEvents_;
  ++tried_[i];
  return i;
}

McRecordWorkers* McRecordSet::Workers() {
  if (workerCount_ < 2 || rayFileGeneration_ || workersRefused_ || !lineLost_.empty()) return nullptr;
  if (!workers_) workers_ = McRecordWorkers::Make(*this, workerCount_, stream_);
  // A refusal is remembered until the next preparation or release, so the slices in between do not
  // try again.
  workersRefused_ = !workers_;
  return workers_.get();
}

void McRecordSet::CountTried(const McEvent& event) {
  ++triedEvents_;
  ++tried_[event.isotope];
}

void McRecordSet::Prefetch(int events) {
  if (events < 1) return;
  // This may drop the workers or stop the set, so Workers() is asked only afterwards.
  FollowSettingsInForce();
  if (McRecordWorkers* workers = Workers()) workers->Transport(triedEvents_, events, {keepProfiles_, nullptr, 0, {}});
}

void McRecordSet::PrefetchEnvelopes(int events, const distribution& envelope, int axisKind,
                                    const EnvelopeOptions& options) {
  if (events < 1) return;
  FollowSettingsInForce();
  if (McRecordWorkers* workers = Workers()) workers->Transport(triedEvents_, events, {false, &envelope, axisKind, options});
}

// A ray that fills no envelope still counts as tried, whichever path it came by.
int McRecordSet::NextEnvelope(distribution& envelope, int axisKind, const EnvelopeOptions& options) {
  McEvent event;
  if (workers_ && workers_->Pop(event)) {
    CountTried(event);
    return workers_->PoppedEnvelope(envelope);
  }
  const int i = DrawIsotope();
  return i < 0 ? 0 : ComputeEnvelope(&envelope, *runs_[i], axisKind, options);
}

McProfiles McRecordSet::Profiles(int isotope) const {
  // The isotope argument plays no part here: the workers answer for the event read last.
  if (lastFromWorkers_ && workers_) return workers_->PoppedProfiles();
  const McIsotopeRun* run = GetMCRecord(isotope);
  return run ? run->Profiles() : McProfiles{};
}

McEvent McRecordSet::Next() {
  McEvent event;
  lastFromWorkers_ = workers_ && workers_->Pop(event);
  if (lastFromWorkers_) {
    CountTried(event);
    return event;
  }
  const int i = DrawIsotope();
  if (i < 0) return {};
  event = runs_[i]->TransportEvent();
  event.isotope = i;
  // Only this path writes rays, because no workers exist while ray-file generation is on.
  WriteRay(*runs_[i], event);
  return event;
}

void McRecordSet::WriteRay(const McIsotopeRun& run, const McEvent& event) {
  if (!rayFileGeneration_ || !rayFile_ || !rayFile_->IsOpen()) return;
  const bool passed = event.code >= 0 && event.first.Valid();
  if (!passed && !rayFile_->AllRays()) return;
  std::vector<const RayQuantities*> locations(rayFile_->LocationCount());
  for (std::size_t l = 0; l < locations.size(); ++l) locations[l] = run.QuantitiesAt(rayFile_->Location(l));
  // The present event is already in triedEvents_ but not yet in passedEvents_, which Passed raises
  // later. The third ray to pass, on the tenth try, is numbered 10 when all rays are written, else
  // 3.
  rayFile_->Write(rayFile_->AllRays() ? triedEvents_ : passedEvents_ + 1, locations);
}

bool McRecordSet::Finished() const { return !lineLost_.empty() || (rayFile_ && rayFile_->Complete()); }

void McRecordSet::Passed(const McEvent& event, const McPair& pair) {
  // The event Next returns when there is no isotope to draw must not index the sums.
  if (event.isotope < 0 || event.isotope >= GetMCRecordCount()) return;
  sumX_[event.isotope] += pair.x;
  sumY_[event.isotope] += pair.y;
  sumXX_[event.isotope] += pair.x * pair.x;
  sumYY_[event.isotope] += pair.y * pair.y;
  ++passed_[event.isotope];
  ++passedEvents_;
}

std::vector<int> McRecordSet::SpotIsotopes() const {
  std::vector<int> isotopes;
  for (int i = 0; i < GetMCRecordCount(); ++i)
    if (passed_[i] > kSpotMinimumPassed) isotopes.push_back(i);
  return isotopes;
}

std::vector<PlotPeak> McRecordSet::PassedSpots() const {
  std::vector<PlotPeak> spots;
  for (const int i : SpotIsotopes()) {
    const int n = passed_[i];
    // Six pairs with x of 1, 1, 1, 3, 3 and 3 have mean 2 and mean square 5, so xSigma is the root
    // of 5 - 4, which is 1.
    const McPair mean = PassedMean(i);
    PlotPeak spot;
    spot.xMean = mean.x;
    spot.yMean = mean.y;
    // Rounding may leave a variance a little below 0 for pairs that all agree.
    spot.xSigma = std::sqrt(std::max(sumXX_[i] / n - spot.xMean * spot.xMean, 0.0));
    spot.ySigma = std::sqrt(std::max(sumYY_[i] / n - spot.yMean * spot.yMean, 0.0));
    spot.shown = spot.values[0] = n;
    spot.members = n;
    // The spot owns a copy of the fragment, so it outlives runs that are replaced or freed.
    spot.nucleus = std::make_shared<Ccalc>(runs_[i]->Fragment());
    spots.push_back(std::move(spot));
  }
  return spots;
}

std::vector<PlotLabel> McRecordSet::PassedLabels() const {
  std::vector<PlotLabel> labels;
  for (const int i : SpotIsotopes()) {
    const McPair mean = PassedMean(i);
    labels.push_back({mean.x, mean.y, FragmentSpotLabel(runs_[i]->Fragment())});
  }
  return labels;
}

std::unique_ptr<distribution> CreateEnvelope(double xMin, double xMax, int intervals) {
  // The negated test replaces a NaN as well as 0 and negative values.
  if (!(xMin > 0)) xMin = 0.00001;
  return std::make_unique<distribution>(xMin, xMax, intervals, "m", "Env");
}

}  // namespace zefa
