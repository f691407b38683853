/*
 * Fills the views of the alpha, fission, proton and cluster decay calculators: maps of control
 * numbers to texts and visibility. The alpha, fission and proton views first run the decay-mode
 * calculation, which leaves its energies in the global gDecayModeValues; the helpers read them
 * there, so that step must come first. BarrierState then sorts energies into bound, below the
 * barrier or above it, and model half-lives are shown for the middle case, except in the fission
 * view, where the charge decides. Width codes work the same way, leaving their results in
 * gDecayWidths.
 */
#include "tools/nucleardata/decay_calculator_views.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "deexcitation/barrier_widths.h"
#include "deexcitation/data_set_labels.h"
#include "deexcitation/decay_half_lives.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/half_life_methods.h"
#include "foundation/constants.h"
#include "foundation/coulomb_barriers.h"
#include "foundation/mass_model.h"
#include "foundation/mass_source_text.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "settings/program_options.h"
#include "tools/nucleardata/proton_levels.h"

namespace zefa {

// Indexed by the fission model number, so the order must follow that of
// SpontaneousFissionHalfLife.
const char* const kFissionModelNames[kFissionModelCount] = {"1", "2", "3-1", "3-2", "Max", "IJMPE"};

namespace {

constexpr double kShownStableHalfLife = 9e19;       // s: longer database half-lives read "stable"
// One over about 31 556 926 s, a year of 365.2422 days.
constexpr double kYearsPerSecond = 3.168876461541279e-08;
constexpr double kProtonBoundHalfLife = 1e19;     // s
constexpr const char* kBlankCell = " ";
constexpr const char* kRefusedWidth = "---";
constexpr const char* kOutOfReach = "-";  // a nucleus outside the formulas' reach

// A model half-life (s): at the cap only a bound, "> 1e20 s".
std::string ModelHalfLifeText(double seconds) {
  // The cap is tested first, so a capped value is not printed as if it were a result. Zero and
  // negative values give a blank.
  if (seconds >= kStableHalfLife) return "> 1e20 s";
  return seconds > 0 ? Format("%.1e", seconds) : kBlankCell;
}
std::string ValueOrBlank(const char* format, double value) {
  return value == kAbsentValue ? kBlankCell : Format(format, value);
}
// The logarithm needs a positive argument, which the callers check. One second gives -7.50 and a
// year 0.00.
std::string LogYearsText(double seconds) { return Format("%.2f", std::log10(seconds * kYearsPerSecond)); }
// A width (MeV) of the width codes: 0 stands for one below the smallest normal double.
std::string WidthText(double width) { return width > 0 ? Format("%.1e", width) : "< 2e-308"; }

// Decay modes into the view and gDecayModeValues.
void ShowDecayModes(const Celement& nucleus, DecayCalculatorView& view) {
  std::string text;
  // The values are reset first, so an entry that the calculation leaves alone reads as absent and
  // not as that of the nucleus before.
  gDecayModeValues.fill(kAbsentValue);
  DecayModes(nucleus, &text, &gDecayModeValues);
  view.texts[kDecayModeText] = text;
}

// State 0, the tunnelling case, shows neither picture.
void ShowBarrierPictures(DecayCalculatorView& view, int state, int boundId, int unboundId) {
  view.shown[boundId] = state == 1;
  view.shown[unboundId] = state == -1;
}

// Valid only after the decay-mode values of the current nucleus have been filled in.
int AlphaState() { return BarrierState(gDecayModeValues[kDataQAlpha], gDecayModeValues[kDataQAlphaBarrier]); }

// Q of the split into (Z/2, N/2) and the rest; -777 without one of the masses.
double SymmetricFissionQ(const Celement& nucleus) {
  // Integer halves make the second fragment take the odd nucleon: Z = 101, N = 157 splits into
  // (50, 78) and (51, 79). The parent mass is checked together with the fragments, so the -777
  // marker cannot enter the sum.
  const int Z = nucleus.GetZ(), N = nucleus.GetN();
  const double parts[] = {NucleusMassExcess(nucleus, nullptr), NucleusMassExcess(Celement(Z / 2, N / 2), nullptr),
                          NucleusMassExcess(Celement(Z - Z / 2, N - N / 2), nullptr)};
  for (double part : parts)
    if (part == kAbsentValue) return kAbsentValue;
  return parts[0] - parts[1] - parts[2];
}

// Widths and half-lives of emitting (A2, Z2) for l = 0..3 into the cells
// from widthId and halfLifeId; "---" when the width code refuses the channel.
void ShowProtonWidths(const Celement& nucleus, int A2, double separation, int widthId, int halfLifeId,
                      DecayCalculatorView& view) {
  // The emitted particle consists of protons alone, so A2 serves as its mass and its charge
  // number, and both are taken from the residue. Q is the negated separation energy: -1.2 MeV
  // gives Q = 1.2 MeV.
  const BarrierChannel channel{nucleus.GetA() - double(A2), nucleus.GetZ() - double(A2), double(A2), double(A2),
                               kProtonWidthCount - 1, gOptions->ProtonDecayRadius, -separation};
  const bool accepted = BarrierWidthsAccepted(gOptions->ProtonDecayCode, ProtonDecayWidths(channel));
  for (int l = 0; l < kProtonWidthCount; ++l) {
    // The widths are read from gDecayWidths, where the call above left them, so no other width
    // calculation may come in between.
    view.texts[widthId + l] = accepted ? WidthText(gDecayWidths[l]) : kRefusedWidth;
    view.texts[halfLifeId + l] = accepted ? ModelHalfLifeText(WidthHalfLife(gDecayWidths[l])) : kRefusedWidth;
  }
}

void ShowProtonShell(int Z, DecayCalculatorView& view) {
  // Built on the first call and used when no global level scheme is loaded. A proton number
  // without a level leaves both cells blank.
  static Shell fallbackLevels;
  Shell& levels = gProtonLevels != nullptr ? *gProtonLevels : fallbackLevels;
  const SubLevel* sub = levels.LevelForNucleon(Z);
  view.texts[kShellText] = sub != nullptr ? sub->text : kBlankCell;
  view.texts[kShellOrbital] = sub != nullptr ? Format("%d", levels.FindOrbital(Z)) : kBlankCell;
}

}  // namespace

// Zero and negative half-lives mean unknown here and read as a question mark.
std::string DatabaseHalfLifeText(double seconds) {
  return seconds > kShownStableHalfLife ? "stable" : seconds > 0 ? Format("%.1e", seconds) : "?";
}

std::string DatabaseHalfLifeYearsText(double seconds) {
  return seconds > kShownStableHalfLife ? "stable" : seconds > 0 ? LogYearsText(seconds) : "?";
}

// Counts the negative arguments. Q = 5 with Q - barrier = -20 gives 0, below the barrier; both
// negative gives 1, bound; neither negative gives -1, unbound.
int BarrierState(double Q, double QOverBarrier) { return -1 + (Q < 0 ? 1 : 0) + (QOverBarrier < 0 ? 1 : 0); }

DecayCalculatorView AlphaDecayView(const Celement& nucleus, int model) {
  DecayCalculatorView view;
  ShowDecayModes(nucleus, view);
  const double Q = gDecayModeValues[kDataQAlpha];
  view.texts[kQText] = Q == kAbsentValue ? kBlankCell : Format("%.3f", Q);
  view.texts[kQBarrierText] = Q == kAbsentValue ? kBlankCell : Format("%.3f", gDecayModeValues[kDataQAlphaBarrier]);
  const int state = AlphaState();
  ShowBarrierPictures(view, state, kBoundPicture, kUnboundPicture);
  // The models are run only for an alpha particle that has to tunnel, and only when the residue
  // keeps at least one proton.
  const bool models = state == 0 && nucleus.GetZ() > 2;
  for (int m = 0; m < kAlphaModelCount; ++m) {
    view.shown[kFirstModelValue + m] = models;
    if (models) view.texts[kFirstModelValue + m] = ModelHalfLifeText(AlphaDecayHalfLife(nucleus, m));
  }
  const double T = HalfLifeByMethod(nucleus, 0, false);
  view.texts[kDatabaseHalfLife] = DatabaseHalfLifeText(T);
  view.texts[kModelNumberText] = Format("%d", model);
  // The final value repeats the cell of the chosen model, cut to 15 characters, so model must be
  // an index the loop above has filled.
  if (state == 0)
    view.texts[kFinalValue] = models ? view.texts[kFirstModelValue + model].substr(0, 15) : kBlankCell;
  else
    view.texts[kFinalValue] = state == 1 ? "stable" : "a-unbound";
  return view;
}

DecayCalculatorView FissionDecayView(const Celement& nucleus, int model) {
  DecayCalculatorView view;
  ShowDecayModes(nucleus, view);
  const int Z = nucleus.GetZ(), A = nucleus.GetA();
  // Z squared over A: for Z = 98 and A = 252 it is 9604 / 252 = 38.1.
  view.texts[kFissilityText] = A > 0 ? Format("%.1f", double(Z) * Z / A) : kBlankCell;
  view.texts[kQText] = ValueOrBlank("%.2f", SymmetricFissionQ(nucleus));
  view.texts[kQBarrierText] = Format("%.2f", FissionBarrierOf(nucleus, 0, -1, -1, false));
  // The pictures follow the alpha state from the decay-mode values; the fission Q and barrier
  // shown above do not enter.
  ShowBarrierPictures(view, AlphaState(), kBoundPicture, kUnboundPicture);
  const bool models = Z >= kSpontaneousFissionLowestZ;
  // Stays absent when model matches none of the indexes, and the final cells are then blank.
  double chosen = kAbsentValue;
  for (int m = 0; m < kFissionModelCount; ++m) {
    // Unlike in the alpha view, the cells stay visible below the lowest charge and show a dash.
    view.shown[kFirstModelValue + m] = true;
    view.texts[kFirstModelValue + m] = kOutOfReach;
    if (!models) continue;
    const double T = SpontaneousFissionHalfLife(nucleus, m);
    view.texts[kFirstModelValue + m] = ModelHalfLifeText(T);
    if (m == model) chosen = T;
  }
  const double T = HalfLifeByMethod(nucleus, 0, false);
  view.texts[kFissionDatabaseSeconds] = DatabaseHalfLifeText(T);
  view.texts[kFissionDatabaseYears] = DatabaseHalfLifeYearsText(T);
  view.texts[kModelNumberText] = model >= 0 && model < kFissionModelCount ? kFissionModelNames[model] : kBlankCell;
  // The text is set in either case; the two flags below decide whether it is seen.
  view.texts[kFissionModelNote] = view.texts[kFinalModelNote] = kFarFromMeasuredNote;
  view.shown[kFissionModelNote] = models;
  view.shown[kFinalModelNote] = models && model == kFarFromMeasuredSfModel;
  if (!models) {
    view.texts[kFinalValue] = view.texts[kFinalYears] = kOutOfReach;
    return view;
  }
  view.texts[kFinalValue] = ModelHalfLifeText(chosen);
  // A half-life at the cap is a lower bound, so its logarithm in years gets the same > sign as the
  // text in seconds.
  view.texts[kFinalYears] = chosen >= kStableHalfLife ? "> " + LogYearsText(chosen)
                            : chosen > 0             ? LogYearsText(chosen)
                                                     : kBlankCell;
  return view;
}

DecayCalculatorView ProtonDecayView(const Celement& nucleus) {
  DecayCalculatorView view;
  std::string text;
  // Takes the place of ShowDecayModes here: the separation energies read below are those in
  // gDecayModeValues after this call, so it must stay first.
  const double T = ProtonEmissionHalfLife(nucleus, &text);
  view.texts[kDecayModeText] = text;
  for (int i = 0; i < 4; ++i) view.texts[kSeparationFirst + i] = ValueOrBlank("%.3f", gDecayModeValues[i]);
  const int Z = nucleus.GetZ();
  ShowProtonShell(Z, view);
  const int one = ProtonChannelState(gDecayModeValues[kDataSp], gDecayModeValues[kDataSpBarrier]);
  const int two = ProtonChannelState(gDecayModeValues[kDataS2p], gDecayModeValues[kDataS2pBarrier]);
  // The charge limits leave the residue at least one proton after one or two have gone.
  const bool oneTable = one == 0 && Z > 1, twoTable = two == 0 && Z > 2;
  for (int l = 0; l < kProtonWidthCount; ++l) {
    view.shown[kOneProtonWidthFirst + l] = view.shown[kFirstModelValue + l] = oneTable;
    view.shown[kTwoProtonWidthFirst + l] = view.shown[kTwoProtonHalfLifeFirst + l] = twoTable;
  }
  // A copy, so that the two-proton table does not depend on what the one-proton calculation does
  // to the global values.
  const DecayData values = gDecayModeValues;
  if (oneTable) ShowProtonWidths(nucleus, 1, values[kDataSp], kOneProtonWidthFirst, kFirstModelValue, view);
  if (twoTable) ShowProtonWidths(nucleus, 2, values[kDataS2p], kTwoProtonWidthFirst, kTwoProtonHalfLifeFirst, view);
  ShowBarrierPictures(view, one, kBoundPicture, kUnboundPicture);
  ShowBarrierPictures(view, two, kTwoProtonBoundPicture, kTwoProtonUnboundPicture);
  // A negative half-life has two meanings. With one of the channels above its barrier the nucleus
  // is unbound; with neither, the width code gave no result.
  const bool refused = T < 0 && one != -1 && two != -1;
  view.shown[kFinalLabel] = T >= 0 && T <= kProtonBoundHalfLife;
  if (refused)
    view.texts[kFinalHalfLife] = kRefusedWidth;
  else if (T < 0)
    view.texts[kFinalHalfLife] = "xp-unbound";
  else
    view.texts[kFinalHalfLife] = T > kProtonBoundHalfLife ? "xp-bound" : Format("%.1e", T);
  return view;
}

double ClusterLogHalfLife(const Celement& cluster, const Celement& residue, double Q, double r0) {
  // The fixed 0 limits the calculation to l = 0, which is why only the first width is read
  // afterwards.
  const BarrierChannel channel{residue.GetAAsDouble(), residue.GetZAsDouble(), cluster.GetAAsDouble(),
                               cluster.GetZAsDouble(), 0, r0, Q};
  const int code = gOptions->ClusterEmissionCode;
  // A refused channel returns the absent marker, which lies far below the logarithm of a usable
  // half-life.
  if (!BarrierWidthsAccepted(code, ClusterDecayWidths(channel))) return kAbsentValue;
  return std::log10(WidthHalfLife(gDecayWidths[0]));
}

DecayCalculatorView ClusterDecayView(const Celement& parent, double excitation, const Celement& cluster, double r0) {
  DecayCalculatorView view;
  view.texts[kMassSourceText] = MassSourceText();
  const int Zr = parent.GetZ() - cluster.GetZ(), Nr = parent.GetN() - cluster.GetN();
  const Celement residue(Zr, Nr);
  // A residue without protons or neutrons is labelled wrong and its mass is not looked up; it
  // counts as absent, which also makes known false.
  const bool valid = Zr >= 1 && Nr >= 1;
  view.texts[kClusterText] = cluster.GetText();
  view.texts[kResidueText] = valid ? residue.GetText() : "wrong";
  const double masses[] = {NucleusMassExcess(parent, nullptr), NucleusMassExcess(cluster, nullptr),
                           valid ? NucleusMassExcess(residue, nullptr) : kAbsentValue};
  const bool known = std::find(std::begin(masses), std::end(masses), kAbsentValue) == std::end(masses);
  double Q = 2, CB = 1;
  view.texts[kSeparationFirst] = view.texts[kSeparationFirst + 1] = kBlankCell;
  if (known) {
    // Excitation adds to the energy released. Q = 33 against a barrier of 55 gives Q - CB = -22,
    // so the state is 0 and a half-life is worked out.
    Q = masses[0] - masses[1] - masses[2] + excitation;
    CB = CoulombBarrier(cluster, residue);
    view.texts[kSeparationFirst] = Format("%.2f", Q);
    view.texts[kSeparationFirst + 1] = Format("%.2f", Q - CB);
  }
  const int state = BarrierState(Q, Q - CB);
  view.shown[kFirstModelValue] = state == 0 && known;
  if (state == 0 && known) {
    // A width below the smallest normal double bounds the half-life from below.
    const double logT = ClusterLogHalfLife(cluster, residue, Q, r0);
    // The marker is tested first. A zero width makes the logarithm infinite, and the half-life of
    // the smallest normal double is then printed as the lower bound.
    view.texts[kFirstModelValue] = logT == kAbsentValue ? kRefusedWidth
                                   : std::isinf(logT)
                                       ? Format("> %.2f", std::log10(WidthHalfLife(std::numeric_limits<double>::min())))
                                       : Format("%.2f", logT);
  }
  ShowBarrierPictures(view, state, kBoundPicture, kUnboundPicture);
  return view;
}

}  // namespace zefa
