/*
 * Follows one nucleus block by block down the beam line and writes what the chosen detectors would
 * measure into a FragmentTrace. Run finds the start energy and builds the PhysLine, then Walk
 * visits the enabled blocks behind the stripper. Each visit changes that shared PhysLine in a
 * fixed order: optics, RF kick, slits, matter. Time, total energy and position are read before the
 * block's matter is applied, energy loss and reference values after it. For production in a matter
 * block, the producing fragment is traced first and swapped for the nucleus at the exit of that
 * block. Charge stage, straggling sums and survival build up along the way, so blocks must be
 * visited in beam order.
 */
#include "engine/trace_fragment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "beamline/wedge_block.h"
#include "beamline/wien_filter_block.h"
#include "matter/angular_straggling.h"
#include "beamline/fragment_trace.h"
#include "engine/physical_line.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "beamline/transport_services.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/numeric_helpers.h"
#include "foundation/scoped_value.h"
#include "foundation/projectile.h"
#include "deexcitation/reaction_new.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/production_lists.h"
#include "settings/setting_nucleus_restore.h"

namespace zefa {

namespace {

// Mechanisms 9, 10 and 11: production in the first, second or third matter
// production block behind the stripper.
constexpr int kFirstMatterProduction = 9;
constexpr double kLowestTimingResolution = 0.001;  // ns
constexpr double kRelativeFloor = 1e-8;            // of a flight time
constexpr double kRelativeEnergyFloor = 1e-6;      // of the reference energy
constexpr double kSmallestDisplayThickness = 1e-8;
constexpr double kLowestProducerEnergy = 0.01;     // MeV/u
// The setting calculation failed when its momentum is below this.
constexpr double kSettingFailureLimit = -776;

bool RfTimeAxis() { return gPlotOptions && gPlotOptions->TimeAxisMode == 1; }

bool IsMaterialBlock(const BLOCK* b) { return b && b->GetKind() == kMaterialBlock; }

// The cast is unchecked, so the caller must already know that the block holds matter.
Compound& MaterialOf(BLOCK* matter) { return static_cast<BLOCK_Compound*>(matter)->Material(); }

// An energy resolution in MeV, or in percent of `value`.
double EnergyResolution(const Compound& material, double value) {
  // A non-zero unit means an absolute value, zero a percentage: 2 percent of an energy loss of 500
  // MeV gives 10 MeV.
  return material.GetEnergyResolutionUnit() != 0 ? material.GetEnergyResolution(1)
                                                 : material.GetEnergyResolution(0) * value * 0.01;
}

// Mass thickness (mg/cm2) of a matter block at (x, y): position-dependent for a wedge.
double ThicknessAt(BLOCK_Compound& matter, double x, double y) {
  if (matter.GetKind() == kWedgeBlock) return static_cast<BLOCK_Wedge&>(matter).ThicknessAt(x, y);
  return matter.MaterialThickness();
}

// A layer shown with a display thickness below 1e-8 shown as 1 for the life of
// the object, so that the ratio of display to mass thickness exists.
class DisplayThicknessFloor {
 public:
  explicit DisplayThicknessFloor(Compound& material)
      : material_(material),
        saved_(material.GetThicknessInCurrentUnit()),
        raised_(material.GetEffectiveThicknessInCurrentUnit() < kSmallestDisplayThickness) {
    // The old value is already in saved_ here, because the members are initialised in declaration
    // order before the body runs.
    if (raised_) material_.SetThicknessValue(1);
  }
  // A copy would write the saved thickness back a second time, so copying is disabled.
  DisplayThicknessFloor(const DisplayThicknessFloor&) = delete;
  DisplayThicknessFloor& operator=(const DisplayThicknessFloor&) = delete;
  ~DisplayThicknessFloor() {
    if (raised_) material_.SetThicknessValue(saved_);
  }

 private:
  Compound& material_;
  double saved_;
  bool raised_;
};

// Where the fragment starts behind the stripper.
struct Start {
  // Not owned: points to the tracer's producerCopy_ or to the nucleus of the trace.
  Creglage* nucleus = nullptr;
  double energy = 0;
  double spread = 0;
};

// Values of one block's matter step.
struct MatterValues {
  // The defaults describe a block without matter: nothing lost, no straggling, full survival. The
  // stragglings here are per mass unit, while the loss and its sigmas are already multiplied by
  // the nuclear mass.
  double energyStraggling = 0;
  double angularStraggling = 0;
  double survival = 1;
  double energyLoss = 0;
  double lossSigma = 0;
  // Leaves out the difference in loss between the two edge lines, which lossSigma adds in
  // quadrature.
  double lossSigmaNoLines = 0;
};

// Serves one trace: the sums, the stage and the production flags start from their initial values
// and are not reset by Run. It keeps references to the trace and its detector set, so both must
// outlive it.
class FragmentTracer {
 public:
  explicit FragmentTracer(FragmentTrace& trace) : r_(trace), d_(trace.detectors) {}

  void Run();

 private:
  bool FindStart(Start& start);
  bool StartFromProduction(Start& start);
  bool StartFromSetting(Start& start);
  int StageCharge(int stage) const;
  void SetStage(int stage);
  void WriteStartReference(double energy, double spread);
  void Walk();
  void VisitBlock(BLOCK* b);
  void TransportOptics(BLOCK* b, double p0);
  void ApplySlits(BLOCK* b);
  bool TimePair(BLOCK* from, BLOCK* to, bool lowEdge, double& time, double& flight);
  void RfKick(BLOCK* b, const std::function<double(double, double)>& kick, bool buncher);
  void TimesOfFlight();
  void WriteVelocityAndMass();
  void TotalKineticEnergy(BLOCK* b);
  void Position(BLOCK* b, int plane, double& mean, double& sigma);
  MatterValues MatterStep(BLOCK_Compound& matter);
  void WriteReference(const MatterValues& values);

  FragmentTrace& r_;
  const DetectorSet& d_;
  Creglage* n_ = nullptr;     // the traced nucleus (the producer until its production)
  Creglage producerCopy_;     // the producing fragment traced up to its production block
  std::optional<PhysLine> line_;
  double tunedEnergy_ = 0;    // E_0 handed to every block's tuned momentum
  // Index into the charge states of the traced nucleus, raised by one behind each field element.
  int stage_ = 0;
  double energyStragglingSum_ = 0;   // squared
  double angularStragglingSum_ = 0;  // squared
  double survival_ = 1;
  // Production in a matter block
  BLOCK* productionBlock_ = nullptr;
  // record_ and producer_ point into the production lists and are not owned, so the lists must
  // stay unchanged during the trace.
  const D2calc* record_ = nullptr;
  const P2calc* producer_ = nullptr;
  // True from the start up to the production block; produced_ takes over from there. Both stay
  // false when the trace starts from the setting calculation.
  bool producerPhase_ = false;
  bool produced_ = false;
};

// Mechanism 10, for example, gives index 1, which selects both the matter block and its production
// list. The strongest point of the nucleus's record supplies the producer, and without a block,
// record or producer there is no trace.
bool FragmentTracer::StartFromProduction(Start& start) {
  const int index = r_.mechanism - kFirstMatterProduction;
  productionBlock_ = MatterBlockAt(index);
  record_ = gD2calcLists[index].Find(*r_.nucleus);
  if (!productionBlock_ || !record_) return false;
  const P2D* point = record_->Strongest();
  if (!point || !point->producer) return false;
  producer_ = point->producer;
  // Tracing changes the charge of the nucleus it follows, so it works on a copy and leaves the
  // listed producer as it was.
  producerCopy_.Assign(*producer_);
  start = {&producerCopy_, producer_->strippedEnergy, producer_->strippedEnergySigma};
  producerPhase_ = true;
  return true;
}

bool FragmentTracer::StartFromSetting(Start& start) {
  start.nucleus = r_.nucleus;
  // Energy and spread given by the caller take precedence; a negative value in either one asks for
  // the setting calculation instead.
  if (r_.inEnergy >= 0 && r_.inEnergySigma >= 0) {
    start.energy = r_.inEnergy;
    start.spread = r_.inEnergySigma;
    return true;
  }
  if (!gSettingNucleus || !gCalc) return false;
  double momentum = 0;
  {
    // The momentum calculation takes no nucleus argument, so the traced nucleus stands in as the
    // setting fragment for this scope only. Its energies are read from gCalc afterwards.
    ScopedValue<Creglage> setting(*gSettingNucleus, *r_.nucleus);
    momentum = SettingNucleusMomentum();
  }
  if (momentum < kSettingFailureLimit || gCalc->GetResultCount() <= kSlotEnergyDeviation) return false;
  start.energy = gCalc->GetResult(kSlotEnergyAfterTarget);
  start.spread = gCalc->GetResult(kSlotEnergyDeviation);
  return true;
}

// Mechanisms below 9 give a negative index and start from the setting calculation, as do those
// past the last production block.
bool FragmentTracer::FindStart(Start& start) {
  const int index = r_.mechanism - kFirstMatterProduction;
  if (index >= 0 && index < kProductionBlockCount) return StartFromProduction(start);
  return StartFromSetting(start);
}

int FragmentTracer::StageCharge(int stage) const {
  const int count = n_->GetChargeStateCount();
  // A stage past the last charge state keeps the last one: with three states, stage 5 reads index
  // 2. A nucleus without a list keeps its own charge.
  return count > 0 ? n_->GetChargeState(std::clamp(stage, 0, count - 1)) : n_->GetQ();
}

void FragmentTracer::SetStage(int stage) {
  // The stage is stored unclamped by the nucleus's own list, so that it still selects the right
  // state after a change to a nucleus with a longer list.
  stage_ = stage;
  n_->SetQFromDouble(StageCharge(stage));
}

// The walk begins behind the stripper and never visits it, so a reference at the stripper is
// written here. The charge stage must be set first, because the rigidity uses the current charge.
void FragmentTracer::WriteStartReference(double energy, double spread) {
  r_.refEnergy = energy;
  r_.refEnergySigma = spread;
  r_.refBrho = BrhoFromEnergy(energy, n_->GetIonMass(), n_->GetQ());
  r_.refBeta = BetaFromEnergy(energy);
  r_.refEnergyStraggling = r_.refAngularStraggling = 0;
  r_.lastEnergyStraggling = r_.lastAngularStraggling = 0;
  r_.refSurvival = 1;
  r_.lastSurvival = 0;
}

void FragmentTracer::Run() {
  if (!r_.nucleus || !gTargetBlock || !gStripperBlock) return;
  Start start;
  // Without a start the trace keeps the values it came with.
  if (!FindStart(start)) return;
  n_ = start.nucleus;
  tunedEnergy_ = start.energy;
  line_.emplace(*n_, gBeam[kX], gBeam[kY], start.energy, start.spread);
  line_->ShiftX(gBeamOffset.shiftX);
  line_->ShiftY(gBeamOffset.shiftY);
  line_->ApplySlits(*gTargetBlock, 0, 0);
  SetStage(0);
  // Marked absent before the walk, so they stay absent if the stop block is not reached or no time
  // can be computed.
  if (d_.tofStop) r_.tof = r_.tofSigma = r_.flightTimeSpread = r_.flightTime = kAbsentValue;
  if (d_.referenceBlock == gStripperBlock) WriteStartReference(start.energy, start.spread);
  Walk();
}

void FragmentTracer::Walk() {
  for (BLOCK* b = gStripperBlock->NextEnabledNotFit(); b; b = b->NextEnabledNotFit()) VisitBlock(b);
}

void FragmentTracer::VisitBlock(BLOCK* b) {
  // Taken before anything in this visit changes the charge, and from the start energy, not from
  // the energy the nucleus has left at this block.
  const double p0 = b->TunedMomentum(*n_, tunedEnergy_, 0);
  if (b->IsOptical()) TransportOptics(b, p0);
  if (b->GetKind() == kRFseparBlock) {
    auto* kicker = static_cast<BLOCK_Kicker*>(b);
    RfKick(b, [&](double e, double t) { return kicker->Deflection(*n_, e, t, 0); }, false);
  } else if (b->GetKind() == kRFbuncherBlock) {
    auto* buncher = static_cast<BLOCK_Buncher*>(b);
    // A failed kick (-776, -777) is an ion that stops in the gap.
    RfKick(b, [&](double e, double t) { return std::max(buncher->EnergyKick(*n_, e, t), 0.0); }, true);
  }
  ApplySlits(b);
  // Must come before the matter step: the stop detector's own energy loss must not slow the flight
  // towards it.
  if (b == d_.tofStop && d_.tofStart) TimesOfFlight();
  if (b == d_.tkeDetector && b->IsMatter()) TotalKineticEnergy(b);
  if (b == d_.xDetector) Position(b, 0, r_.xMean, r_.xSigma);
  if (b == d_.x2Detector) Position(b, 0, r_.x2Mean, r_.x2Sigma);
  if (b == d_.yDetector) Position(b, 1, r_.yMean, r_.ySigma);
  MatterValues values;
  if (b->IsMatter()) {
    values = MatterStep(static_cast<BLOCK_Compound&>(*b));
    if (b == d_.dEDetector) {
      r_.dE = values.energyLoss;
      r_.dESigma = values.lossSigma;
      r_.dESigmaNoLines = values.lossSigmaNoLines;
    }
    if (b == d_.dE2Detector) {
      r_.dE2 = values.energyLoss;
      r_.dE2Sigma = values.lossSigma;
    }
  }
  // Comes after the matter step, so the reference energy is the one behind the block. For a block
  // without matter, values still holds its defaults: no straggling, survival 1.
  if (b == d_.referenceBlock) WriteReference(values);
  // The charge changes only behind the field element, whose own transport used the old stage. The
  // limit keeps the index inside the charge-state array.
  if (b->IsFieldElement()) SetStage(std::min(stage_ + 1, ChargeStateArraySize() - 1));
  // Last in the visit, so that the producer crosses the whole block first. n_ must be switched
  // before SetStage, which writes the charge into the nucleus n_ points to. The straggling sums
  // and the survival carry on from the producer.
  if (producerPhase_ && b == productionBlock_) {
    producerPhase_ = false;
    produced_ = true;
    n_ = r_.nucleus;
    line_->Reset(*n_, record_->MeanEnergy(), record_->EnergySpread());
    SetStage(stage_);
  }
}

void FragmentTracer::TransportOptics(BLOCK* b, double p0) {
  auto* optic = static_cast<BLOCK_Optic*>(b);
  BLOCK_Wien* wien = b->GetKind() == kWienBlock ? static_cast<BLOCK_Wien*>(b) : nullptr;
  if (wien) {
    const int q = wien->StageCharge(*n_);
    // The Wien filter's dispersion depends on mass and charge, so it is set for this nucleus
    // before the matrix is read and restored after the transport.
    wien->DispersionFor(n_->GetMassWithCharge(q), q, true);
  }
  line_->Transport(optic->OwnMatrix(), p0);
  if (wien) wien->RestoreDispersion();
}

void FragmentTracer::ApplySlits(BLOCK* b) {
  // With no optical block upstream, both dispersions stay zero.
  std::array<double, 2> dispersions{};
  if (BLOCK* upstream = b->FirstOpticalUpstream()) {
    const OPTICAL_MATRIX& m = static_cast<BLOCK_Optic*>(upstream)->CumulativeMatrix();
    dispersions = {DispersionInMillimetres(m, 0), DispersionInMillimetres(m, 1)};
  }
  line_->ApplySlits(*b, dispersions[0], dispersions[1]);
}

// Gives the time for one energy edge of the beam, and false when either result is absent. Behind
// the production block the path is split there, with the producer's energy for the first part and
// the line's for the second.
bool FragmentTracer::TimePair(BLOCK* from, BLOCK* to, bool lowEdge, double& time, double& flight) {
  const double energy = lowEdge ? line_->LowEnergy() : line_->HighEnergy();
  if (!produced_) {
    time = TimeOfFlight(*n_, r_.rfPeriod, flight, energy, from, to, false);
  } else {
    // The low edge is one sigma below the entrance energy but at least 0.01 MeV/u: an energy of 1
    // with sigma 2 gives 0.01, not -1.
    const double producerEnergy = lowEdge
        ? std::max(producer_->entranceEnergy - producer_->entranceEnergySigma, kLowestProducerEnergy)
        : producer_->entranceEnergy + producer_->entranceEnergySigma;
    std::array<double, 3> times{};
    time = TimeOfFlightSplit(*producer_, *n_, r_.rfPeriod, times, producerEnergy, energy, from, productionBlock_,
                             to, false);
    flight = times[2];
  }
  return time != kAbsentValue && flight != kAbsentValue;
}

// Samples the kick at the mean energy and at both edges, then folds the three into a mean and a
// width. If either edge has no time, the line is left unchanged.
void FragmentTracer::RfKick(BLOCK* b, const std::function<double(double, double)>& kick, bool buncher) {
  double tLow = 0, fLow = 0, tHigh = 0, fHigh = 0;
  if (!TimePair(gTargetBlock, b, true, tLow, fLow) || !TimePair(gTargetBlock, b, false, tHigh, fHigh)) return;
  const double t = std::fabs(tLow + tHigh) / 2;
  // The floor keeps the fast and slow samples apart in time even when both edges fly equally long.
  const double dt = std::max(std::fabs(fHigh - fLow) / 2, kRelativeFloor * t);
  const double lowEnergy = line_->LowEnergy(), highEnergy = line_->HighEnergy();
  const double a = kick(line_->MeanEnergy(), t);
  // The high-energy edge arrives earlier, hence t - dt, which may not fall below zero; the
  // low-energy edge arrives at t + dt.
  const double fast = kick(highEnergy, std::max(t - dt, 0.0));
  const double slow = kick(lowEnergy, t + dt);
  // The central sample counts twice. With a = 10, fast = 8 and slow = 14 the mean is 42 / 4 = 10.5
  // and the width is sqrt(4 + 16) / sqrt(2), about 3.16.
  const double mean = (2 * a + fast + slow) / 4;
  const double width = std::hypot(a - fast, slow - a) / std::sqrt(2.0);
  if (buncher) {
    // The buncher's samples are energies, so they replace the line's energies. A separator's are
    // deflections: their mean shifts the line and their width is added in quadrature to the one
    // already there.
    line_->SetEnergies(mean, width);
  } else if (static_cast<BLOCK_Kicker*>(b)->DeflectionPlane() == 1) {
    line_->SetRayY(PhysLine::kWidths, std::hypot(line_->GetRayY(PhysLine::kWidths), width));
    line_->ShiftY(mean);
  } else {
    line_->SetRayX(PhysLine::kWidths, std::hypot(line_->GetRayX(PhysLine::kWidths), width));
    line_->ShiftX(mean);
  }
}

void FragmentTracer::TimesOfFlight() {
  double tLow = 0, fLow = 0, tHigh = 0, fHigh = 0;
  // A stopped ion or a missing edge time skips the block, and WriteVelocityAndMass then marks its
  // results absent as well.
  if (line_->MeanEnergy() > 0 && TimePair(d_.tofStart, d_.tofStop, true, tLow, fLow) &&
      TimePair(d_.tofStart, d_.tofStop, false, tHigh, fHigh)) {
    r_.tof = std::fabs(tLow + tHigh) / 2;
    const double flight = std::fabs(fLow + fHigh) / 2;
    r_.flightTime = flight > 0 ? flight : 0;
    r_.flightTimeSpread = std::max(std::fabs(fHigh - fLow) / 2, kRelativeFloor * r_.flightTime);
    // The folding reversed the order of the two edges.
    if (RfTimeAxis() && (fLow - fHigh) * (tLow - tHigh) < 0)
      r_.tof = std::max(std::min(tLow, tHigh), r_.flightTimeSpread);
    // Only a plain material block contributes a detector resolution; a stop of another kind counts
    // as zero.
    const double stop = IsMaterialBlock(d_.tofStop) ? MaterialOf(d_.tofStop).GetTofResolution() : 0;
    double start = 0;
    if (RfTimeAxis())
      start = gProjectile ? gProjectile->GetBunchLength() * kBunchSigmaPerLength : 0;
    else if (IsMaterialBlock(d_.tofStart))
      start = MaterialOf(d_.tofStart).GetTofResolution();
    // For example, 0.3 ns at the stop and 0.4 ns at the start give 0.5 ns; with a flight-time
    // spread of 1.2 ns, tofSigma becomes 1.3 ns.
    r_.timingResolution = std::max(std::hypot(stop, start), kLowestTimingResolution);
    r_.tofSigma = std::hypot(r_.flightTimeSpread, r_.timingResolution);
  }
  WriteVelocityAndMass();
}

void FragmentTracer::WriteVelocityAndMass() {
  if (r_.tofSigma == kAbsentValue) {
    r_.massOverQ = r_.tofBeta = r_.tofBetaSigmaSpread = r_.massOverQSigma = kAbsentValue;
    return;
  }
  const double mass = n_->GetIonMass(), q = n_->GetQAsDouble();
  // The lower limit of 1 keeps a neutral nucleus from dividing by zero.
  r_.massOverQ = mass / std::max(q, 1.0);
  r_.massMinus2Q = mass - 2 * q;
  r_.massMinus3Q = mass - 3 * q;
  const double beta = BetaFromEnergy(line_->MeanEnergy());
  r_.tofBeta = beta;
  const bool timed = r_.flightTime > 0;
  // The relative error in time is taken as the relative error in velocity: beta 0.5 with a spread
  // of 1 ns in 100 ns gives 0.005.
  r_.tofBetaSigmaSpread = timed ? beta * r_.flightTimeSpread / r_.flightTime : 0;
  r_.tofBetaSigmaResolution = timed ? beta * r_.timingResolution / r_.flightTime : 0;
  // At fixed rigidity, mass over charge goes as 1 / (beta * gamma), whose relative error is that
  // of beta divided by 1 - beta². With m/q 2.5, beta 0.6 and a beta sigma of 0.00384, the result
  // is 0.025. The test on beta avoids a zero divisor.
  r_.massOverQSigma =
      beta > 0 && beta < 1 ? r_.massOverQ * r_.tofBetaSigmaResolution / beta / (1 - beta * beta) : 0;
}

// Line energies are per mass unit, so the nuclear mass turns them into totals. Edges of 900 and
// 1100 MeV give 1000 MeV with a half spread of 100, to which the detector resolution is added in
// quadrature.
void FragmentTracer::TotalKineticEnergy(BLOCK* b) {
  Compound& material = MaterialOf(b);
  const double m = n_->GetNuclearMass();
  const double low = m * line_->LowEnergy(), high = m * line_->HighEnergy();
  r_.tke = (low + high) / 2;
  const double halfSpread = std::fabs(low - high) / 2;
  r_.tkeSigma = std::hypot(halfSpread, EnergyResolution(material, r_.tke));
  // Converts ranges from mass thickness to the display unit. It stays 1 if the layer has no mass
  // thickness.
  double unit = 1;
  {
    // The inner scope ends before the range calls, so these see the material with its own
    // thickness again.
    DisplayThicknessFloor floor(material);
    const double mass = material.GetEffectiveMassThickness();
    if (mass > 0) unit = material.GetEffectiveThicknessInCurrentUnit() / mass;
  }
  const double e = r_.tke / m, de = halfSpread / m;
  r_.tkeRange = Range(*n_, e, material) * unit;
  const double longer = Range(*n_, e + de, material) * unit;
  const double shorter = Range(*n_, std::max(e - de, 0.0), material) * unit;
  // Joins half the range difference between the two energy edges with the range straggling; the
  // detector's energy resolution does not enter.
  r_.tkeRangeSigma = std::hypot(std::fabs(longer - shorter) / 2, RangeStraggling(*n_, e, material) * unit);
}

void FragmentTracer::Position(BLOCK* b, int plane, double& mean, double& sigma) {
  // The width is never taken smaller than the beam size at the block, and only a plain material
  // block adds a position resolution.
  mean = plane == 0 ? line_->MeanX() : line_->MeanY();
  // none
  const double width =
      std::max(plane == 0 ? line_->XWidth() : line_->YWidth(), BeamSizeAt(b, plane == 0 ? kX : kY));
  double resolution = 0;
  if (IsMaterialBlock(b))
    resolution = plane == 0 ? MaterialOf(b).GetXResolution() : MaterialOf(b).GetYResolution();
  sigma = std::hypot(width, resolution);
}

MatterValues FragmentTracer::MatterStep(BLOCK_Compound& matter) {
  MatterValues v;
  const Compound& c = matter.Material();
  const double t = c.GetEffectiveMassThickness();
  // An empty layer returns the defaults and leaves the line, the sums and the survival alone.
  if (t <= 0) return v;
  const double m = n_->GetNuclearMass();
  const double eIn = line_->MeanEnergy();
  v.angularStraggling = AngularStraggling(*n_, eIn, c, t, -1);
  angularStragglingSum_ += v.angularStraggling * v.angularStraggling;
  v.energyStraggling = EnergyStraggling(*n_, eIn, c, t, -1, -1);
  energyStragglingSum_ += v.energyStraggling * v.energyStraggling;
  // The mean loss uses the nominal thickness. The rays below each use the thickness at their own
  // position, which differs across a wedge.
  const double eOut = ResidualEnergy(*n_, eIn, c, t);
  v.energyLoss = m * (eIn - eOut);

  std::array<double, PhysLine::kRayCount> losses{};
  for (int i = 0; i < PhysLine::kRayCount; ++i) {
    const double e = line_->GetRayEnergy(i);
    const double after = ResidualEnergy(*n_, e, c, ThicknessAt(matter, line_->GetRayX(i), line_->GetRayY(i)));
    losses[i] = e - after;
    line_->SetRayEnergy(i, after);
  }
  const double linesSpread = m * std::fabs(losses[0] - losses[1]) / 2;

  // For a wedge, the thickness change over one beam width acts as an extra thickness uncertainty;
  // other matter has none.
  const double profile = matter.GetKind() == kWedgeBlock
      ? std::fabs(t - ThicknessAt(matter, line_->GetRayX(PhysLine::kWidths), line_->GetRayY(PhysLine::kWidths)))
      : 0;
  const double thicknessSigma = std::hypot(profile, c.ScaledThickness3());
  // Half the difference in outgoing energy between a layer one sigma thinner and one sigma
  // thicker.
  const double fromThickness =
      std::fabs(ResidualEnergy(*n_, eIn, c, t - thicknessSigma) - ResidualEnergy(*n_, eIn, c, t + thicknessSigma)) / 2;

  const double w = line_->GetRayEnergy(PhysLine::kWidths);
  const double above = eIn + w, below = std::max(eIn - w, 0.0);
  const double aboveOut = ResidualEnergy(*n_, above, c, t), belowOut = ResidualEnergy(*n_, below, c, t);
  // widthOut is the energy spread left behind the layer, fromWidth the spread of the loss itself.
  // If 102 leaves with 93 and 98 with 88, they are 2.5 and 0.5: the slower ion loses more, so the
  // beam spreads.
  const double widthOut = std::fabs(aboveOut - belowOut) / 2;
  const double fromWidth = std::fabs((above - aboveOut) - (below - belowOut)) / 2;

  const double resolution = EnergyResolution(c, v.energyLoss);
  // The new width joins thickness, straggling and the transformed incoming width; the detector
  // resolution is left out because it affects the measurement, not the ion.
  line_->SetRayEnergy(PhysLine::kWidths,
                      std::sqrt(fromThickness * fromThickness + v.energyStraggling * v.energyStraggling +
                                widthOut * widthOut));
  v.lossSigmaNoLines = std::sqrt(Square(m * fromThickness) + Square(m * v.energyStraggling) +
                                 Square(m * fromWidth) + resolution * resolution);
  v.lossSigma = std::hypot(linesSpread, v.lossSigmaNoLines);

  // Exponential attenuation with the cross section at the energy halfway through the layer: an
  // exponent of 0.1 leaves about 0.905. An ion that stops in the layer has survival 0, and so has
  // the product from there on.
  v.survival = line_->MeanEnergy() > 0
      ? std::exp(-c.AtomsPerMillibarn() * ReactionCrossSection(*n_, c, (eIn + eOut) / 2))
      : 0;
  survival_ *= v.survival;
  return v;
}

void FragmentTracer::WriteReference(const MatterValues& values) {
  r_.refEnergy = line_->MeanEnergy();
  // The floor keeps the spread above zero for a moving ion: at 100 MeV/u it is at least 0.0001.
  r_.refEnergySigma = std::max(line_->EnergyWidth(), kRelativeEnergyFloor * r_.refEnergy);
  r_.refBrho = BrhoFromEnergy(r_.refEnergy, n_->GetIonMass(), n_->GetQ());
  r_.refBeta = BetaFromEnergy(r_.refEnergy);
  // The ref values cover all matter crossed so far, with stragglings of 3 and 4 giving 5; the last
  // values cover this block alone.
  r_.refEnergyStraggling = std::sqrt(energyStragglingSum_);
  r_.refAngularStraggling = std::sqrt(angularStragglingSum_);
  r_.refSurvival = survival_;
  r_.lastEnergyStraggling = values.energyStraggling;
  r_.lastAngularStraggling = values.angularStraggling;
  r_.lastSurvival = values.survival;
}

}  // namespace

void TraceFragmentAlongLine(FragmentTrace& trace) {
  // The setting fragment is the same afterwards, also when it is the one traced.
  std::optional<ScopedValue<Creglage>> setting;
  // Saves the setting fragment and assigns it its own value, so nothing changes now and the
  // destructor restores it after Run. Any other traced nucleus keeps the charge of its last stage.
  if (gSettingNucleus) setting.emplace(*gSettingNucleus, *gSettingNucleus);
  FragmentTracer(trace).Run();
}

}  // namespace zefa
