/*
 * Computes separation energies, decay energies, pairing measures and thresholds from mass
 * excesses, and builds decay modes and reaction Q values on them. NuclearProperty is the entry: it
 * answers from the nuclide database where the mass code asks for it, and otherwise hands over to
 * PropertyCalculator. Composite properties call back into NuclearProperty for their parts, so
 * these follow the same source rules, and the chain ends at mass excesses. An unknown value
 * travels as kAbsentValue and has to be tested before any arithmetic. The Q value functions also
 * read the global projectile and the working mass table.
 */
#include "foundation/nuclear_properties.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/mass_table.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/projectile.h"
#include "foundation/coulomb_barriers.h"

namespace zefa {

namespace {

constexpr int kFissionModelCount = 7;
constexpr double kLowestFissionLimit = -10;
constexpr double kUnknownBindingError = 5;  // MeV, an unknown error in the drip-line difference

// An exact comparison: once the marker has been added to or scaled it no longer counts as unknown,
// so callers test before they calculate.
bool Known(double value) { return value != kAbsentValue; }

// Root of the sum of squares of weighted errors; -777 when one is unknown.
struct WeightedError {
  double error;
  double weight;
};

// The weight is applied before squaring: errors 3 and 4 give 5 with weights 1, and 2.5 with
// weights 0.5.
double CombineErrors(std::initializer_list<WeightedError> errors) {
  double sum = 0;
  for (const WeightedError& e : errors) {
    if (!Known(e.error)) return kAbsentValue;
    sum += e.error * e.weight * e.error * e.weight;
  }
  return std::sqrt(sum);
}

// Both maxima are included. Neighbours such as N - 1 or Z + 1 can leave the table, so this is
// checked before each mass lookup in the calculator.
bool InRange(int Z, int N) { return Z >= 0 && N >= 0 && Z <= kMassTableMaxZ && N <= kMassTableMaxN; }

// The computation of one property under one mass code and database-first flag.
class PropertyCalculator {
 public:
  PropertyCalculator(int massCode, bool databaseFirst) : code_(massCode), databaseFirst_(databaseFirst) {}

  double Excess(int Z, int N, double* error) const {
    if (!InRange(Z, N)) {
      *error = kAbsentValue;
      return kAbsentValue;
    }
    return MassExcess(Z + N, Z, error, code_);
  }

  // Goes back through NuclearProperty rather than Compute, so a part is taken from the database or
  // refused under the same rules as a direct request.
  double Of(int Z, int N, int property, double* error) const {
    double ignored;
    if (!error) error = &ignored;
    if (!InRange(Z, N)) {
      *error = kAbsentValue;
      return kAbsentValue;
    }
    return NuclearProperty(Celement(Z, N, Z, false), property, error, code_, databaseFirst_);
  }

  // Separation-type quantity: ME(neighbour) - ME + constant.
  double Separation(int Z, int N, int dZ, int dN, double constant, double* error) const {
    double e = 0, en = 0;
    const double me = Excess(Z, N, &e);
    // dZ and dN are the nucleons taken away; a negative dZ adds protons, which is how the beta
    // decays reach their daughter.
    const double neighbour = Excess(Z - dZ, N - dN, &en);
    if (!Known(me) || !Known(neighbour)) return kAbsentValue;
    *error = CombineErrors({{e, 1}, {en, 1}});
    return neighbour - me + constant;
  }

  double Compute(const Celement& nucleus, int property, double* error) const;

 private:
  double Threshold(const Celement& nucleus, int property, double* error) const;
  // s x (P(next) - P), s = +1 for an odd count.
  double Staggering(int Z, int N, int property, bool byN, double* error) const;
  double Pairing(int Z, int N, int property, int dZ, int dN, bool signByZ, double* error) const;

  int code_;
  bool databaseFirst_;
};

// The sign makes the usual odd-even step positive on both sides. With Sn of 7 at odd N and 10 at
// even N, odd N gives 10 - 7 = 3 and even N gives -(7 - 10) = 3.
double PropertyCalculator::Staggering(int Z, int N, int property, bool byN, double* error) const {
  double e1 = 0, e2 = 0;
  const double here = Of(Z, N, property, &e1);
  const double next = byN ? Of(Z, N + 1, property, &e2) : Of(Z + 1, N, property, &e2);
  if (!Known(here) || !Known(next)) return kAbsentValue;
  const int count = byN ? N : Z;
  *error = CombineErrors({{e1, 1}, {e2, 1}});
  return (count % 2 != 0 ? 1 : -1) * (next - here);
}

// A three-point second difference along the direction dZ, dN, with its sign set by the parity of
// one count. For an even count with values 7, 10, 7 it is -(7 - 20 + 7) / 4 = 1.5. The middle
// value enters with weight 2/4 and the outer ones with 1/4, hence the error weights.
double PropertyCalculator::Pairing(int Z, int N, int property, int dZ, int dN, bool signByZ, double* error) const {
  double eUp = 0, eMid = 0, eDown = 0;
  const double up = Of(Z + dZ, N + dN, property, &eUp);
  const double mid = Of(Z, N, property, &eMid);
  const double down = Of(Z - dZ, N - dN, property, &eDown);
  if (!Known(up) || !Known(mid) || !Known(down)) return kAbsentValue;
  const int count = signByZ ? Z : N;
  const double s = count % 2 == 0 ? -1 : 1;
  *error = CombineErrors({{eMid, 0.5}, {eUp, 0.25}, {eDown, 0.25}});
  return s / 4 * (up - 2 * mid + down);
}

// Takes the lower of a neutron side X and a proton side Y, then lowers the result to the fission
// limit if that is smaller. The error follows whichever side was chosen.
double PropertyCalculator::Threshold(const Celement& nucleus, int property, double* error) const {
  const int Z = nucleus.GetZ(), N = nucleus.GetN();
  double value[4], err[4];
  // k serves both as property code and as array index, so kSn, kS2n, kSp and kS2p must keep the
  // values 0 to 3.
  for (int k = 0; k < 4; ++k) {
    value[k] = Of(Z, N, k, &err[k]);
    // A nuclide the database lacks gets its separation energy from the masses instead; without
    // that fallback one gap would make the whole threshold unknown.
    if (!Known(value[k]) && databaseFirst_)
      value[k] = PropertyCalculator(code_, false).Of(Z, N, k, &err[k]);
    if (!Known(value[k])) return kAbsentValue;
  }
  double Sn = value[kSn], S2n = value[kS2n], Sp = value[kSp], S2p = value[kS2p];
  if (property == kLowestThresholdWithBarriers) {
    Sp += EmissionCoulombBarrier(nucleus, 1);
    S2p += EmissionCoulombBarrier(nucleus, 2);
  }

  // A model that gives no barrier takes no part.
  double limit = kLowestFissionLimit;
  // The hook may be unset, and then no model is asked. Otherwise the highest barrier counts, less
  // 1: barriers of 6 and 8 give a limit of 7.
  for (int model = 0; gThresholdFissionBarrier && model < kFissionModelCount; ++model) {
    const double barrier = gThresholdFissionBarrier(nucleus, model);
    if (barrier > 0) limit = std::max(limit, barrier - 1);
  }

  double X, Y, eX, eY;
  if (property == kLowestThresholdPlain) {
    X = S2n <= Sn ? S2n : Sn;
    eX = S2n <= Sn ? err[kS2n] : err[kSn];
  } else if (S2n >= 0 && Sn >= 0) {
    // S2n is the sum of Sn here and Sn at N - 1, so half of it averages an odd and an even N and
    // smooths the pairing step. S2n = 16 gives 8.
    X = S2n / 2;
    eX = Known(err[kS2n]) ? err[kS2n] / 2 : kAbsentValue;
  } else if (S2n <= Sn) {
    X = S2n;
    eX = err[kS2n];
    // Reached when at least one of the two energies is negative. For even N the odd neighbours may
    // be less bound still, so their mean is tried as well.
    if (N % 2 == 0) {
      double e = 0;
      const double m2 = Excess(Z, N - 2, &e), m1 = Excess(Z, N - 1, &e), m0 = Excess(Z, N, &e),
                   p1 = Excess(Z, N + 1, &e);
      if (Known(m2) && Known(m1) && Known(m0) && Known(p1)) {
        // With the neutron masses included this is the mean of Sn at N - 1 and at N + 1. No error
        // is worked out for it, so a result taken from here has an unknown one.
        const double mean = (m2 - m1 + m0 - p1 + kTwoNeutronMassExcess) / 2;
        if (mean < X) X = mean, eX = kAbsentValue;
      }
    }
  } else {
    X = Sn;
    eX = err[kSn];
  }
  // The proton side follows the same halving rule, but has no step that looks at the neighbours
  // when an energy is negative.
  if (property != kLowestThresholdPlain && Sp >= 0 && S2p >= 0) {
    Y = S2p / 2;
    eY = Known(err[kS2p]) ? err[kS2p] / 2 : kAbsentValue;
  } else {
    Y = S2p <= Sp ? S2p : Sp;
    eY = S2p <= Sp ? err[kS2p] : err[kSp];
  }
  double result = X <= Y ? X : Y;
  *error = X <= Y ? eX : eY;
  if (limit < result) {
    result = limit;
    // The error still belongs to the particle channel, so it is widened when fission sets the
    // value.
    if (Known(*error)) *error *= 2;
  }
  return result;
}

// Returns kAbsentValue when the nucleus has too few nucleons for the property. The error may then
// be left unset, which is harmless as NuclearProperty copies it for known values alone.
double PropertyCalculator::Compute(const Celement& nucleus, int property, double* error) const {
  const int Z = nucleus.GetZ(), N = nucleus.GetN(), A = nucleus.GetA();
  switch (property) {
    case kSn:
      return N >= 1 ? Separation(Z, N, 0, 1, kNeutronMassExcess, error) : kAbsentValue;
    case kS2n:
      return N >= 2 ? Separation(Z, N, 0, 2, kTwoNeutronMassExcess, error) : kAbsentValue;
    case kSp:
      return Z >= 1 ? Separation(Z, N, 1, 0, kHydrogenMassExcess, error) : kAbsentValue;
    case kS2p:
      return Z >= 2 ? Separation(Z, N, 2, 0, kTwoHydrogenMassExcess, error) : kAbsentValue;
    case kQAlpha: {
      if (Z < 2 || N < 2) return kAbsentValue;
      const double s = Separation(Z, N, 2, 2, kHelium4MassExcess, error);
      // Separation gives the energy needed to remove the alpha particle; the decay energy is its
      // negative, so a positive Q means energy is released.
      return Known(s) ? -s : kAbsentValue;
    }
    case kQBetaMinus:
    case kQBetaPlus: {
      const bool minus = property == kQBetaMinus;
      // The daughter is Z + 1, N - 1 for beta minus and Z - 1, N + 1 for beta plus, and has to lie
      // in the table too.
      if (minus ? (Z > kMassTableMaxZ - 1 || N < 1) : (Z < 1 || N > kMassTableMaxN - 1)) return kAbsentValue;
      // No constant is added: after the change of sign, Q is the parent's mass excess less the
      // daughter's.
      const double s = minus ? Separation(Z, N, -1, 1, 0, error) : Separation(Z, N, 1, -1, 0, error);
      return Known(s) ? -s : kAbsentValue;
    }
    case kMassExcessProperty:
      return Excess(Z, N, error);
    case kBindingEnergyProperty:
      return BindingEnergyOfNucleus(nucleus, error, code_);
    case kBindingPerNucleon: {
      const double B = BindingEnergyOfNucleus(nucleus, error, code_);
      if (!Known(B)) return kAbsentValue;
      if (Known(*error)) *error /= A;
      return B / A;
    }
    case kSd:
      return Z >= 1 && N >= 1 ? Separation(Z, N, 1, 1, kDeuteronMassExcess, error) : kAbsentValue;
    case kS3He:
      return Z >= 2 && N >= 1 ? Separation(Z, N, 2, 1, kHelium3MassExcess, error) : kAbsentValue;
    case kSt:
      return Z >= 1 && N >= 2 ? Separation(Z, N, 1, 2, kTritonMassExcess, error) : kAbsentValue;
    case kLowestThreshold:
    case kLowestThresholdWithBarriers:
    case kLowestThresholdPlain:
      return Threshold(nucleus, property, error);
    case kNeutronStaggering:
      return Staggering(Z, N, kSn, true, error);
    case kNeutronStaggeringOdd:
      return N % 2 != 0 ? Staggering(Z, N, kSn, true, error) : kAbsentValue;
    case kNeutronStaggeringEven:
      return N % 2 == 0 ? Staggering(Z, N, kSn, true, error) : kAbsentValue;
    case kProtonStaggering:
      return Staggering(Z, N, kSp, false, error);
    case kProtonStaggeringOdd:
      return Z % 2 != 0 ? Staggering(Z, N, kSp, false, error) : kAbsentValue;
    case kProtonStaggeringEven:
      return Z % 2 == 0 ? Staggering(Z, N, kSp, false, error) : kAbsentValue;
    case kNeutronMean:
    case kNeutronHalfDifference:
    case kProtonMean:
    case kProtonHalfDifference: {
      const bool byN = property == kNeutronMean || property == kNeutronHalfDifference;
      // Both measures are centred on an even count, so that the odd step starts at count - 1 and
      // the even step at the count itself.
      if ((byN ? N : Z) % 2 != 0) return kAbsentValue;
      double eOdd = 0, eEven = 0;
      const double odd = byN ? Of(Z, N - 1, kNeutronStaggeringOdd, &eOdd) : Of(Z - 1, N, kProtonStaggeringOdd, &eOdd);
      const double even = Of(Z, N, byN ? kNeutronStaggeringEven : kProtonStaggeringEven, &eEven);
      if (!Known(odd) || !Known(even)) return kAbsentValue;
      *error = CombineErrors({{eOdd, 0.5}, {eEven, 0.5}});
      const bool mean = property == kNeutronMean || property == kProtonMean;
      // For Sn of 7, 10 and 6 at N - 1, N and N + 1 the odd step is 3 and the even step 4, giving
      // a mean of 3.5 and a half difference of 0.5.
      return mean ? (odd + even) / 2 : (even - odd) / 2;
    }
    case kNeutronProtonSum: {
      // Each half difference exists for an even count alone, so the sum needs both Z and N even.
      if (Z % 2 != 0 || N % 2 != 0) return kAbsentValue;
      double e1 = 0, e2 = 0;
      const double neutron = Of(Z, N, kNeutronHalfDifference, &e1);
      const double proton = Of(Z, N, kProtonHalfDifference, &e2);
      if (!Known(neutron) || !Known(proton)) return kAbsentValue;
      *error = CombineErrors({{e1, 1}, {e2, 1}});
      return neutron + proton;
    }
    case kNeutronPairing:
      return Pairing(Z, N, kSn, 0, 1, false, error);
    case kProtonPairing:
      return Pairing(Z, N, kSp, 1, 0, true, error);
    case kDeuteronPairing:
      return Pairing(Z, N, kSd, 1, 1, true, error);
    case kFourPointMass: {
      double eP1 = 0, e0 = 0, eM1 = 0, eM2 = 0;
      const double p1 = Excess(Z, N + 1, &eP1), m0 = Excess(Z, N, &e0), m1 = Excess(Z, N - 1, &eM1),
                   m2 = Excess(Z, N - 2, &eM2);
      if (!Known(p1) || !Known(m0) || !Known(m1) || !Known(m2)) return kAbsentValue;
      *error = CombineErrors({{e0, 0.75}, {eM1, 0.75}, {eP1, 0.25}});
      const double s = N % 2 == 0 ? -1 : 1;
      // Written out in separation energies this is the same second difference of Sn as in Pairing;
      // the neutron mass constants cancel, so the four masses suffice.
      return s / 4 * (3 * m0 - p1 - 3 * m1 + m2);
    }
    default:
      return kAbsentValue;
  }
}

// Indexed by the unbound mode of DecayModes, so the order must match the numbers given there.
// "+CB" marks modes judged with the Coulomb barrier included.
const char* const kUnboundNames[8] = {"", "1n", "2n", "1p+CB", "2p+CB", "1p", "2p", "alpha+CB"};

}  // namespace

// Sorts out the source before anything is calculated. The error starts as unknown and is filled in
// by the half-life or database lookup, or from the calculation when that gives a known value.
double NuclearProperty(const Celement& nucleus, int code, double* error, int massCode, bool databaseFirst) {
  double ignored;
  if (!error) error = &ignored;
  // A nucleus without nucleons has the value 0 with error 0, not an unknown one, so it does not
  // spoil a composite property.
  if (nucleus.GetA() < 1) {
    *error = 0;
    return 0;
  }
  *error = kAbsentValue;
  if (code == kHalfLifeProperty) return DatabaseHalfLife(nucleus, error);
  if (massCode < 0) massCode = kWorkingTableCode;
  // The table number is the hundreds part of a code below 10000: 102 gives table 1 and 35 gives
  // table 0, while 10102 gives -1 and skips both database rules.
  const int table = massCode / 10000 == 0 ? massCode / 100 : -1;
  if (table == 0 && databaseFirst && code != kQBetaPlus) {
    // Relies on the order of the property codes: those up to kBindingPerNucleon are read as
    // database fields. Later ones are calculated, provided the database holds a binding energy for
    // the nuclide. kQBetaPlus is excepted and goes to the calculation without that condition.
    if (code <= kBindingPerNucleon) return ReadNuclideDatabaseField(nucleus, code, error);
    if (!Known(ReadNuclideDatabaseField(nucleus, kPropertyBindingEnergy))) return kAbsentValue;
  } else if (table == 1 && databaseFirst) {
    // Table 1 needs a mass model that has a nonzero tag for the nucleus; otherwise the property is
    // unknown rather than calculated.
    if (!gMassModel || gMassModel->GetTag(nucleus, 1) == 0) return kAbsentValue;
  }
  double computedError = kAbsentValue;
  const double value = PropertyCalculator(massCode, databaseFirst).Compute(nucleus, code, &computedError);
  if (Known(value)) *error = computedError;
  return value;
}

// Returns 1 to 7 for an unbound mode, a packed list of decay codes for a bound nucleus that
// decays, and 0 for a stable one. text and data may be null.
int DecayModes(const Celement& nucleus, std::string* text, DecayData* data) {
  const int code = s_mass::MakeCode(0, 2, gMassModel ? gMassModel->GetMassFormula() : 2);
  const int Z = nucleus.GetZ(), N = nucleus.GetN();
  // The database is passed over, so all the energies compared below come from the same mass code.
  const auto property = [&](int p) { return NuclearProperty(nucleus, p, nullptr, code, false); };
  const auto negative = [](double v) { return Known(v) && v < 0; };

  const double qBetaMinus = property(kQBetaMinus), qBetaPlus = property(kQBetaPlus);
  const double Sn = property(kSn), S2n = property(kS2n);
  double Sp = kAbsentValue, S2p = kAbsentValue, SpB = kAbsentValue, S2pB = kAbsentValue;
  double qAlpha = kAbsentValue, qAlphaB = kAbsentValue;

  // The first mode that applies wins, so the order of the tests is the priority: neutrons, then
  // protons and the alpha particle with their barriers, then protons without a barrier.
  int mode = 0;
  if (negative(Sn) && N >= 1) mode = 1;
  else if (negative(S2n) && N >= 2) mode = 2;
  if (Z >= 2) {
    Sp = property(kSp);
    if (Known(Sp)) SpB = Sp + EmissionCoulombBarrier(nucleus, 1);
    if (mode == 0 && negative(SpB)) mode = 3;
  }
  if (Z >= 3) {
    S2p = property(kS2p);
    if (Known(S2p)) S2pB = S2p + EmissionCoulombBarrier(nucleus, 2);
    if (mode == 0 && negative(S2pB)) mode = 4;
  }
  if (Z >= 3 && N >= 3) {
    qAlpha = property(kQAlpha);
    // The barrier is added to a separation energy but taken from a Q value, since Q has the
    // opposite sign. Q = 9 with a barrier of 20 gives -11, so mode 7 is not set.
    if (Known(qAlpha)) qAlphaB = qAlpha - EmissionCoulombBarrier(nucleus, 4);
    if (mode == 0 && Known(qAlphaB) && qAlphaB > 0) mode = 7;
  }
  // Modes 5 and 6 are nuclei whose protons are unbound in energy but held by the barrier: Sp = -1
  // with a barrier of 3 gives SpB = 2, so mode 3 fails and mode 5 applies.
  if (mode == 0 && Z >= 2 && negative(Sp)) mode = 5;
  if (mode == 0 && Z >= 3 && negative(S2p)) mode = 6;

  if (data)
    *data = {Sp, S2p, SpB, S2pB, qAlpha, (Z < 3 || N < 3) ? Sn : qAlphaB, S2n, qBetaMinus, qBetaPlus, kAbsentValue};

  std::string description = "stable";
  if (mode >= 1) {
    description = std::string(kUnboundNames[mode]) + "  unbound";
  } else {
    const struct {
      bool decays;
      int code;
      const char* name;
    } decays[] = {{Known(qAlpha) && qAlpha > 0, kDecayAlpha, "Alpha"},
                  {Known(qBetaMinus) && qBetaMinus > 0, kDecayBetaMinus, "Beta-"},
                  {Known(qBetaPlus) && qBetaPlus > 0, kDecayBetaPlus, "Beta+"}};
    std::string names;
    for (const auto& d : decays) {
      if (!d.decays) continue;
      // Packs the codes two decimal digits at a time in the order alpha, beta minus, beta plus, so
      // each code must stay below 100. A single code must also differ from 1, 2, 3, 4 and 7, which
      // IsUnbound takes for unbound modes.
      mode = mode * 100 + d.code;
      names += names.empty() ? d.name : std::string(", ") + d.name;
    }
    if (!names.empty()) description = "Decays: " + names;
  }
  if (text) *text = description;
  return mode;
}

bool IsUnbound(const Celement& nucleus, int* code) {
  const int mode = DecayModes(nucleus);
  if (code) *code = mode;
  // Modes 5 and 6 are left out because the Coulomb barrier still holds the protons.
  return mode == 1 || mode == 2 || mode == 3 || mode == 4 || mode == 7;
}

// kind 1 is a proton, 2 a proton pair treated as one body of charge 2, and 4 an alpha particle.
// Other kinds, and nuclei too light to leave the required residue, have barrier 0, so adding the
// result changes nothing.
double EmissionCoulombBarrier(const Celement& nucleus, int kind) {
  const int Z = nucleus.GetZ(), N = nucleus.GetN();
  if (kind == 1 && Z >= 2) return CoulombBarrier(Celement(1, 0, 1, true), Celement(Z - 1, N, Z - 1, true));
  if (kind == 2 && Z >= 3) return CoulombBarrier(Celement(2, 0, 2, true), Celement(Z - 2, N, Z - 2, true));
  if (kind == 4 && Z >= 3 && N >= 2) return CoulombBarrier(Celement(2, 2, 2, true), Celement(Z - 2, N - 2, Z - 2, true));
  return 0;
}

namespace {

// Half the amount by which the separation energy exceeds the mean of its neighbours: 7, 10, 7
// gives 1.5. For 10, 7, 10 the difference is negative and the gap becomes 0, so unlike Pairing
// this does not change sign with parity.
double PairingGap(const Celement& nucleus, int separation, bool byN) {
  const int Z = nucleus.GetZ(), N = nucleus.GetN();
  const PropertyCalculator calculator(kWorkingTableCode, false);
  double e = 0;
  const double here = calculator.Of(Z, N, separation, &e);
  // The lower neighbour is held at N = 0 or Z = 1, so at that edge the nucleus stands in for its
  // own neighbour.
  const double below = byN ? calculator.Of(Z, std::max(N - 1, 0), separation, &e)
                           : calculator.Of(std::max(Z - 1, 1), N, separation, &e);
  const double above = byN ? calculator.Of(Z, N + 1, separation, &e) : calculator.Of(Z + 1, N, separation, &e);
  if (!Known(here) || !Known(below) || !Known(above)) return kAbsentValue;
  return std::max(0.0, here - (below + above) / 2) / 2;
}

}  // namespace

double NeutronPairingGap(const Celement& nucleus) { return PairingGap(nucleus, kSn, true); }
double ProtonPairingGap(const Celement& nucleus) { return PairingGap(nucleus, kSp, false); }

namespace {

// A mass excess (working table) with its error.
struct Excess {
  double value;
  double error;
};

Excess WorkingExcess(int Z, int N) {
  if (!InRange(Z, N)) return {kAbsentValue, kAbsentValue};
  Excess e{0, 0};
  e.value = MassExcess(Z + N, Z, &e.error, kWorkingTableCode);
  return e;
}

// The fragment's pairing gaps that were asked for and are known.
double AskedPairingGaps(const Celement& fragment, bool neutronPairing, bool protonPairing) {
  double gaps = 0;
  for (const auto& [asked, gap] : {std::pair{neutronPairing, &NeutronPairingGap}, std::pair{protonPairing, &ProtonPairingGap}}) {
    if (!asked) continue;
    const double value = gap(fragment);
    // An unknown gap counts as zero here, so it does not make the Q value unknown.
    if (Known(value)) gaps += value;
  }
  return gaps;
}

}  // namespace

// Q is the mass excess of projectile and target less that of fragment and residue, reduced by the
// gaps asked for. Nucleon numbers are the same on both sides, so mass excesses can stand for
// masses.
double ReactionQValue(const Celement& fragment, double* error, const std::optional<Celement>& target,
                      bool neutronPairing, bool protonPairing) {
  double ignored;
  if (!error) error = &ignored;
  *error = kAbsentValue;
  if (!gProjectile) return kAbsentValue;
  const int targetZ = target ? target->GetZ() : 0;
  const int targetN = target ? target->GetN() : 0;
  // The residue takes what is left over: projectile Z 20, N 28 on target Z 4, N 5 with fragment Z
  // 16, N 28 leaves Z 8, N 5. A fragment with more protons or neutrons than came in gives a
  // negative count, which the range check turns away.
  const int residueZ = gProjectile->GetZ() + targetZ - fragment.GetZ();
  const int residueN = gProjectile->GetN() + targetN - fragment.GetN();
  if (!InRange(residueZ, residueN)) return kAbsentValue;
  const Excess projectile = WorkingExcess(gProjectile->GetZ(), gProjectile->GetN());
  // Without a target its excess is an exact 0 with error 0, so the sum and the combined error keep
  // their form.
  const Excess targetExcess = target ? WorkingExcess(targetZ, targetN) : Excess{0, 0};
  const Excess product = WorkingExcess(fragment.GetZ(), fragment.GetN());
  const Excess residue = WorkingExcess(residueZ, residueN);
  for (const Excess& e : {projectile, targetExcess, product, residue})
    if (!Known(e.value)) return kAbsentValue;
  *error = CombineErrors({{projectile.error, 1}, {targetExcess.error, 1}, {product.error, 1}, {residue.error, 1}});
  return projectile.value + targetExcess.value - product.value - residue.value -
         AskedPairingGaps(fragment, neutronPairing, protonPairing);
}

// The sign is the reverse of ReactionQValue: a positive number is energy that has to be supplied.
double FragmentQValue(const Celement& fragment, const std::optional<Celement>& target) {
  if (!gProjectile) return kAbsentValue;
  // A fragment with at least the projectile's Z and N cannot come from removing nucleons, so the
  // full balance with a target is needed. In other cases the target is not used.
  if (fragment.GetZ() >= gProjectile->GetZ() && fragment.GetN() >= gProjectile->GetN()) {
    if (!target) return kAbsentValue;
    const double q = ReactionQValue(fragment, nullptr, target, false, false);
    return Known(q) ? -q : kAbsentValue;
  }
  const Excess projectile = WorkingExcess(gProjectile->GetZ(), gProjectile->GetN());
  const Excess product = WorkingExcess(fragment.GetZ(), fragment.GetN());
  if (!Known(projectile.value) || !Known(product.value)) return kAbsentValue;
  return product.value - projectile.value;
}

double ProjectileFragmentMassDifference(const Celement& fragment, double* error, bool neutronPairing,
                                        bool protonPairing) {
  double ignored;
  if (!error) error = &ignored;
  *error = kAbsentValue;
  if (!gProjectile) return kAbsentValue;
  const Excess projectile = WorkingExcess(gProjectile->GetZ(), gProjectile->GetN());
  const Excess product = WorkingExcess(fragment.GetZ(), fragment.GetN());
  if (!Known(projectile.value) || !Known(product.value)) return kAbsentValue;
  *error = CombineErrors({{projectile.error, 1}, {product.error, 1}});
  // Opposite in sign to the plain difference in FragmentQValue. No residue enters, so the masses
  // of the removed nucleons are not balanced.
  return projectile.value - product.value - AskedPairingGaps(fragment, neutronPairing, protonPairing);
}

// Measures how much binding the isotope chain still gains from a reference up to its most bound
// member. Mode 0 refers to the nucleus itself, other modes to the isotope with one neutron less,
// and mode 2 also limits the chain to the projectile's neutron number.
double DripLineBindingDifference(const Celement& nucleus, double* error, int mode) {
  double ignored;
  if (!error) error = &ignored;
  *error = kAbsentValue;
  const int Z = nucleus.GetZ(), N = nucleus.GetN();
  const PropertyCalculator calculator(kWorkingTableCode, false);

  int dripN = 0;
  double dripBinding = kSearchMaxStart, dripError = kAbsentValue;
  for (int n = 0; n < kMassTableMaxN; ++n) {
    double e = 0;
    const double B = calculator.Of(Z, n, kBindingEnergyProperty, &e);
    // The strict comparison keeps the lowest N when two isotopes are equally bound.
    if (Known(B) && B > dripBinding) dripN = n, dripBinding = B, dripError = e;
  }
  if (mode == 2) {
    if (!gProjectile || gProjectile->GetN() < N) return kAbsentValue;
    if (gProjectile->GetN() < dripN) {
      // Fragmentation end point: when the most bound isotope has more neutrons than the
      // projectile, the binding at the projectile's N takes its place.
      dripBinding = calculator.Of(Z, gProjectile->GetN(), kBindingEnergyProperty, &dripError);
      if (!Known(dripBinding)) return kAbsentValue;
    }
  }
  double referenceError = 0;
  const double reference = calculator.Of(Z, mode == 0 ? N : N - 1, kBindingEnergyProperty, &referenceError);
  if (!Known(reference) || !Known(dripBinding)) return kAbsentValue;
  double result = dripBinding - reference;
  if (mode == 1 || mode == 2) {
    const double Sn = calculator.Of(Z, N, kSn, nullptr), S2n = calculator.Of(Z, N, kS2n, nullptr);
    // Modes 1 and 2 need a nucleus that is bound against one and two neutrons and does not lie
    // beyond the most bound isotope. This also keeps m below from being negative, for which the
    // fractional power would give NaN.
    if (dripN < N || !Known(Sn) || !Known(S2n) || Sn < 0 || S2n < 0) return kAbsentValue;
    const double m = std::min(Sn, S2n);
    // Lowers the result gently for weakly bound nuclei: m = 0.1 gives a factor of about 0.93, and
    // m = 0 gives 0.
    if (m < 1) result *= std::pow(m, 0.03);
  }
  // An unknown error is replaced by 5 MeV instead of making the total unknown; two of them give
  // about 7.1 MeV.
  const double e1 = Known(dripError) ? dripError : kUnknownBindingError;
  const double e2 = Known(referenceError) ? referenceError : kUnknownBindingError;
  *error = std::sqrt(e1 * e1 + e2 * e2);
  return result;
}

}  // namespace zefa
