/*
 * Supplies the physics behind the excitation function from the global beam, target and compound.
 * The constructor fixes the compound, the limited residue and both marker energies; Model then
 * hands out callbacks that move one shared reaction object from energy to energy and start a
 * separate de-excitation run for each excitation. Energies come in the request's energy kind and
 * pass through the centre-of-mass energy on their way to any other unit. Title, Notes and
 * FileHeader describe the same setup for the plot and the file.
 */
#include "commands/fusion_excitation_reaction.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/natural_abundance.h"
#include "deexcitation/data_set_labels.h"
#include "deexcitation/decay_widths.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/evaporation_settings_override.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_fragment_yields.h"
#include "deexcitation/reaction_new.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "matter/residual_energy.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fusion_compound.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Half width of the excitation of each de-excitation run, MeV.
constexpr double kRunExcitationHalfWidth = 0.25;
// The channel switches of the fission and break-up channels.
constexpr int kFissionChannelSwitch = 8;
constexpr int kBreakupChannelSwitch = 9;

Celement FusionTarget() { return FusionTargetNucleus(gTargetBlock->Material()); }

}  // namespace

// The compound is copied from gFusionCompound, so later changes of that global do not reach this
// object; the projectile and the target block are read again by Notes and FileHeader.
FusionExcitationReaction::FusionExcitationReaction(const ExcitationFunctionRequest& request, int mechanism,
                                                   const Celement& residue)
    : request_(request),
      mechanism_(mechanism),
      residue_(residue),
      compound_(gFusionCompound->GetZ(), gFusionCompound->GetN()),
      reaction_(std::make_unique<ReactionNew>(*gProjectile, FusionTarget(), gProjectile->GetEnergy(), false)),
      masses_(CurrentFusionMasses()) {
  // Z and A are limited separately and N follows from them: a residue with Z = 102, A = 248
  // against a compound with Z = 100, A = 250 becomes Z = 100, N = 148.
  const int Z = std::min(residue.GetZ(), compound_.GetZ());
  const int A = std::min(residue.GetA(), compound_.GetA());
  limit_ = Celement(Z, A - Z);
  gAbrasionAblationLastZ = Z;
  const double halfTarget = 0.5 * gTargetBlock->MaterialThickness();
  reaction_->SetEnergy(ResidualEnergy(*gProjectile, gProjectile->GetEnergy(), gTargetBlock->Material(), halfTarget));
  // The markers must be taken here, while the reaction still stands at the beam energy in
  // mid-target; the first ReactionAt call moves it to a grid energy.
  beamMarker_ = CMEnergyToEnergy(reaction_->cmEnergy, request.energyKind, masses_);
  bassMarker_ = CMEnergyToEnergy(reaction_->bassBarrier, request.energyKind, masses_);
}

// Defined here because the header only forward-declares ReactionNew, and unique_ptr needs the
// complete type to delete it.
FusionExcitationReaction::~FusionExcitationReaction() = default;

// Both callbacks capture this, so the object must outlive the model it returns.
ExcitationFunctionModel FusionExcitationReaction::Model() {
  return {[this](double energy) { return ReactionAt(energy); },
          [this](double excitation, double formation) { return Deexcite(excitation, formation); }};
}

FusionEnergyPoint FusionExcitationReaction::ReactionAt(double energy) {
  ReactionNew& r = *reaction_;
  // Changes the shared reaction; all values below belong to this energy and are overwritten by the
  // next call.
  r.SetCmEnergy(EnergyToCMEnergy(energy, request_.energyKind, masses_));
  FusionEnergyPoint point;
  point.excitation = r.excitation;
  // Only the part of the capture that forms a compound feeds the de-excitation: 200 mb with a
  // probability of 0.25 gives 50 mb.
  point.formation = r.bassSigma[0] * r.pcnAtL0;
  // The order must match curves 0 to 3 and their labels; the third slot changes its meaning
  // together with the capture label set.
  point.fusion = {r.bassSigma[1], r.bassSigma[2], request_.capture ? point.formation : r.sigmaInteraction,
                  r.sigmaReaction};
  point.beamPerNucleon = CMEnergyToEnergy(r.cmEnergy, kBeamEnergyPerNucleon, masses_);
  return point;
}

DeexcitationChannels FusionExcitationReaction::Deexcite(double excitation, double formation) const {
  DeexcitationChannels channels;
  const bool fusionFission = mechanism_ != kFusionResidue;
  // For a fission mechanism the run is bounded by the compound itself, as only its first-chance
  // widths are needed; for a residue it is bounded by the limited residue.
  const Celement& lowest = fusionFission ? compound_ : limit_;
  {
    // The inner braces end this override together with the run, before the fragment yield is
    // worked out. Both channel switches are set after it is constructed, so that fission and
    // break-up take part whatever the user chose.
    const EvaporationSettingsOverride restore;
    gEvaporationChannels[kFissionChannelSwitch] = 1;
    gEvaporationChannels[kBreakupChannelSwitch] = 1;
    // An excitation of 40 MeV is run as the window 39.75 to 40.25 MeV. The last argument packs the
    // lowest nucleus as Z * 1000 + N, so Z = 82, N = 126 becomes 82126.
    ManagementAbrationAblation run(true, compound_, 0, kRunOneNucleus, false, gAbrasionAblationLastZ,
                                   EvaporationFiles{}, excitation - kRunExcitationHalfWidth,
                                   excitation + kRunExcitationHalfWidth, formation, kShapeGaussian, nullptr,
                                   lowest.GetZ() * 1000 + lowest.GetN());
    channels.residue = run.GetCrossSection(limit_.GetA(), limit_.GetZ());
    // The cursor is read only after the compound was found; otherwise both channels stay zero.
    // Mind the argument orders: Z, N here, but A, Z in the cross-section call above.
    if (run.Find(compound_.GetZ(), compound_.GetN(), false)) {
      channels.firstChanceFission = run.Cursor()->toDaughter[kChannelFission];
      channels.breakup = run.Cursor()->toDaughter[kChannelBreakup];
    }
  }
  // For a fission mechanism the residue from the run is replaced by the yield of the chosen
  // fragment. The fissioning cross section is capped at the formation, and without first-chance
  // fission the yield is set to 0 without being calculated.
  if (fusionFission && request_.residual) {
    FissionCS fission(compound_, kFusionFission, excitation, std::min(channels.firstChanceFission, formation));
    fission.SetOddEvenCorrections(gOptions->FisOddEvenCorrections != 0);
    fission.SetPostScissionEvaporation(gOptions->FisPostScissionEvaporation != 0);
    channels.residue =
        channels.firstChanceFission > 0 ? fission.FragmentCrossSection(limit_.GetZ(), limit_.GetN(), false) : 0.0;
  }
  return channels;
}

std::string FusionExcitationReaction::Title() const {
  std::string title = "Cross sections (Fusion";
  if (request_.residual) title += mechanism_ == kFusionResidue ? "-Residual" : "-Fission";
  title += ")";
  if (request_.capture) title += " $[with P_{CN}]$";
  return title;
}

std::array<std::string, 3> FusionExcitationReaction::Notes() const {
  const ReactionNew& r = *reaction_;
  // Clamped because the mode also indexes the label array; a mode outside the range takes the
  // nearest model.
  const int barrierModel = std::clamp(gOptions->FissionBarrierMode, 0, kFissionBarrierModelCount - 1);
  std::array<std::string, 3> notes;
  notes[0] = gProjectile->GetText(1) + " + " + FusionTarget().GetText(0) + " -> ";
  notes[0] +=
      Format("%s*   (Q = %.2f)  Model: %s", compound_.GetText(0).c_str(), r.Q, gFusionEvaporationModelName.c_str());
  notes[0] += Format("   Fis.Bar.$MeV$=%.2f$ %s$", FissionBarrierOf(compound_, 0, -1, barrierModel, false),
                     gFissionBarrierModelLabels[barrierModel]);
  notes[1] = Format("V~Coulomb~ = %.2f MeV;  Fusion height$Bass$~max~: B~f~ = %.2f MeV;  h_omega = %.2f MeV",
                    r.barrierAtL0, r.bassBarrier, gOptions->HOmega);
  notes[2] = Format("Beam energy: E~Lab~ = %.2f MeV/u; NP~evap~=%d;  Vert.lines: B~f~ & E~beam~(1/2 target)",
                    gProjectile->GetEnergy(), gEvaporationSettings.NPevaporation);
  if (request_.oneBarn) notes[2] += "; Fusion CS = 1b for residual";
  return notes;
}

ExcitationFileHeader FusionExcitationReaction::FileHeader() const {
  Compound& material = gTargetBlock->Material();
  ExcitationFileHeader header;
  // The qualified call selects the nucleus text of the base class rather than the projectile's own
  // version.
  header.beam = gProjectile->Celement::GetText(0);
  header.targetA = material.GetComponentA(0);
  header.material = material.BuildName();
  // Names the residue as it was asked for, before it was limited by the compound.
  header.fragment = residue_.GetText(0);
  const auto perNucleon = [this](double energy) {
    return CMEnergyToEnergy(EnergyToCMEnergy(energy, request_.energyKind, masses_), kBeamEnergyPerNucleon, masses_);
  };
  header.lowPerNucleon = perNucleon(request_.lower);
  header.highPerNucleon = perNucleon(request_.upper);
  return header;
}

}  // namespace zefa
