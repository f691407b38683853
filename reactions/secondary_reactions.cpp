/*
 * Follows the beam and a window of nuclei through the target and works out how much of each
 * nucleus comes straight from the beam and how much from other fragments.
 * ComputeSecondaryReactions checks its input and hands over to SecondaryReactionRun, which sets
 * the thickness, picks the window, fetches cross sections and then advances the nuclei together,
 * one depth step at a time. Within a step the direct amounts come from a closed formula over the
 * full depth, while the indirect ones build on the totals of the previous step. gProjectile and
 * the target block's material are changed for the called models and put back; a raised
 * gAbortCalculation ends the run with the store invalidated.
 */
#include "reactions/secondary_reactions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "reactions/mechanism_cross_sections.h"
#include "matter/residual_energy.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/interpolation.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/production_cross_section.h"
#include "deexcitation/reaction_new.h"
#include "reactions/secondary_reaction_report.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_transmissions.h"
#include "settings/calculation_depth.h"
#include "settings/global_objects.h"
#include "settings/model_settings_digest.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Production cross sections (mb) below this are not followed into a product.
constexpr double kSmallestProductCrossSection = 1e-80;
// Parents with a smaller amount produce nothing.
constexpr double kSmallestParentAmount = 1e-99;
// Reaction cross sections closer than this (mb) count as equal.
constexpr double kEqualCrossSections = 1e-10;
// Primary amounts below this give no factor.
constexpr double kSmallestPrimary = 1e-130;
// The Escape key is polled at every such parent of the pair loop.
constexpr int kEscapePollParents = 100;

// Amounts of the five curves: total, primary, secondary, lost, without corrections.
enum SecondaryCurve : int { kTotal, kPrimary, kSecondary, kLost, kWithoutCorrections };

// The fragmentation method of the second step for the option "CrossSectionSR".
int SecondStepMethod(int option) {
  // An option outside 1 to 3 takes kEpax100, so every value yields a method.
  switch (option) {
    case 1: return kEpax215;
    case 2: return kEpax31a;
    case 3: return kFracs11;
    default: return kEpax100;
  }
}

// Built on first use and handed out by reference, so that InstallSecondaryReactionCrossSections
// can swap the owner itself.
std::unique_ptr<SecondaryReactionCrossSections>& InstalledCrossSections() {
  static std::unique_ptr<SecondaryReactionCrossSections> installed =
      std::make_unique<SecondaryReactionCrossSections>();
  return installed;
}

SecondaryReactionCrossSections& CrossSections() { return *InstalledCrossSections(); }

}  // namespace

void SecondaryReactionCrossSections::FromBeam(const Creglage& nucleus, double& model, double& used) {
  double stripper = kNoStripperCrossSection;
  ProductionCrossSections(model, stripper, &nucleus);
  model = std::max(model, 0.0);
  // The copy is made after the clamp, so the two values differ only under abrasion-fission, where
  // CloseStep uses their ratio to rescale the factor.
  used = model;
  if (gOptions->MainMechanism >= kAbrasionFissionLow && gOptions->MainMechanism <= kAbrasionFissionHigh)
    used = AbrasionFissionCrossSectionSum(nucleus);
}

// The answer depends on the target block, which holds the caller's material while a run is going
// on.
double SecondaryReactionCrossSections::Reaction(const Celement& nucleus, double energy) {
  return ReactionCrossSection(nucleus, gTargetBlock->Material(), energy);
}

// The parent is not an argument: ProduceFrom has to load it into gProjectile first.
double SecondaryReactionCrossSections::FromParent(EPAX& epax, int Z, int A, int method) {
  return epax.CrossSection(Z, A, method, false);
}

// The swap leaves the old source in the argument, so the caller gets its ownership and can install
// it again later. The new source must not be null, as CrossSections() dereferences it.
std::unique_ptr<SecondaryReactionCrossSections> InstallSecondaryReactionCrossSections(
    std::unique_ptr<SecondaryReactionCrossSections> source) {
  std::swap(InstalledCrossSections(), source);
  return source;
}

// For example depth 1e-4, sigmaParent 2000, sigmaProduct 1000 and sigma 10 give e^-0.1 * (1 -
// e^-0.1) * 10 / 1000 = 8.6e-4, against depth * sigma = 1e-3 if neither parent nor product were
// used up. When the product reacts more readily than the parent, d and the bracket are both
// negative and the quotient stays positive.
double TwoStepAmount(double depth, double sigmaParent, double sigmaProduct, double sigma) {
  const double d = sigmaParent - sigmaProduct;
  // Near equality the bracket and d both go to zero, so the limit stands in for a 0 / 0.
  if (std::fabs(d) < kEqualCrossSections) return depth * sigma * std::exp(-depth * sigmaProduct);
  return std::fabs(std::exp(-depth * sigmaProduct) * (1 - std::exp(-depth * d)) * sigma / d);
}

namespace {

// Progress of the run on the status line; cleared when the run ends.
class ProgressStatus {
 public:
  // Runs on an early end too, so the line does not keep a stale percentage.
  ~ProgressStatus() { User().SetStatusText(""); }
  void Set(int percent) { User().SetStatusText(Format("Secondary reactions %d%%", percent)); }
};

struct Window {
  int Zmin = 0, Zmax = 0, Nmin = 0, Nmax = 0;
  // Both bounds count: Z 15 to 19 and N 17 to 24 give 5 * 8 = 40.
  int Area() const { return (Zmax - Zmin + 1) * (Nmax - Nmin + 1); }
};

// One nucleus of the run, amounts per beam particle.
struct Member {
  int Z = 0;
  int N = 0;
  double sigmaM = 0;  // production cross section from the beam, plain model value (mb)
  double sigmaP = 0;  // production cross section from the beam (mb)
  double sigmaR = 0;  // total reaction cross section in the target (mb)
  double primary = 0;
  double secondary = 0;
  double total = 0;
  double lostPrimary = 0;
  // Part of the secondary amount that reacts within the current step; CloseStep subtracts it.
  double stepLoss = 0;
  // Sum over the steps of what this nucleus made of the selected one, with no deduction for losses
  // in later steps.
  double contribution = 0;
  double withoutCorrections = 0;
  std::optional<distribution> factor;  // only for a tracked nucleus

  double Amount(int curve) const {
    switch (curve) {
      case kTotal: return total;
      case kPrimary: return primary;
      case kSecondary: return secondary;
      case kLost: return lostPrimary + stepLoss;
      default: return withoutCorrections;
    }
  }
};

// One object serves one run, since members_ is filled once and not emptied. Indices into members_
// stay valid after BuildMembers because nothing is added later.
class SecondaryReactionRun {
 public:
  SecondaryReactionRun(Base_SR& store, TWindow* owner, int kind)
      : store_(store), kind_(kind), epax_(owner), filter_(CurrentSecondaryReactionFilter()) {}

  int Run(const Compound& material, int& count, const Celement* corner1, const Celement* corner2);

 private:
  bool Aborted() const { return gAbortCalculation != 0; }
  bool Tracks(bool selected) const { return kind_ == kRangeRun || selected; }

  Window Compute(int& count, const Celement* corner1, const Celement* corner2);
  void PrepareThickness();
  void PrepareCurves();
  Window FindWindow(const Celement* corner1, const Celement* corner2) const;
  void BuildMembers(const Window& window);
  void AddCandidate(int Z, int N);
  void StartCurves();
  bool DepthStep(int step, double x);
  void PrimaryAmounts(double x);
  void SecondaryProduction();
  void ProduceFrom(int parent);
  void CloseStep(int step, double x);
  void StoreFactors();
  void ExtrapolateFirstPoints();
  void Report();

  Base_SR& store_;
  int kind_;
  EPAX epax_;
  const SecondaryReactionFilter& filter_;
  ProgressStatus progress_;
  int intervals_ = 0;    // M
  double thickness_ = 0; // T, mg/cm2 along the path
  double step_ = 0;      // h, target atoms per mb
  double energy_ = 0;    // MeV/u at the middle of the target
  int method_ = 0;
  // Stays 0, the beam, unless AddCandidate meets the selected nucleus.
  size_t selected_ = 0;  // D
  std::vector<Member> members_;
};

void SecondaryReactionRun::PrepareThickness() {
  BLOCK_Cible& block = *gTargetBlock;
  thickness_ = block.MaterialThickness();
  // A target without thickness gets a tiny one, so that the depth axis of the curves does not
  // collapse to a point.
  if (thickness_ <= 0) {
    thickness_ = 1e-5;
    block.SetThickness(thickness_, kMgPerCm2Effective);
  }
  // The store records the real thickness times the scale, the range of the
  // curves of the enlarged runs.
  store_.Validate();
  // Has to follow Validate: the store multiplies by the same scale itself, so recording the
  // enlarged thickness would apply it twice.
  if (kind_ != kTargetOutputRun) {
    thickness_ *= SecondaryReactionThicknessScale();
    block.SetThickness(thickness_, kMgPerCm2Effective);
  }
}

void SecondaryReactionRun::PrepareCurves() {
  // One curve stands for all ten, since CreateSecondaryTransmissions builds them with a common
  // count.
  if (!gSecondaryTransmissions[0][0] || gSecondaryTransmissions[0][0]->GetN() != intervals_)
    CreateSecondaryTransmissions(intervals_);
  for (SecondaryTransmissionSet& set : gSecondaryTransmissions)
    for (std::unique_ptr<distribution>& d : set) {
      // The curves outlive the run. Without the clearing, CloseStep, which adds into the second
      // set, would pile its sums onto those of the run before.
      d->SetRange(0, thickness_);
      d->Clear();
    }
}

// A beam of Z 18, N 22 and a selected nucleus of Z 16, N 18 under projectile fragmentation give Z
// 15 to 19 and N 17 to 24, unless a range run widens this with its corners.
Window SecondaryReactionRun::FindWindow(const Celement* corner1, const Celement* corner2) const {
  const int Zp = gProjectile->GetZ(), Np = gProjectile->GetN();
  const int Zs = gSelectedNucleus->GetZ(), Ns = gSelectedNucleus->GetN();
  const bool fragmentation = gOptions->MainMechanism == kProjectileFragmentation;
  Window w;
  // The extra proton and two neutrons match the reach that ProduceFrom allows a product above its
  // parent.
  w.Zmax = fragmentation ? Zp + 1 : Zp;
  w.Nmax = fragmentation ? Np + 2 : Np;
  if (kind_ == kRangeRun) {
    const Celement& c1 = corner1 ? *corner1 : *gProjectile;
    const Celement& c2 = corner2 ? *corner2 : *gSelectedNucleus;
    w.Nmax = std::max(w.Nmax, c1.GetN());
    w.Zmax = std::max(w.Zmax, c1.GetZ());
    w.Nmin = std::min({Np, c1.GetN(), c2.GetN()}) - 1;
    w.Zmin = std::min({Zp, c1.GetZ(), c2.GetZ()}) - 1;
  } else {
    w.Nmin = std::min(Np, Ns) - 1;
    w.Zmin = std::min(Zp, Zs) - 1;
  }
  // The margin of one below the lightest nucleus could otherwise lead to Z 0 or a negative N.
  w.Zmin = std::max(w.Zmin, 1);
  w.Nmin = std::max(w.Nmin, 0);
  return w;
}

void SecondaryReactionRun::AddCandidate(int Z, int N) {
  const Creglage nucleus(Z, N);
  Member m;
  m.Z = Z;
  m.N = N;
  const bool selected = nucleus.IsSameNucleus(*gSelectedNucleus);
  // Taken before the push_back, so it is the index this nucleus is about to get.
  if (selected) selected_ = members_.size();
  CrossSections().FromBeam(nucleus, m.sigmaM, m.sigmaP);
  m.sigmaR = CrossSections().Reaction(nucleus, energy_);
  if (Tracks(selected)) m.factor.emplace(0, thickness_, intervals_, "trans", "***");
  members_.push_back(std::move(m));
}

// The beam goes in ahead of the loop, which then skips it. Later steps rely on index 0 being the
// beam and on the list not being empty, even when the loop stops early.
void SecondaryReactionRun::BuildMembers(const Window& window) {
  const int Zp = gProjectile->GetZ(), Np = gProjectile->GetN();
  const int Zs = gSelectedNucleus->GetZ(), Ns = gSelectedNucleus->GetN();
  Member beam;
  beam.Z = Zp;
  beam.N = Np;
  beam.sigmaR = CrossSections().Reaction(*gProjectile, energy_);
  beam.primary = beam.total = beam.withoutCorrections = 1;
  if (Tracks(false)) beam.factor.emplace(0, thickness_, intervals_, "trans", "***");
  members_.push_back(std::move(beam));
  progress_.Set(7);

  for (int Z = window.Zmax; Z >= window.Zmin; --Z)
    for (int N = window.Nmax; N >= window.Nmin; --N) {
      if (Z <= 0 || N < 0 || NuclideStateAt(Z, N) <= 0 || (Z == Zp && N == Np)) continue;
      // With the selected nucleus as the common end point, one test per nucleus is enough. A range
      // run has many end points and filters each parent and product pair in ProduceFrom instead.
      if (kind_ != kRangeRun && !filter_.Passes(Z, N, Zp, Np, Zs, Ns, kind_)) continue;
      if (Aborted()) return;
      AddCandidate(Z, N);
    }
}

// At depth 0 the beam alone has an amount, so the sums in the second set are simply the beam's
// values.
void SecondaryReactionRun::StartCurves() {
  for (Member& m : members_)
    if (m.factor) m.factor->SetValue(0, 1);
  const Member& selected = members_[selected_];
  for (int c = 0; c < kSecondaryTransmissionCount; ++c) {
    gSecondaryTransmissions[0][c]->SetValue(0, selected.Amount(c));
    gSecondaryTransmissions[1][c]->SetValue(0, members_[0].Amount(c));
  }
}

// Primary amounts are worked out anew from the entrance to depth x, not carried on from the
// previous step; the secondary loss covers one step.
void SecondaryReactionRun::PrimaryAmounts(double x) {
  const double sigmaBeam = members_[0].sigmaR;
  for (size_t j = 0; j < members_.size(); ++j) {
    Member& m = members_[j];
    if (j == 0) {
      m.primary = std::exp(-x * m.sigmaR);
      m.lostPrimary = 1 - m.primary;
    } else {
      m.primary = TwoStepAmount(x, sigmaBeam, m.sigmaR, m.sigmaP);
      // What the beam has made so far, had none of it reacted again; the part missing from primary
      // is the loss. The division needs a beam cross section above zero.
      const double made = (1 - std::exp(-x * sigmaBeam)) * m.sigmaP / sigmaBeam;
      m.lostPrimary = made - m.primary;
    }
    // Uses the secondary amount as it stands when the step begins, so it has to come before
    // SecondaryProduction. What that adds already carries its own losses through TwoStepAmount and
    // must not be reduced twice.
    m.stepLoss = (1 - std::exp(-step_ * m.sigmaR)) * m.secondary;
  }
}

// Nucleus `parent` as the beam makes every product of the window within one
// proton and two neutrons above it, over one depth step.
void SecondaryReactionRun::ProduceFrom(int parent) {
  const Member& p = members_[parent];
  const Member& beam = members_[0];
  // FromParent takes the parent from here; the scoped copy in SecondaryProduction brings the beam
  // back afterwards.
  gProjectile->Set(p.Z, p.N, -1);
  for (size_t k = 0; k < members_.size(); ++k) {
    Member& product = members_[k];
    // For a parent of Z 17 and N 20 the products go up to Z 18 and N 22.
    if (static_cast<int>(k) == parent || product.Z > p.Z + 1 || product.N > p.N + 2) continue;
    // The parent is tested as the intermediate nucleus, with the product in the place the selected
    // nucleus has in BuildMembers.
    if (kind_ == kRangeRun && !filter_.Passes(p.Z, p.N, beam.Z, beam.N, product.Z, product.N, kRangeRun)) continue;
    const double s = CrossSections().FromParent(epax_, product.Z, product.Z + product.N, method_);
    // Written as a negation so that a NaN is skipped as well.
    if (!(s > kSmallestProductCrossSection)) continue;
    // p.total still holds the amount at the end of the previous step, because CloseStep updates it
    // later. The order of the members therefore does not affect the result, and a nucleus made in
    // this step feeds others from the next step on.
    const double amount = TwoStepAmount(step_, p.sigmaR, product.sigmaR, s) * p.total;
    product.secondary += amount;
    if (k == selected_) members_[parent].contribution += amount;
  }
}

// Starts at index 1 because what the beam itself makes is already counted as primary. In the first
// step the other totals are still 0, so secondary amounts appear from the second step on.
void SecondaryReactionRun::SecondaryProduction() {
  const ScopedValue<Cproj> beam(*gProjectile, *gProjectile);
  for (size_t j = 1; j < members_.size(); ++j) {
    if (!(members_[j].total >= kSmallestParentAmount)) continue;
    // Polls at j = 100, 200 and so on. A stop leaves the step half done, and Run then invalidates
    // the store instead of adding factors.
    if (j % kEscapePollParents == 0 && EscapePressed()) gAbortCalculation = 1;
    if (Aborted()) return;
    ProduceFrom(static_cast<int>(j));
  }
}

void SecondaryReactionRun::CloseStep(int step, double x) {
  for (size_t j = 0; j < members_.size(); ++j) {
    Member& m = members_[j];
    m.secondary -= m.stepLoss;
    m.total = m.primary + m.secondary;
    // The simple estimate grows linearly with depth, without losses or feeding from other nuclei.
    m.withoutCorrections = j == 0 ? 1 : x * m.sigmaP;
    for (int c = 0; c < kSecondaryTransmissionCount; ++c) gSecondaryTransmissions[1][c]->AddValue(step, m.Amount(c));
  }
  for (int c = 0; c < kSecondaryTransmissionCount; ++c)
    gSecondaryTransmissions[0][c]->SetValue(step, members_[selected_].Amount(c));
  for (size_t j = 0; j < members_.size(); ++j) {
    Member& m = members_[j];
    if (!m.factor) continue;
    double r = 1;
    // The factor does not fall below 1, and a vanishing primary amount leaves it at 1 rather than
    // dividing by almost nothing.
    if (m.primary >= kSmallestPrimary && m.total > m.primary) r = m.total / m.primary;
    // Rescales the excess over 1 from the used cross section to the plain model one: r = 1.1 with
    // sigmaP = 6 and sigmaM = 2 becomes 1 + 0.1 * 3 = 1.3.
    if (j >= 1 && m.sigmaM > 0 && m.sigmaP > m.sigmaM) r = 1 + (r - 1) * m.sigmaP / m.sigmaM;
    m.factor->SetValue(step, r);
  }
}

bool SecondaryReactionRun::DepthStep(int step, double x) {
  // The first 10 percent belong to the preparation; step 8 of 32 shows 10 + 22 = 32.
  progress_.Set(10 + 90 * step / intervals_);
  if (EscapePressed() || Aborted()) {
    gAbortCalculation = 1;
    return false;
  }
  PrimaryAmounts(x);
  SecondaryProduction();
  CloseStep(step, x);
  return true;
}

void SecondaryReactionRun::StoreFactors() {
  for (const Member& m : members_)
    if (m.factor) store_.Add(Celement(m.Z, m.N, -1), *m.factor);
}

// A curve whose first point is negligible against the second takes the
// logarithmic extrapolation of points 2 and 3.
void SecondaryReactionRun::ExtrapolateFirstPoints() {
  if (intervals_ < 3) return;
  for (std::unique_ptr<distribution>& d : gSecondaryTransmissions[0]) {
    const double y1 = d->GetValue(1), y2 = d->GetValue(2), y3 = d->GetValue(3);
    // This applies to the secondary curve in particular, which is 0 at point 1 because the first
    // step has no parents. With equal spacing, y2 = 1e-6 and y3 = 4e-6 give y1 = y2 * y2 / y3 =
    // 2.5e-7. Both must be positive for their logarithms.
    if (y1 <= 1e-10 * y2 && y2 > 0 && y3 > 0)
      d->SetValue(1, std::exp(InterpolateLinear(d->GetX(2), std::log(y2), d->GetX(3), std::log(y3), d->GetX(1))));
  }
}

void SecondaryReactionRun::Report() {
  gSecondaryParentList.clear();
  std::vector<SecondaryReactionRow> rows;
  for (const Member& m : members_) {
    gSecondaryParentList.emplace_back(Celement(m.Z, m.N, -1), m.contribution, 0, 0, 0, 0);
    // A nucleus without a primary amount is divided by kSmallestParentAmount, which keeps the
    // ratio finite.
    rows.push_back({m.Z, m.N, m.contribution, m.total, m.withoutCorrections,
                    m.total / std::max(m.primary, kSmallestParentAmount)});
  }
  WriteSecondaryReactionReport(rows);
}

int SecondaryReactionRun::Run(const Compound& material, int& count, const Celement* corner1,
                              const Celement* corner2) {
  const CalculationDepthScope depth;
  progress_.Set(0);
  Window window;
  {
    // Compute changes the thickness inside this block; leaving it brings back the target block's
    // own material and thickness, also after a stop.
    const ScopedValue<Compound> restoreMaterial(gTargetBlock->Material(), material);
    window = Compute(count, corner1, corner2);
  }
  // The factors are added at the real thickness, which the recorded one covers.
  if (!Aborted()) StoreFactors();
  if (!Aborted() && kind_ != kRangeRun) ExtrapolateFirstPoints();
  if (!Aborted() && kind_ == kTargetOutputRun) Report();
  progress_.Set(100);
  if (Aborted()) {
    // PrepareThickness may already have recorded the new settings, so without this an unfilled
    // store would pass the next check as a finished one.
    store_.Invalidate();
    return -1;
  }
  return window.Area();
}

Window SecondaryReactionRun::Compute(int& count, const Celement* corner1, const Celement* corner2) {
  // Integer division: 65 points give 32 intervals. ComputeSecondaryReactions has ruled out 0, by
  // which step_ would be divided.
  intervals_ = gSecondaryReactionPoints / 2;
  PrepareThickness();
  // A model built for the enlarged target is kept for it, not for the real one.
  const ModelSettingsRepin enlarged;
  const Compound& target = gTargetBlock->Material();
  // Taken after PrepareThickness, so that the steps span the enlarged target where there is one.
  step_ = target.AtomsPerMillibarn() / intervals_;
  const double E0 = gProjectile->GetEnergy();
  const double E1 = std::max(ResidualEnergy(*gProjectile, E0, target, thickness_), 0.0);
  // One energy stands for the whole path: 100 MeV/u in and 60 out give 80. A negative residual
  // energy counts as 0.
  energy_ = (E0 + E1) / 2;
  PrepareCurves();
  progress_.Set(2);

  const Window window = FindWindow(corner1, corner2);
  // Lowered but not raised, and done before BuildMembers asks for the first production cross
  // sections.
  gAbrasionAblationDefaultLastZ = std::min(gAbrasionAblationDefaultLastZ, window.Zmin);
  progress_.Set(5);
  method_ = SecondStepMethod(gOptions->CrossSectionSR);
  BuildMembers(window);
  count = static_cast<int>(members_.size());
  progress_.Set(10);
  StartCurves();

  double x = step_;
  // x is the depth at the end of the step in atoms per mb, so the last pass lands on the full
  // thickness.
  for (int step = 1; step <= intervals_ && DepthStep(step, x); ++step) x += step_;
  return window;
}

}  // namespace

int ComputeSecondaryReactions(Base_SR* store, TWindow* owner, const Compound& material, int kind, int& count,
                              const Celement* corner1, const Celement* corner2) {
  // Cleared ahead of the checks, so a refused call leaves 0 here.
  count = 0;
  if (!store || kind < kSelectedNucleusRun || kind > kTargetOutputRun || gSecondaryReactionPoints / 2 < 1)
    return kInvalidInput;
  // The store is validated for every nucleus the run adds: the settings' digest once.
  const ModelSettingsPin models;
  return SecondaryReactionRun(*store, owner, kind).Run(material, count, corner1, corner2);
}

}  // namespace zefa
