/*
 * Keeps one fissile nucleus per excitation region in step with the global projectile and target.
 * Ensure compares the captured beam with the current one and, when they differ, saves the old
 * state, captures the new beam and puts back the built-in nuclei. Update and Restore form a
 * one-level undo over that same state. Calculate fills the computed and work slots, with the
 * electromagnetic step in the last slot and the abrasion step after it, and TakeComputed then
 * carries those results into the regions.
 */
#include "deexcitation/af_fissile_region.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/electromagnetic_excitation.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "numerics/distribution2.h"
#include "platform/system/progress_gauge.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Built-in fissile nucleus of a region: the beam less dZ protons and dN
// neutrons (at least Z 4, N 8) with its cross section and energies.
struct RegionDefaults {
  int dZ;
  int dN;
  double crossSection;  // mb
  double excitation;    // MeV
  double secondEnergy;  // MeV
};

// For a beam of Z 92, N 146 the middle region gets Z 90, N 142 and the high one Z 88, N 138.
constexpr std::array<RegionDefaults, kAbrasionFissionRegionCount> kRegionDefaults = {{
    {0, 1, 300, 25, 5},
    {2, 4, 1000, 100, 5},
    {4, 8, 800, 250, 5},
}};

// The window scales with the reference, so a reference of 0 accepts only 0.
bool Within(double value, double reference) { return value >= 0.99 * reference && value <= 1.01 * reference; }

int TargetFusionZ() { return gTargetBlock ? gTargetBlock->Material().GetFusionComponentZ() : 0; }

template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& source) {
  return source ? std::make_unique<T>(*source) : nullptr;
}

// The slots hold base pointers, so the dynamic type is tested first; copying a distribution2 as a
// plain distribution would slice off its derived part.
std::unique_ptr<distribution> CopyOfWork(const std::unique_ptr<distribution>& source) {
  if (!source) return nullptr;
  if (const auto* points = dynamic_cast<const distribution2*>(source.get()))
    return std::make_unique<distribution2>(*points);
  return std::make_unique<distribution>(*source);
}

// The EM-fission excitation grid of Calculate.
constexpr double kEmLow = 2, kEmHigh = 85;
// Steps of (85 - 2) / 32, about 2.6 MeV.
constexpr int kEmIntervals = 32;

}  // namespace

AF_FissileNucleus::AF_FissileNucleus(int Z, int N, double crossSection, double excitation, double secondEnergy)
    : AF_FissileNucleus(Celement(Z, N), crossSection, excitation, secondEnergy) {}

AF_FissileNucleus::AF_FissileNucleus(const Celement& nucleus, double crossSection, double excitation,
                                     double secondEnergy)
    : Celement(nucleus), crossSection_(crossSection), excitation_(excitation), secondEnergy_(secondEnergy) {}

AF_FissileNucleus::AF_FissileNucleus(int region) { SetDefaults(region); }

void AF_FissileNucleus::SetDefaults(int region) {
  if (region < 0 || region >= kAbrasionFissionRegionCount) region = 0;
  const RegionDefaults& d = kRegionDefaults[region];
  if (gProjectile)
    Celement::Set(std::max(4, gProjectile->GetZ() - d.dZ), std::max(8, gProjectile->GetN() - d.dN), 0);
  // SetValues clears the default flag, so the flag has to be raised after it.
  SetValues(d.crossSection, d.excitation, d.secondEnergy);
  isDefault_ = 1;
}

void AF_FissileNucleus::CopyFrom(const AF_FissileNucleus* other) {
  if (other == nullptr) return;
  Assign(*other);
  crossSection_ = other->crossSection_;
  excitation_ = other->excitation_;
  secondEnergy_ = other->secondEnergy_;
  isDefault_ = other->isDefault_;
}

void AF_FissileNucleus::Set(const Celement& nucleus, double crossSection, double excitation, double secondEnergy) {
  Assign(nucleus);
  SetValues(crossSection, excitation, secondEnergy);
}

void AF_FissileNucleus::SetValues(double crossSection, double excitation, double secondEnergy) {
  crossSection_ = crossSection;
  excitation_ = excitation;
  secondEnergy_ = secondEnergy;
  isDefault_ = 0;
}

bool AF_FissileNucleus::IsSame(const AF_FissileNucleus& other) const {
  return IsSameNucleus(other) && Within(crossSection_, other.crossSection_) && Within(excitation_, other.excitation_);
}

// Without a projectile this stores an empty nucleus and energy 0, a state that Matches still
// refuses because it requires a projectile.
void BeamState::Capture() {
  beam_ = gProjectile ? Celement(gProjectile->GetZ(), gProjectile->GetN()) : Celement();
  energy_ = gProjectile ? gProjectile->GetEnergy() : 0.0;
  targetZ_ = TargetFusionZ();
}

bool BeamState::Matches() const {
  if (gProjectile == nullptr || !gProjectile->IsSameNucleus(beam_)) return false;
  const double a = gProjectile->GetEnergy();
  // The window is taken around the current energy: at 100 MeV/u a stored energy from 90 to 110
  // still counts as the same beam.
  return energy_ >= 0.9 * a && energy_ <= 1.1 * a && TargetFusionZ() == targetZ_;
}

AF_FissileRegion::AF_FissileRegion() {
  current_.Capture();
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) nuclei_[i] = std::make_unique<AF_FissileNucleus>(i);
}

AF_FissileRegion::~AF_FissileRegion() = default;

void AF_FissileRegion::Assign(const AF_FissileRegion& other) {
  current_ = other.current_;
  savedBeam_ = other.savedBeam_;
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
    // The region nuclei are never null and are overwritten in place, while the saved and computed
    // slots may be empty and are replaced, null included.
    nuclei_[i]->CopyFrom(other.nuclei_[i].get());
    saved_[i] = CopyOf(other.saved_[i]);
  }
  for (std::size_t i = 0; i < computed_.size(); ++i) {
    computed_[i] = CopyOf(other.computed_[i]);
    work_[i] = CopyOfWork(other.work_[i]);
  }
  regionMask_ = other.regionMask_;
  regionIndex_ = other.regionIndex_;
}

// The result tells whether the nuclei matched on entry, so it is false even when the rebuild has
// just made them fit.
bool AF_FissileRegion::Ensure(bool rebuild) {
  const bool valid = current_.Matches();
  if (rebuild && !valid) {
    // Must come before Capture and SetDefaults, which overwrite the beam and nuclei it saves.
    // Passing no options leaves the stored mask and mechanism region alone.
    Update(nullptr);
    current_.Capture();
    SetDefaults();
    ClearComputed();
  }
  return valid;
}

bool AF_FissileRegion::EnsureChangesRegions() {
  if (current_.Matches()) return false;
  // Ensure rewrites the nuclei in place, so the comparison needs copies taken beforehand.
  std::array<std::unique_ptr<AF_FissileNucleus>, kAbrasionFissionRegionCount> before;
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) before[i] = std::make_unique<AF_FissileNucleus>(*nuclei_[i]);
  Ensure(true);
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i)
    if (!nuclei_[i]->IsSame(*before[i])) return true;
  return false;
}

void AF_FissileRegion::SetDefaults() {
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) nuclei_[i]->SetDefaults(i);
}

void AF_FissileRegion::Update(const ProgramOptions* options) {
  savedBeam_ = current_;
  if (options) {
    regionMask_ = options->AbrasionFissionRegions;
    // A mechanism below the low region's is stored as region 0 and one above the high region's as
    // region 2, which keeps the index in range.
    regionIndex_ = std::clamp(options->MainMechanism - kAbrasionFissionLow, 0, kAbrasionFissionRegionCount - 1);
  }
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) saved_[i] = std::make_unique<AF_FissileNucleus>(*nuclei_[i]);
}

void AF_FissileRegion::Restore(ProgramOptions* options) {
  // Update fills the three saved slots together and ClearSaved empties them together, so the first
  // one stands for all.
  if (!saved_[0]) return;
  ClearComputed();
  if (options) {
    options->AbrasionFissionRegions = regionMask_;
    options->MainMechanism = kAbrasionFissionLow + regionIndex_;
  }
  current_ = savedBeam_;
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
    nuclei_[i]->CopyFrom(saved_[i].get());
    // CopyFrom also brings back the saved default flag; it is dropped here, so restored nuclei
    // count as set values even if they were built-in ones.
    nuclei_[i]->ClearDefault();
  }
}

void AF_FissileRegion::ClearComputed() {
  for (auto& c : computed_) c.reset();
  for (auto& w : work_) w.reset();
}

void AF_FissileRegion::ClearSaved() {
  for (auto& s : saved_) s.reset();
}

bool AF_FissileRegion::AnyDefault() const {
  return std::any_of(nuclei_.begin(), nuclei_.end(), [](const auto& n) { return n->IsDefault(); });
}

void AF_FissileRegion::ClearDefaultFlags() {
  for (auto& n : nuclei_) n->ClearDefault();
}

// Regions 1 and 2 take their own slot, or stay as they are when it is empty. The low region
// combines slot 0 with the electromagnetic slot, either of which may be missing.
void AF_FissileRegion::TakeComputed(int i) {
  if (i == 1 || i == 2) {
    if (computed_[i]) nuclei_[i]->CopyFrom(computed_[i].get());
    return;
  }
  const AF_FissileNucleus* abrasion = computed_[0].get();
  const AF_FissileNucleus* em = computed_[kAbrasionFissionRegionCount].get();
  if (!abrasion && !em) return;
  const double cs0 = abrasion ? abrasion->GetCrossSection() : 0.0;
  const double cs3 = em ? em->GetCrossSection() : 0.0;
  const double cs = cs0 + cs3;
  // Keeps the weighted mean below from dividing by a vanishing sum.
  if (cs < 1e-10) return;
  const double ex0 = abrasion ? abrasion->GetExcitationEnergy() : 0.0;
  const double ex3 = em ? em->GetExcitationEnergy() : 0.0;
  // A tie goes to abrasion. With one result missing its cross section is 0, so the one present is
  // chosen.
  const AF_FissileNucleus* larger = abrasion && cs0 >= cs3 ? abrasion : em;
  // Cross sections add and the excitation is their weighted mean: 300 mb at 25 MeV with 100 mb at
  // 13 MeV gives 400 mb at 22 MeV. The nucleus and second energy come from the larger contribution
  // alone.
  nuclei_[0]->Set(*larger, cs, (ex0 * cs0 + ex3 * cs3) / cs, larger->GetSecondEnergy());
}

void AF_FissileRegion::Calculate(bool parentWindow) {
  Ensure(true);
  // Ensure clears the results only when it rebuilds, so results of an earlier run for the same
  // beam are dropped here.
  ClearComputed();
  TMyGauge gauge("Abrasion fission");
  gauge.SetText("1st step: EM fission");
  gauge.Start();
  gauge.SetValue(30);
  auto em = std::make_unique<distribution>(kEmLow, kEmHigh, kEmIntervals);
  const double energy = gProjectile ? gProjectile->GetEnergy() : 0.0;
  EMFissionProbability(false, *em, energy, kEmHigh);
  const double cs = em->IntegralSimpson();
  // The excitation stored is the position of the peak on the grid, not the mean.
  const double ex = em->GetX(em->IndexOfMax());
  const double width = em->ComputeMeanAndSigma();
  gauge.SetValue(90);
  const Celement beam = gProjectile ? Celement(gProjectile->GetZ(), gProjectile->GetN()) : Celement();
  computed_[kAbrasionFissionRegionCount] = std::make_unique<AF_FissileNucleus>(beam, cs, ex, width);
  // The distribution is moved away here, so the cross section, peak and width have to be read from
  // it first.
  work_[kAbrasionFissionRegionCount] = std::move(em);
  gauge.SetValue(100);
  BuildRegionsFromAbrasion(parentWindow);
  gauge.Finish();
}

}  // namespace zefa
