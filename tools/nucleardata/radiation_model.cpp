#include "tools/nucleardata/radiation_model.h"

#include <algorithm>
#include <utility>

#include "deexcitation/half_life_methods.h"
#include "foundation/chart_tables.h"
#include "foundation/half_lives.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "settings/program_options.h"
#include "tools/nucleardata/branching_ratios.h"

namespace zefa {

const std::array<const char*, 10> gDecayNames = {
    "Unbound ", "Stable  ", "Beta +  ", "Beta + p", "Beta -  ",
    "Beta - n", "Alpha   ", "Proton  ", "SFission", "Unknown ",
};

const std::array<std::array<int, 2>, 19> gDecayPairs = {{
    {0, -1}, {1, -1}, {2, -1}, {4, -1}, {2, 4}, {6, -1}, {6, 2}, {6, 4}, {7, -1}, {7, 2},
    {7, 6}, {8, -1}, {8, 2}, {8, 4}, {8, 6}, {0, -1}, {9, -1}, {4, 5}, {2, 3},
}};

RadiationHalfLifeSource gRadiationHalfLife = DecayStateHalfLife;
std::unique_ptr<Radiation> gRadiationAll;
std::unique_ptr<Radiation> gRadiationRun;

namespace {

constexpr double kLn2 = 0.693147180559945;
constexpr double kVanishingLambda = 1e20;
constexpr double kVanishingRate = -1e30;

Radiation* gCurrentRadiation = nullptr;

// The daughter code of a decay, or a link marker.
int16_t DaughterOfDecay(int Z, int N, int decay, const Radiation& model, int& code) {
  static constexpr std::array<std::array<int, 2>, 8> kShift = {{
      {0, 0}, {0, 0}, {-1, 1}, {-2, 1}, {1, -1}, {1, -2}, {-2, -2}, {-1, 0},
  }};
  if (decay == kRadDecayFission) return kRadLinkFission;
  if (decay < kRadDecayBetaPlusEC || decay > kRadDecayProton) return kRadLinkOutside;
  const int z = Z + kShift[decay][0], n = N + kShift[decay][1];
  if (z <= 0 || n < 0 || z > kRadiationMaxZ || n > kRadiationMaxN) return kRadLinkOutside;
  code = NuclideCode(z, n);
  return static_cast<int16_t>(model.IndexOfCode(code));
}

// The product of the particle emission of an unbound nucleus, by its masses
// (neutrons, protons or an alpha, as DecayModes finds it open): the residue
// that stays, as alpha and proton decays keep only theirs. None when the
// masses open no emission.
int16_t UnboundProduct(int Z, int N, const Radiation& model) {
  const int mode = DecayModes(Celement(Z, N, Z, true));
  int z = Z, n = N;
  if (mode == 1) n -= 1;
  else if (mode == 2) n -= 2;
  else if (mode == 3 || mode == 5) z -= 1;
  else if (mode == 4 || mode == 6) z -= 2;
  else if (mode == 7 || mode == kDecayAlpha || mode / 100 == kDecayAlpha || mode / 10000 == kDecayAlpha) z -= 2, n -= 2;
  else return kRadLinkNone;
  if (z <= 0 || n < 0) return kRadLinkOutside;
  return static_cast<int16_t>(model.IndexOf(z, n));
}

}  // namespace

double RadiationDecayConstant(int state, double halfLife) {
  if (state == kStateAbsent) return kVanishingLambda;
  if (state == kStateStable || halfLife >= 1e19) return 0;
  if (halfLife <= 1e-15) return kVanishingLambda;
  return kLn2 / halfLife;
}

CRadNuclide::CRadNuclide(int Z, int N) {
  Z = std::clamp(Z, 1, kRadiationMaxZ);
  N = std::clamp(N, 0, kRadiationMaxN);
  code = static_cast<int16_t>(NuclideCode(Z, N));
  state = NuclideStateAt(Z, N);
  if (state == kStateUnbound) state = kStateAbsent;
  double halfLife = 0;
  if (state != kStateAbsent && state != kStateStable) halfLife = gRadiationHalfLife(Z, N, state);
  if (state < 0 || state >= static_cast<int>(gDecayPairs.size())) state = kStateUnknown;
  lambda = RadiationDecayConstant(state, halfLife);
  mode1 = gDecayPairs[state][0];
  mode2 = gDecayPairs[state][1];
  if (mode2 == -1) {
    daughters[0].ratio = 1;
    return;
  }
  const double f = FirstBranchShare(Celement(Z, N, Z, true));
  daughters[0].ratio = f;
  daughters[1].ratio = 1 - f;
}

Radiation::Radiation() { Build({}, true); }

Radiation::Radiation(std::span<const int> list) { Build(list, false); }

void Radiation::Build(std::span<const int> list, bool everyNuclide) {
  indexMap.assign(kRadiationCodeCount, kRadiationAbsent);
  UpdateHalfLifeBounds();
  const auto take = [this](int code) {
    indexMap[code] = count++;
    codes.push_back(code);
  };
  if (everyNuclide) {
    for (int Z = 1; Z <= kRadiationMaxZ; ++Z)
      for (int N = 0; N <= kRadiationMaxN; ++N)
        if (NuclideStateAt(Z, N) != kStateAbsent) take(NuclideCode(Z, N));
  } else {
    for (const int code : list) {
      if (code <= 0) break;
      const int Z = NuclideCodeZ(code), N = NuclideCodeN(code);
      if (Z > kRadiationMaxZ || NuclideStateAt(Z, N) <= 0 || indexMap[code] != kRadiationAbsent) continue;
      take(code);
    }
  }
  if (count == 0) return;
  amounts.assign(count, 0.0);
  nuclides.reserve(count);
  for (const int code : codes) nuclides.emplace_back(NuclideCodeZ(code), NuclideCodeN(code));
  LinkDaughters();
}

void Radiation::LinkDaughters() {
  for (CRadNuclide& nuclide : nuclides) {
    const int Z = NuclideCodeZ(nuclide.code), N = NuclideCodeN(nuclide.code);
    const std::array<int, 2> modes = {nuclide.mode1, nuclide.mode2};
    for (int k = 0; k < 2; ++k) {
      int code = 0;
      if (modes[k] >= kRadDecayBetaPlusEC) nuclide.daughters[k].target = DaughterOfDecay(Z, N, modes[k], *this, code);
    }
    if (nuclide.mode1 == kRadDecayUnbound) nuclide.daughters[0].target = UnboundProduct(Z, N, *this);
  }
  linkedOut.assign(count, 0.0);
  for (int i = 0; i < count; ++i) {
    for (const RadLink& link : nuclides[i].daughters) {
      if (link.target < 0 && link.ratio > 0) linkedOut[i] += link.ratio;
      if (link.target == kRadLinkOutside) {
        ++escapedCount;
      } else if (link.target == kRadLinkFission) {
        ++fissionCount;
      } else if (link.target >= 0) {
        auto& parents = nuclides[link.target].parents;
        parents.push_back({static_cast<int16_t>(i), link.ratio});
        maxParents = std::max(maxParents, static_cast<int>(parents.size()));
      }
    }
  }
}

int Radiation::IndexOfCode(int code) const {
  if (code < 0 || code >= kRadiationCodeCount) return kRadiationAbsent;
  return indexMap[code];
}

void Radiation::UpdateHalfLifeBounds() {
  double& low = gOptions->RadiationT12min;
  double& high = gOptions->RadiationT12max;
  low = std::clamp(low, 1e-20, 1e19);
  high = std::clamp(high, 1e-19, 1e20);
  if (high < low) std::swap(low, high);
  lambdaMin = kLn2 / high;
  lambdaMax = kLn2 / low;
}

void Radiation::ClearRatesAndAmounts() {
  std::fill(amounts.begin(), amounts.end(), 0.0);
  for (CRadNuclide& nuclide : nuclides) nuclide.rate = 0;
}

void Radiation::ApplyThreshold(double threshold) {
  threshold = std::max(threshold, 0.0);
  for (double& y : amounts)
    if (y < threshold) y = 0;
}

double Radiation::TotalAmount() {
  total = 0;
  for (const double y : amounts) total += y;
  return total;
}


void Radiation::CollectResidues(std::vector<int>* list) {
  minN = 500, maxN = 0, minZ = 200, maxZ = 0;
  maxY = 0, minY = 1e50, total = 0;
  residueCount = 0;
  for (int i = 0; i < count; ++i) {
    const double y = amounts[i];
    if (y <= 0) continue;
    const int Z = NuclideCodeZ(codes[i]), N = NuclideCodeN(codes[i]);
    minN = std::min(minN, N), maxN = std::max(maxN, N);
    minZ = std::min(minZ, Z), maxZ = std::max(maxZ, Z);
    maxY = std::max(maxY, y), minY = std::min(minY, y);
    total += y;
    ++residueCount;
    if (list) list->push_back(codes[i]);
  }
}

bool Radiation::AddDecayProducts(std::vector<int>& list, std::size_t limit) const {
  std::vector<char> taken(count, 0);
  std::vector<int> order;  // model indexes by generation
  const auto take = [&taken, &order](int index) {
    if (index < 0 || taken[index]) return;
    taken[index] = 1;
    order.push_back(index);
  };
  for (const int code : list) take(IndexOfCode(code));
  for (std::size_t k = 0; k < order.size(); ++k) {
    const CRadNuclide& nuclide = nuclides[order[k]];
    if (nuclide.lambda <= lambdaMin) continue;
    for (const RadLink& link : nuclide.daughters)
      if (link.ratio > 0) take(link.target);
  }
  const bool complete = order.size() <= limit;
  if (!complete) order.resize(limit);
  std::sort(order.begin(), order.end());
  list.clear();
  for (const int index : order) list.push_back(codes[index]);
  return complete;
}

void SetCurrentRadiation(Radiation* model) { gCurrentRadiation = model; }

Radiation* CurrentRadiation() { return gCurrentRadiation; }

namespace {

bool Vanishing(const Radiation& model, int i) { return model.Nuclide(i).lambda > model.LambdaMax(); }

// The decays per second of the non-vanishing parents of nuclide i that feed
// it. The rates are linear in the amounts, also below 0: an amount an
// integrator leaves slightly negative decays back towards 0.
double DecayFeed(const Radiation& model, int i, const double* y) {
  double fed = 0;
  for (const RadLink& parent : model.Nuclide(i).parents) {
    const double lambda = model.Nuclide(parent.target).lambda;
    if (lambda > model.LambdaMin() && lambda <= model.LambdaMax()) fed += lambda * parent.ratio * y[parent.target];
  }
  return fed;
}

// Passes the feed of vanishing nuclide j on to its daughters (dydt of the
// others when given); a vanishing daughter passes it on at once. What goes to
// no nuclide of the model is added to *departed when given. Returns the
// decays per second of the vanishing nuclides passed through. depth bounds
// the chain (beta+/beta- pairs may loop).
double PassOnFeed(const Radiation& model, int j, double* dydt, std::vector<double>& feed, int depth,
                  double* departed) {
  const double amount = feed[j];
  if (amount == 0) return 0;
  double decays = amount;
  feed[j] = 0;
  for (const RadLink& link : model.Nuclide(j).daughters) {
    if (link.ratio <= 0) continue;
    const double x = link.ratio * amount;
    if (link.target < 0) {
      if (departed) *departed += x;
    } else if (!Vanishing(model, link.target)) {
      if (dydt) dydt[link.target] += x;
    } else {
      feed[link.target] += x;
      if (depth < model.Count()) decays += PassOnFeed(model, link.target, dydt, feed, depth + 1, departed);
    }
  }
  return decays;
}

// What enters each vanishing nuclide per second: the decays of its parents
// and, with Conservation, its implantation rate. It passes all on at once.
std::vector<double>& VanishingFeed(const Radiation& model, const double* y, bool implanting) {
  static thread_local std::vector<double> feed;
  feed.assign(model.Count(), 0.0);
  const bool conservation = gOptions->RadiationConservation;
  for (int i = 0; i < model.Count(); ++i) {
    if (!Vanishing(model, i)) continue;
    feed[i] = DecayFeed(model, i, y);
    if (implanting && conservation && model.Nuclide(i).rate > 0) feed[i] += model.Nuclide(i).rate;
  }
  return feed;
}

}  // namespace

bool Radiation::LeavesResidue(int index) const {
  std::vector<char> seen(count, 0);
  std::vector<int> open = {index};
  while (!open.empty()) {
    const int i = open.back();
    open.pop_back();
    if (!Vanishing(*this, i)) return true;
    if (seen[i]) continue;
    seen[i] = 1;
    for (const RadLink& link : nuclides[i].daughters)
      if (link.ratio > 0 && link.target >= 0) open.push_back(link.target);
  }
  return false;
}

double Radiation::Activity(bool implanting) const {
  double activity = 0;
  for (int i = 0; i < count; ++i)
    if (amounts[i] > 0 && nuclides[i].lambda > lambdaMin && nuclides[i].lambda <= lambdaMax)
      activity += nuclides[i].lambda * amounts[i];
  // A vanishing nuclide decays as fast as it is fed (implanted ones too, kept
  // or not by Conservation).
  std::vector<double>& feed = VanishingFeed(*this, amounts.data(), implanting);
  for (int j = 0; j < count; ++j) {
    activity += PassOnFeed(*this, j, nullptr, feed, 0, nullptr);
    if (implanting && !gOptions->RadiationConservation && Vanishing(*this, j) && nuclides[j].rate > 0)
      activity += nuclides[j].rate;
  }
  return activity;
}

namespace {

// A vanishing nuclide passes on at once what its parents' decays feed into
// it, and with Conservation its implantation rate; its own amount (which the
// marker drives below 0) feeds nothing. Tallied, what leaves the model is
// added to *departed.
template <bool kTallied>
void Derivatives(double t, const double* y, double* dydt, double* departed) {
  const Radiation& model = *gCurrentRadiation;
  const bool implanting = t < model.irradiationEnd;
  for (int i = 0; i < model.Count(); ++i) {
    const CRadNuclide& nuclide = model.Nuclide(i);
    if (Vanishing(model, i)) {
      dydt[i] = kVanishingRate;
      if (kTallied && implanting && nuclide.rate > 0 && !gOptions->RadiationConservation) *departed += nuclide.rate;
      continue;
    }
    dydt[i] = nuclide.lambda > model.LambdaMin() ? -nuclide.lambda * y[i] : 0;
    if (implanting && nuclide.rate > 0) dydt[i] += nuclide.rate;
    dydt[i] += DecayFeed(model, i, y);
    if (kTallied && model.ShareLinkedOut(i) > 0 && nuclide.lambda > model.LambdaMin())
      *departed += nuclide.lambda * model.ShareLinkedOut(i) * y[i];
  }
  std::vector<double>& feed = VanishingFeed(model, y, implanting);
  for (int j = 0; j < model.Count(); ++j) PassOnFeed(model, j, dydt, feed, 0, departed);
}

// Adds where the share of decays that reaches nuclide j ends: at j, or
// passed on by a vanishing j as PassOnFeed does. path holds the vanishing
// nuclides on the way.
void AddDestinations(const Radiation& model, int j, double share, std::vector<int>& path,
                     std::vector<DecayShare>& destinations) {
  if (j >= 0 && !Vanishing(model, j)) {
    destinations.push_back({j, share});
    return;
  }
  if (j < 0 || std::find(path.begin(), path.end(), j) != path.end()) {
    destinations.push_back({kRadiationDeparted, share});
    return;
  }
  path.push_back(j);
  for (const RadLink& link : model.Nuclide(j).daughters)
    if (link.ratio > 0) AddDestinations(model, link.target, share * link.ratio, path, destinations);
  path.pop_back();
}

}  // namespace

void RadiationDerivatives(double t, const double* y, double* dydt) { Derivatives<false>(t, y, dydt, nullptr); }

void RadiationDerivativesWithDeparture(double t, const double* y, double* dydt) {
  double& departed = dydt[gCurrentRadiation->Count()];
  departed = 0;
  Derivatives<true>(t, y, dydt, &departed);
}

std::vector<DecayShare> DecayDestinations(const Radiation& model, int index) {
  std::vector<DecayShare> destinations;
  std::vector<int> path;
  for (const RadLink& link : model.Nuclide(index).daughters)
    if (link.ratio > 0) AddDestinations(model, link.target, link.ratio, path, destinations);
  return destinations;
}

std::vector<SparseEntry> RadiationJacobianEntries(const Radiation& model) {
  std::vector<SparseEntry> entries;
  for (int p = 0; p < model.Count(); ++p) {
    const CRadNuclide& nuclide = model.Nuclide(p);
    if (Vanishing(model, p) || !(nuclide.lambda > model.LambdaMin())) continue;
    entries.push_back({p, p, -nuclide.lambda});
    for (const DecayShare& d : DecayDestinations(model, p))
      entries.push_back({d.target == kRadiationDeparted ? model.Count() : d.target, p, nuclide.lambda * d.share});
  }
  return entries;
}

}  // namespace zefa
