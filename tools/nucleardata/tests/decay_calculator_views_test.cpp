/*
 * Drives the alpha, fission, proton and cluster decay views and checks the texts and shown flags
 * they return, looked up by control id in two maps. A test first shapes the energetics by writing
 * user mass excesses into the fixture's model, so that a separation energy or Q value lands in the
 * state under test, then asks for a view. Mass model and program options are global, so the order
 * is set up, call, compare, and whatever a test redirects or shifts for one row has to be put back
 * before the next.
 */
#include "tools/nucleardata/decay_calculator_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/coulomb_barriers.h"
#include "foundation/mass_model.h"
#include "foundation/mass_source_text.h"
#include "foundation/nucleus.h"
#include "foundation/tests/mass_model_fixture.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

class DecayCalculatorViews : public ::testing::Test {
 protected:
  // Tests below write ProtonDecayUse and ClusterEmissionCode into the global options. Without this
  // reset the choice would leak into whichever test runs next in the process.
  void TearDown() override { *gOptions = ProgramOptions(); }

  static double Mass(int Z, int N) { return NucleusMassExcess(Celement(Z, N), nullptr); }
  // Moves the mass excess of (Z, N) by delta MeV.
  void Shift(int Z, int N, double delta) { SetMass(Z, N, Mass(Z, N) + delta); }
  // The entry is addressed by mass number first and Z second, so (84, 128) goes in as 212, 84. The
  // value is an absolute mass excess in MeV, not a correction.
  void SetMass(int Z, int N, double value) { masses_.model->SetUserEntry(Z + N, Z, value, 0, 1, true); }
  // atof gives 0 for a text without a leading number, such as "-" or "stable", so a comparison
  // through Number cannot tell such a word from a zero. An id absent from the map throws in at().
  static double Number(const DecayCalculatorView& view, int id) { return std::atof(view.texts.at(id).c_str()); }

  // GoogleTest builds a new fixture object for each test, so masses set in one test do not reach
  // another.
  testing::FormulaMasses masses_;
};

TEST_F(DecayCalculatorViews, MassSourceNamesMethodDatabaseAndFormula) {
  const struct {
    int method, database, formula;
    const char* text;
  } cases[] = {
      {1, 0, 1, "LDM #1 - Myers-Swiatecki liquid drop model"},
      {0, 0, 1, "AME2020 (database) + LDM#1"},
      {0, 1, 1, "User's ME file [AME2016] + LDM#1"},
  };
  for (const auto& c : cases) {
    s_mass model(c.method, c.database, c.formula);
    // The global now points at a local that dies at the end of this pass, so nothing may use it
    // after the loop until it is redirected.
    gMassModel = &model;
    EXPECT_EQ(MassSourceText(), c.text) << c.method << c.database;
  }
  // Returns the global to the fixture's own model; otherwise it would keep pointing at the
  // destroyed model of the last row.
  gMassModel = masses_.model.get();
}

TEST_F(DecayCalculatorViews, DatabaseHalfLifeTexts) {
  const struct {
    // The years text is the decimal logarithm of the time in years: 3.1556926e9 s is 100 years,
    // hence "2.00", and 1e19 s is about 3.17e11 years, hence "11.50". At 1e20 s both texts turn to
    // "stable", while zero and the negative value give "?".
    double seconds;
    const char* text;
    const char* years;
  } cases[] = {
      {3.1556926e9, "3.2e+09", "2.00"}, {1e20, "stable", "stable"}, {-777, "?", "?"}, {0, "?", "?"}, {1e19, "1.0e+19", "11.50"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DatabaseHalfLifeText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(DatabaseHalfLifeYearsText(c.seconds), c.years) << c.seconds;
  }
}

TEST_F(DecayCalculatorViews, AlphaStatesChoosePicturesAndFinalText) {
  const struct {
    // The shift goes to the parent, whose mass excess enters Q with a plus sign. Lowering it by 30
    // MeV closes the alpha channel, and raising it by 60 MeV lifts Q far above the barrier of
    // roughly 22 MeV that an alpha meets on 208Pb.
    double shift;
    bool bound, unbound, models;
    const char* final;
  } cases[] = {{0, false, false, true, nullptr}, {-30, true, false, false, "stable"}, {60, false, true, false, "a-unbound"}};
  for (const auto& c : cases) {
    Shift(84, 128, c.shift);
    const DecayCalculatorView view = AlphaDecayView(Celement(84, 128), 2);
    EXPECT_EQ(view.shown.at(kBoundPicture), c.bound) << c.shift;
    EXPECT_EQ(view.shown.at(kUnboundPicture), c.unbound) << c.shift;
    for (int m = 0; m < kAlphaModelCount; ++m) EXPECT_EQ(view.shown.at(kFirstModelValue + m), c.models) << c.shift;
    // A null final means the final cell repeats the model picked by the second argument, here
    // index 2. In the bound and unbound states a word replaces the number.
    EXPECT_EQ(view.texts.at(kFinalValue), c.final ? c.final : view.texts.at(kFirstModelValue + 2)) << c.shift;
    EXPECT_EQ(view.texts.at(kModelNumberText), "2");
    // Takes the shift back so that the next row starts from the formula mass. Left in place, the
    // -30 row would reduce the +60 row to a net +30.
    Shift(84, 128, -c.shift);
  }
  // An alpha taken from 4He leaves no nucleons, so there is no residue to form a Q value or
  // barrier with, and both cells hold a single blank.
  const DecayCalculatorView helium = AlphaDecayView(Celement(2, 2), 0);
  EXPECT_EQ(helium.texts.at(kQText), " ");
  EXPECT_EQ(helium.texts.at(kQBarrierText), " ");
}

TEST_F(DecayCalculatorViews, FissionSplitsSymmetricallyAndShowsModelsInEveryAlphaState) {
  const Celement neptunium(93, 144);
  Shift(93, 144, -30);  // alpha-stable
  const DecayCalculatorView view = FissionDecayView(neptunium, 5);
  EXPECT_TRUE(view.shown.at(kBoundPicture));
  // The odd proton goes to one fragment: 93 = 46 + 47, and 144 neutrons split into 72 + 72. The
  // tolerance leaves room for a text rounded to two decimals, off by up to 0.005.
  EXPECT_NEAR(Number(view, kQText), Mass(93, 144) - Mass(46, 72) - Mass(47, 72), 0.006);
  double largest = 0;
  for (int m = 0; m < kFissionModelCount; ++m) {
    EXPECT_TRUE(view.shown.at(kFirstModelValue + m)) << m;
    // The fifth value cell is expected to hold the largest of the first four. As the search starts
    // from 0, the check relies on at least one of them not being negative.
    if (m < 4) largest = std::max(largest, Number(view, kFirstModelValue + m));
  }
  EXPECT_EQ(Number(view, kFirstModelValue + 4), largest);
  // Model index 5 is labelled by this word, not by its number, and the final cell copies the value
  // at that same index.
  EXPECT_EQ(view.texts.at(kModelNumberText), "IJMPE");
  EXPECT_EQ(view.texts.at(kFinalValue), view.texts.at(kFirstModelValue + 5));
  EXPECT_NE(view.texts.at(kFinalYears), " ");
}

// Spontaneous fission of nuclei lighter than thorium (14C, 208Pb) is outside
// the formulas' reach: every cell shows "-", no half-life.
TEST_F(DecayCalculatorViews, FissionOfLightNucleiIsOutsideTheFormulasReach) {
  for (const Celement& light : {Celement(6, 8), Celement(82, 126)}) {
    const DecayCalculatorView view = FissionDecayView(light, 2);
    for (int m = 0; m < kFissionModelCount; ++m) EXPECT_EQ(view.texts.at(kFirstModelValue + m), "-") << m;
    EXPECT_EQ(view.texts.at(kFinalValue), "-");
    EXPECT_EQ(view.texts.at(kFinalYears), "-");
  }
}

// Adds a way to place a nucleus at chosen proton separation energies, so that the one- and
// two-proton channels can be opened or closed independently.
class ProtonCalculatorView : public DecayCalculatorViews {
 protected:
  // Gives (Z, N) the one- and two-proton separation energies Sp and S2p.
  void SetSeparations(int Z, int N, double Sp, double S2p) {
    const double hydrogen = Mass(1, 0);
    // Solves Sp = M(Z-1, N) + M(1, 0) - M(Z, N) for the mass of the nucleus itself; the one-proton
    // daughter keeps the mass it had.
    SetMass(Z, N, Mass(Z - 1, N) + hydrogen - Sp);
    // Solves S2p = M(Z-2, N) + 2 M(1, 0) - M(Z, N) for the two-proton daughter. It reads the mass
    // set one line above, so the two calls cannot be swapped. With Sp = 3 and S2p = 5 the
    // one-proton daughter is itself left bound by 5 - 3 = 2 MeV.
    SetMass(Z - 2, N, Mass(Z, N) - 2 * hydrogen + S2p);
  }
};

TEST_F(ProtonCalculatorView, ChannelsChoosePicturesTablesAndFinalText) {
  const struct {
    // The first row binds both channels. In the second, -30 MeV puts a single proton above its
    // barrier, which leaves no width table for it, while -1 MeV for the pair still fills the
    // two-proton table; the final text then follows the one-proton channel.
    double Sp, S2p;
    bool oneBound, oneUnbound, twoBound, oneTable, twoTable;
    const char* final;
  } cases[] = {
      {3, 5, true, false, true, false, false, "xp-bound"},
      {-30, -1, false, true, false, false, true, "xp-unbound"},
  };
  for (const auto& c : cases) {
    SetSeparations(71, 80, c.Sp, c.S2p);
    const DecayCalculatorView view = ProtonDecayView(Celement(71, 80));
    EXPECT_EQ(view.shown.at(kBoundPicture), c.oneBound) << c.Sp;
    EXPECT_EQ(view.shown.at(kUnboundPicture), c.oneUnbound) << c.Sp;
    EXPECT_EQ(view.shown.at(kTwoProtonBoundPicture), c.twoBound) << c.Sp;
    EXPECT_EQ(view.shown.at(kOneProtonWidthFirst), c.oneTable) << c.Sp;
    EXPECT_EQ(view.shown.at(kTwoProtonWidthFirst), c.twoTable) << c.Sp;
    EXPECT_EQ(view.texts.at(kFinalHalfLife), c.final) << c.Sp;
    // Both rows end in a word instead of a half-life, and the label beside the final value is
    // hidden.
    EXPECT_FALSE(view.shown.at(kFinalLabel)) << c.Sp;
  }
}

TEST_F(ProtonCalculatorView, HalfLivesAtTheCapAndWidthsBelowTheDoublesAreBounds) {
  // 22Al 8 keV unbound to a proton: about 3e32 s at l = 2; 103Sb 2 keV
  // unbound: eta 173, the widths lie below the doubles.
  const struct {
    int Z, N;
    double Sp;
    bool belowDoubles;
  } cases[] = {{13, 9, -0.008, false}, {51, 52, -0.002, true}};
  for (const auto& c : cases) {
    // S2p = 5 keeps the two-proton channel closed, so the final text depends on the one-proton
    // channel alone.
    SetSeparations(c.Z, c.N, c.Sp, 5);
    const DecayCalculatorView view = ProtonDecayView(Celement(c.Z, c.N));
    ASSERT_TRUE(view.shown.at(kOneProtonWidthFirst)) << c.Z;
    EXPECT_EQ(view.texts.at(kFirstModelValue + 2), "> 1e20 s") << c.Z;
    // Compares two truth values, so the bound must appear for 103Sb and must not for 22Al. A
    // half-life of 3e32 s means a width near 4.56e-22 / 3e32 = 1.5e-54 MeV, which a double still
    // holds.
    EXPECT_EQ(view.texts.at(kOneProtonWidthFirst + 2) == "< 2e-308", c.belowDoubles) << c.Z;
    // A half-life past the cap counts as bound in the final text, although the one-proton table is
    // on display.
    EXPECT_EQ(view.texts.at(kFinalHalfLife), "xp-bound") << c.Z;
  }
}

TEST_F(ProtonCalculatorView, OnlyTwoProtonCaseFillsTheOneProtonTableButIgnoresIt) {
  // One proton can leave with 1.24 MeV, but the pair is bound by 1 MeV, so the two channels
  // disagree and the option decides which one the final text follows.
  SetSeparations(71, 80, -1.24, 1);
  const Celement lutetium(71, 80);
  const DecayCalculatorView both = ProtonDecayView(lutetium);
  ASSERT_TRUE(both.shown.at(kOneProtonWidthFirst));
  EXPECT_TRUE(both.shown.at(kFinalLabel));
  EXPECT_EQ(both.texts.at(kShellOrbital), "5");  // the 71st proton fills 1h11/2
  // Set after the first view is taken, so that both views describe the same masses and differ in
  // this option alone.
  gOptions->ProtonDecayUse = 2;
  const DecayCalculatorView twoOnly = ProtonDecayView(lutetium);
  EXPECT_TRUE(twoOnly.shown.at(kOneProtonWidthFirst));
  EXPECT_EQ(twoOnly.texts.at(kFirstModelValue), both.texts.at(kFirstModelValue));
  // Guards the equality above, which would also hold if both cells were the empty-value dashes.
  EXPECT_NE(twoOnly.texts.at(kFirstModelValue), "---");
  EXPECT_EQ(twoOnly.texts.at(kFinalHalfLife), "xp-bound");
}

TEST_F(ProtonCalculatorView, LightestElementsNeverShowTheirImpossibleTables) {
  const struct {
    int Z, N;
    // Both channels would leave a residue with Z = 0: hydrogen after losing one proton, helium
    // after losing two.
    int table;
  } cases[] = {{1, 3, kOneProtonWidthFirst}, {2, 1, kTwoProtonWidthFirst}};
  for (const auto& c : cases)
    for (double shift : {0.0, 0.5, 1.5, 3.0, 10.0}) {
      // A higher mass excess lowers the separation energies, so the shifts walk from the formula
      // mass to 10 MeV less bound and would expose a table that appears in some intermediate
      // state.
      Shift(c.Z, c.N, shift);
      const DecayCalculatorView view = ProtonDecayView(Celement(c.Z, c.N));
      EXPECT_FALSE(view.shown.at(c.table)) << c.Z << " " << shift;
      Shift(c.Z, c.N, -shift);
    }
}

TEST_F(DecayCalculatorViews, CoulombBarrierOfClustersOnLead) {
  const Celement lead(82, 126);
  const struct {
    int Z, N;
    double barrier;
  } cases[] = {{6, 8, 59.776}, {6, 6, 60.617}, {2, 2, 22.006}};
  // 12C and 14C carry the same charge, but the smaller 12C gets closer to the lead nucleus, so its
  // barrier is the higher one.
  for (const auto& c : cases) EXPECT_NEAR(CoulombBarrier(Celement(c.Z, c.N), lead), c.barrier, 0.001) << c.Z + c.N;
}

TEST_F(DecayCalculatorViews, CarbonFourteenFromRadium223ByBothCodes) {
  const struct {
    int code;
    double log10Seconds;
  } cases[] = {{1, 14.17}, {0, 14.14}};
  for (const auto& c : cases) {
    gOptions->ClusterEmissionCode = c.code;
    // The residue is 209Pb, since 223 - 14 = 209. The last two arguments are Q in MeV and the
    // radius parameter that the next test multiplies by the sum of the cube roots of the mass
    // numbers.
    const double logT = ClusterLogHalfLife(Celement(6, 8), Celement(82, 127), 31.828, 1.02);
    EXPECT_NEAR(logT, c.log10Seconds, 0.005) << c.code;
    // The measured 10^15.05 s lie about one decade above a bare penetrability.
    EXPECT_NEAR(15.05 - logT, 0.9, 0.2) << c.code;
  }
}

// log10 T = log10(hbar ln 2 / (2 P W)) of the second code's width scale W =
// 38809 / (mu 938 R^2), P from mpmath 1.3 (coulombf, coulombg) at 50 digits;
// a width below the smallest normal double bounds T from below.
TEST_F(DecayCalculatorViews, ClusterHalfLivesFarUnderTheBarrierAndBeyondTheDoubles) {
  const double hbarLn2 = 6.582119569e-22 * std::log(2.0);  // MeV s, CODATA 2018
  const struct {
    int Z, N, z, n;
    double Q, P;  // P 0: below the doubles
  } cases[] = {
      {84, 126, 6, 8, 13.6716, 2.25709511581e-95},    // 210Po -> 14C
      {98, 154, 20, 28, 137.879, 1.75919436468e-43},  // 252Cf -> 48Ca
      {84, 126, 6, 8, 1.2, 0},
  };
  for (const auto& c : cases) {
    const Celement parent(c.Z, c.N), cluster(c.z, c.n), residue(c.Z - c.z, c.N - c.n);
    // Sets the parent's mass to the sum of the products plus Q, so the view derives exactly the
    // tabulated Q whatever the formula gives for the products.
    SetMass(c.Z, c.N, Mass(c.z, c.n) + Mass(c.Z - c.z, c.N - c.n) + c.Q);
    const DecayCalculatorView view = ClusterDecayView(parent, 0, cluster, 1.02);
    ASSERT_TRUE(view.shown.at(kFirstModelValue)) << c.Z << " " << c.Q;
    if (c.P == 0) {
      // log10 of hbar ln 2 over the smallest normal double (2.2250738585072014e-308 MeV), in s
      EXPECT_EQ(view.texts.at(kFirstModelValue), "> 286.31");
      continue;
    }
    const double A1 = c.Z + c.N - c.z - c.n, A2 = c.z + c.n, mu = A1 * A2 / (A1 + A2);
    const double R = 1.02 * (std::cbrt(A1) + std::cbrt(A2));
    // For 210Po the mass numbers 196 and 14 give mu = 13.07 and R = 8.383, so W is about 0.0451
    // MeV and logT about 74.35.
    const double logT = std::log10(hbarLn2 / (2 * c.P * 38809 / (mu * 938 * R * R)));
    EXPECT_NEAR(Number(view, kFirstModelValue), logT, 0.006) << c.Z << " " << c.Q;
  }
}

TEST_F(DecayCalculatorViews, ClusterResidueQAndExcitation) {
  const Celement carbon(6, 6), radium(88, 135);
  // Emitting 12C from 12C leaves Z = 0 and N = 0. The view reports this as "wrong" with blank
  // energies, and it still shows the unbound picture but no model value.
  const DecayCalculatorView wrong = ClusterDecayView(carbon, 0, carbon, 1.02);
  EXPECT_EQ(wrong.texts.at(kResidueText), "wrong");
  EXPECT_EQ(wrong.texts.at(kSeparationFirst), " ");
  EXPECT_TRUE(wrong.shown.at(kUnboundPicture));
  EXPECT_FALSE(wrong.shown.at(kFirstModelValue));

  const DecayCalculatorView cold = ClusterDecayView(radium, 0, carbon, 1.02);
  const DecayCalculatorView excited = ClusterDecayView(radium, 1, carbon, 1.02);
  EXPECT_EQ(cold.texts.at(kResidueText), "211Pb");
  // The second argument is an excitation energy of the parent, which adds to the decay energy MeV
  // for MeV. Two texts rounded to two decimals can differ from the exact 1 by 0.01 together, hence
  // the tolerance.
  EXPECT_NEAR(Number(excited, kSeparationFirst) - Number(cold, kSeparationFirst), 1, 0.011);
  EXPECT_TRUE(cold.shown.at(kFirstModelValue));
  EXPECT_FALSE(cold.shown.at(kBoundPicture));
}

}  // namespace
}  // namespace zefa
