#pragma once
// McRecordSet: the per-isotope run objects of a Monte Carlo transmission plot,
// the weight of each isotope (how often its events are drawn), the isotope
// sampler and the per-isotope sums of passed pairs; it is the event source of
// the plot's counting run. The envelope is the distribution along the line
// that holds the trajectory of one ray.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "beamline/line_copy.h"
#include "foundation/background_work.h"
#include "montecarlo/monte_carlo_workers.h"
#include "montecarlo/ray_quantities.h"
#include "numerics/distribution.h"
#include "numerics/random_sampler.h"
#include "plot/mc_event_source.h"
#include "plot/plot_content.h"

namespace zefa {

class BLOCK;
class Ccalc;
class McRayFile;
class McRecordWorkers;
struct EnvelopeOptions;

// A run object's two plot values along a layer over [0, length] (mm), evenly spaced.
struct McProfiles {
  std::span<const double> first;
  std::span<const double> second;
  double length = 0;
};

// One isotope's run object as the record set uses it.
class McIsotopeRun {
 public:
  virtual ~McIsotopeRun() = default;
  // The isotope is drawn with weight 1 instead of its rate.
  virtual bool UnitWeight() const = 0;
  virtual const Ccalc& Fragment() const = 0;
  // The first result column of the run's target block.
  virtual int TargetResultIndex() const = 0;
  // Recomputes the fragment's analytical transmission.
  virtual void RefreshTransmission() = 0;
  // Takes the Monte Carlo gates in force (on the calling thread), for the next preparation.
  virtual void TakeGatesInForce() {}
  // Below 0 on failure.
  virtual int PrepareIsotope() = 0;
  // A shared cross-section model the preparation needed is missing now (see
  // MC_TransPlot::CrossSectionModelMissing); the workers could not prepare the run alike.
  virtual bool ModelMissing() { return false; }
  virtual McEvent TransportEvent() = 0;
  virtual void SetRayFileGeneration(bool on) = 0;
  // The ray's quantities at a block in the last event; null when it did not come there.
  virtual const RayQuantities* QuantitiesAt(const BLOCK* /*block*/) const { return nullptr; }
  // The last block the run follows its rays to; null when it has none.
  virtual BLOCK* LastBlock() const { return nullptr; }
  // The two plot values along the energy-deposition layer in the last event.
  virtual McProfiles Profiles() const { return {}; }
  // The run can go on a worker (CopyOnLine gives a copy).
  virtual bool GoesOnWorkers() const { return false; }
  // A copy for a worker whose line holds onLine(b) for the block b of this one, not
  // prepared; null when the run cannot go on a worker.
  virtual std::unique_ptr<McIsotopeRun> CopyOnLine(const std::function<BLOCK*(const BLOCK*)>& /*onLine*/) const {
    return nullptr;
  }
  // The same run on the calling thread's line as it is now, whose block for each block of
  // this one `onLine` gives, not prepared; null when it cannot be made there.
  virtual std::unique_ptr<McIsotopeRun> Rebound(const std::function<BLOCK*(const BLOCK*)>& /*onLine*/) const {
    return nullptr;
  }
};

// The weight of an isotope from its fragment's results R and the target
// block's first result column k: R[0] R[8 + k] / R[6] (0 when R[6] <= 1e-50),
// times R[k] for fragments of mechanisms 9 to 11: the rate produced in the
// target with its secondary reactions, before any transmission loss.
double IsotopeWeight(const Ccalc& fragment, int k);

// The isotope of the event `turn` of a run of `count` isotopes: drawn by weight from
// the sampler when there is one, else in turn.
int DrawnIsotope(distribution2P* byWeight, long turn, int count);

class McRecordSet final : public McEventSource, private BackgroundWork {
 public:
  // The record kind is the isotope source of the run: kinds 0 (one fragment)
  // and 2 (the isotope list) recompute the analytical transmission of each
  // isotope added, whose results are not those of a calculation.
  explicit McRecordSet(int recordKind = 1);
  ~McRecordSet() override;

  // Frees the previous set; capacity < 1 leaves it empty and is returned, else 1.
  int AllocateMCRecords(int capacity);
  void FreeMCRecords();
  // The new count; -1 when the set is full or stopped (LineLost; the run object is deleted),
  // -2 for null.
  int AddMCRecord(std::unique_ptr<McIsotopeRun> run, double beamIntensityPps);
  // Prepares every isotope with a progress popup from the settings in force (the runs take
  // the gates in force when they changed since the preparation before),
  // then leaves out those whose shared cross-section model is missing, saying
  // so in the status line; the count, or -(i + 1) when isotope i failed. The
  // events go on where they stand, from the same streams. Runs bound to blocks
  // the line no longer has are bound to the line first (FollowLine); 0 when
  // the set stopped. The stamp of the prepared runs is taken as the preparation
  // ends (a question asked during it changes nothing); when it differs from
  // that of the preparation before, the counting starts afresh (SetupChanges)
  // and the status line says so (kMcSettingsChangedText).
  int InitializeMCRecords();
  // The runs follow an edited line first (PrepareOnLineInForce; false when the
  // set stopped). Then, when what the runs read changed since they were
  // prepared (judged by its contents, McSettingsStamp), weighs and prepares them
  // again; true then.
  // Every slice asks first. Whatever changes what the runs read holds the work
  // first (BackgroundWorkHold): the settings are judged only after a hold, with
  // the work of every window settled, or after the slice found a table file
  // changed (FollowTableFiles, whose judge drops the results of the old table).
  bool FollowSettingsInForce();
  // How many preparations found settings other than those of the preparation
  // before: each clears the sums, and a plot starts its counts afresh.
  int SetupChanges() const { return setupChanges_; }
  // Why the set gives no more events: a block its runs follow left the line (empty while
  // they go on). The set is then Finished and its runs are never used again.
  const std::string& LineLost() const { return lineLost_; }
  // Every run object's ray-file generation; the ray file is written only while it is on.
  void SetRayFileGeneration(bool on);
  bool RayFileGeneration() const { return rayFileGeneration_; }
  // The ray file the events are written to while it is open (not owned; null: none).
  void SetRayFile(McRayFile* file) { rayFile_ = file; }
  int GetMCRecordCount() const { return static_cast<int>(runs_.size()); }
  int Capacity() const { return capacity_; }
  // Null outside 0..count - 1.
  McIsotopeRun* GetMCRecord(int i) const;
  // The last block the first run follows its rays to on the line in force (never a block
  // gone: after an edit the runs have not followed yet it is found by LineBinding); null
  // when there is none, it is gone or the set stopped (LineLost).
  BLOCK* LastBlock() const;

  double WeightSum() const { return weightSum_; }
  double Weight(int i) const { return weights_ ? weights_->GetValue(i + 1) : 0; }
  // The summed production rate of the isotopes (pps), unit weights or not, and the
  // beam intensity per unit of it: the beam behind one tried event.
  double RateSum() const { return rateSum_; }
  double BeamPerEvent() const { return beamPerEvent_; }
  // Isotopes are drawn by weight (else in turn).
  void SetDrawByRate(bool on) { drawByRate_ = on; }
  // The sampler of the isotopes when they are drawn by weight, else null.
  distribution2P* WeightSampler() const { return drawByRate_ ? sampler_.get() : nullptr; }
  // Events of a slice are transported on this many workers (1: on the calling thread,
  // as are the runs that write a ray file or read input rays).
  void SetWorkers(int workers) { workerCount_ = workers; }
  // The workers keep the deposition profiles of every passed event (the rate-density plot reads them).
  void SetKeepProfiles(bool keep) { keepProfiles_ = keep; }
  // The profiles of the last event of an isotope: the workers' copy when it came from them.
  McProfiles Profiles(int isotope) const;

  // Per-isotope sums of the passed pairs; cleared when the counting starts afresh.
  double SumX(int i) const { return sumX_[i]; }
  double SumY(int i) const { return sumY_[i]; }
  int Passed(int i) const { return passed_[i]; }
  int Tried(int i) const { return tried_[i]; }
  void ClearSums();
  // The isotopes with more than kSpotMinimumPassed passed pairs as spots: the mean and
  // standard deviation of their pairs, the passed count as the shown value, the fragment as nucleus.
  static constexpr int kSpotMinimumPassed = 5;
  std::vector<PlotPeak> PassedSpots() const;
  // The same isotopes as labels at the mean of their pairs, with their fragment's spot label.
  std::vector<PlotLabel> PassedLabels() const;

  // The isotope of the next event (drawn by weight or in turn), counted as tried; -1 when there is none.
  int DrawIsotope();
  // Transports the slice's events on the workers when there are several.
  void Prefetch(int events) override;
  // The same for a trajectory-count plot: each event is the envelope of a ray
  // (ComputeEnvelope into a copy of `envelope` on the worker).
  void PrefetchEnvelopes(int events, const distribution& envelope, int axisKind, const EnvelopeOptions& options);
  // The next event's envelope (drawn isotope, ComputeEnvelope): 1 when filled, else 0.
  int NextEnvelope(distribution& envelope, int axisKind, const EnvelopeOptions& options);
  McEvent Next() override;
  void Passed(const McEvent& event, const McPair& pair) override;
  // The ray file has all its rays, or the line lost a block of the runs.
  bool Finished() const override;

 private:
  void WriteRay(const McIsotopeRun& run, const McEvent& event);
  // Puts the set's notice (its line lost, its settings changed) on the status line, which
  // shows it until another set's notice or ClearMcStatusNotice.
  void Notify(const std::string& text);
  // A hold begins: the settings are judged at the next slice.
  void HoldBegins() override { held_ = true; }
  // The stamp of the prepared runs as their preparation ends.
  void TakePreparedStamp();
  // After an edit of the line (another line generation) every run is replaced by its
  // copy on the line as it is now, each block found again (LineBinding), not yet
  // prepared, and the workers with their copies of the old line are dropped; when a block
  // is gone or switched off the set stops (LineLost). True when the runs are bound to the line in force.
  bool FollowLine();
  // FollowLine and, when it replaced the runs, their weighing and preparation
  // (PrepareAgain). False when the set stopped.
  bool PrepareOnLineInForce();
  // Every run's transmission, weight and preparation from the settings in force.
  void PrepareAgain();
  // Gives the run at index i its weight and adds it to the sums.
  void Weigh(int i);
  // Every run's weight from the sums cleared.
  void WeighAll();
  // Leaves out the runs whose model is missing (with their sums); how many.
  int LeaveOutRunsWithoutModel();
  // The workers, made when the runs may go on several; null otherwise.
  McRecordWorkers* Workers();
  // Counts an event read from the workers as tried.
  void CountTried(const McEvent& event);
  // The isotopes with more than kSpotMinimumPassed passed pairs, and the mean of an isotope's pairs.
  std::vector<int> SpotIsotopes() const;
  McPair PassedMean(int i) const { return {sumX_[i] / passed_[i], sumY_[i] / passed_[i]}; }

  int recordKind_;
  int capacity_ = 0;
  std::vector<std::unique_ptr<McIsotopeRun>> runs_;
  std::unique_ptr<distribution> weights_;
  std::unique_ptr<distribution2P> sampler_;
  double weightSum_ = 0;
  double rateSum_ = 0;
  double beamPerEvent_ = 0;
  double beamPps_ = 0;
  bool drawByRate_ = false;
  long triedEvents_ = 0;
  long passedEvents_ = 0;
  McRayFile* rayFile_ = nullptr;
  bool rayFileGeneration_ = false;
  std::vector<double> sumX_, sumY_, sumXX_, sumYY_;
  std::vector<int> passed_, tried_;
  int workerCount_ = 1;
  std::unique_ptr<McRecordWorkers> workers_;  // made by the first slice on workers, dropped when the runs change
  std::optional<McStream> stream_;            // where the events of dropped workers stood
  std::string preparedStamp_;  // McSettingsStamp as the runs were prepared; empty before
  std::string preparedGates_;  // GatesStampText as the runs were prepared
  bool held_ = false;          // a hold began since the settings were judged
  int setupChanges_ = 0;
  bool workersRefused_ = false;               // a run could not go on a worker: this preparation runs on one thread
  bool keepProfiles_ = false;
  bool lastFromWorkers_ = false;  // the last event came from the workers
  std::optional<LineBinding> binding_;  // the line as the runs were bound to it; none before the first run
  std::string lineLost_;
};

// The plot's own stamp: the digest of everything a run object reads as it prepares and
// transports its events, the results' stamp with the tables by their contents
// (DocumentResultsStamp: the line with every block, the beam, the options and the working
// masses, databases and nuclide states), the Monte Carlo options (MonteCarloSettingsText) and
// what the plot counts: the active gates (GatesStampText), which the results' stamp leaves out. The runs take the gates in force
// as they are prepared again; the envelope options are handed to each slice. Empty before
// start-up has made the settings (stage 6): nothing is judged then.
std::string McSettingsStamp();

// Clears the status line when it shows a record set's notice: when the set goes (its plot
// closes) and when another document is opened.
void ClearMcStatusNotice();

// What the status line and a plot window say when the settings changed under a run.
inline constexpr const char* kMcSettingsChangedText = "New settings: counts restarted";

// An envelope over [x min, x max] (m) with the given intervals; an x min not
// above 0 becomes 0.00001.
std::unique_ptr<distribution> CreateEnvelope(double xMin, double xMax, int intervals);

// The program options the envelope follows.
struct EnvelopeOptions {
  bool showLost = false;      // a lost ray is drawn too
  bool xyOrientation = false;  // rotated blocks keep their own frame
};
// Envelope axis kinds: 0 x, 1 x angle, 2 y, 3 y angle, 5 radius, 6 combined
// angle; any other kind is that ray quantity at the block before the position.
// Transports one event of the run and fills the envelope along the line from
// the target with the ray's coordinate of the kind (-777 where it has none);
// 1 when filled, 0 when there is no envelope or last block, or the ray was lost
// and lost rays are not shown.
int ComputeEnvelope(distribution* envelope, McIsotopeRun& run, int axisKind, const EnvelopeOptions& options);

}  // namespace zefa
