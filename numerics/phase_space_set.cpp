/*
 * Keeps a set of curves in step, so that point i of each belongs to one sample, and lets another
 * coordinate take over as the common x. SetKey makes that change. Check then trims the x range to
 * the samples that carry intensity and regrids the whole set there. The result of Check is cached
 * in fitted_, which SetKey, CopyKeyX and Reset clear because they move points. Assign and Combine
 * take over another set, and the kinematics conversions rewrite values only, without touching the
 * x.
 */
#include "numerics/phase_space_set.h"

#include <algorithm>
#include <array>

#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "settings/point_count.h"
#include "settings/secondary_target_options.h"

namespace zefa {

namespace {

// The order must follow PhaseSpaceCoordinate, because CoordinateName indexes this table with the
// coordinate number.
inline constexpr std::array<const char*, kPhaseSpaceCoordinates> kCoordinateNames = {
    "e4I", "e4P", "e4E", "e4X", "e4Y", "e4AX", "e4AY", "e4Pd",
    "e4Pu", "e4Ed", "e4Eu", "e4dXd", "e4dXu", "e4dYd", "e4dYu"};

// Only a starting nucleus: SetNucleus, Assign or Combine replaces it.
inline constexpr int kDefaultNucleusZ = 14;

}  // namespace

// A negative count becomes an empty set, for which IsAllowedKey refuses every k.
distrFour::distrFour(int count, int mode)
    : coords_(std::max(count, 0)),
      count_(std::max(count, 0)),
      mode_(mode),
      n_(PointCountOfMode(mode)),
      nucleus_(std::make_unique<Celement>(kDefaultNucleusZ, 0, 0, true)) {
  CreateMissing();
}

// The curves and the nucleus are cloned because each set owns its own. block_ is left out of the
// list and so keeps its null default.
distrFour::distrFour(const distrFour& other)
    : coords_(other.count_),
      count_(other.count_),
      mode_(other.mode_),
      n_(other.n_),
      key_(other.key_),
      fitted_(other.fitted_),
      nucleus_(std::make_unique<Celement>(*other.nucleus_)) {
  for (int i = 0; i < count_; ++i) coords_[i] = std::make_unique<distribution2>(*other.coords_[i]);
}

distrFour::~distrFour() = default;

// The production count is read from the settings at the moment of the call, so an existing set
// follows a changed setting only after Reset.
int distrFour::PointCountOfMode(int mode) {
  return mode == kProductionPhaseSpace ? gSecondaryTargetOptions.points : gDefaultBinCount;
}

const char* distrFour::CoordinateName(int i) { return i < kPhaseSpaceCoordinates ? kCoordinateNames[i] : nullptr; }

// Fills empty slots only. A curve still in place keeps its old point count, which is why Reset and
// Assign delete all curves before they call this with a new n_.
void distrFour::CreateMissing() {
  for (int i = 0; i < count_; ++i)
    if (!coords_[i]) coords_[i] = std::make_unique<distribution2>(0.0, 1.0, n_, CoordinateName(i));
}

void distrFour::DeleteAll() {
  for (auto& c : coords_) c.reset();
}

// The abscissa index, the nucleus and the block reference survive; only the curves, the point
// count and the fitted flag start afresh.
void distrFour::Reset() {
  DeleteAll();
  n_ = PointCountOfMode(mode_);
  CreateMissing();
  fitted_ = false;
}

// Index 0 is refused in every mode: the intensity is the weight of the samples and is not meant as
// their x.
bool distrFour::IsAllowedKey(int k) const {
  if (k < 1 || k >= count_) return false;
  switch (mode_) {
    case kOrdinaryPhaseSpace:
    case kProductionPhaseSpace:
      return k <= kAngleYCoordinate;
    case kWidePhaseSpace:
      return k <= kXCoordinate || k >= kAngleYCoordinate;
    default:
      return false;
  }
}

void distrFour::RestoreNames() {
  for (int i = 0; i < count_; ++i) coords_[i]->SetUnit(CoordinateName(i));
}

// A refused k returns before the check as well, so the set stays exactly as it was.
void distrFour::SetKey(int k, bool check) {
  if (!IsAllowedKey(k)) return;
  if (k != key_) {
    const int previous = key_;
    key_ = k;
    // The slot of the old abscissa borrows the curve of k, which is k over the old x, and swaps it
    // into the old coordinate over k. Going from 1 to 3, slot 1 then holds coordinate 1 as values
    // over coordinate 3. The other slots only need the new x, and slot k already has the matching
    // values.
    distribution2& moved = *coords_[previous];
    moved.AssignData(*coords_[k]);
    moved.SwapXAndValues();
    RestoreNames();
    for (int i = 0; i < count_; ++i)
      if (i != previous) coords_[i]->CopyX(moved);
    fitted_ = false;
    // Every curve is sorted on its own, so all must already hold the same x; otherwise point i
    // would stop being one sample across the set.
    SortAll();
  }
  if (check) Check();
}

void distrFour::SortAll() {
  for (auto& c : coords_) c->SortByX();
}

void distrFour::CopyKeyX() {
  for (int i = 0; i < count_; ++i)
    if (i != key_) coords_[i]->CopyX(*coords_[key_]);
  CopyKeyToValues();
  fitted_ = false;
}

void distrFour::ClearAll() {
  CopyKeyToValues();
  for (int i = 0; i < count_; ++i)
    if (i != key_) coords_[i]->Clear();
}

void distrFour::CopyKeyToValues() { coords_[key_]->SetValuesToX(); }

bool distrFour::HasIntensity() { return count_ > 0 && coords_[kIntensityCoordinate]->MaxValue() > 0; }

// Without intensity the curves stay as they are and the answer is false, so a later call tries
// again once intensity has been filled in.
bool distrFour::Check() {
  if (fitted_) return true;
  distribution2& key = *coords_[key_];
  distribution2& intensity = *coords_[kIntensityCoordinate];
  std::vector<double> weights(n_ + 1);
  for (int i = 0; i <= n_; ++i) weights[i] = intensity.GetValue(i);
  double lo = key.LowestXWithValue(weights.data());
  double hi = key.HighestXWithValue(weights.data());
  // When the weighted points span no width, for instance a single sample, the full x range of the
  // abscissa serves instead.
  if (hi <= lo) {
    lo = key.LowX();
    hi = key.HighX();
  }
  if (!HasIntensity()) {
    fitted_ = false;
    return false;
  }
  // The abscissa must get its new grid first, since the other curves are regridded to match it.
  key.SetRange(lo, hi);
  for (int i = 0; i < count_; ++i)
    if (i != key_) coords_[i]->RegridLike(key, 2, i == kIntensityCoordinate, false, true);
  key.SetValuesToX();
  RestoreNames();
  if (key_ != kIntensityCoordinate) {
    // The weights are read again after the regridding and serve as a snapshot, so a repair looks
    // at unrepaired neighbours. The values 4, -1, 6 become 4, 5, 6, while in 4, -1, -2, 6 both
    // negatives become 0.
    for (int i = 0; i <= n_; ++i) weights[i] = intensity.GetValue(i);
    for (int i = 0; i <= n_; ++i) {
      if (weights[i] >= 0) continue;
      const bool interior = i > 0 && i < n_;
      const bool repairable = interior && weights[i - 1] > 0 && weights[i + 1] > 0;
      intensity.PutValue(i, repairable ? 0.5 * (weights[i - 1] + weights[i + 1]) : 0.0);
    }
  }
  fitted_ = true;
  return true;
}

double distrFour::SigmaOf(int i) {
  if (i <= kIntensityCoordinate || i >= count_) return kAbsentValue;
  distribution2& intensity = *coords_[kIntensityCoordinate];
  if (i == key_) return intensity.Sigma();
  // The coordinate's values become the x of a copy of the intensity curve, so the spread is taken
  // over the samples themselves and the set is not changed.
  distribution2 weighted(intensity);
  std::vector<double> xs(n_ + 1);
  for (int j = 0; j <= n_; ++j) xs[j] = coords_[i]->GetValue(j);
  weighted.SetXValues(xs.data());
  return weighted.ComputePointMeanAndSigma();
}

void distrFour::Assign(const distrFour& other) {
  if (&other == this) return;
  // The old curves go first because CreateMissing would otherwise leave those of the former size
  // in place.
  if (count_ != other.count_ || n_ != other.n_) {
    DeleteAll();
    count_ = other.count_;
    n_ = other.n_;
    coords_.resize(count_);
    CreateMissing();
  }
  for (int i = 0; i < count_; ++i) coords_[i]->AssignData(*other.coords_[i]);
  mode_ = other.mode_;
  key_ = other.key_;
  fitted_ = other.fitted_;
  nucleus_->Assign(*other.nucleus_);
}

void distrFour::SetNucleus(const Celement& nucleus) { nucleus_->Assign(nucleus); }

// Sets with fewer than fifteen curves are left alone, as the spread indices would lie outside
// them.
void distrFour::ConvertKinematics(bool toMomentum, bool zeroFlag) {
  if (count_ < kPhaseSpaceCoordinates) return;
  const int from = toMomentum ? kEnergyCoordinate : kMomentumCoordinate;
  const int to = toMomentum ? kMomentumCoordinate : kEnergyCoordinate;
  const int fromLower = toMomentum ? kEnergyLowerSpread : kMomentumLowerSpread;
  const int toLower = toMomentum ? kMomentumLowerSpread : kEnergyLowerSpread;
  const Celement& nucleus = *nucleus_;
  auto convert = [&](double v) {
    return toMomentum ? NucleusMomentumFromEnergy(nucleus, v, 0) : NucleusEnergyFromMomentum(nucleus, v, 0);
  };
  for (int i = 0; i <= n_; ++i) {
    double v = coords_[from]->GetValue(i);
    double w = convert(v);
    // The source value is zeroed before the spreads are worked out, so they are measured from 0
    // too.
    if (zeroFlag && (v < 0 || w < 0)) {
      v = w = 0;
      coords_[from]->PutValue(i, 0.0);
    }
    coords_[to]->PutValue(i, w);
    // The conversion is not linear, so each side is converted at its own edge and the difference
    // taken. If v gives 100 and v less its lower spread gives 97, the new lower spread is 3. The
    // upper spread sits one index after the lower one in the enum.
    coords_[toLower]->PutValue(i, std::max(0.0, w - convert(v - coords_[fromLower]->GetValue(i))));
    coords_[toLower + 1]->PutValue(i, std::max(0.0, convert(v + coords_[fromLower + 1]->GetValue(i)) - w));
  }
}

void distrFour::MomentumFromEnergy(bool zeroFlag) { ConvertKinematics(true, zeroFlag); }

void distrFour::EnergyFromMomentum(bool zeroFlag) { ConvertKinematics(false, zeroFlag); }

// With equal point counts this is a plain Assign, which also takes the mode; the two other paths
// keep this set's own mode.
double distrFour::Combine(distrFour& other) {
  if (count_ != other.count_) return kAbsentValue;
  if (n_ == other.n_) {
    Assign(other);
    return 1;
  }
  Check();
  key_ = other.key_;
  nucleus_->Assign(*other.nucleus_);
  if (n_ < other.n_) {
    // A finer source is thinned, not interpolated: from 100 intervals to 50 the stride is 2 and
    // points 0, 2, up to 100 are taken with their own x.
    const int stride = other.n_ / n_;
    for (int c = 0; c < count_; ++c) {
      for (int j = 0; j <= n_; ++j)
        coords_[c]->PutPoint(j, other.coords_[c]->GetXAt(stride * j), other.coords_[c]->GetValue(stride * j));
      coords_[c]->UpdateRange();
    }
    return 1;
  }
  const distribution2& otherKey = *other.coords_[key_];
  const double lo = otherKey.LowX(), hi = otherKey.HighX();
  for (int c = 0; c < count_; ++c) {
    distribution2& curve = *coords_[c];
    // The range is set before the values because GetXAt must already answer with the new grid when
    // the source is interpolated there.
    curve.SetRange(lo, hi);
    for (int j = 0; j <= n_; ++j)
      curve.PutValue(j, other.coords_[c]->distribution::Interpolate(curve.GetXAt(j), 2, false));
  }
  return 1;
}

}  // namespace zefa
