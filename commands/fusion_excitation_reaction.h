#pragma once
// The fusion excitation function of the beam (gProjectile) on the target's
// fusion component with gFusionCompound: the reaction model over the energy
// grid, the de-excitation runs of the compound, the markers, notes and file
// header of the plot.

#include <array>
#include <memory>
#include <string>

#include "commands/fusion_excitation_function.h"
#include "foundation/nucleus.h"
#include "reactions/fusion_energy_kinds.h"

namespace zefa {

class ReactionNew;

class FusionExcitationReaction {
 public:
  // Sets gAbrasionAblationLastZ to the lower Z of the residue and the compound;
  // the residue taken is the lower Z and A of the two. Needs gProjectile,
  // gTargetBlock and gFusionCompound.
  FusionExcitationReaction(const ExcitationFunctionRequest& request, int mechanism, const Celement& residue);
  ~FusionExcitationReaction();
  FusionExcitationReaction(const FusionExcitationReaction&) = delete;
  FusionExcitationReaction& operator=(const FusionExcitationReaction&) = delete;

  ExcitationFunctionModel Model();
  // The Bass barrier and the beam energy at half the target, in the request's energy kind.
  double BassMarker() const { return bassMarker_; }
  double BeamMarker() const { return beamMarker_; }
  std::array<std::string, 3> Notes() const;
  std::string Title() const;
  ExcitationFileHeader FileHeader() const;

 private:
  FusionEnergyPoint ReactionAt(double energy);
  DeexcitationChannels Deexcite(double excitation, double formation) const;

  ExcitationFunctionRequest request_;
  int mechanism_;
  Celement residue_;
  Celement limit_;
  Celement compound_;
  std::unique_ptr<ReactionNew> reaction_;
  FusionMasses masses_;
  double bassMarker_ = 0;
  double beamMarker_ = 0;
};

}  // namespace zefa
