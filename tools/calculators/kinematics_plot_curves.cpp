/*
 * Builds the data of the reaction kinematics plot from one request. A kinematics object of its own
 * yields angle and energy tables for both products; the energies are optionally carried on to the
 * detectors, and one pass over the tables then fills three curves and collects the axis ranges.
 * The notes are written last from the same request and object. Nothing is drawn here.
 */
#include "tools/calculators/kinematics_plot_curves.h"

#include <algorithm>

#include "deexcitation/reaction_new.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"
#include "reactions/two_body_tables.h"
#include "settings/point_count.h"
#include "tools/calculators/detector_energy.h"

namespace zefa {
namespace {

constexpr int kPlotPointCount = 1000;
constexpr double kSmallestGrazingLabAngle = 0.0099;
constexpr const char* kPlacePhrases[] = {"entrance", "middle", "exit"};

// Starts inverted, so the first value taken sets both ends.
struct Span {
  double low = 1e50, high = -1e50;
  void Take(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

// Product energies at the detectors' entrance instead of after the reaction.
void CarryEnergiesToDetectors(ReactionCinematiqueDistribution& k, const ReactionKinematicsRequest& r) {
  const double T = r.material.GetEffectiveMassThickness();
  // Any place other than 0 or 1 counts as the exit, with the whole target before the reaction.
  const double before = r.reactionPlace == 0 ? 0 : r.reactionPlace == 1 ? T / 2 : T;
  // Fragment first, residual second, matching nuclei[2] and nuclei[3] in the loop.
  const std::array<std::pair<distribution*, distribution*>, 2> products{
      std::pair{k.fragAngles.get(), k.fragEnergies.get()}, std::pair{k.resAngles.get(), k.resEnergies.get()}};
  for (int which = 0; which < 2; ++which) {
    const Celement& ion = r.nuclei[2 + which];
    auto [angles, energies] = products[which];
    // GetN is itself a valid index, hence the inclusive bound. Energies are overwritten in place,
    // so a second call would subtract the losses again.
    for (int i = 0; i <= energies->GetN(); ++i)
      energies->SetValue(i, EnergyAtDetector(ion, energies->GetValue(i), angles->GetValue(i), r.material, before,
                                             T - before));
  }
}

std::string ReactionNote(const ReactionKinematicsRequest& r) {
  std::array<std::string, 4> n;
  for (int i = 0; i < 4; ++i) n[i] = r.nuclei[i].GetText(10);
  // These pointers refer to the strings in n, which must stay alive and unchanged while the note
  // is formatted.
  const char *a = n[0].c_str(), *b = n[1].c_str(), *c = n[2].c_str(), *d = n[3].c_str();
  std::string note = r.breakUp ? Format("%s => %s + %s       x(%s,%s+%s)x", a, c, d, a, c, d)
                               : Format("%s + %s => %s + %s      %s(%s,%s)%s", a, b, c, d, b, a, c, d);
  if (r.nuclei[0].GetZ() >= 1)
    note += Format(";  Reaction at the \"%s\" of the target", kPlacePhrases[std::clamp(r.reactionPlace, 0, 2)]);
  return note;
}

std::string EnergyNote(const ReactionKinematicsRequest& r, ReactionCinematiqueDistribution& k) {
  const Celement& beam = r.nuclei[0];
  // Charge is tested first; of the uncharged beams, the empty nucleus is the gamma and the other
  // is called a neutron.
  const char* kind = beam.GetZ() >= 1 ? "Projectile" : beam.IsEmpty() ? "Gamma" : "Neutron";
  std::string note = Format("%s Energy at the reaction place:  %.2f MeV%s", kind, r.energy,
                            beam.GetZ() >= 1 ? "/u" : " ");
  // A grazing angle needs a charged beam and a target, so the note ends here for the rest.
  if (r.breakUp || beam.GetZ() < 1) return note;
  const ReactionNew reaction(beam, r.nuclei[1], r.energy, true);
  note += Format("         Grazing angle:  CMS = %.2f deg", reaction.grazingAngle);
  const double lab = k.AngularWeight(reaction.grazingAngle, 0);
  // Just above this limit the angle still prints as 0.01; smaller ones are left out.
  if (lab > kSmallestGrazingLabAngle) note += Format(";  Lab = %.2f deg", lab);
  return note;
}

std::string QNote(const ReactionKinematicsRequest& r, double Q, const std::array<double, 4>& ex) {
  std::string note = Format("Q reaction : %.2f MeV  (Excitations ", Q);
  note += r.breakUp ? Format("%.1f=>%.1f+%.1f)", ex[0], ex[2], ex[3])
                    : Format("%.1f+%.1f=>%.1f+%.1f)", ex[0], ex[1], ex[2], ex[3]);
  note += Format(";   Plotted Energy option is \"%s\"",
                 r.plotEnergyOption == 1 ? "before entrance of detectors" : "after reaction");
  return note;
}

}  // namespace

ReactionKinematicsCurves::ReactionKinematicsCurves()
    : residualOverFragment(0, 180, kPlotPointCount),
      fragmentEnergyOverAngle(0, 180, kPlotPointCount),
      residualEnergyOverAngle(0, 180, kPlotPointCount) {}
// Move and destructor are defined here, as the header only forward-declares the type owned by the
// unique_ptr.
ReactionKinematicsCurves::ReactionKinematicsCurves(ReactionKinematicsCurves&&) noexcept = default;
ReactionKinematicsCurves::~ReactionKinematicsCurves() = default;

ReactionKinematicsCurves BuildReactionKinematicsCurves(const ReactionKinematicsRequest& r) {
  ReactionKinematicsCurves out;
  out.qMissing = r.Q == kAbsentValue;
  // Without a Q value the excitations are dropped as well, so the kinematics rests on the masses
  // alone.
  const std::array<double, 4> ex = out.qMissing ? std::array<double, 4>{} : r.excitation;
  const int savedCount = gDefaultBinCount;
  // Matches the point count of the curves, which are filled by table index below; the global is
  // put back right after.
  gDefaultBinCount = kPlotPointCount;
  out.kinematics = std::make_unique<ReactionCinematiqueDistribution>(
      r.energy, r.nuclei[0], ex[0], r.nuclei[1], ex[1], r.nuclei[2], ex[2], r.nuclei[3], ex[3], r.breakUp);
  gDefaultBinCount = savedCount;
  ReactionCinematiqueDistribution& k = *out.kinematics;
  // Leaves a 10 % margin: 90 degrees gives 99, while 170 would give 187 and is cut to 180.
  out.thetaMax = std::min(1.1 * std::max(k.maxFragAngle, k.maxResAngle), 180.0);
  // Has to precede the loop, so that curves and energy range both use the carried energies.
  if (r.plotEnergyOption == 1) CarryEnergiesToDetectors(k, r);

  Span energies, fragmentAngles, residualAngles;
  // One index is one CM angle in all four tables, so values read at the same i belong to the same
  // event.
  for (int i = 0; i <= k.fragAngles->GetN(); ++i) {
    const double fragAngle = k.fragAngles->GetValue(i), resAngle = k.resAngles->GetValue(i);
    const double fragEnergy = k.fragEnergies->GetValue(i), resEnergy = k.resEnergies->GetValue(i);
    energies.Take(fragEnergy);
    energies.Take(resEnergy);
    fragmentAngles.Take(fragAngle);
    residualAngles.Take(resAngle);
    out.residualOverFragment.PutPoint(i, fragAngle, resAngle);
    out.fragmentEnergyOverAngle.PutPoint(i, fragAngle, fragEnergy);
    out.residualEnergyOverAngle.PutPoint(i, resAngle, resEnergy);
  }
  // Ranges are refreshed once all points are in place.
  for (distribution2* curve : {&out.residualOverFragment, &out.fragmentEnergyOverAngle, &out.residualEnergyOverAngle})
    curve->UpdateRange();
  // Margins keep the curves off the frame: energies from 2 to 10 give an axis from 1.98 to 11.
  out.energyLow = 0.99 * energies.low;
  out.energyHigh = 1.1 * energies.high;
  out.fragmentAngleLow = fragmentAngles.low;
  out.fragmentAngleHigh = 1.01 * fragmentAngles.high;
  out.residualAngleLow = residualAngles.low;
  out.residualAngleHigh = 1.01 * residualAngles.high;

  const double Q = out.qMissing ? 0 : r.Q;
  out.notes = {ReactionNote(r), EnergyNote(r, k), QNote(r, Q, ex)};
  return out;
}

}  // namespace zefa
