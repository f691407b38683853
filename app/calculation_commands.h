#pragma once
// The calculation commands of the main window: one nucleus under every active
// mechanism, the area of nuclei between two corners, all nuclei below the beam
// (or the compound nucleus), the previous area again, and the tuning of the
// separator on the beam axis, at the middle of the slits and for the beam.
// They decide which nuclei, in which order, under which mechanism and how the
// user stops them; the physics is the rate driver's. What they need of the
// main window and of other subsystems' dialogs is the host.

#include <string>

#include "foundation/nucleus.h"
#include "platform/ui/command_ids.h"

namespace zefa {

class BLOCK;
class Creglage;

// While an area runs the status line names a nucleus and the chart is
// repainted at most once in this many seconds each, never per nucleus; the
// chart once more at the end.
inline constexpr double kAreaRefreshInterval = 0.1;

// Tuning results at or below this are fission errors; kFissionZeroCrossSection
// says the isotope's cross section is 0.
inline constexpr int kFissionTuningError = -777;
inline constexpr int kFissionZeroCrossSection = -780;

struct ChartPosition {
  int column = 0;
  int row = 0;
};

class CalculationHost {
 public:
  virtual ~CalculationHost() = default;

  // The choose-nucleus dialog on gSelectedNucleus: 1 accepted, 0 cancelled.
  virtual int ChooseNucleus(const std::string& caption) = 0;
  // The range dialog of the secondary reactions on the nucleus: true on OK.
  virtual bool ChooseSecondaryReactionRange(Celement& nucleus) = 0;
  // The elapsed-time window of a completed area run.
  virtual void ShowElapsedTime(long seconds) = 0;
  // The setup panel laid out again after the secondary reactions were computed.
  virtual void RefreshSetupLayout() = 0;
  virtual void RefreshIsoTable() = 0;
  // The chart's scroll position (column, row), and a scroll back to one.
  virtual ChartPosition ChartScrollPosition() const { return {}; }
  virtual void ScrollChartTo(ChartPosition) {}
  virtual void RefreshSetupAndMenus() = 0;
  virtual void ResetCalculation() = 0;
  virtual void ResetAndRefreshAll() = 0;

  // The engine: the rate driver on gSelectedNucleus, the tuning of the field
  // elements and the correction of one element to the middle of its slits
  // (at or below 0 when it failed).
  virtual void CalculateNucleusRate(int mode, bool force);
  virtual int TuneDipoles();
  virtual int CenterOnSlits(BLOCK* field);
  // Seconds of the clock.
  virtual long Now();
  // Seconds of a steady clock, for the repaints of long runs.
  virtual double Seconds();
  // Workers of the area and all-nuclei runs; 1 calculates them on the calling
  // thread, nucleus by nucleus.
  virtual int NucleusWorkers() const { return 1; }
};

class CalculationCommands {
 public:
  explicit CalculationCommands(CalculationHost& host) : host_(host) {}

  void CmOneNucleus();
  void CalculateAllMechanisms();
  void CmTransmissionArea();
  void CmTransmissionAllNuclei();
  void CmTransmissionPreviousArea();
  // The secondary-reaction check every calculation runs first; false: stop.
  bool PrepareSecondaryReactions(const Celement& a, const Celement& b);
  void CalculateSettingEntry();
  void CmTuneOnBeamAxis();
  void CmTuneAtSlitMiddle();
  void CmTuneForPrimaryBeam();

  bool TuneDone() const { return tuneDone_; }

  // The cancel question of a run over the previous area ("Do you really want
  // to cancel calculations?") on an Escape or a pending abort request: true,
  // with gAbortCalculation set, when the user stops; else the request is dropped.
  bool AskToStop() { return AskCancel(AreaKind::kPrevious); }
  // How many cancel questions were asked so far.
  int CancelQuestions() const { return cancelQuestions_; }

 private:
  enum class AreaKind { kArea, kPrevious, kAll };
  struct AreaRun {
    Celement upper;
    Celement lower;
    int Zmin = 0;
    int Nmin = 0;
    bool completed = false;
  };

  void RunArea(AreaKind kind, AreaRun& run);
  // The same on the host's workers, when every nucleus has one calculation.
  void RunAreaOnWorkers(AreaKind kind, AreaRun& run);
  // The cancel question; true when the user wants to stop.
  bool AskCancel(AreaKind kind);
  // Repaints the chart when kAreaRefreshInterval has passed since `last`
  // (then the time of this repaint); true when it did.
  bool RefreshWhenDue(double& last);
  // Names the nucleus on the status line when kAreaRefreshInterval has passed
  // since `last` (then the time of this).
  void ShowNucleusWhenDue(const Celement& nucleus, double& last);
  void CalculateAreaNucleus();
  void EndArea(AreaKind kind, const AreaRun& run, long startTime);
  // The beam nucleus as a setting entry when the mechanism is not fragmentation
  // and the beam lies in the rectangle.
  void CalculateBeamInside(const AreaRun& run);

  CalculationHost& host_;
  bool tuneDone_ = false;
  int cancelQuestions_ = 0;
};

}  // namespace zefa
