#include "deexcitation/fission_barrier.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <utility>

#include "testing/mutated_inputs.h"

#include <cmath>

#include "deexcitation/barrier_fit.h"
#include "deexcitation/fission_barrier_table.h"
#include "deexcitation/rotating_liquid_drop.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/followed_table_files.h"
#include "foundation/half_lives.h"
#include "foundation/ionization.h"
#include "foundation/mass_formula.h"
#include "foundation/nucleus.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/isomer_list.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

TEST(FissionBarrierTable, ReadsLinesAndGivesMarkers) {
  s_FB_table table;
  EXPECT_EQ(FissionBarrierLookup(table, 238, 92, kLargerBarrier), kEmptyBarrierTable);
  const TableLineNotes notes = ReadFissionBarrierText(table,
                         "# Z A inner outer\r\n"
                         "92 238 6.3 5.5\r\n"
                         "94 240 0 5.2\n"
                         "90 232 6.0\n"
                         "# 96 248 1 1\n"
                         "95 241 x 4.0\n"
                         "93 237\n"
                         "93.5 237 5 5\n"
                         "-1 10 5 5\n"
                         "98 252 1.0 2.0\n"
                         "98 252 4.5 3.5 " + std::string(300, 'z') + "\n");
  const struct {
    int A, Z, selector;
    double expected;
  } cases[] = {
      {238, 92, kInnerBarrier, 6.3},   {238, 92, kOuterBarrier, 5.5},   {238, 92, kLargerBarrier, 6.3},
      {240, 94, kInnerBarrier, -777},  {240, 94, kOuterBarrier, 5.2},   {240, 94, kLargerBarrier, 5.2},
      {232, 90, kOuterBarrier, -777},  {232, 90, kLargerBarrier, 6.0},  {241, 95, kInnerBarrier, -777},
      {252, 98, kInnerBarrier, 4.5},   {252, 98, 3, -777},              {248, 96, kInnerBarrier, -776},
      {237, 93, kInnerBarrier, -776},  {10, -1, kInnerBarrier, -776},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FissionBarrierLookup(table, c.A, c.Z, c.selector), c.expected) << c.Z << " " << c.A << " " << c.selector;
  EXPECT_EQ(table.Count(), 5);
  EXPECT_EQ(notes.skipped, (std::vector<int>{7, 8, 9}));  // the lines of no entry but comments
  EXPECT_EQ(notes.endlessLine, 0);
  EXPECT_TRUE(FissionBarrierFind(table, 240, 94));
  EXPECT_EQ(table.Cursor()->GetA(), 240);
  EXPECT_FALSE(FissionBarrierFind(table, 1, 1));
  EXPECT_EQ(table.Cursor(), nullptr);
}

TEST(FissionBarrierTable, HugeNumbersNeitherOverflowNorCollideNorStoreInfinity) {
  s_FB_table table;
  ReadFissionBarrierText(table,
                         "1 1000 4.0 5.0\n2 1 6.0 7.0\n2147483647 2147483647 1 2\n"
                         "90 232 inf nan\n91 233 1e999 3\n");
  EXPECT_EQ(FissionBarrierLookup(table, 1000, 1, kInnerBarrier), 4.0);
  EXPECT_EQ(FissionBarrierLookup(table, 1, 2, kInnerBarrier), 6.0);
  EXPECT_EQ(FissionBarrierLookup(table, 2147483647, 2147483647, kOuterBarrier), 2.0);
  EXPECT_EQ(FissionBarrierLookup(table, 232, 90, kLargerBarrier), -777);
  EXPECT_EQ(FissionBarrierLookup(table, 233, 91, kLargerBarrier), 3.0);
}

TEST(FissionBarrierTable, MissingFileLeavesTheTableEmpty) {
  s_FB_table table("/nonexistent/fis-barrier-user.dat");
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_FALSE(ReadFissionBarrierTable(table, "/nonexistent/fis-barrier-user.dat"));
}

// A table file rewritten under its name and read again: the table and its change count follow
// the contents, and reading unchanged contents again changes nothing.
TEST(FissionBarrierTable, ReadAgainFollowsTheFile) {
  const testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() + "/bin");
  const ScopedValue<std::string> program(gProgramDir, folder.Path());
  const ScopedValue<std::array<std::string, 4>> files(gFissionBarrierFiles, {"barriers.dat", "", "", ""});
  const std::array<s_FB_table, 4> held = gFissionBarrierTables;
  const auto write = [&](const char* text) { std::ofstream(folder.Path() + "/bin/barriers.dat") << text; };
  write("92 238 6.3 5.5\n");
  LoadFissionBarrierTables();
  const unsigned changes = FissionBarrierTableChanges();
  LoadFissionBarrierTables();
  EXPECT_EQ(FissionBarrierTableChanges(), changes);
  write("92 238 4.0 5.5\n");
  LoadFissionBarrierTables();
  EXPECT_EQ(FissionBarrierTableChanges(), changes + 1);
  EXPECT_EQ(FissionBarrierLookup(gFissionBarrierTables[0], 238, 92, kInnerBarrier), 4.0);
  gFissionBarrierTables = held;
}

// Followed at the start of a calculation: a table is read again when its file changed in size,
// time or presence, and counted a change only when its entries did.
TEST(FissionBarrierTable, FollowingReadsAChangedFileAgain) {
  const testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() + "/bin");
  const ScopedValue<std::string> program(gProgramDir, folder.Path());
  const ScopedValue<std::array<std::string, 4>> files(gFissionBarrierFiles, {"barriers.dat", "", "", ""});
  const std::array<s_FB_table, 4> held = gFissionBarrierTables;
  const std::string path = folder.Path() + "/bin/barriers.dat";
  const auto write = [&](const char* text) { std::ofstream(path) << text; };
  write("92 238 6.3 5.5\n");
  LoadFissionBarrierTables();
  const unsigned changes = FissionBarrierTableChanges();
  struct Case {
    const char* step;
    std::function<void()> change;
    bool changed;
    double inner;  // of 238U afterwards
  };
  const Case cases[] = {
      {"nothing", [] {}, false, 6.3},
      {"rewritten, the same size", [&] { write("92 238 4.0 5.5\n"); }, true, 4.0},
      {"a comment added", [&] { write("# barriers\n92 238 4.0 5.5\n"); }, false, 4.0},
      {"removed", [&] { std::filesystem::remove(path); }, true, kEmptyBarrierTable},
      {"written again", [&] { write("92 238 6.3 5.5\n"); }, true, 6.3},
  };
  unsigned expected = changes;
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(FollowFissionBarrierFiles(), c.changed) << c.step;
    expected += c.changed ? 1 : 0;
    EXPECT_EQ(FissionBarrierTableChanges(), expected) << c.step;
    EXPECT_EQ(FissionBarrierLookup(gFissionBarrierTables[0], 238, 92, kInnerBarrier), c.inner) << c.step;
  }
  gFissionBarrierTables = held;
}

TEST(BarrierFit, RangeAndLightNuclei) {
  for (int L : {0, 30, 200}) EXPECT_EQ(BarFit(20, 10, L).barrier, 50.0) << L;
  EXPECT_EQ(BarFit(290, 115, 0).barrier, -1);   // Z > 111
  EXPECT_EQ(BarFit(260, 104, 10).barrier, -1);  // Z > 102 with spin
  EXPECT_EQ(BarFit(100, 60, 0).barrier, -1);    // below the fit's A range
  EXPECT_EQ(BarFit(160, 40, 10).barrier, -1);   // outside the range with spin
  EXPECT_GT(BarFit(160, 40, 0).barrier, 0);
}

TEST(BarrierFit, PublishedCheckValues) {
  struct Case {
    int Z, A, L;
    double groundState, barrier, maxL;  // maxL < 0: not checked
  };
  const Case cases[] = {
      {28, 58, 0, 0.0, 33.14, 46.1},    {28, 58, 25, 21.36, 19.50, 46.1}, {28, 58, 40, 49.66, 2.97, -1},
      {65, 153, 0, 0.0, 28.88, 82.3},   {65, 153, 50, 19.00, 16.16, -1},  {65, 153, 80, 45.24, 0.26, -1},
      {93, 229, 0, 0.0, 3.76, 68.1},    {93, 229, 45, 8.21, 1.26, 68.1},
  };
  for (const Case& c : cases) {
    const BarFitResult r = BarFit(c.A, c.Z, c.L);
    EXPECT_NEAR(r.barrier, c.barrier, 0.01) << c.Z << " " << c.A << " " << c.L;
    EXPECT_NEAR(r.groundStateEnergy, c.groundState, 0.01) << c.Z << " " << c.A << " " << c.L;
    if (c.maxL > 0) {
      EXPECT_NEAR(r.maxAngularMomentum, c.maxL, 0.1) << c.Z << " " << c.A;
    }
  }
  // Above its Lmax the nucleus has neither barrier nor ground-state energy.
  const BarFitResult beyond = BarFit(58, 28, 47);
  EXPECT_EQ(beyond.barrier, 0.0);
  EXPECT_EQ(beyond.groundStateEnergy, 0.0);
}

TEST(BarrierFit, MacroscopicBarriersAlongTheValley) {
  // The fit's barriers fall with the fissility and agree with the liquid-drop
  // systematics within the known difference of the two models.
  double previous = 1e50;
  for (const auto& [A, Z] : {std::pair{170, 70}, {208, 82}, {238, 92}, {252, 98}}) {
    const double b = BarFit(A, Z, 0).barrier;
    EXPECT_LT(b, previous) << Z;
    EXPECT_NEAR(b / LiquidDropFissionBarrier(A, Z), 0.8, 0.1) << Z;
    previous = b;
  }
}

TEST(BarrierFit, FallsSmoothlyWithSpinToItsLimit) {
  for (const auto& [A, Z] : {std::pair{170, 70}, {208, 82}, {238, 92}}) {
    const BarFitResult zero = BarFit(A, Z, 0);
    ASSERT_GT(zero.maxAngularMomentum, 10) << Z;
    double previous = zero.barrier;
    for (int L = 1; L <= static_cast<int>(zero.maxAngularMomentum); ++L) {
      const BarFitResult r = BarFit(A, Z, L);
      EXPECT_LE(r.barrier, previous + 1e-9) << Z << " " << L;
      EXPECT_LT(previous - r.barrier, 0.1 * zero.barrier) << Z << " " << L;  // no jump, also at L20
      previous = r.barrier;
    }
    EXPECT_EQ(BarFit(A, Z, static_cast<int>(zero.maxAngularMomentum) + 1).barrier, 0.0);
  }
}

TEST(RotatingLiquidDrop, PublishedNoSpinBarriers) {
  // With y = 0 the barrier is Es times the published row (offset 0.999 of a column).
  const double A = 40, Z = 20;  // N = Z: s = 1
  const double x = Fissility(A, Z);
  const double Es = 17.9439 * std::pow(A, 2.0 / 3.0);
  const double gx = 20 * x + 0.999;
  const double cx = gx - static_cast<int>(gx);  // between x = 0.15 (0.208) and 0.20 (0.195)
  EXPECT_NEAR(FisRot(A, Z, 0), Es * (0.208 + cx * (0.195 - 0.208)), 1e-9);
  // Heavy nuclei: b(x, 0) Es interpolated in the published rows.
  const struct {
    double A, Z, barrier;
  } heavy[] = {{238, 92, 6.05}, {208, 82, 14.68}, {170, 70, 29.37}};
  for (const auto& h : heavy) EXPECT_NEAR(FisRot(h.A, h.Z, 0) / h.barrier, 1.0, 0.005) << h.Z;
}

TEST(RotatingLiquidDrop, BarrierFallsWithSpinUntilItVanishes) {
  for (const auto& [A, Z] : {std::pair{238.0, 92.0}, {208.0, 82.0}, {170.0, 70.0}, {150.0, 62.0}, {60.0, 28.0}}) {
    const int vanishing = FisRotVanishingL(A, Z);
    ASSERT_GT(vanishing, 20) << Z;
    ASSERT_LE(vanishing, 300) << Z;
    double previous = FisRot(A, Z, 0);
    for (double L = 0.5; L < vanishing; L += 0.5) {
      const double b = FisRot(A, Z, L);
      EXPECT_LE(b, previous + 1e-12) << Z << " " << L;
      previous = b;
    }
    EXPECT_GT(FisRot(A, Z, vanishing - 1), 0.0) << Z;
    EXPECT_LE(FisRot(A, Z, vanishing), 0.0) << Z;
  }
  EXPECT_LT(FisRotVanishingL(238, 92), FisRotVanishingL(150, 62));
}

TEST(RotatingLiquidDrop, YrastEnergyOnTheTableNodesAndBetween) {
  // N = Z nuclei (s = 1) placed on a column of each table; L puts y on a row.
  struct Case {
    double x, y, h;  // published (Egs - Erot) / Es at the node
  } nodes[] = {{0.15, 0.3, -0.0497}, {0.35, 0.2, -0.029}, {0.70, 0.05, -0.00392}, {0.60, 0.12, -0.0226}};
  for (const Case& c : nodes) {
    const double Z = 2 * c.x / 0.019655, A = 2 * Z;
    const double L = std::sqrt(c.y * std::pow(A, 2.3333) / 1.9254);
    const double Erot = 34.548 * L * L / std::pow(A, 1.6667);
    const double Es = 17.9439 * std::pow(A, 0.66667);
    EXPECT_NEAR(YrastEnergy(A, Z, L), Erot + c.h * Es, 1e-6 * Es) << c.x << " " << c.y;
  }
  // Continuous across the rows of all three tables (y = 0.01 k includes every row).
  for (const auto& [A, Z] : {std::pair{238.0, 92.0}, {120.0, 50.0}, {40.0, 20.0}}) {
    const double s = 1 - 1.7826 * std::pow((A - 2 * Z) / A, 2);
    for (int k = 1; k <= 100; ++k) {
      const double L = std::sqrt(0.01 * k * std::pow(A, 2.3333) * s / 1.9254);
      EXPECT_NEAR(YrastEnergy(A, Z, L + 1e-6), YrastEnergy(A, Z, L - 1e-6), 1e-3) << Z << " " << L;
    }
  }
}

TEST(LiquidDrop, FissilityAndLegendre) {
  EXPECT_NEAR(Fissility(238, 92), (0.7053 / (2 * 17.9439)) * (92.0 * 92 / 238) / (1 - 1.7826 * std::pow(54.0 / 238, 2)),
              1e-12);
  EXPECT_EQ(Fissility(10, 0), 0.001);  // no positive asymmetry factor
  double p[5];
  LegendrePolynomials(0.5, 5, p);
  const double expected[5] = {1, 0.5, -0.125, -0.4375, -0.2890625};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(p[k], expected[k], 1e-15) << k;
}

class FissionBarrierTest : public ::testing::Test {
 protected:
  void TearDown() override {
    *gOptions = ProgramOptions();
    FreeFissionBarrierTables();
  }
};

TEST_F(FissionBarrierTest, LightNucleiKeepFiftyMeV) {
  for (double factor : {0.5, 1.0, 2.0})
    EXPECT_EQ(FissionBarrier(20, 10, 40, factor, 0, false), 50.0) << factor;
}

TEST_F(FissionBarrierTest, OddEvenCorrection) {
  EXPECT_NEAR(FissionBarrierOddEvenCorrection(Celement(79, 117)), (2.5 + 9.0) / 14, 1e-12);
  EXPECT_EQ(FissionBarrierOddEvenCorrection(Celement(80, 116)), 0.0);
  EXPECT_NEAR(FissionBarrierOddEvenCorrection(Celement(80, 117)), 2.5 / std::sqrt(197.0), 1e-12);
  EXPECT_EQ(FissionBarrierOddEvenCorrection(Celement(1, 2)), 0.0);
}

TEST_F(FissionBarrierTest, FactorAndCorrectionsOfTheModels) {
  const Celement uranium(92, 146);
  gOptions->FissionBarrierShell = 0;
  gOptions->FissionBarrierOddEven = 0;
  for (int model : {0, 1, 2}) {
    const double full = FissionBarrierOf(uranium, 0, 1.0, model, false);
    EXPECT_GT(full, 0) << model;
    EXPECT_NEAR(FissionBarrierOf(uranium, 0, 0.5, model, false), full / 2, 1e-12) << model;
  }
  gOptions->FissionBarrierShell = 1;
  const Celement odd(93, 146);
  gOptions->FissionBarrierOddEven = 1;
  EXPECT_NEAR(FissionBarrierOf(odd, 0, 1.0, 2, false),
              LiquidDropFissionBarrier(239, 93) - ShellCorrectionEnergy(odd) + 9.0 / std::sqrt(239.0), 1e-9);
  // Negative arguments take the options.
  gOptions->FissionBarrierMode = 2;
  gOptions->FissionBarrierFactor = 0.5;
  EXPECT_DOUBLE_EQ(FissionBarrier(238, 92, 0, -1, -1, false), FissionBarrier(238, 92, 0, 0.5, 2, false));
}

TEST_F(FissionBarrierTest, BarFitFallsBackToFisRot) {
  gOptions->FissionBarrierShell = 0;
  gOptions->FissionBarrierOddEven = 0;
  EXPECT_DOUBLE_EQ(FissionBarrier(290, 115, 0, 1, 0, false), FisRot(290, 115, 0));
  const int beyond = static_cast<int>(BarFit(170, 70, 0).maxAngularMomentum) + 2;
  EXPECT_DOUBLE_EQ(FissionBarrier(170, 70, beyond, 1, 0, false), std::max(FisRot(170, 70, beyond), 0.0));
}

TEST_F(FissionBarrierTest, TablesGiveTheirValueOrFallBack) {
  ReadFissionBarrierText(*FissionBarrierTableOfModel(3), "92 238 6.3 5.5\n");
  ReadFissionBarrierText(*FissionBarrierTableOfModel(4), "92 238 5.6 5.9\n");
  gOptions->VanishMode = 2;  // no spin dependence
  // A table value takes no factor and no correction.
  EXPECT_DOUBLE_EQ(FissionBarrier(238, 92, 10, 0.5, 3, false), 6.3);
  EXPECT_DOUBLE_EQ(FissionBarrier(238, 92, 0, 0.5, 4, false), 5.9);
  gOptions->VanishMode = 1;
  EXPECT_NEAR(FissionBarrier(238, 92, 20, 1, 3, false), 6.3 * FisRot(238, 92, 20) / FisRot(238, 92, 0), 1e-12);
  // Absent nucleus: the fallback model with its factor and corrections; none with noFallback.
  EXPECT_DOUBLE_EQ(FissionBarrier(240, 94, 0, 0.8, 4, false), FissionBarrier(240, 94, 0, 0.8, 1, true));
  EXPECT_EQ(FissionBarrier(240, 94, 0, 0.8, 4, true), 0.0);
  // An empty table falls back too.
  EXPECT_DOUBLE_EQ(FissionBarrier(238, 92, 0, 1, 6, false), FissionBarrier(238, 92, 0, 1, 1, true));
  EXPECT_EQ(FissionBarrier(238, 92, 0, 1, 7, false), 0.0);
}

TEST_F(FissionBarrierTest, SpinRatioBySelector) {
  EXPECT_EQ(BarrierAngularMomentumRatio(238, 92, 30, 2), 1.0);
  EXPECT_EQ(BarrierAngularMomentumRatio(238, 92, -1, 0), 1.0);
  EXPECT_NEAR(BarrierAngularMomentumRatio(238, 92, 20, 0), BarFit(238, 92, 20).barrier / BarFit(238, 92, 0).barrier,
              1e-12);
  // Above Z = 102 the fit's heaviest element with the same N/Z stands in.
  const int A = 102 + static_cast<int>(160 * 102.0 / 106 + 0.5);
  EXPECT_NEAR(BarrierAngularMomentumRatio(266, 106, 10, 0), BarFit(A, 102, 10).barrier / BarFit(A, 102, 0).barrier,
              1e-12);
}

TEST(FissionBarrierTable, MutatedTextsStoreOnlyFiniteBarriers) {
  const std::string sound = "# Z A inner outer\n92 238 6.3 5.5\n94 240 0 5.2\n90 232 5.8 6.0\n";
  for (const std::string& text : testing::MutatedInputs(sound, 1000)) {
    s_FB_table table;
    ReadFissionBarrierText(table, text);
    for (const auto& [A, Z] : {std::pair{238, 92}, std::pair{240, 94}, std::pair{232, 90}})
      for (const int selector : {kInnerBarrier, kOuterBarrier})
        ASSERT_TRUE(std::isfinite(FissionBarrierLookup(table, A, Z, selector))) << text;
  }
}

// Tables cut short, as a write broken off leaves them: the entries before the
// cut are used, the last line, which has no line end, is read when it reads
// whole, and one message names the file and that line. A line that cannot be
// read in the middle is named alone, not the comments and blank lines around
// it, and the entries before it are used (the half-life and mass tables end
// there, the others skip it).
struct CutTable {
  const char* file;  // below the folder's bin
  std::string text;  // the whole table
  std::size_t cut;   // the bytes the cut file keeps
  const char* comment;  // a comment line of the table's form; none when empty
  const char* bad;      // a line that cannot be read
  // From bin/<file> of the folder: read, or followed (read again only when changed).
  std::function<void(const std::string& folder, const std::string& file, bool follow)> load;
  std::function<void()> reload;       // the installation's again
  std::function<double()> lastEntry;  // the value of the cut line's entry
  double expected;
};

// The numbers of the lines a message names.
std::vector<int> NamedLines(const std::string& text) {
  std::vector<int> lines;
  const std::regex line("[Ll]ine (\\d+)");
  for (auto m = std::sregex_iterator(text.begin(), text.end(), line); m != std::sregex_iterator(); ++m)
    lines.push_back(std::stoi((*m)[1]));
  return lines;
}

TEST(CutTableFiles, AreNamedOnceWithTheirLastLineAndUseIt) {
  const std::array<std::string, 3> halfLifeFiles = gHalfLifeTableFiles;
  const std::array<std::string, 4> barrierFiles = gFissionBarrierFiles;
  const auto installed = [](const char* file) { return *ReadFileText(testing::ProgramDir() + "/bin/" + file); };
  std::optional<s_ionization> ionization;
  const ScopedValue<s_ionization*> ionizationInForce(gIonization, nullptr);
  const ScopedValue<std::string> ionizationFile(gIonizationFile, gIonizationFile);
  CSfile crossSections;
  crossSections.storeInExperiment = 0;  // the store follows its file
  const ScopedValue<CSfile*> crossSectionsInForce(gUserCrossSections, &crossSections);
  const CutTable tables[] = {
      {"fis-barrier-user.dat", installed("fis-barrier-user.dat"), 200, "# a comment", "x",
       [](const std::string& folder, const std::string& file, bool follow) {
         const ScopedValue<std::string> program(gProgramDir, folder);
         gFissionBarrierFiles = {file, "", "", ""};
         follow ? static_cast<void>(FollowFissionBarrierFiles()) : LoadFissionBarrierTables();
       },
       [&] {
         gFissionBarrierFiles = barrierFiles;
         LoadFissionBarrierTables();
       },
       [] { return FissionBarrierLookup(gFissionBarrierTables[0], 199, 80, kInnerBarrier); }, 18.2},
      {"alpha_halflives.ztime", installed("alpha_halflives.ztime"), 200, "! a comment", "x",
       [](const std::string& folder, const std::string& file, bool follow) {
         gHalfLifeTableFiles[kAlphaHalfLifeTable] = folder + "/bin/" + file;
         follow ? static_cast<void>(FollowHalfLifeFiles()) : LoadHalfLifeTables();
       },
       [&] {
         gHalfLifeTableFiles = halfLifeFiles;
         LoadHalfLifeTables();
       },
       [] {
         const ScopedValue<int> started(gInitStage, 2);  // the table's own cells
         return HalfLifeTableValue(kAlphaHalfLifeTable, Celement(53, 59));
       },
       2.783},
      {"ionization.csv", installed("ionization.csv"), 214, "", "26,x,7.9",  // "4,1,217.7185846,1,1s" cut in its reference
       [&](const std::string& folder, const std::string& file, bool follow) {
         gIonizationFile = folder + "/bin/" + file;
         if (follow) return static_cast<void>(FollowTableFiles());
         gIonization = &ionization.emplace();  // the program's table, followed
       },
       [] { gIonization = nullptr; }, [] { return gIonization->GetIonizationEnergy(4, 3); }, 217.7185846},
      // The row of tin cut after N = 99: its cells up to there are used.
      {"table2016.iso", installed("table2016.iso"), 50 * (kChartRowLength + 1) + 100, "", "00x0",
       [](const std::string& folder, const std::string&, bool follow) {
         const ScopedValue<std::string> work(gWorkDir, folder);
         follow ? static_cast<void>(FollowTableFiles()) : static_cast<void>(ReadNuclideStateTable());
       },
       [] { gNuclideStateTable.clear(); }, [] { return NuclideStateAt(50, 70); }, kStateStable},
      {"isomers.txt", installed("isomers.txt"), 200, "", "xyz,1,2",  // cut in "67Fe,0,1"
       [](const std::string& folder, const std::string&, bool follow) {
         const ScopedValue<std::string> program(gProgramDir, folder + "/");
         follow ? static_cast<void>(FollowTableFiles()) : ReadIsomerList();
       },
       [] { ReadIsomerList(); }, [] { return FindListedIsomer(Celement(26, 41)) >= 0 ? 1.0 : 0.0; }, 1},
      {"reactions.cs", "!made by hand\n6 6 12.5 R0\n7 7 3.5 0.2 R2\n8 8 1.25 0.5 R4\n92 146 1e-3 2e-4 R1\n", 48,
       "! a comment", "6 x 1",  // cut in "8 8 1.25 0.5 R4": 1.2 mb of the main mechanism
       [&](const std::string& folder, const std::string& file, bool follow) {
         if (follow) return static_cast<void>(FollowTableFiles());
         crossSections.Clear();
         crossSections.SetFileName(folder + "/bin/" + file, {}, FileNameSource::kUser);
         crossSections.Read();
       },
       [] { gUserCrossSections = nullptr; },
       [&] { return crossSections.FindCrossSection(Celement(8, 8, 8, true), -1); }, 1.2},
  };
  auto& user = static_cast<RecordingUserChannel&>(User());
  for (const CutTable& t : tables) {
    const testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "/bin");
    const std::string cut = t.text.substr(0, t.cut);
    ASSERT_NE(cut.back(), '\n') << t.file;
    const std::string path = folder.Write(std::string("bin/") + t.file, cut);
    const int lastLine = static_cast<int>(std::count(cut.begin(), cut.end(), '\n')) + 1;
    user.Clear();
    t.load(folder.Path(), t.file, false);
    EXPECT_NEAR(t.lastEntry(), t.expected, 1e-6) << t.file;
    ASSERT_EQ(user.Messages().size(), 1u) << t.file;
    const std::string& said = user.Messages()[0].text;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(Format("Line %d, the last, has no line end", lastLine)), std::string::npos) << said;
    EXPECT_NE(said.find("It was read."), std::string::npos) << said;
    EXPECT_EQ(NamedLines(said), std::vector<int>{lastLine}) << said;
    // Followed unchanged, nothing more is said.
    t.load(folder.Path(), t.file, true);
    EXPECT_EQ(user.Messages().size(), 1u) << t.file;
    // The cut line ended, then a comment, a line that cannot be read in place
    // of the line that followed the cut one and a blank line (a half-life
    // table ends at either).
    std::string middle = cut + "\n";
    if (*t.comment) middle += std::string(t.comment) + "\n";
    const int badLine = lastLine + (*t.comment ? 1 : 0) + 1;
    const std::size_t after = t.text.find('\n', t.text.find('\n', t.cut) + 1) + 1;
    middle += std::string(t.bad) + "\n \n" + t.text.substr(after);
    folder.Write(std::string("bin/") + t.file, middle);
    user.Clear();
    t.load(folder.Path(), t.file, true);
    EXPECT_NEAR(t.lastEntry(), t.expected, 1e-6) << t.file;
    ASSERT_EQ(user.Messages().size(), 1u) << t.file;
    const std::string& named = user.Messages()[0].text;
    EXPECT_NE(named.find(path), std::string::npos) << named;
    EXPECT_EQ(NamedLines(named), std::vector<int>{badLine}) << named;
    t.reload();
  }
  user.Clear();
}

}  // namespace
}  // namespace zefa
