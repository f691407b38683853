/*
 * Chooses a half-life for a nucleus from the database, the beta table or the decay models, and
 * combines several sources into the shortest value. HalfLifeByMethod queries one source and
 * normalises its answer; GetHalfLife and WorkingHalfLife try the database and fall back on the
 * minimum over beta, alpha and proton emission. DecayStateHalfLife takes another route: it works
 * from a chart state, deriving it from the decay modes if unknown, and takes the minimum over the
 * models that apply. The database lookup shares a global private-unit flag with its callers, so
 * the flag has to be read before anything resets it.
 */
#include "deexcitation/half_life_methods.h"

#include <algorithm>
#include <string>

#include "deexcitation/decay_half_lives.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr double kFixedBetaHalfLife = 1e-4;  // s, a beta emitter without a tabulated value

int AlphaModel() { return gOptions ? gOptions->AlphaDecayModel : 0; }
int FissionModel() { return gOptions ? gOptions->SpontaneousFissionModel : 4; }

// The code split as the decay checks read it: a chained code gives its last
// mode in e and the rest in f.
struct SplitCode {
  int e;
  int f;
};

// A code from 101 up holds two modes: 810 splits into e = 10 and f = 8. Smaller codes are a single
// mode and leave f at 0.
SplitCode SplitDecayCode(int code) {
  if (code >= 101) return {code % 100, code / 100};
  return {code, 0};
}

bool IsUnboundCode(int e) { return e == 1 || e == 2 || e == 3 || e == 4 || e == 7; }

bool IsBetaTableCode(SplitCode code) {
  return code.e == 5 || code.e == 6 || code.e == 9 || code.e == 10 || code.f == 9 || code.f == 10;
}

// Zero, negative and NaN values all become the absent marker, and larger values are capped at the
// stable half-life.
double Positive(double value) { return value > 0 ? std::min(value, kStableHalfLife) : kAbsentValue; }

// Chart state of a decay-mode code: 5, 6 proton, 7 fission, 8 alpha, 9 beta-, 10 beta+.
int StateOfDecayCode(int code) {
  switch (code) {
    case 5:
    case 6:
      return 8;
    case 7:
      return 11;
    case 8:
      return 5;
    case 9:
      return 3;
    case 10:
      return 2;
    default:
      return 0;
  }
}

struct StatePair {
  int first, second, combined;
};

constexpr StatePair kCombinedStates[] = {
    {2, 5, 6}, {2, 8, 9}, {8, 5, 10}, {2, 3, 4}, {5, 3, 7}, {11, 5, 14}, {11, 2, 12}, {11, 3, 13},
};

// The order of the two states does not matter. A pair missing from the table, including two equal
// states, gives 16, the unknown state.
int CombineStates(int primary, int second) {
  for (const StatePair& p : kCombinedStates)
    if ((p.first == primary && p.second == second) || (p.first == second && p.second == primary)) return p.combined;
  return 16;
}

// The shortest of methods 1..3. A beta emitter missing from the beta table
// takes the fixed beta half-life when `betaPlaceholder` is set; otherwise it
// leaves the minimum to the other methods, and there is none when they give
// no finite half-life.
double ShortestByMethods(const Celement& nucleus, bool betaPlaceholder) {
  double shortest = kStableHalfLife;
  bool betaMissing = false;
  for (int method = 1; method <= 3; ++method) {
    double value = HalfLifeByMethod(nucleus, method, true);
    // With mode checking on, method 1 already returns the stable value for a nucleus that is
    // neither a beta emitter nor unbound, so an absent value here that is not a beta code belongs
    // to an unbound one and ends the search below.
    if (value == kAbsentValue && method == 1 && IsBetaTableCode(SplitDecayCode(DecayModes(nucleus)))) {
      if (!betaPlaceholder) {
        betaMissing = true;
        continue;
      }
      value = kFixedBetaHalfLife;
    }
    // One method without a value voids the whole minimum, rather than being skipped.
    if (value == kAbsentValue) return kAbsentValue;
    shortest = std::min(shortest, value);
  }
  // With the beta value missing, a minimum still at the stable limit would wrongly read as stable,
  // so it is reported as absent.
  return betaMissing && shortest >= kStableHalfLife ? kAbsentValue : shortest;
}

}  // namespace

// The error is reset to absent first and is filled in by the database method alone. With
// checkDecayModes off, the mode code stays 0 and a source without a value simply yields absent.
double HalfLifeByMethod(const Celement& nucleus, int method, bool checkDecayModes, double* error) {
  double ignored;
  if (!error) error = &ignored;
  *error = kAbsentValue;
  SplitCode code{0, 0};
  if (checkDecayModes) code = SplitDecayCode(DecayModes(nucleus));
  const bool unbound = IsUnboundCode(code.e);

  double result = kAbsentValue;
  switch (method) {
    case 0:
      result = DatabaseHalfLife(nucleus, error);
      break;
    case 1:
      result = HalfLifeTableValue(kBetaHalfLifeTable, nucleus);
      if (result > 0 || !checkDecayModes) break;
      // A beta emitter missing from the table has no beta half-life.
      if (!IsBetaTableCode(code) && !unbound)
        result = kStableHalfLife;
      break;
    case 2:
      result = AlphaDecayHalfLife(nucleus, AlphaModel());
      if (result > 0 || !checkDecayModes) break;
      // A model without a value leaves it to the formula model.
      if (code.e == 3 || code.e == 4 || code.e == 7) {
        result = kAbsentValue;
      } else {
        result = AlphaDecayHalfLife(nucleus, kAlphaFormulaFallback);
        if (!(result > 0)) result = kStableHalfLife;
      }
      break;
    case 3:
      result = ProtonEmissionHalfLife(nucleus, nullptr);
      break;
    case 4:
      result = SpontaneousFissionHalfLife(nucleus, FissionModel());
      break;
    default:
      break;
  }
  return Positive(result);
}

double GetHalfLife(const Celement& nucleus, int mode, std::string* text, double* error) {
  double ignored;
  if (!error) error = &ignored;
  *error = kAbsentValue;
  // Cleared before the lookup so that mode 3 cannot act on a flag left by an earlier nucleus.
  gHalfLifeNote.PrivateUnit = false;
  if (text) text->clear();

  switch (mode) {
    case 0: {
      const double value = DatabaseHalfLife(nucleus, error, text);
      gHalfLifeNote.PrivateUnit = false;
      return value;
    }
    case 1:
      return ShortestByMethods(nucleus, false);
    case 2: {
      const double value = DatabaseHalfLife(nucleus, error, text);
      gHalfLifeNote.PrivateUnit = false;
      return value > 0 ? value : ShortestByMethods(nucleus, false);
    }
    case 3: {
      const double value = DatabaseHalfLife(nucleus, error, text);
      // Unlike mode 2, an absent database value is returned as it is; only the private-unit flag
      // leads to the models.
      return gHalfLifeNote.PrivateUnit ? ShortestByMethods(nucleus, false) : value;
    }
    default:
      return kAbsentValue;
  }
}

double WorkingHalfLife(const Celement& nucleus) {
  const double value = DatabaseHalfLife(nucleus);
  gHalfLifeNote.PrivateUnit = false;
  return value > 0 ? value : ShortestByMethods(nucleus, true);
}

// The sources are tried in order and the first usable value decides the result. Mode checking is
// off, so filled-in stable values do not count. Proton emission must also be at most 1e19 s, which
// keeps a stable 1e20 from making a nucleus known.
int IsKnownNucleus(const Celement& nucleus) {
  if (GetNuclideState(nucleus) > 0) return 1;
  for (int method = 0; method <= 3; ++method) {
    const double value = HalfLifeByMethod(nucleus, method, false);
    if (value > 1e-19 && (method < 3 || value <= 1e19)) return method + 1;
  }
  return 0;
}

// The numbering differs from HalfLifeByMethod: here 2 is proton emission and 3 is alpha decay.
// Values are passed on without the cap or the absent marker that Positive would apply, except that
// a missing beta value becomes the fixed one.
double HalfLifeByModel(const Celement& nucleus, int model, double* error) {
  if (error) *error = kAbsentValue;
  switch (model) {
    case 0:
    case 1: {
      const double value = HalfLifeTableValue(kBetaHalfLifeTable, nucleus);
      return value > 0 ? value : kFixedBetaHalfLife;
    }
    case 2:
      return ProtonEmissionHalfLife(nucleus, nullptr);
    case 3:
      return AlphaDecayHalfLife(nucleus, AlphaModel());
    case 4:
      return SpontaneousFissionHalfLife(nucleus, FissionModel());
    default:
      return kAbsentValue;
  }
}

double DecayStateHalfLife(int Z, int N, int& state) {
  const Celement nucleus(Z, N, Z, true);
  DecayData data;
  // Q values that are not supplied stay negative and so fail the tests for an open decay channel.
  data.fill(kAbsentValue);
  const int code = DecayModes(nucleus, nullptr, &data);
  const double qAlpha = data[kDataQAlpha], qBetaMinus = data[kDataQBetaMinus], qBetaPlus = data[kDataQBetaPlus];

  if (state == 16) {
    int mode = code, second = 0;
    if (code >= 101) {
      second = code / 100;
      mode = code % 100;
    } else {
      // Later tests overwrite earlier ones, so with several positive Q values beta plus takes
      // precedence over beta minus, and beta minus over alpha.
      if (qAlpha > 0 && mode != kDecayAlpha) second = kDecayAlpha;
      if (qBetaMinus > 0 && mode != kDecayBetaMinus) second = kDecayBetaMinus;
      if (qBetaPlus > 0 && mode != kDecayBetaPlus) second = kDecayBetaPlus;
    }
    if (mode == 0) {
      state = 1;
      return kStableHalfLife;
    }
    // These modes return at once with a half-life of 0, before the database is consulted.
    if (mode >= 1 && mode <= 4) {
      state = 0;
      return 0;
    }
    const int primary = StateOfDecayCode(mode);
    // Fission is dropped as a second mode; it enters a combined state only as the primary one.
    // Code 810 gives primary state 2 and second state 5, which combine to 6.
    const int secondState = second == 7 ? 0 : StateOfDecayCode(second);
    state = secondState != 0 ? CombineStates(primary, secondState) : primary;
  }

  const double database = DatabaseHalfLife(nucleus);
  if (database > 0) return std::min(database, kStableHalfLife);
  // A positive Q value opens the channel even when the chart state does not list that decay.
  const bool beta = StateHasDecayMode(state, 0) || StateHasDecayMode(state, 1) || qBetaMinus > 0 || qBetaPlus > 0;
  const bool alpha = StateHasDecayMode(state, 3) || qAlpha > 0;
  double result = kStableHalfLife;
  const auto take = [&result, &nucleus](bool applies, int model) {
    // A negative model value becomes the minimum, so the final result is then absent.
    if (applies) result = std::min(result, HalfLifeByModel(nucleus, model));
  };
  take(beta, 1);
  take(alpha, 3);
  take(StateHasDecayMode(state, 2), 2);
  take(StateHasDecayMode(state, 4), 4);
  return Positive(result);
}

}  // namespace zefa
