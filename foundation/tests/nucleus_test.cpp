/*
 * Covers the nucleus value type and the element symbols it relies on. A nucleus is built from
 * numbers, a Z and N code, an atomic weight or typed text, and the tests check that Z, N, A,
 * charge and parity agree whichever way is used. Output is tested as formatted text and as atomic,
 * nuclear and ion masses. The comparison with the beam goes through the global projectile pointer.
 */
#include "foundation/nucleus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/constants.h"
#include "foundation/element_tables.h"
#include "foundation/projectile.h"

namespace zefa {
namespace {

TEST(ElementTables, SymbolsCoverTheWholeRange) {
  // 201 entries of two characters for Z = 0 to 200, so the symbol of Z starts at 2 * Z and
  // one-letter symbols carry a blank.
  EXPECT_EQ(gElementSymbols.size(), 402u);
  EXPECT_EQ(gElementSymbols.substr(0, 2), "n ");
  EXPECT_EQ(gElementSymbols.substr(2 * 92, 2), "U ");
  EXPECT_EQ(gElementSymbols.substr(2 * 118, 2), "Og");
  struct Case {
    int Z;
    const char* symbol;
  };
  // From 119 on the last character is the last digit of Z and the letter advances every ten: 119
  // is B9, 120 is C0, 200 is K0. 205 lies past the string's end, yet still gets K5.
  for (const Case& c : {Case{119, "B9"}, Case{120, "C0"}, Case{160, "G0"}, Case{180, "I0"},
                        Case{200, "K0"}, Case{205, "K5"}}) {
    const auto symbol = ElementSymbol(c.Z);
    EXPECT_EQ(std::string(symbol.begin(), symbol.end()), c.symbol) << c.Z;
  }
}

TEST(ElementTables, TypedSymbolsAreElementsOrRefused) {
  struct Case {
    const char* text;
    int Z;
  };
  // Case and surrounding blanks are ignored. A letter followed by a non-digit, such as Cx, is not
  // a made-up symbol and is refused like unknown or overlong text.
  for (const Case& c : {Case{"U", 92}, Case{" ca ", 20}, Case{"CA", 20}, Case{"o ", 8}, Case{"Og", 118},
                        Case{"B9", 119}, Case{"Qq", -1}, Case{"Xx", -1}, Case{"Cx", -1}, Case{"Q", -1},
                        Case{"Uuu", -1}, Case{"", -1}, Case{"  ", -1}})
    EXPECT_EQ(ElementFromSymbolText(c.text), c.Z) << '"' << c.text << '"';
}

TEST(Celement, SetDerivesMassNumberParityAndCharge) {
  struct Case {
    int Z, N, Q;
    bool elementMode;
    int wantZ, wantN, wantA, wantQ;
  };
  // A negative N in element mode is filled from the atomic weight, so uranium gets 238 - 92 = 146;
  // with the mode off it becomes 0. A charge of -1, or 0 for carbon, ends up as Z.
  const Case cases[] = {
      {0, 0, 0, false, 0, 0, 0, 0},       // a gamma
      {-5, -1, -1, true, 1, 0, 1, 1},     // element mode: hydrogen-1
      {92, -1, -1, true, 92, 146, 238, 92},
      {92, -1, -1, false, 92, 0, 92, 92},
      {17, -1, 10, true, 17, 18, 35, 10},  // chlorine 35.453 rounds down
      {6, 8, 0, false, 6, 8, 14, 6},
  };
  for (const Case& c : cases) {
    Celement e(c.Z, c.N, c.Q, c.elementMode);
    EXPECT_EQ(e.GetZ(), c.wantZ) << c.Z;
    EXPECT_EQ(e.GetN(), c.wantN) << c.Z;
    EXPECT_EQ(e.GetA(), c.wantA) << c.Z;
    EXPECT_EQ(e.GetQ(), c.wantQ) << c.Z;
    // Parity packs two flags, 2 for odd Z and 1 for odd N: chlorine-35 with Z = 17, N = 18 gives
    // 2.
    EXPECT_EQ(e.GetParity(), 2 * (c.wantZ % 2) + c.wantN % 2);
  }
  Celement uranium;
  // The code is Z * 1000 + N, while Is takes A before Z.
  uranium.SetFromZNCode(92146);
  EXPECT_TRUE(uranium.Is(238, 92));
  EXPECT_EQ(uranium.GetZNCode(), 92146);
}

// The weight rounds to the nearest mass number; a weight no nucleus has (at most Z, more than
// Z + 500, not a number, infinite) gives N = 0 and the weight Z.
TEST(Celement, AtomicWeightGivesTheNearestMassNumber) {
  struct Case {
    double weight, kept;
    int N;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // 504 is the last weight accepted for Z = 4, being Z + 500. The huge, infinite and not-a-number
  // weights have no defined conversion to int, so they must be refused before one is made.
  for (const Case& c : {Case{9.0122, 9.0122, 5}, {9.6, 9.6, 6}, {504, 504, 500}, {505, 4, 0}, {4, 4, 0},
                        {-3, 4, 0}, {1e200, 4, 0}, {-1e200, 4, 0}, {inf, 4, 0}, {-inf, 4, 0},
                        {std::nan(""), 4, 0}}) {
    // Starts with N = 5 so that a refused weight visibly resets N to 0 instead of leaving it
    // alone.
    Celement beryllium(4, 5);
    beryllium.SetAtomicWeight(c.weight);
    EXPECT_EQ(beryllium.GetN(), c.N) << c.weight;
    EXPECT_EQ(beryllium.GetA(), 4 + c.N) << c.weight;
    EXPECT_EQ(beryllium.GetAtomicWeight(), c.kept) << c.weight;
  }
}

TEST(Celement, GammaHasNoMassAndAFixedText) {
  Celement gamma(0, 0, 0, false);
  EXPECT_TRUE(gamma.IsEmpty());
  EXPECT_EQ(gamma.GetText(1), "gamma");
  EXPECT_EQ(gamma.GetAtomicMass(), 0);
  EXPECT_EQ(gamma.GetIonMass(), 0);
}

TEST(Celement, ParseReadsMassSymbolAndCharge) {
  struct Case {
    const char* text;
    int Z, A, Q;
    const char* rewritten;
  };
  // Two-character symbols win over a letter followed by a charge: 12C6 reads as C6, and the
  // written 12 could not hold 126 protons, so A comes out as 315. A blank, as in "12C 6", keeps
  // the charge apart.
  const Case cases[] = {
      {"238u", 92, 238, 92, "238U"},
      {"40ar18", 18, 40, 18, "40Ar18"},
      {"40Ar99", 18, 40, 18, "40Ar99"},    // a charge above Z is ignored
      {"238 U 92", 92, 238, 92, "238 U 92"},
      {"58ni28+", 28, 58, 28, "58Ni28+"},
      {"12C 6", 6, 12, 6, "12C 6"},
      {"u", 92, 238, 92, "U"},             // mass number from the atomic weight
      {"n", 7, 14, 7, "N"},                // the neutron entry never matches
      {"xx", 1, 1, 1, "Xx"},               // no symbol: hydrogen-1
      {"", 1, 1, 1, ""},
      {"12C6", 126, 315, 126, "12C6"},     // C6 is the symbol of element 126
      {"0C", 1, 1, 1, "0C"},               // mass number 0 finishes at once
      {"14c;comment", 6, 14, 6, "14C;comment"},
  };
  for (const Case& c : cases) {
    // Parse needs a string it can modify, since it corrects the case of the symbol in place, even
    // where the charge is ignored.
    std::string text = c.text;
    Celement e;
    e.Parse(text);
    EXPECT_EQ(e.GetZ(), c.Z) << c.text;
    EXPECT_EQ(e.GetA(), c.A) << c.text;
    EXPECT_EQ(e.GetQ(), c.Q) << c.text;
    EXPECT_EQ(text, c.rewritten) << c.text;
    EXPECT_TRUE(e.GetElementMode());
  }
}

TEST(Celement, GetTextModesAndTags) {
  Celement carbon(6, 6, 6, true);
  struct Case {
    int mode;
    bool keepBlank;
    int tag;
    const char* text;
  };
  // Mode 0 gives mass and symbol, 1 adds the charge, 7 gives the symbol alone, and 10 and 11
  // enclose raised parts in dollar signs. A tag of -1 or an unknown one such as 12 adds nothing.
  // The keepBlank flag retains the padding of one-letter symbols.
  const Case cases[] = {
      {0, false, -1, "12C"},         {0, true, -1, "12C "},
      {1, false, 0, "12C6+_ProjFrag"}, {10, false, 100, "$12$C$FA$"},
      {7, false, -1, "C"},           {7, true, -1, "C "},
      {11, false, -1, "$12$C$6+$"},  {0, false, 777, "12C[beam]"},
      {0, false, 205, "12C$AM$"}, {0, false, -100, "12C_ProjFrag"},
      {0, false, 12, "12C"},
  };
  for (const Case& c : cases) EXPECT_EQ(carbon.GetText(c.mode, c.keepBlank, c.tag), c.text) << c.mode << " " << c.tag;

  // A one-digit mass number is padded on the left to two characters.
  EXPECT_EQ(Celement(2, 2, 2, true).GetText(), " 4He");
  EXPECT_EQ(Celement(160, 240, -1, true).GetText(), "400G0");
  EXPECT_EQ(Celement(205, 300, -1, true).GetText(7), "K5");
}

TEST(Celement, SettingNucleusComparesZAndAWithTheProjectile) {
  Cproj beam(28, 30, 28, 100, 1, kPnA);
  gProjectile = &beam;
  // The charge of 5 differs from the beam's 28 and is ignored; one neutron more is enough to fail.
  EXPECT_TRUE(Celement(28, 30, 5, true).IsSettingNucleus());
  EXPECT_FALSE(Celement(28, 31, 28, true).IsSettingNucleus());
  // Clears the pointer before the local beam goes out of scope, and also sets up the case without
  // a projectile.
  gProjectile = nullptr;
  EXPECT_FALSE(Celement(28, 30, 28, true).IsSettingNucleus());
}

TEST(Celement, IonMassRemovesElectronMasses) {
  Celement carbon(6, 6, 6, true);
  // Without a mass table the mass excess is 0: 12C keeps A exactly.
  EXPECT_DOUBLE_EQ(carbon.GetAtomicMass(), 12.0);
  // Six electron masses, converted from MeV to atomic mass units, come off; electron binding
  // energy is not included.
  EXPECT_DOUBLE_EQ(carbon.GetNuclearMass(), 12.0 - 6 * kElectronMassMeV * kInverseAtomicMassUnitMeV);
  // Charges outside 0 to Z are limited: -3 acts as a neutral atom and 11 as a bare nucleus.
  EXPECT_DOUBLE_EQ(carbon.GetMassWithCharge(-3), carbon.GetMassWithCharge(0));
  EXPECT_DOUBLE_EQ(carbon.GetMassWithCharge(11), carbon.GetNuclearMass());
  EXPECT_DOUBLE_EQ(carbon.GetIonMass(), carbon.GetNuclearMass());
}

}  // namespace
}  // namespace zefa
