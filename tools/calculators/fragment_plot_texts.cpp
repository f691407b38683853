/*
 * Composes the captions of the fragment plot from the reaction's current state and the acceptance
 * settings, and gives the marker band for laboratory-angle axes. Product names come from two
 * helpers, one for the title and one for the reaction note, which differ in how they show an
 * excited product beside its final nucleus. A final nucleus may be null, and the product itself is
 * then named.
 */
#include "tools/calculators/fragment_plot_texts.h"

#include "foundation/compound.h"
#include "foundation/text_format.h"
#include "reactions/two_body_kinematics.h"
#include "tools/calculators/kinematics_settings.h"

namespace zefa {

namespace {

// Axis quantities of the laboratory angles.
constexpr int kLabAngleX = 4;
constexpr int kLabAngleY = 5;
constexpr int kLabAngle = 6;
// Angles in mrad: 1000 times pi/2, pi/4 and 3 pi/4.
constexpr double kQuarterTurnMrad = 1570.796326794895;
constexpr double kEighthTurnMrad = 785.3981633974475;
constexpr double kThreeEighthsTurnMrad = 2356.194490192345;

// A product as the plot names it in markup: its final nucleus or itself, with '*' when an excited C* is shown.
std::string PlottedProduct(const RelativElement& product, const Celement* final, bool finalChosen) {
  if (finalChosen && final) return final->GetText(10) + " ";
  return product.GetText(10) + (product.GetExcitation() > 0 ? '*' : ' ');
}

// Unlike the title, the note keeps the excited parent visible, as the final nucleus followed by
// "(parent*)". A product without excitation is named alone even when final fragments are chosen.
std::string NotedProduct(const RelativElement& product, const Celement* final, bool finalChosen) {
  const bool excited = product.GetExcitation() > 0;
  if (finalChosen && excited && final) return final->GetText(10) + "(" + product.GetText(10) + "*)";
  return product.GetText(10) + (excited ? "*" : "");
}

}  // namespace

std::string FragmentPlotTitle(const ReactionCinematique& r, const FissionKinematicsMCSettings& s, bool finalChosen) {
  std::string title = PlottedProduct(r.ejectile, r.ejectileFinal.get(), finalChosen);
  if (s.samplePartner) title += " & " + PlottedProduct(r.residue, r.residueFinal.get(), finalChosen);
  title += Format(" fragment kinematics%s", finalChosen ? " (final)" : "(excited)");
  if (s.samplePartner && s.bothMustPass) title += "  $BOTH fragments should pass$";
  return title;
}

std::string FragmentPlotReactionNote(const ReactionCinematique& r, int reactionType, bool finalChosen,
                                     double beamEnergy, bool heavyIonBeam) {
  std::string note = r.projectile.GetText(10);
  // A break-up has no target partner, so the first participant stands alone before the arrow.
  if (reactionType != kBreakUpKinematics) note += " + " + r.target.GetText(10);
  note += " => " + NotedProduct(r.ejectile, r.ejectileFinal.get(), finalChosen) + " + " +
          NotedProduct(r.residue, r.residueFinal.get(), finalChosen);
  return note + Format("        (Projectile Energy : %.2f MeV%s)", beamEnergy, heavyIonBeam ? "/u" : " ");
}

std::string FragmentPlotQNote(ReactionCinematique& r, int reactionType, bool targetIncluded, bool userAngles) {
  std::string note;
  if (targetIncluded && r.material) note = Format("Target: %s;     ", r.material->GetText(3).c_str());
  note += Format("Q reaction: %.2f MeV (Excitations ", r.GetQ());
  // A break-up shows one excitation before the arrow, as in "20.0=>12.0+8.0)"; other reactions
  // show two. The bracket closes the one opened with "(Excitations".
  if (reactionType == kBreakUpKinematics)
    note += Format("%.1f=>%.1f+%.1f)", r.projectile.GetExcitation(), r.ejectile.GetExcitation(),
                   r.residue.GetExcitation());
  else
    note += Format("%.1f+%.1f=>%.1f+%.1f)", r.projectile.GetExcitation(), r.target.GetExcitation(),
                   r.ejectile.GetExcitation(), r.residue.GetExcitation());
  return note + (userAngles ? ";    Ang.Distr.(CM): User" : ";    Ang.Distr.(CM): Isotropic");
}

std::string FragmentPlotAcceptanceNote(const FissionKinematicsMCSettings& s) {
  std::string note = Format("%s Ang.Acc.(mrad): H = +-%.1f(%.1f); V = +-%.1f(%.1f)",
                            s.rectangularAcceptance == 1 ? "Rectangle" : "Ellipse", s.horizontalAcceptance,
                            s.horizontalJitter, s.verticalAcceptance, s.verticalJitter);
  // A window of 100 % or more is treated as no momentum limit and goes unmentioned.
  if (s.rigidityWindow < 100)
    note += Format(";  Momentum Acc.: +-%.2f %% @ Brho = %.3f T*m", s.rigidityWindow, s.rigidityCentre);
  return note;
}

// The band is centre plus or minus halfWidth: -1570.8 to 1570.8 mrad for the two angle components,
// 1570.8 to 3141.6 mrad for the full angle, so both cover the backward half or a signed half turn.
// For other quantities it returns false and leaves both outputs untouched.
bool LabAngleMarkerBand(int quantity, double& halfWidth, double& centre) {
  if (quantity == kLabAngleX || quantity == kLabAngleY) {
    halfWidth = kQuarterTurnMrad;
    centre = 0;
    return true;
  }
  if (quantity != kLabAngle) return false;
  halfWidth = kEighthTurnMrad;
  centre = kThreeEighthsTurnMrad;
  return true;
}

}  // namespace zefa
