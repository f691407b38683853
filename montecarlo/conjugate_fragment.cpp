/*
 * Works out a nucleus as the product of one reaction at the beam energy, with the two-body
 * kinematics that lead to it. ComputeConjugateFragment fills a record the caller owns, and the
 * other functions read it: DescribeConjugateFragment copies it out flat, ConjugateRunKinematics
 * refills it first and turns it into a run's own kinematics. Beam, target and main mechanism are
 * shared globals, so the results hold for their present settings.
 */
#include "montecarlo/conjugate_fragment.h"

#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fission_fragment_yields.h"
#include "engine/production_data.h"
#include "foundation/calculated_fragment.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "matter/residual_energy.h"
#include "reactions/fission_model_cache.h"
#include "reactions/fusion_compound.h"
#include "reactions/two_body_kinematics.h"
#include "reactions/fissile_system_energy.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// The summary slot the conjugate kinematics are recorded in.
constexpr int kConjugateSlot = 2;

// A range test, so it relies on the mechanism constants from kFusionFission to kTwoBodyReaction
// being consecutive.
bool HasConjugateKinematics(int mechanism) { return mechanism >= kFusionFission && mechanism <= kTwoBodyReaction; }

}  // namespace

ConjugateKinematics* ComputeConjugateFragment(std::unique_ptr<ConjugateKinematics>& record,
                                              const Creglage& nucleus, int reaction) {
  if (!gProjectile || !gTargetBlock) return nullptr;
  const ScopedValue<int> main(gOptions->MainMechanism, reaction);
  Ccalc work(nucleus);
  work.ResizeResults();
  work.SetResultsToOne();
  work.SetMechanism(reaction);
  ProductionData(work);

  const FissionModelCache* cache = PreparedFissionModel(reaction, work);
  // No cache means the reaction goes on without a fissile nucleus; a cache with an empty model
  // means the model could not be made, which ends the work.
  if (cache != nullptr && !cache->model) return nullptr;
  const FissionCS* fissile = cache ? cache->model.get() : nullptr;
  DifCcross* differential = gUserCrossSections ? gUserCrossSections->FindDifferential(work, reaction) : nullptr;
  if (!record) record = std::make_unique<ConjugateKinematics>();
  record->crossSection = work.GetResult(kSlotTargetCrossSection);
  const double energy = FissileSystemEnergy(reaction, gProjectile->GetEnergy());
  const double excitation = fissile ? fissile->GetExcitationEnergy() : 0.0;
  // On failure the record already exists with a new cross section, so callers must go by the
  // returned pointer and not by the record being set.
  if (record->matrix.BuildForMonteCarlo(work, fissile, differential, energy, excitation, true, kConjugateSlot) == 0)
    return nullptr;
  return record.get();
}

ConjugateFragmentValues DescribeConjugateFragment(const ConjugateKinematics& record) {
  const MatrixKinem& m = record.matrix;
  const KinematicsSummary& summary = m.Summary(kConjugateSlot);
  ConjugateFragmentValues v;
  v.fissile = m.HasFissileNucleus();
  v.parent = m.GetParentNucleus().GetText(0);
  v.parentExcitation = m.ParentExcitation();
  v.fragment = m.Fragment().GetText(0);
  v.fragmentExcitation = m.FragmentExcitation();
  v.residual = m.Partner().GetText(0);
  v.residualExcitation = m.PartnerExcitation();
  v.finalFragment = m.FinalFragment().GetText(0);
  v.energyMin = summary[0];
  v.energyMax = summary[2];
  v.maxLabAngle = summary[3];
  v.parentEnergy = m.GetFissileEnergy();
  v.crossSection = record.crossSection;
  return v;
}

// A residual energy of 1e-5 or less counts as stopped: a 100 MeV/u beam that stops before
// mid-target gives 50. Without projectile or target the result is 0.
double MidTargetBeamEnergy() {
  if (!gProjectile || !gTargetBlock) return 0;
  const double energy = gProjectile->GetEnergy();
  const double middle = ResidualEnergy(*gProjectile, energy, gTargetBlock->Material(), gTargetBlock->Thickness() / 2);
  return middle > 1e-5 ? middle : energy / 2;
}

std::unique_ptr<ReactionCinematique> ConjugateRunKinematics(std::unique_ptr<ConjugateKinematics>& record,
                                                            const Creglage& nucleus, int mechanism, double e0) {
  // The call also guarantees a target block, which is dereferenced below without another test.
  if (!HasConjugateKinematics(mechanism) || !ComputeConjugateFragment(record, nucleus, mechanism)) return nullptr;
  // With a mass ratio of 0.5, an e0 of 100 becomes 25 for fusion-fission.
  const double energy = mechanism == kFusionFission ? e0 * std::pow(FusionMassRatio(), 2) : e0;
  const MatrixKinem& m = record->matrix;
  auto kinematics = std::make_unique<ReactionCinematique>(
      energy, m.GetParentNucleus(), m.ParentExcitation(), gTargetBlock->Material(), 0, m.Fragment(),
      m.FragmentExcitation(), m.Partner(), m.PartnerExcitation(), mechanism != kTwoBodyReaction);
  kinematics->ejectileFinal = std::make_unique<Celement>(m.FinalFragment());
  return kinematics;
}

}  // namespace zefa
