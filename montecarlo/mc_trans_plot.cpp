// Construction, per-isotope preparation, creation of the product and the origin of an
// event's ray.
#include "montecarlo/mc_trans_plot.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "matter/charge_state_models.h"
#include "reactions/mechanism_cross_sections.h"
#include "matter/residual_energy.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/production_records.h"
#include "foundation/projectile.h"
#include "foundation/random.h"
#include "foundation/scoped_value.h"
#include "foundation/shared_models.h"
#include "foundation/user_cross_sections.h"
#include "engine/energy_after_target.h"
#include "montecarlo/beam_phase_space_draw.h"
#include "montecarlo/conjugate_fragment.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/ray_windows.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "numerics/energy_position_table.h"
#include "platform/system/user_file_limits.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fragmentation_settings.h"
#include "beamline/kinematic_distributions.h"
#include "reactions/momentum_width.h"
#include "reactions/parallel_momentum.h"
#include "reactions/reaction_depth.h"
#include "deexcitation/reaction_new.h"
#include "reactions/two_body_kinematics.h"
#include "reactions/fissile_system_energy.h"
#include "settings/model_settings_digest.h"
#include "settings/point_count.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr double kBackwardAngle = 1.5393804;  // 88.2 degrees: a product beyond it goes backwards
constexpr double kMinBeamHalfWidth = 1e-7;
constexpr int kFirstSecondaryMechanism = 9;  // production in secondary target 1 (9 to 11)

bool IsSecondaryTargetMechanism(int mechanism) {
  return mechanism >= kFirstSecondaryMechanism && mechanism < kFirstSecondaryMechanism + kProductionBlockCount;
}
constexpr int kSamplerOrder = 3;
constexpr int kVelocityRatioPoints = 512;

// The main mechanism of the options set to `mechanism` while the object lives.
class MainMechanismAs {
 public:
  // The cross section and width calculations below are run inside such an object, because they go
  // by the options' main mechanism and not by the plot's. The destructor restores the old value on
  // early returns too, so the object's scope should cover just the model calls.
  explicit MainMechanismAs(int mechanism) : saved_(gOptions->MainMechanism) { gOptions->MainMechanism = mechanism; }
  ~MainMechanismAs() { gOptions->MainMechanism = saved_; }
  MainMechanismAs(const MainMechanismAs&) = delete;
  MainMechanismAs& operator=(const MainMechanismAs&) = delete;

 private:
  int saved_;
};

// Asymmetry of the product's momentum distribution: wider below the peak by 1 + a.
double MomentumAsymmetry(int mechanism) { return mechanism == 0 ? 0.01 * gOptions->MomentumAsymmetry : 0; }

// Copies the gates by value, so later edits of the global gates reach a plot only through
// TakeGatesInForce. A slot without a global gate keeps a default gate, and the gate's index stays
// the same.
MC_TransPlot::Gates GlobalGates() {
  MC_TransPlot::Gates gates;
  for (int i = 0; i < kMonteCarloGateCount; ++i)
    if (gMCGates[i]) gates[i] = *gMCGates[i];
  return gates;
}

// The charge state is not compared; without a projectile the answer is false.
bool IsProjectile(const Celement& nucleus) {
  return gProjectile && nucleus.GetZ() == gProjectile->GetZ() && nucleus.GetA() == gProjectile->GetA();
}

}  // namespace

MC_TransPlot::MC_TransPlot(const Ccalc& nucleus, int mechanism, const TransPlot_component& xAxis,
                           const TransPlot_component& yAxis)
    : MC_TransPlot(nucleus, mechanism, xAxis, yAxis, GlobalGates()) {}

MC_TransPlot::MC_TransPlot(const Ccalc& nucleus, int mechanism, const TransPlot_component& xAxis,
                           const TransPlot_component& yAxis, const Gates& gates)
    : nucleus_(nucleus), mechanism_(mechanism), xAxis_(xAxis), yAxis_(yAxis), gates_(gates) {
  nucleus_.SetMechanism(mechanism);
  // Only one block can be the deposition block; when both axes are of type 15 the x axis wins.
  depositionBlock_ = xAxis_.type == 15 ? xAxis_.block : yAxis_.type == 15 ? yAxis_.block : nullptr;
  twoBody_ = mechanism >= 2 && mechanism <= 7;
  PrepareUserAngleSampler();
  // Comes last because it reads the mechanism, the axes, the gates and depositionBlock_ set above.
  FollowBlocks();
}

// Rebuilds the plot for another line by passing each block pointer of axes, gates and ray
// locations through onLine. Samplers, widths and reference momenta are not carried over, so
// PrepareIsotope has to run on the copy before events are followed.
std::unique_ptr<MC_TransPlot> MC_TransPlot::CopyOnLine(const std::function<BLOCK*(const BLOCK*)>& onLine) const {
  const auto moved = [&onLine](TransPlot_component c) {
    for (const TransPlot_component::Which which : TransPlot_component::kPointers)
      c.Pointer(which) = onLine(c.Pointer(which));
    return c;
  };
  Gates gates = gates_;
  for (o_gate& gate : gates) gate.component = moved(gate.component);
  auto copy = std::make_unique<MC_TransPlot>(nucleus_, mechanism_, moved(xAxis_), moved(yAxis_), gates);
  if (kinematics_) {
    copy->SetKinematics(std::make_unique<ReactionCinematique>(*kinematics_));
    // SetKinematics has just taken the excitations as the records hold them, which may be values
    // drawn for an event. The stored ones are put back so that the copy draws around the same
    // means.
    copy->storedExcitations_ = storedExcitations_;
  }
  if (rays_) {
    s_RayFileData rays = *rays_;
    for (BLOCK*& b : rays.locationBlocks) b = onLine(b);
    copy->WriteRays(rays);
  }
  copy->rfTriggerFraction = rfTriggerFraction;
  return copy;
}

// The gates are first brought in step with the line, then copied, and the followed blocks are
// found last, since a new gate may lie further downstream than the old ones.
void MC_TransPlot::TakeGatesInForce() {
  GatesFollowLine();
  gates_ = GlobalGates();
  FollowBlocks();
}

// Finds how far a ray must be followed. lastMeasuredAfter_ is the furthest block whose exit is
// needed, lastMeasuredInto_ the furthest one measured inside, and lastBlock_ the further of the
// two. blocks_ then holds the enabled blocks behind the origin up to and including lastBlock_; it
// stays empty when nothing behind the origin is asked for. Whatever changes axes, gates, ray
// locations or enabled blocks must be followed by this call.
void MC_TransPlot::FollowBlocks() {
  lastMeasuredAfter_ = lastMeasuredInto_ = nullptr;
  ExtendFollowedRange(xAxis_);
  ExtendFollowedRange(yAxis_);
  for (const o_gate& gate : gates_)
    if (gate.IsActive()) ExtendFollowedRange(gate.component);
  if (rays_) {
    // The energy loss and the range (fields 14 and 15) are measured into a block, the rest after it.
    const int fields = std::clamp(rays_->fieldCount, 0, kRayFileFieldCount);
    // Both counts come with the settings and index fixed arrays below, so they are held within the
    // array sizes.
    const int locations = std::clamp(rays_->locationCount, 0, kRayFileLocationCount);
    for (int i = 0; i < locations; ++i) {
      BLOCK* b = rays_->locationBlocks[i];
      if (!b) continue;
      for (int f = 0; f < fields; ++f) {
        const int id = rays_->fieldIds[f];
        // Type 12 makes ExtendFollowedRange treat the block as measured into, type 0 as measured
        // behind its exit.
        ExtendFollowedRange(TransPlot_component(id == 14 || id == 15 ? 12 : 0, b, b, b));
      }
    }
  }
  lastBlock_ = DownstreamOf(lastMeasuredAfter_, lastMeasuredInto_);
  // When the ray must also leave the last block, stopping inside it is no valid end. Clearing the
  // pointer removes the exemption that TransportEvent grants to a ray stopped in
  // lastMeasuredInto_; with a deposition block the exemption is kept.
  if (lastBlock_ == lastMeasuredAfter_ && !depositionBlock_) lastMeasuredInto_ = nullptr;
  blocks_.clear();
  BLOCK* origin = OriginBlock();
  if (!origin || !lastBlock_ || lastBlock_ == origin || lastBlock_ == gTargetBlock) return;
  // A last block upstream of the origin would never be met by the walk below.
  if (DownstreamOf(origin, lastBlock_) == origin) return;
  for (BLOCK* b = origin->NextEnabledNotFit(); b; b = b->NextEnabledNotFit()) {
    blocks_.push_back(b);
    if (b == lastBlock_) break;
  }
}

// Secondary target mechanisms start in their own matter block, others behind the stripper:
// mechanism 9 gives matter block 0, mechanism 10 gives block 1. The result can be null, which the
// callers test.
BLOCK* MC_TransPlot::OriginBlock() const {
  return IsSecondaryTargetMechanism(mechanism_) ? MatterBlockAt(mechanism_ - kFirstSecondaryMechanism)
                                                : gStripperBlock;
}

// Keeps its own copy of the settings. The blocks are found again because a ray file location may
// lie beyond the axes and gates.
void MC_TransPlot::WriteRays(const s_RayFileData& settings) {
  rays_ = std::make_unique<s_RayFileData>(settings);
  FollowBlocks();
}

// Null when nothing is held for the block. Otherwise the pointer leads into the map itself and not
// to a copy.
const RayFileValues* MC_TransPlot::RayFileValuesAt(const BLOCK* block) const {
  const auto found = rayFileValues_.find(block);
  return found == rayFileValues_.end() ? nullptr : &found->second;
}

MC_TransPlot::~MC_TransPlot() = default;

// Types 16 and 17 span two blocks and need the further one. Types 12 and 13 are measured inside
// their block, so the exit of the block before it is enough. Other types need the exit of their
// own block.
void MC_TransPlot::ExtendFollowedRange(const TransPlot_component& c) {
  BLOCK* after = c.block;
  if (c.type == 16 || c.type == 17) {
    after = DownstreamOf(c.start, c.stop);
  } else if (c.type == 12 || c.type == 13) {
    lastMeasuredInto_ = DownstreamOf(lastMeasuredInto_, c.block);
    after = c.block ? c.block->PrevEnabledNotFit() : nullptr;
  }
  lastMeasuredAfter_ = DownstreamOf(lastMeasuredAfter_, after);
}

// Takes ownership and remembers both products' excitations, because the event loop overwrites
// those in the records and needs the undisturbed means.
void MC_TransPlot::SetKinematics(std::unique_ptr<ReactionCinematique> kinematics) {
  kinematics_ = std::move(kinematics);
  if (kinematics_)
    storedExcitations_ = {kinematics_->ejectile.GetExcitation(), kinematics_->residue.GetExcitation()};
}

// Replaces the kinematics only for a two-body mechanism with conjugateKinematics_ set; otherwise
// those given through SetKinematics stay in force.
void MC_TransPlot::PrepareKinematics() {
  if (!twoBody_ || !conjugateKinematics_) return;
  std::unique_ptr<ConjugateKinematics> record;
  SetKinematics(ConjugateRunKinematics(record, nucleus_, mechanism_, MidTargetBeamEnergy()));
}

// The old sampler goes first, so a nucleus without a user's angular distribution leaves it null
// and CreateTwoBodyProduct draws isotropically.
void MC_TransPlot::PrepareUserAngleSampler() {
  userAngleSampler_.reset();
  if (!gUserCrossSections) return;
  const int entry = gUserCrossSections->Find(nucleus_, mechanism_);
  DifCcross* differential = entry >= 0 ? gUserCrossSections->GetDifferential(entry) : nullptr;
  distribution* angles = differential ? differential->GetThetaDistribution() : nullptr;
  if (!angles) return;
  userAngleSampler_ = std::make_unique<distribution2P>(gDefaultBinCount);
  userAngleSampler_->Build(angles->LowX(), angles->HighX(), kSamplerOrder, false, *angles);
}

// Draws new excitations for ejectile and residue, each around its stored mean. Starting from the
// last drawn value instead would let the excitation wander from event to event. A product whose
// stored excitation is 0 is left alone.
void MC_TransPlot::DrawProductExcitations() {
  const double sigma = gOptions->FisEXsigma;
  if (!(sigma > 0) || mechanism_ == kTwoBodyReaction) return;
  const std::array<std::array<RelativElement*, 2>, 2> records = {
      {{&kinematics_->ejectile, &kinematics_->ejectileCm}, {&kinematics_->residue, &kinematics_->residueCm}}};
  for (int i = 0; i < 2; ++i) {
    if (!(storedExcitations_[i] > 0)) continue;
    // One draw serves both the laboratory and the centre-of-mass record, which have to agree; a
    // negative draw becomes 0.
    const double excitation = std::max(0.0, RandomNormal(storedExcitations_[i], sigma));
    for (RelativElement* record : records[i]) record->SetKineticEnergy(excitation);
  }
}

// Must succeed before TransportEvent, which refuses to work while ready_ is false. Everything
// derived from earlier settings is dropped first, then the common energies and charge modes are
// set, and the source decides the rest: input rays, the projectile itself, a secondary target or a
// product of the target. The code returned names the source; several failures still return such a
// code and show only in ready_.
int MC_TransPlot::PrepareIsotope() {
  ready_ = false;
  if (nucleus_.GetZ() < 1 || !gProjectile || !gTargetBlock || !gStripperBlock) return kPreparedNoNucleus;
  FollowBlocks();  // a block switched on or off since changes them
  depthSampler_.reset();
  depthPoints_.clear();
  productWidths_.reset();
  velocityRatio_.Clear();
  PrepareUserAngleSampler();
  PrepareKinematics();
  const double beamEnergy = gProjectile->GetEnergy();
  midTargetEnergy_ = ResidualEnergy(*gProjectile, beamEnergy, gTargetBlock->Material(), gTargetBlock->Thickness() / 2);
  if (kinematics_) {
    // A beam that does not reach the middle of the target leaves about 0 here; half the beam
    // energy is used so that the kinematics has a positive one.
    if (midTargetEnergy_ <= 1e-5) midTargetEnergy_ = beamEnergy / 2;
    if (mechanism_ == kFusionFission) midTargetEnergy_ *= std::pow(FusionMassRatio(), 2);
    kinematics_->SetEnergy(midTargetEnergy_);
  }

  sigmaTarget_ = sigmaStripper_ = 0;
  ready_ = true;
  // change and fixed exclude each other, and both are false when ChargeStateMode is 0. With fixed,
  // TransportEvent sets the charge state itself once the origin is passed.
  charge_.change = gOptions->ChargeStateMode != 0 && gOptions->McCharge != 0;
  charge_.fixed = gOptions->ChargeStateMode != 0 && gOptions->McCharge == 0;
  charge_.equilibrium =
      IsGlobalChargeModel(gOptions->ChargeStateMethod) && gOptions->EquilibriumMode == 1;
  SetOpticalUnits(0);

  // Returns before the reference momenta are computed, because nucleus and energy come with each
  // ray and StartInputRay computes them there.
  if (!inputRaysPath_.empty()) {
    inputRays_ = OpenRegularFileStream(inputRaysPath_, kRaysFileLimit);
    ready_ = inputRays_ != nullptr;
    return ready_ ? kPreparedInputRays : kPreparedNoInputRays;
  }
  // The reference particle is this nucleus at the momentum the stripper block gives for it; the
  // momenta behind the followed blocks are cached from its energy.
  const double p = gStripperBlock->Momentum(nucleus_, beamEnergy, 0);
  referenceEnergy_ = NucleusEnergyFromMomentum(nucleus_, p, 0);
  CacheReferenceMomenta();

  // depthSampler_ stays empty here, and that is how StartPrimaryOrProduct knows that the beam
  // itself is followed.
  if (IsProjectile(nucleus_)) return kPreparedProjectile;
  if (IsSecondaryTargetMechanism(mechanism_)) {
    secondarySampler_.reset();
    // Mechanism 9 looks in list 0, 10 in list 1. Without a record for the nucleus the plot stays
    // not ready.
    D2calc* record = gD2calcLists[mechanism_ - kFirstSecondaryMechanism].Find(nucleus_);
    ready_ = record != nullptr && OriginBlock() != nullptr;
    if (!ready_) return kPreparedProduct;
    record->FillDistributions(true);
    secondarySampler_ =
        std::make_unique<D2matrix_MC>(record->Matrix(), record->Transmission(), record->widthX, record->widthY);
    return kPreparedProduct;
  }
  if (mechanism_ > 1 && !twoBody_) {
    ready_ = false;  // the ISOL method is not followed
    return kPreparedProduct;
  }

  // The models are judged by the settings as they stand, not as the preparation switches them
  // for a while (the mechanism of the run): the digests the workers take.
  const ModelSettingsPin models;
  PrepareDepthSampler();
  if (!twoBody_) {
    const double e0 = midTargetEnergy_ > 0 ? midTargetEnergy_ : beamEnergy;
    const int savedAngle = gOptions->McReactionAng, savedMomentum = gOptions->McReactionMom;
    // With both switches off CreateFragment works through the models, and not through a velocity
    // sampler left from an earlier preparation. The old settings are put back once the new sampler
    // is built.
    gOptions->McReactionAng = gOptions->McReactionMom = 0;
    energy = e0;
    CreateFragment(true);
    // ModelVelocityRatio reads productWidths_, which the CreateFragment call above has just
    // filled, so the order matters.
    if (!UsesMomentumDistribution()) TabulateVelocityRatio(beamEnergy);
    // CreateFragment returns its results in members; they are saved here as the means
    // BuildVelocitySampler works from.
    meanLongitudinal_ = longitudinalWidth;
    meanTransverse_ = transverseWidth;
    meanEnergy_ = energy;
    BuildVelocitySampler(e0);
    gOptions->McReactionAng = savedAngle;
    gOptions->McReactionMom = savedMomentum;
  }
  return kPreparedProduct;
}

// Repeats the cross section calculation with the shared models read only and looks whether it
// asked for one that was not there. The scoped values restore both flags on return.
bool MC_TransPlot::CrossSectionModelMissing() {
  if (!depthSampler_) return false;  // prepared without production cross sections
  const ModelSettingsPin models;
  const ScopedValue readOnly(gSharedModelsReadOnly, true);
  const ScopedValue wanted(gSharedModelWanted, false);
  double target = 0, stripper = 0;
  MainMechanismAs mechanism(mechanism_);
  ProductionCrossSections(target, stripper, &nucleus_);
  // Missing when the preparation itself had no model to take from (a range cancelled or short of
  // the nucleus); a value it took without one (a user's cross section chosen at the range question)
  // or from a run replaced since differs from what is found now and stands.
  return gSharedModelWanted && target == sigmaTarget_ && stripper == sigmaStripper_;
}

// Builds the distribution of production depth through target and stripper as 2n + 1 points, n
// steps for each layer, from which events draw where the product is made. It also splits the
// production in the target into the shares lost to reactions of the beam and of the product.
void MC_TransPlot::PrepareDepthSampler() {
  const int n = gDefaultBinCount;
  {
    MainMechanismAs mechanism(mechanism_);
    ProductionCrossSections(sigmaTarget_, sigmaStripper_, &nucleus_);
  }
  const Compound& target = gTargetBlock->Material();
  const Compound& stripper = gStripperBlock->Material();
  const double T = gTargetBlock->Thickness(), S = gStripperBlock->Thickness();
  // The scope above has ended, so this reads the options' own main mechanism, not mechanism_.
  const bool stripperCounts = S > 0 && gOptions->MainMechanism == 0;
  // Production per mg/cm2 in each layer.
  const double targetDensity = T > 0 ? sigmaTarget_ * target.AtomsPerMillibarn() / T : 0;
  const double stripperDensity = stripperCounts ? sigmaStripper_ * stripper.AtomsPerMillibarn() / S : 0;
  // The target's depths weigh by the beam's survival to them and the product's from them;
  // the events cross the target without reactions and lose those shares apart.
  std::vector<DepthSurvival> survival(n + 1);
  if (gOptions->McLossReaction && T > 0) {
    MainMechanismAs mechanism(mechanism_);
    const std::vector<ReactionDepth> depths =
        ReactionDepths(*gProjectile, nucleus_, target, T, gProjectile->GetEnergy(), n,
                       [this](double e) { return CreationEnergy(*gProjectile, nucleus_, e); });
    for (int k = 0; k <= n; ++k) survival[k] = depths[k].survival;
  }
  distribution2 depth(0, 1, 2 * n);
  depthPoints_.clear();
  double beamLost = 0, productLost = 0;
  for (int k = 0; k <= n; ++k) {
    // Trapezoid weights, with the end points counted half: for T = 100 and n = 4 the steps are 25
    // and the weights 12.5, 25, 25, 25, 12.5, which add up to 100.
    const double x = T * k / n, mass = targetDensity * (k == 0 || k == n ? 0.5 : 1.0) * T / n;
    beamLost += mass * (1 - survival[k].beam);
    // A product can only be lost where the beam survived to make it, so the two losses never count
    // the same share twice.
    productLost += mass * survival[k].beam * (1 - survival[k].product);
    depthPoints_.push_back({x, targetDensity * survival[k].Weight()});
  }
  for (int i = 1; i <= n; ++i)
    depthPoints_.push_back({depthPoints_.back()[0] + (stripperCounts ? S / n : 0.0001), stripperDensity});
  double kept = 0;
  for (int i = 0; i <= 2 * n; ++i) {
    const auto& [x, weight] = depthPoints_[i];
    depth.PutPoint(i, x, weight);
    if (i > 0) kept += (depthPoints_[i - 1][1] + weight) / 2 * (x - depthPoints_[i - 1][0]);
  }
  const double all = beamLost + productLost + kept;
  // Lost 1 by the beam, lost 2 by the product and kept 7 give shares of 0.1 and 0.2. Without any
  // production the shares are left at their defaults.
  targetReactions_ = all > 0 ? TargetReactionShares{beamLost / all, productLost / all} : TargetReactionShares{};
  depth.UpdateRange();
  depthSampler_ = std::make_unique<distribution2P>(2 * n);
  depthSampler_->BuildFromPoints(0, depth.HighX(), 1, false, depth);
}

// Must be repeated whenever nucleus_, referenceEnergy_ or blocks_ changes; the ray sources do so
// for each event.
void MC_TransPlot::CacheReferenceMomenta() {
  referenceMomenta_.clear();
  referenceMomenta_[gStripperBlock] = gStripperBlock->MomentumAfter(nucleus_, referenceEnergy_, 0);
  for (BLOCK* b : blocks_) referenceMomenta_[b] = b->MomentumAfter(nucleus_, referenceEnergy_, 0);
}

// Tabulates the product's velocity relative to that of a projectile of energy e0, so that an event
// at another energy can reuse the shape. Without a positive energy no sampler is made, and
// CreateFragment then falls back to the models.
void MC_TransPlot::BuildVelocitySampler(double e0) {
  velocitySampler_.reset();
  if (!(meanEnergy_ > 0) || !(e0 > 0)) return;
  distribution momentum(0, 1, gDefaultBinCount);
  if (UsesMomentumDistribution()) {
    MainMechanismAs mechanism(mechanism_);
    momentum.Assign(ParallelMomentumDistribution(nucleus_, e0, -1, 1.0));
  } else {
    const double a = MomentumAsymmetry(mechanism_);
    const double p0 = NucleusMomentumFromEnergy(nucleus_, meanEnergy_, 0);
    const double s = std::max(meanLongitudinal_, 1e-10);
    // Four widths to each side, but never below zero momentum: p0 = 1000 and s = 10 give 960 to
    // 1040.
    momentum.SetRange(std::max(0.0, p0 - 4 * s), p0 + 4 * s);
    momentum.SetAsymmetricGaussianRange(momentum.LowX(), momentum.HighX(), p0, (1 + a) * s, (1 - a) * s);
  }
  distribution ratio(0, 1, gDefaultBinCount);
  MomentumToVelocityRatioDistribution(nucleus_, momentum, ratio, BetaFromEnergy(e0));
  velocitySampler_ = std::make_unique<distribution2P>(gDefaultBinCount);
  velocitySampler_->Build(ratio.LowX(), ratio.HighX(), kSamplerOrder, false, ratio);
}

void MC_TransPlot::CacheProductWidths() {
  MainMechanismAs mechanism(mechanism_);
  ProductWidths w;
  // One call gives both widths: the transverse one is returned, the parallel one filled in. The
  // parallel width is kept without gamma, which is multiplied in at the energy of use.
  w.transverse = TransverseMomentumWidth(nucleus_, false, w.parallel);
  productWidths_ = w;
}

// Needs productWidths_ to be filled; it is dereferenced without a test.
double MC_TransPlot::ModelVelocityRatio(double e) {
  MainMechanismAs mechanism(mechanism_);
  return FragmentVelocityRatio(*gProjectile, nucleus_, e, false) +
         MomentumSpreadShift(nucleus_, e, GammaFromEnergy(e) * productWidths_->parallel);
}

void MC_TransPlot::TabulateVelocityRatio(double beamEnergy) {
  // From below the beam's energy behind the target and stripper to above its own.
  double exit = ResidualEnergy(*gProjectile, beamEnergy, gTargetBlock->Material(), gTargetBlock->Thickness());
  if (exit > 0) exit = ResidualEnergy(*gProjectile, exit, gStripperBlock->Material(), gStripperBlock->Thickness());
  // A beam of 100 that leaves with 80 is tabulated from 72 to 110; one that stops inside is
  // tabulated from 1 to 110.
  const double low = std::max(0.9 * exit, 0.01 * beamEnergy);
  velocityRatio_.Tabulate(low, 1.1 * beamEnergy, kVelocityRatioPoints);
}

bool MC_TransPlot::UsesMomentumDistribution() const {
  return mechanism_ == kProjectileFragmentation && gOptions->VelocityMethod == kVelocityConvolution;
}

// Gives the energy at the mean momentum when preparing, else at a randomly drawn one, and leaves
// both widths in members for the angle. A momentum of 0 or less returns 0, which CreateFragment
// passes on as a stopped product.
double MC_TransPlot::EnergyFromMomentumDistribution(double e, bool prepare) {
  MainMechanismAs mechanism(mechanism_);
  distribution& momentum = ParallelMomentumDistribution(nucleus_, e, -1, 1.0);
  // The distribution's width is that of the laboratory momenta: it holds gamma already;
  // the transverse width takes the projectile frame's.
  longitudinalWidth = gMomentumDistributionResult.sigma;
  transverseWidth =
      DeflectedTransverseWidth(nucleus_, gFragmentationSettings.sigmaD, longitudinalWidth / GammaFromEnergy(e));
  double p = momentum.RecomputeMean();
  if (!prepare) {
    distribution2P sampler(momentum.GetN());
    sampler.Build(momentum.LowX(), momentum.HighX(), kSamplerOrder, false, momentum);
    p = sampler.Sample();
  }
  return p > 0 ? NucleusEnergyFromMomentum(nucleus_, p, 0) : 0;
}

bool MC_TransPlot::CreateTwoBodyProduct(double e) {
  if (!kinematics_) return false;
  // Isotropic emission is uniform in the cosine and not in the angle: a random number of 0.5 gives
  // 90 degrees, 0.75 gives 60.
  const double thetaCm = userAngleSampler_ ? userAngleSampler_->Sample() : std::acos(2 * Random() - 1) * 180 / M_PI;
  e = FissileSystemEnergy(mechanism_, e);
  const double beamEnergyPerNucleon = static_cast<double>(kinematics_->projectile.energyPerMass);
  if (gOptions->McReactionMom == 0) {
    DrawProductExcitations();
    kinematics_->SetEnergy(e);
  }
  kinematics_->SetCmAngle(thetaCm);
  const double thetaLab = static_cast<double>(kinematics_->ejectile.angle) * M_PI / 180;
  if (thetaLab > kBackwardAngle) return false;
  double product = static_cast<double>(kinematics_->ejectile.energyPerMass);
  // In this mode the kinematics stay at the energy they were prepared for and the event's
  // difference is added: prepared at 50 with e = 52, a product of 30 becomes 32.
  if (gOptions->McReactionMom == 1) product += e - beamEnergyPerNucleon;
  if (product <= 1e-10) return false;
  SetEnergyAndSpeed(product);
  KickRandomAzimuth(thetaLab);
  return true;
}

// On entry energy is the projectile's at the point of production, on return the product's; 0 or
// less means that there is none to follow. With prepare set the mean is taken instead of a draw,
// the widths and the angle sampler are built, and the direction is left alone.
void MC_TransPlot::CreateFragment(bool prepare) {
  double e = energy;
  if (twoBody_) {
    if (!CreateTwoBodyProduct(e)) SetEnergyAndSpeed(0);
    return;
  }

  if (gOptions->McReactionMom == 1 && velocitySampler_) {
    e = EnergyAtVelocityRatio(e, velocitySampler_->Sample());
  } else if (UsesMomentumDistribution()) {
    e = EnergyFromMomentumDistribution(e, prepare);
  } else {
    if (prepare || !productWidths_) CacheProductWidths();
    transverseWidth = productWidths_->transverse;
    longitudinalWidth = GammaFromEnergy(e) * productWidths_->parallel;
    e = EnergyAtVelocityRatio(e, velocityRatio_(e));
    // The spread is drawn in momentum and turned back to energy. With a = 0.1 and a width of 10
    // the draw is 11 wide below p and 9 above.
    if (!prepare && e > 0) {
      const double a = MomentumAsymmetry(mechanism_);
      const double p = NucleusMomentumFromEnergy(nucleus_, e, 0);
      e = NucleusEnergyFromMomentum(
          nucleus_, RandomSplitNormal(p, (1 + a) * longitudinalWidth, (1 - a) * longitudinalWidth), 0);
    }
  }
  if (e <= 0) {
    energy = e;
    return;
  }
  SetEnergyAndSpeed(e);
  // The angle sampler is built once for the mean product; events then only draw from it through
  // SampleAngle.
  if (prepare) BuildAngleSampler(nucleus_, e, longitudinalWidth, transverseWidth);
  const double theta = SampleAngle(nucleus_, e, gOptions->McReactionAng != 0);
  if (!prepare) KickRandomAzimuth(theta);
}

// Books the loss and hands the code back, so that a caller can count and return in one statement.
// A null block is not counted.
int MC_TransPlot::LoseIn(BLOCK* block, int cause, int code) {
  if (block) block->Statistics().Lose(cause);
  return code;
}

// Returns 1 when the ion gets through, else the caller's code with the loss booked under its
// cause. The reaction code is compared before the general test for a negative result, so that it
// is not booked as a stop. The energy loss adds up over the layers crossed.
int MC_TransPlot::CrossLayer(const Celement& ion, BLOCK_Compound* block, double t, int chargeMode, bool beam,
                             int code) {
  const double result = TraverseMatterLayer(ion, block->Material(), t, chargeMode, beam);
  if (result == static_cast<double>(kRayReacted)) return LoseIn(block, kLossReaction, code);
  if (result < 0) return LoseIn(block, kLossStopped, code);
  if (q_ < 0) return LoseIn(block, kLossChargeState, code);
  energyLoss_ += result;
  return 1;
}

int MC_TransPlot::PassTargetSlits() {
  if (TestRaySlits(*gTargetBlock, position.GetX(), position.GetY()) < 0) return LoseIn(gTargetBlock, kLossSlits, -5);
  return 1;
}

// The entry is counted here and not at the start of the event, so rays lost in the target do not
// count as entering the stripper.
int MC_TransPlot::CrossStripper(const Celement& ion, double t, int chargeMode, bool beam, int code) {
  gStripperBlock->Statistics().Enter();
  return CrossLayer(ion, gStripperBlock, t, chargeMode, beam, code);
}

// Draws the layer's actual thickness for this event when thickness defects are on; a negative draw
// becomes 0.
double MC_TransPlot::DrawThickness(BLOCK_Compound* block) const {
  const double t = block->Thickness();
  if (!gOptions->McDefect) return t;
  return std::max(0.0, RandomNormal(t, block->Material().GetDefectInUnit(kMgPerCm2Effective)));
}

void MC_TransPlot::DrawBeamRay(double& l, double& beamSpeed) {
  const double p0 = NucleusMomentumFromEnergy(*gProjectile, gProjectile->GetEnergy(), 0);
  const PhaseSpacePoint centres = {gBeamOffset.shiftX, 0.001 * gBeamOffset.angleX, gBeamOffset.shiftY,
                                   0.001 * gBeamOffset.angleY, 0, p0};
  // The factor 0.001 turns angles into radians for the tangents below, and 0.01 * p0 turns a width
  // in per cent into momentum: 0.5 at p0 = 1000 gives 5.
  const PhaseSpacePoint scales = {1, 0.001, 1, 0.001, 0.001, 0.01 * p0};
  PhaseSpacePoint halfWidths{};
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    halfWidths[i] = scales[i] * std::max(gBeam.TransportWidth(i), kMinBeamHalfWidth);
  const PhaseSpacePoint r = DrawBeamPhaseSpace(gBeam, centres, halfWidths);
  const double e = NucleusEnergyFromMomentum(*gProjectile, r[5], 0);
  beamSpeed = RaySpeed(e);
  l = r[4];
  energy = e;
  // The tangents set the direction against a forward component of 1; the length is then scaled to
  // the ray's speed.
  velocity.Set(std::tan(r[1]), std::tan(r[3]), 1);
  velocity.SetLength(beamSpeed);
  position.Set(r[0], r[2], l);
}

// Starts an event with a beam ray and takes it through target and stripper. Without a depth
// sampler nucleus_ crosses both layers whole. Otherwise the drawn depth decides in which layer the
// projectile turns into the product, and each layer is crossed in two parts around that point. The
// differing negative codes tell where the ray was lost.
int MC_TransPlot::StartPrimaryOrProduct() {
  double l = 0, beamSpeed = 0;
  DrawBeamRay(l, beamSpeed);
  startOffset_ = (Random() - 0.5) * gProjectile->GetBunchLength();
  BLOCK::ResetRayPoints();
  gTargetBlock->Statistics().Enter();
  currentBlock_ = gStripperBlock;
  energyLoss_ = 0;
  const double nominalT = gTargetBlock->Thickness(), nominalS = gStripperBlock->Thickness();
  const double tT = DrawThickness(gTargetBlock);
  const double tS = DrawThickness(gStripperBlock);

  if (!depthSampler_) {
    q_ = gProjectile->GetQ();
    const bool beam = IsProjectile(nucleus_);
    int r = CrossLayer(nucleus_, gTargetBlock, tT, ChargeMode(gTargetBlock), beam, -82);
    if (r > 0) r = PassTargetSlits();
    if (r > 0) r = CrossStripper(nucleus_, tS, ChargeMode(gStripperBlock), beam, -83);
    if (r < 0) return r;
  } else {
    const TargetReactionShares& reacted = targetReactions_;
    if (reacted.beam + reacted.product > 0) {
      // One random number settles both shares: with 0.1 and 0.2, a draw below 0.1 loses the beam,
      // one from 0.1 to 0.3 the product, and the rest is followed.
      const double u = Random();
      if (u < reacted.beam) return LoseIn(gTargetBlock, kLossReaction, -52);
      if (u < reacted.beam + reacted.product) return LoseIn(gTargetBlock, kLossReaction, -53);
    }
    double d = depthSampler_->Sample();
    const int targetMode = ChargeMode(gTargetBlock), stripperMode = ChargeMode(gStripperBlock);
    if (d <= nominalT) {
      // The depth was drawn for the nominal thickness and is scaled to this event's: 50 of 100
      // becomes 55 of 110. This also keeps the rest, tT - d, from going negative.
      if (gOptions->McDefect && nominalT > 0) d *= tT / nominalT;
      int r = 1;
      {
        // The depth's weight holds the reactions of the beam before it and of the product after it.
        const ScopedValue<int> withoutReactions(gOptions->McLossReaction, 0);
        r = CrossLayer(*gProjectile, gTargetBlock, d, 0, false, -52);
        if (r < 0) return r;
        CreateFragment(false);
        if (energy <= 0) return LoseIn(gTargetBlock, kLossStopped, -56);
        r = CrossLayer(nucleus_, gTargetBlock, tT - d, targetMode, false, -53);
      }
      if (r > 0) r = PassTargetSlits();
      if (r > 0) r = CrossStripper(nucleus_, tS, stripperMode, false, -54);
      if (r < 0) return r;
    } else {
      double dS = std::max(0.0, d - nominalT);
      if (gOptions->McDefect && nominalS > 0) dS *= tS / nominalS;
      // Production in the stripper has no survival weight, so reactions are not switched off for
      // these crossings as they are in the target branch.
      int r = CrossLayer(*gProjectile, gTargetBlock, tT, 0, false, -72);
      if (r > 0) r = PassTargetSlits();
      if (r > 0) r = CrossStripper(*gProjectile, dS, 0, false, -73);
      if (r < 0) return r;
      CreateFragment(false);
      if (energy <= 0) return LoseIn(gStripperBlock, kLossStopped, -76);
      // Calls CrossLayer directly because CrossStripper has already counted this ray's entry for
      // the projectile's part.
      r = CrossLayer(nucleus_, gStripperBlock, tS - dS, stripperMode, false, -74);
      if (r < 0) return r;
    }
  }
  if (energy <= 0) return LoseIn(gTargetBlock, kLossStopped, -96);
  StoreRayPoint(gStripperBlock);
  RecordParameters(gStripperBlock);
  // Gates at the last block are left for the end of TransportEvent, where the axis values are
  // known.
  if (lastBlock_ != gStripperBlock) {
    const int g = TestGatesAtBlock(gStripperBlock);
    if (g < 0) return g;
  }
  // Takes the ray's own longitudinal start offset out of time and path, so that both count from
  // the common origin.
  time -= l / beamSpeed;
  pathLength -= l;
  return 1;
}

// Starts an event from the next line of the ray file, behind the stripper; target and stripper are
// counted as entered but not crossed. Negative codes of the reader, such as the end of the file,
// go straight back to the caller and are not booked as losses.
int MC_TransPlot::StartInputRay() {
  BLOCK::ResetRayPoints();
  gTargetBlock->Statistics().Enter();
  gStripperBlock->Statistics().Enter();
  currentBlock_ = gStripperBlock;
  MC_InputRay ray;
  const int read = ReadNextInputRay(inputRays_.get(), ray, gOptions->McOutsideCikl != 0);
  if (read < 0) return read;
  nucleus_.Set(ray.Z, ray.N, ray.q);
  nucleus_.SetAllChargeStates(ray.q);
  q_ = ray.q;
  const bool spread = gOptions->McOutsideSigma != 0;
  // A sigma of 0 or -777 fails the test and leaves the value as read, as does switching the spread
  // off.
  const auto draw = [spread](double value, double sigma) { return spread && sigma > 0 ? RandomNormal(value, sigma) : value; };
  const double e = draw(ray.energy, ray.sigmaEnergy);
  const double x = draw(ray.x, ray.sigmaX);
  const double y = draw(ray.y, ray.sigmaY);
  const double xAngle = draw(ray.xAngle, ray.sigmaXAngle);
  const double yAngle = draw(ray.yAngle, ray.sigmaYAngle);
  const double t = draw(ray.time == kAbsentValue ? 0 : ray.time, ray.sigmaTime);
  if (e <= 0) return LoseIn(gTargetBlock, kLossStopped, -96);
  time = t;
  // Each ray may bring another nucleus and energy, so it becomes its own reference and the cached
  // momenta are renewed.
  referenceEnergy_ = e;
  CacheReferenceMomenta();
  velocity.Set(std::tan(0.001 * xAngle), std::tan(0.001 * yAngle), 1);
  SetEnergyAndSpeed(e);
  position.Set(x, y, 0);
  StoreRayPoint(gStripperBlock);
  RecordParameters(gStripperBlock);
  return lastBlock_ != gStripperBlock ? TestGatesAtBlock(gStripperBlock) : 1;
}

int MC_TransPlot::StartInSecondaryTarget() {
  BLOCK::ResetRayPoints();
  // The nucleus is made in the production layer from the rates reaching it: target, stripper
  // and the layer count every event, and losses at the production count in the target.
  BLOCK* origin = OriginBlock();
  for (BLOCK* b : {static_cast<BLOCK*>(gTargetBlock), static_cast<BLOCK*>(gStripperBlock), origin})
    if (b) b->Statistics().Enter();
  if (!secondarySampler_) return LoseIn(gTargetBlock, kLossStopped, -111);
  double xAngle = 0, yAngle = 0, x = 0, y = 0, e = 0;
  secondarySampler_->Sample(xAngle, yAngle, x, y, e);
  if (e <= 0) return LoseIn(gTargetBlock, kLossStopped, -10);
  // The reference follows the sampled energy, so the momenta cached in the preparation no longer
  // hold for this event.
  referenceEnergy_ = e;
  CacheReferenceMomenta();
  velocity.Set(std::tan(0.001 * xAngle), std::tan(0.001 * yAngle), 1);
  SetEnergyAndSpeed(e);
  position.Set(x, y, 0);
  currentBlock_ = origin;
  StoreRayPoint(origin);
  RecordParameters(origin);
  return lastBlock_ != origin ? TestGatesAtBlock(origin) : 1;
}

void MC_TransPlot::StoreRayPoint(BLOCK* block) {
  block->SetRayPoint(position.GetX(), velocity.AngleX(), position.GetY(), velocity.AngleY());
}

// Follows one event from its origin through blocks_ and returns 1 when it passes all gates, else
// the negative code of the step that ended it. Both values stay 0 unless the last block is
// reached. The members for time, path, charge and energy loss are shared by all steps and start
// afresh here.
int MC_TransPlot::TransportEvent(double& xValue, double& yValue) {
  xValue = yValue = 0;
  if (!ready_) return -1;
  // Marks the active gates as undecided; the pointer difference is the gate's index. Those still
  // marked after the last block are decided in the final loop.
  for (o_gate& gate : gates_)
    if (gate.IsActive()) gTargetBlock->GateStatistics(&gate - gates_.data()).SetResetPending(true);
  time = pathLength = 0;
  depositPerMm_ = rangeBefore_ = 0;
  chargeStage_ = 0;
  // The charge state left by the previous event is replaced by the bare nucleus.
  nucleus_.Set(nucleus_.GetZ(), nucleus_.GetN(), nucleus_.GetZ());
  q_ = nucleus_.GetQ();

  const int origin = inputRays_                                ? StartInputRay()
                     : IsSecondaryTargetMechanism(mechanism_) ? StartInSecondaryTarget()
                                                              : StartPrimaryOrProduct();
  if (origin < 0) return origin;
  if (charge_.fixed) q_ = ChargeStateOfStage();

  for (BLOCK* b : blocks_) {
    b->Statistics().Enter();
    energyLoss_ = 0;
    rangeBefore_ = 0;
    entryTime_ = time;
    // Blocks that are neither matter nor optical let the ray pass unchanged at this step.
    const int stage = b->IsMatter() ? MatterStage(b) : b->IsOptical() ? OpticalStage(b) : 1;
    if (stage < 0) return stage;
    StoreRayPoint(b);
    RecordParameters(b);
    // As at the origin, a gate failed on the way ends the event early, while those at the last
    // block wait for the final loop.
    if (b != lastBlock_) {
      const int g = TestGatesAtBlock(b);
      if (g < 0) return g;
    }
    if (b->IsOptical() && gOptions->McUseBore == 1 && TestBoundsAlongBlock(b) < 0)
      return LoseIn(b, kLossBounds, -174);
    // A ray that has stopped is lost, unless this block is the one measured into or the deposition
    // block, where stopping is a valid result.
    if (energy <= 0 && b != lastMeasuredInto_ && b != depositionBlock_) return LoseIn(b, kLossStopped, -10);
  }

  AxisValues(xValue, yValue, true);
  // Axes and gates asking for the same quantity share one value, so that a gate judges exactly the
  // number that is plotted.
  if (SameQuantity(xAxis_, yAxis_)) yValue = xValue;
  for (int i = 0; i < kMonteCarloGateCount; ++i) {
    const o_gate& gate = gates_[i];
    if (!gate.IsActive() || !gTargetBlock->GateStatistics(i).IsResetPending()) continue;
    const double value = SameQuantity(gate.component, xAxis_)   ? xValue
                         : SameQuantity(gate.component, yAxis_) ? yValue
                                                                : ComponentValue(gate.component, false, true);
    const int decided = DecideGate(i, value);
    if (decided < 0) return decided;
  }
  return 1;
}

}  // namespace zefa
