/*
 * Walks from a fragment back towards the projectile by adding emitted particles, and interpolates
 * the mass at which the summed emission cost meets the expected excitation. FindPrefragment
 * refreshes the fireball, forces three evaporation channels on and runs a Search. Run tries
 * ParentSearch when the settings select it and falls back to LineSearch if no step was made. Both
 * advance through Step, which keeps the last two nuclei and their energy sums, because the final
 * interpolation needs both ends of the last step.
 */
#include "reactions/prefragment_search.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/decay_widths.h"
#include "deexcitation/fireball.h"
#include "deexcitation/level_density.h"
#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/projectile.h"
#include "deexcitation/abrasion_probability.h"
#include "reactions/production_cross_section.h"
#include "settings/evaporation_settings.h"

namespace zefa {

namespace {

constexpr int kParentChannels = 8;      // 1n .. 3he
constexpr double kEnergyPerNucleon = 14.0;  // MeV per abraded nucleon
constexpr int kEpax215 = 2;

// Forces the switches of 1n, 1p and alpha on and restores them on every path.
class ForcedChannels {
 public:
  // The constructor copies the whole switch table, but the destructor writes back just the three
  // forced entries. Copying is deleted because a second object would restore the switches too
  // early.
  ForcedChannels() : saved_(gEvaporationChannels) {
    for (int k : {kChannel1n, kChannel1p, kChannelAlpha}) gEvaporationChannels[k] = 1;
  }
  ~ForcedChannels() {
    for (int k : {kChannel1n, kChannel1p, kChannelAlpha}) gEvaporationChannels[k] = saved_[k];
  }
  ForcedChannels(const ForcedChannels&) = delete;
  ForcedChannels& operator=(const ForcedChannels&) = delete;

 private:
  ChannelSwitches saved_;
};

// An absent threshold counts as zero cost instead of entering the energy sum as a marker value.
double Known(double value) { return value == kAbsentValue ? 0.0 : value; }

class Search {
 public:
  Search(Fireball& fireball, const Celement& fragment)
      : fireball_(fireball), projectile_(*gProjectile), current_(fragment, 0), previous_(fragment) {}

  double Run(Celement& prefragment);

 private:
  // Expected excitation of a prefragment: 14 MeV per abraded nucleon, or the
  // geometric model; `mass` is the candidate's nuclear mass (u), A its mass number.
  double Expected(double mass, int A) {
    // The mass difference counts as at least 1, so this estimate is never below 14 MeV; a
    // candidate two units lighter than the projectile gets 28 MeV.
    if (gEvaporationSettings.MethodExApf == 1)
      return kEnergyPerNucleon * std::max(std::fabs(projectile_.GetNuclearMass() - mass), 1.0);
    return PrefragmentExcitation(fireball_, A, false, false, true);
  }
  double CrossSection(const Celement& nucleus, int method) {
    if (method != kSearchByAbrasion) return epax_.CrossSectionOf(nucleus, kEpax215, false);
    double low = 0, high = 0;
    const Compound& target = gTargetBlock->Material();
    // The abrasion value uses just component 0 of the target material. low and high are needed for
    // the call but not read afterwards.
    return PrefragmentExcitationDistribution(fireball_, nucleus.GetA(), low, high, false) *
           AbrasionCombinatorialProbability(nucleus.GetA(), nucleus.GetZ(), projectile_.GetA(),
                                            projectile_.GetZ(), target.GetComponentMass(0),
                                            target.GetComponentZ(0));
  }
  void Step(const SCelement& parent, double P, double R) {
    previous_ = current_;
    current_ = parent;
    // The temperature is that of the new nucleus at the old sum, at least 1 MeV. With G_ = 4, P =
    // 8, R = 0 and T = 1, J_ becomes 4 and G_ becomes 14.
    const double T = std::max(NuclearTemperature(current_, G_, false), 1.0);
    J_ = G_;
    G_ += P + R + 2 * T;
  }
  void ParentSearch(int method);
  void LineSearch();

  Fireball& fireball_;
  const Cproj& projectile_;
  EPAX epax_;
  SCelement current_;  // D
  Celement previous_;  // C
  // G_ is the energy sum at current_ and J_ the sum at previous_; expected_ is the excitation they
  // are compared with.
  double G_ = 0, J_ = 0, expected_ = 0;
  // chain_ multiplies the branching ratios along the chosen path; feeding_ also counts the parents
  // that were not chosen. The previous values belong to previous_.
  double chain_ = 1, feeding_ = 1, previousChain_ = 1, previousFeeding_ = 1;
  double slope_ = 0, intercept_ = 0;
};

void Search::ParentSearch(int method) {
  do {
    std::optional<SCelement> best;
    int bestChannel = -1;
    double sum = 0, bestP = 0, bestX = 0;
    for (int k = 0; k < kParentChannels; ++k) {
      if (gEvaporationChannels[k] == 0) continue;
      SCelement candidate(current_.GetZ() + kChannelNucleons[k].dZ, current_.GetN() + kChannelNucleons[k].dN, 0);
      const double E = Expected(candidate.GetNuclearMass(), candidate.GetA());
      // Parents beyond the projectile in Z or N, the projectile itself and nuclei without a
      // positive lowest threshold are not candidates. The negated comparisons also reject NaN.
      if (!(E > 0) || candidate.IsSameNucleus(projectile_) || candidate.GetZ() > projectile_.GetZ() ||
          candidate.GetN() > projectile_.GetN() || !(candidate.LowestThreshold(false) > 0))
        continue;
      candidate.Widths(E, kWidthsWithoutFission);
      const double X = candidate.Branching(k);
      double Y = CrossSection(candidate, method);
      // The negated test also catches NaN, which would otherwise spoil the sum and the choice of
      // the best parent.
      if (!(Y >= 0)) Y = 1e-20;
      const double p = X * Y;
      sum += p;
      // The first candidate is taken even with p = 0, so best is set whenever a candidate passed.
      if (bestChannel < 0 || p > bestP) {
        bestChannel = k;
        bestP = p;
        bestX = X;
        best.emplace(candidate);
      }
    }
    // No parent contributes. Setting expected_ to G_ makes the interpolation end at current_; if
    // this happens on the first pass, G_ is unchanged and Run starts LineSearch.
    if (sum == 0) {
      expected_ = G_;
      return;
    }
    previousChain_ = chain_;
    previousFeeding_ = feeding_;
    chain_ *= bestX;
    // Scaling by sum / bestP adds the other parents: bestX = 0.5, bestP = 2 and sum = 3 multiply
    // chain_ by 0.5 and feeding_ by 0.75.
    feeding_ *= bestX * sum / bestP;
    Step(*best, Known(best->Threshold(bestChannel)), best->CoulombBarrierOf(bestChannel));
    expected_ = Expected(current_.GetA(), current_.GetA());
  } while (G_ < expected_);
}

void Search::LineSearch() {
  do {
    const auto line = [this](double N) { return slope_ * N + intercept_; };
    // dn and dp are the distances in Z from the line after adding a neutron or a proton; a tie
    // adds a neutron. For projectile Z = 20, N = 20 and fragment Z = 16, N = 18 the line is Z = 2N
    // - 20, so dn = 2, dp = 1 and a proton is added.
    const double dn = std::fabs(line(current_.GetN() + 1) - current_.GetZ());
    const double dp = std::fabs(line(current_.GetN()) - (current_.GetZ() + 1));
    const bool proton = dp < dn;
    const int channel = proton ? kChannel1p : kChannel1n;
    // The barrier is read from the daughter, so this must come before Step replaces current_.
    const double R = proton ? current_.CoulombBarrierOf(kChannel1p) : 0.0;
    const SCelement parent(current_.GetZ() + (proton ? 1 : 0), current_.GetN() + (proton ? 0 : 1), 0);
    Step(parent, Known(parent.Threshold(channel)), R);
    expected_ = Expected(current_.GetA(), current_.GetA());
    current_.Widths(expected_, kWidthsWithoutFission);
    previousChain_ = chain_;
    previousFeeding_ = feeding_;
    chain_ *= current_.Branching(channel);
    feeding_ = chain_;
  } while (G_ < expected_ && current_.GetA() < projectile_.GetA());
}

double Search::Run(Celement& prefragment) {
  // The floors keep the slope finite and positive when the fragment has as many protons or
  // neutrons as the projectile, or more.
  const double dZ = std::max(projectile_.GetZ() - current_.GetZ() + 0.0, 0.001);
  const double dN = std::max(projectile_.GetN() - current_.GetN() + 0.0, 0.001);
  slope_ = dZ / dN;
  intercept_ = projectile_.GetZ() - slope_ * projectile_.GetN();
  G_ = J_ = std::max(0.5 * current_.LowestThreshold(false), 0.0);
  const double G0 = G_;
  const int method = gEvaporationSettings.MethodSearchApf;
  if (method == kSearchByEpax || method == kSearchByAbrasion) ParentSearch(method);
  // An unchanged sum means that ParentSearch was not selected or found no parent.
  if (G_ == G0) LineSearch();

  const int crossSectionMethod = method == kSearchByAbrasion ? kSearchByAbrasion : kSearchByEpax;
  const double yD = CrossSection(current_, crossSectionMethod);
  const double yC = CrossSection(previous_, crossSectionMethod);
  const double fD = yD * feeding_, fC = yC * previousFeeding_;
  const double aC = previous_.GetA(), aD = current_.GetA();
  PrefragmentSearchResult& r = fireball_.Search();
  double mass = aC;
  if (expected_ > J_) {
    // With J_ = 20 at mass 36, G_ = 40 at mass 37 and expected_ = 30, the result is 36.5.
    mass = InterpolateLinear(J_, aC, G_, aD, expected_);
    const auto at = [&](double c, double d) { return InterpolateLinear(aC, c, aD, d, mass); };
    r.chainWeight = at(previousChain_, chain_);
    r.feedingWeight = at(previousFeeding_, feeding_);
    r.crossSection = at(yC, yD);
    r.fragmentEstimate = at(fC, fD);
  } else {
    // The expectation does not exceed the sum before the last step, so the previous nucleus is the
    // answer and no interpolation is made.
    r.chainWeight = previousChain_;
    r.feedingWeight = previousFeeding_;
    r.crossSection = yC;
    r.fragmentEstimate = fC;
    expected_ = J_;
  }
  r.expectedExcitation = expected_;
  r.resultNucleus = current_;
  r.previousNucleus = previous_;
  // The current nucleus is returned when the mass is at most 0.5 below its mass number, so 36.5
  // against 37 still selects it.
  prefragment = aD - mass > 0.5 ? previous_ : static_cast<const Celement&>(current_);
  return mass;
}

}  // namespace

double FindPrefragment(Fireball& fireball, const Celement& fragment, Celement& prefragment) {
  // The refresh runs before the switches are forced, so it sees the user's channel settings. The
  // guard restores them when the function returns or throws.
  if (!fireball.IsCurrent()) fireball.Update();
  const ForcedChannels forced;
  Search search(fireball, fragment);
  return search.Run(prefragment);
}

}  // namespace zefa
