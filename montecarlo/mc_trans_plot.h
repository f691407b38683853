#pragma once
// MC_TransPlot: the run object of one Monte Carlo transmission calculation for one
// nucleus. It holds the nucleus, the two plot axes, copies of the four gates and the
// samplers prepared for the nucleus; TransportEvent follows one event from the creation
// of its ray through every enabled block up to the run's last block, records the ray's
// quantities at each block, applies the gates and returns a pass (1) with the two plot
// values or a negative loss code, counted in the statistics of the block where it
// happened.
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/calculated_fragment.h"
#include "montecarlo/monte_carlo_gate.h"
#include "montecarlo/ray_file_settings.h"
#include "montecarlo/ray_in_matter.h"
#include "montecarlo/ray_quantities.h"
#include "montecarlo/tabulated_function.h"
#include "platform/system/regular_file.h"

namespace zefa {

class BLOCK;
class BLOCK_Compound;
class BLOCK_Kicker;
class BLOCK_Optic;
class Compound;
class D2matrix_MC;
class ReactionCinematique;
class TransmissionStatistics;

// Causes of a loss in a block's statistics.
enum MonteCarloLossCause : int {
  kLossAcceptance = 2,  // angular acceptance or gate
  kLossOptics = 3,
  kLossSlits = 4,
  kLossReaction = 5,
  kLossStopped = 6,
  kLossChargeState = 7,
  kLossBounds = 8,
};

// Return values of PrepareIsotope.
enum PrepareIsotopeResult : int {
  kPreparedProduct = 1,
  kPreparedProjectile = 2,
  kPreparedNoNucleus = -101,
  kPreparedNoAngleSampler = -102,
  kPreparedNoVelocitySampler = -103,
  kPreparedInputRays = 100,
  kPreparedNoInputRays = -100,
};

// Time of flight folded into the RF period T = 1000 / max(f, 1e-6) ns (f in MHz): the
// time plus `offset` modulo T, placed in the period n = int(u x fraction).
double FoldIntoRfPeriod(double tof, double offset, double frequencyMHz, double u, double fraction);

class MC_TransPlot : public MC_Trans_Base {
 public:
  using Gates = std::array<o_gate, kMonteCarloGateCount>;
  // The nucleus is copied and given the mechanism; the gates are copied from gMCGates.
  MC_TransPlot(const Ccalc& nucleus, int mechanism, const TransPlot_component& xAxis,
               const TransPlot_component& yAxis);
  MC_TransPlot(const Ccalc& nucleus, int mechanism, const TransPlot_component& xAxis,
               const TransPlot_component& yAxis, const Gates& gates);
  ~MC_TransPlot();
  MC_TransPlot(const MC_TransPlot&) = delete;
  MC_TransPlot& operator=(const MC_TransPlot&) = delete;

  // The same run on a copy of the line (the current thread's), whose block for each block of
  // this run's line `onLine` gives: nucleus, mechanism, axes, gates, kinematics and the RF
  // fraction and the rays-file settings, not yet prepared; without input rays.
  std::unique_ptr<MC_TransPlot> CopyOnLine(const std::function<BLOCK*(const BLOCK*)>& onLine) const;
  // The gates copied from gMCGates again (on the calling thread's line), for the next PrepareIsotope.
  void TakeGatesInForce();
  // Whether the run reads its rays from an input rays file.
  bool ReadsInputRays() const { return !inputRaysPath_.empty(); }
  // The two-body kinematics of mechanisms 2 to 7, before PrepareIsotope.
  void SetKinematics(std::unique_ptr<ReactionCinematique> kinematics);
  // Mechanisms 2 to 7: each PrepareIsotope makes the kinematics of the conjugate fragment
  // from the settings in force (a copy on a worker line takes those of its run).
  void FollowConjugateKinematics() { conjugateKinematics_ = true; }
  const ReactionCinematique* Kinematics() const { return kinematics_.get(); }
  // Rays-file values recorded at every block with these settings; their location blocks
  // (set) extend how far events are followed.
  void WriteRays(const s_RayFileData& settings);
  // The rays-file values at a block in the current event; null when not recorded.
  const RayFileValues* RayFileValuesAt(const BLOCK* block) const;
  // Rays read from an input rays file instead of the beam, from the next PrepareIsotope on.
  void SetInputRays(const std::string& path) { inputRaysPath_ = path; }
  const std::string& InputRaysPath() const { return inputRaysPath_; }
  // A PrepareIsotopeResult; the run is ready when it is positive.
  int PrepareIsotope();
  // Whether the last preparation had no shared model to take its production cross sections
  // from (its range cancelled or not reaching the nucleus): asked without building one, as a
  // worker would find it. A nucleus prepared with a value its model no longer gives (a user's
  // value taken at the range question, a run replaced since) keeps its preparation; the workers
  // then leave the run to the calling thread.
  bool CrossSectionModelMissing();
  // Replaces the ray's energy (and direction) by those of the product made at the current
  // point; with prepare only the mean widths and energy, without random draws.
  void CreateFragment(bool prepare);
  // One event: 1 with the two plot values, or a negative loss code (both values 0 when
  // the run is not ready).
  int TransportEvent(double& xValue, double& yValue);

  bool IsReady() const { return ready_; }
  bool HasDepthSampler() const { return depthSampler_ != nullptr; }
  bool HasVelocitySampler() const { return velocitySampler_ != nullptr; }
  bool HasSecondarySampler() const { return secondarySampler_ != nullptr; }
  bool HasUserAngleSampler() const { return userAngleSampler_ != nullptr; }
  // Points of the reaction-depth distribution (depth mg/cm2, production per mg/cm2 weighted in
  // the target by the beam's survival to the depth and the product's from it) of the last
  // preparation.
  const std::vector<std::array<double, 2>>& DepthPoints() const { return depthPoints_; }
  double MeanEnergy() const { return meanEnergy_; }
  double MidTargetEnergy() const { return midTargetEnergy_; }
  double ProductionCrossSectionTarget() const { return sigmaTarget_; }
  double ProductionCrossSectionStripper() const { return sigmaStripper_; }
  BLOCK* LastBlock() const { return lastBlock_; }
  // The blocks an event is followed through after the stripper, in line order.
  const std::vector<BLOCK*>& FollowedBlocks() const { return blocks_; }
  // The ray's quantities recorded at a block in the current event; null when never recorded.
  const RayQuantities* QuantitiesAt(const BLOCK* block) const;
  int ChargeState() const { return q_; }
  // Energy-deposition mode (an axis of type 15): the block and the two axis values at the
  // entrance (point 0) and after each of the slices of the layer (points 1..n), over
  // [0, DepositionLength()] mm.
  BLOCK* DepositionBlock() const { return depositionBlock_; }
  const std::vector<double>& DepositionProfile(int axis) const { return profiles_[axis]; }
  double DepositionLength() const { return depositionLength_; }
  double StartOffset() const { return startOffset_; }
  // Share of the RF periods over which folded times of flight are spread.
  double rfTriggerFraction = 1;

  // Stages of an event (public for the tests of their tables of cases).
  // TraverseLayer with the record flag off and the charge treatment of `chargeMode`.
  double TraverseMatterLayer(const Celement& ion, const Compound& material, double thickness,
                             int chargeMode, bool beam);
  // -1 charge states not followed; 0 nothing after the layer; 1 draw; 2 compare; 3 both.
  int ChargeMode(BLOCK* block);
  bool ChargeChangerUpstream(BLOCK* block);
  // 1, or -60 when the ray does not move.
  int TransportOptical(BLOCK_Optic& block);
  void RecordParameters(BLOCK* block);
  // The layer in slices, the quantities recorded after each into the deposition profiles.
  void DepositEnergy(BLOCK* block, const Compound& material, double thickness);
  void AxisValues(double& xValue, double& yValue, bool resolutions);
  // With the bounds of either plane enabled, the ray's path inside the block against them:
  // 3 inside at the 11 points, -(i + 1) outside at point i; 4 / -301 for a block without
  // length; 2 without bounds.
  int TestBoundsAlongBlock(BLOCK* block);
  // 1, or -120 - i / -130 - i for gate i.
  int TestGatesAtBlock(BLOCK* block);

 private:
  struct ChargeFlags {
    bool change = false;   // charge states change in matter
    bool fixed = false;    // charge states followed, fixed by the setting
    bool equilibrium = false;
  };
  // Origins of a ray; each returns 1 or a loss code.
  int StartPrimaryOrProduct();
  int StartInputRay();
  int StartInSecondaryTarget();
  // The block where events start: the stripper, or the production layer of mechanisms 9 to 11.
  BLOCK* OriginBlock() const;
  // With FollowConjugateKinematics: the conjugate fragment's kinematics at the beam energy in
  // the middle of the target.
  void PrepareKinematics();
  // The sampler of the centre-of-mass angles of the user's differential cross section.
  void PrepareUserAngleSampler();
  // The reaction-depth sampler over the target and the stripper, with the shares of the
  // target's reactions before and after the depth.
  void PrepareDepthSampler();
  // The momentum each followed block selects for the nucleus at the reference energy.
  void CacheReferenceMomenta();
  void DrawBeamRay(double& l, double& beamSpeed);
  // The velocity-ratio sampler of a product made at mid-target, beam energy e0 (MeV/u).
  void BuildVelocitySampler(double e0);
  // The momentum widths of the product (independent of the energy), kept per preparation.
  void CacheProductWidths();
  // The product's velocity over the beam's at beam energy e: the model's ratio and the shift
  // of an asymmetric momentum spread.
  double ModelVelocityRatio(double e);
  // ModelVelocityRatio tabulated over the beam energies a reaction point can have.
  void TabulateVelocityRatio(double beamEnergy);
  // Mechanism 0 with the velocity of the convolution model: the product's momentum is drawn
  // from the model's distribution.
  bool UsesMomentumDistribution() const;
  // The product's energy at beam energy e from the model's momentum distribution (its mean
  // when preparing), with the widths it gives.
  double EnergyFromMomentumDistribution(double e, bool prepare);
  // The two fission products' excitations for this event, each stored positive one drawn
  // around its stored value with the width "FisEXsigma" (not below 0).
  void DrawProductExcitations();
  // The two-body product at the beam energy e; false when it is lost (energy 0).
  bool CreateTwoBodyProduct(double e);
  // The beam (projectile) or the product through `t` of a layer, losses as causes with `code`.
  int CrossLayer(const Celement& ion, BLOCK_Compound* block, double t, int chargeMode, bool beam, int code);
  // The slits of the target at its exit, before the stripper: 1, or the loss -5.
  int PassTargetSlits();
  // CrossLayer into the stripper, which the ray reaches now.
  int CrossStripper(const Celement& ion, double t, int chargeMode, bool beam, int code);
  int LoseIn(BLOCK* block, int cause, int code);
  // The ray's position and angles at the block's exit, for the path inside the next block.
  void StoreRayPoint(BLOCK* block);
  // Stages of the blocks behind the stripper.
  int MatterStage(BLOCK* block);
  // The gas of a gas-filled separator; 1 or a loss code.
  int GasStage(BLOCK* block);
  int OpticalStage(BLOCK* block);
  // Displacement and kick of the RF separator at the ray's time.
  void DeflectInRfSeparator(BLOCK_Kicker* kicker);
  // The component's value with the RF folding and the resolutions asked for.
  double ComponentValue(const TransPlot_component& c, bool xAxis, bool resolutions);
  double RawValue(const BLOCK* block, int type) const;
  double ResolutionSigma(const TransPlot_component& c, double value, bool xAxis) const;
  // Enters gate i's statistics with the value: 1, or the gate's loss code.
  int DecideGate(int i, double value);
  bool SameQuantity(const TransPlot_component& a, const TransPlot_component& b) const;
  void ExtendFollowedRange(const TransPlot_component& c);
  // The blocks measured (axes, active gates, ray-file locations), the last block and the
  // blocks followed behind the origin, from the line as it is now.
  void FollowBlocks();
  double ReferenceMomentumAt(const BLOCK* block) const;
  int ChargeStateOfStage() const;
  double DrawThickness(BLOCK_Compound* block) const;

  bool ready_ = false;
  Ccalc nucleus_;
  int mechanism_;
  TransPlot_component xAxis_;
  TransPlot_component yAxis_;
  Gates gates_;
  std::unique_ptr<ReactionCinematique> kinematics_;
  bool twoBody_ = false;
  bool conjugateKinematics_ = false;
  struct ProductWidths {
    double parallel = 0;
    double transverse = 0;
  };
  std::optional<ProductWidths> productWidths_;
  TabulatedFunction velocityRatio_{[this](double e) { return ModelVelocityRatio(e); }};
  std::array<double, 2> storedExcitations_{};  // of the kinematics' ejectile and residue
  ChargeFlags charge_;
  int q_ = 0;
  double meanLongitudinal_ = 0;
  double meanTransverse_ = 0;
  double meanEnergy_ = 0;
  double midTargetEnergy_ = 0;
  double referenceEnergy_ = 0;
  double energyLoss_ = 0;
  double depositPerMm_ = 0;
  double rangeBefore_ = 0;
  double startOffset_ = 0;
  double entryTime_ = 0;  // ns, at the entrance of the current block
  std::unique_ptr<distribution2P> depthSampler_;
  std::unique_ptr<distribution2P> velocitySampler_;
  std::unique_ptr<distribution2P> userAngleSampler_;  // centre-of-mass angles (degrees)
  std::unique_ptr<D2matrix_MC> secondarySampler_;
  std::vector<std::array<double, 2>> depthPoints_;
  // Shares of the events whose beam reacts in the target before the reaction depth, and whose
  // product reacts after it.
  struct TargetReactionShares {
    double beam = 0;
    double product = 0;
  };
  TargetReactionShares targetReactions_;
  BLOCK* lastBlock_ = nullptr;
  BLOCK* lastMeasuredAfter_ = nullptr;
  BLOCK* lastMeasuredInto_ = nullptr;
  BLOCK* currentBlock_ = nullptr;
  BLOCK* depositionBlock_ = nullptr;
  std::array<std::vector<double>, 2> profiles_;
  double depositionLength_ = 0;
  int chargeStage_ = 0;
  double sigmaTarget_ = 0;
  double sigmaStripper_ = 0;
  std::vector<BLOCK*> blocks_;
  std::unordered_map<const BLOCK*, RayQuantities> quantities_;
  std::unique_ptr<s_RayFileData> rays_;
  std::unordered_map<const BLOCK*, RayFileValues> rayFileValues_;
  std::unordered_map<const BLOCK*, double> referenceMomenta_;
  std::string inputRaysPath_;
  RegularFileStream inputRays_;
};

}  // namespace zefa
