/*
 * Follows nuclear masses from their sources to the caller: the mass formula, the database and user
 * tables, and the working table built from them. A three-part code selects the source, and most
 * tests run on a fixture that installs a model over a temporary work folder. Tables are filled
 * cell by cell or from small files, then queried, written out and read again. Loading a cell does
 * not by itself reach the working table; a rebuild or an applied code change does that.
 */
#include "foundation/mass_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/constants.h"
#include "foundation/followed_table_files.h"
#include "foundation/mass_formula.h"
#include "foundation/mass_table.h"
#include "foundation/nucleus.h"
#include "foundation/tests/mass_model_fixture.h"
#include "platform/system/user_channel.h"

namespace zefa {
namespace {

using MassModel = testing::MassModelTest;

TEST(MassCode, ClampsEachPart) {
  // The parts combine as first * 10000 + second * 100 + third. Here 5 is limited to 1, -1 to 0 and
  // 7 to 2, which gives 10002.
  EXPECT_EQ(s_mass::MakeCode(5, -1, 7), 10002);
  EXPECT_EQ(s_mass::MakeCode(0, 2, 1), 201);
  s_mass model(0, 0, 2);
  EXPECT_EQ(model.GetCode(), 2);
  // A negative part means "keep" in SetCode, unlike in MakeCode: 0, 0, 2 becomes 0, 1, 2, and the
  // next call keeps that 1 to give 10100.
  EXPECT_EQ(model.SetCode(-1, 1, -1), 102);
  EXPECT_EQ(model.SetCode(1, -1, 0), 10100);
  // IsCode still matches the constructor's code, although SetCode has already returned two others.
  EXPECT_TRUE(model.IsCode(0, 0, 2));
}

TEST(FormulaBindingEnergy, LightCorrectionsReplaceShellTerms) {
  // Arguments are A, Z, formula number and the switch for the light-nucleus corrections, which are
  // worth 4.65 for A = 2, Z = 1.
  EXPECT_NEAR(FormulaBindingEnergy(2, 1, 2, true) - FormulaBindingEnergy(2, 1, 2, false), 4.65, 1e-12);
  EXPECT_EQ(FormulaBindingEnergy(0, 0, 2, true), kAbsentValue);
  EXPECT_EQ(FormulaBindingEnergy(12, 6, 3, true), kAbsentValue);
  // Formula 1 and 2 differ only in coefficients; formula 0 has a symmetry term.
  EXPECT_GT(FormulaBindingEnergy(208, 82, 0, false), 1500);
}

TEST(ShellTerm, VanishesAtItsRangeAndPeaksAtTheMagicPair) {
  const double S = 12.21, W = 7.48, R = 24.038, k = 0.879, r = R / W;
  // At the magic pair the peak is lowered by 1 / (r * r + 1), about 0.088, leaving some 11.13 of
  // the 12.21. That same offset brings the term to zero at distance R, so it ends without a step.
  EXPECT_NEAR(ShellTerm(82, 126, 82, 126, S, W, R, k), S * (1 - 1 / (r * r + 1)), 1e-12);
  EXPECT_NEAR(ShellTerm(82 + R, 126, 82, 126, S, W, R, k), 0, 1e-12);
  // Beyond the range the result is exactly 0; the bare expression would turn negative there.
  EXPECT_EQ(ShellTerm(82 + R + 1, 126, 82, 126, S, W, R, k), 0);
}

TEST_F(MassModel, MassExcessByCode) {
  double error = 5;
  EXPECT_EQ(MassExcess(0, 0, &error, 201), 0);
  EXPECT_EQ(error, 0);
  const double formula = MassExcess(12, 6, &error, 10002);
  EXPECT_EQ(error, 0);
  EXPECT_NEAR(formula, 6 * kHydrogenMassExcess + 6 * kNeutronMassExcess - FormulaBindingEnergy(12, 6, 2, true), 1e-9);
  EXPECT_NEAR(BindingEnergy(12, 6, &error, 10002), FormulaBindingEnergy(12, 6, 2, true), 1e-9);
  // BindingEnergy reports the error of a formula value as absent, whereas MassExcess reports it as
  // 0.
  EXPECT_EQ(error, kAbsentValue);
}

TEST_F(MassModel, LookupOfNeutronsOutOfRangeAndBeforeLoading) {
  s_me_table& table = model_->Table(s_mass::kWorkingTable);
  double error = 5;
  // Z = 0 is answered as free neutrons: 10 * 8.0713171 MeV.
  EXPECT_NEAR(table.LookupAZ(10, 0, &error), 80.713171, 1e-9);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(table.LookupAZ(26 + 501, 26, &error), 0);
  gInitStage = 1;
  // Below start-up stage 2 the lookup returns the mass number itself, here 56, in place of a mass
  // excess.
  EXPECT_EQ(table.LookupAZ(56, 26, &error), 56);
}

TEST_F(MassModel, ReadsTableLinesAndReportsACutTable) {
  // The cast is valid only while the installed user channel is the recording one. Clearing it
  // first makes the single message counted below belong to this read.
  auto& user = static_cast<RecordingUserChannel&>(User());
  user.Clear();
  s_me_table& table = model_->Table(s_mass::kUserTable);
  // Keys are Z * 1000 + N, so 26030 is Z = 26, A = 56. The blank third line ends the table: 26031
  // is not taken in, yet Read still succeeds.
  ASSERT_TRUE(table.Read(folder_.Write("a.zme", "! iron\n26030 -6.06e+01 3.0e-03\n\n26031 -6.2e+01\n")));
  double error = 0;
  EXPECT_NEAR(table.LookupAZ(56, 26, &error), -60.6, 1e-5);
  EXPECT_NEAR(error, 0.003, 1e-9);
  EXPECT_EQ(table.GetTagAZ(56, 26), 1);
  EXPECT_EQ(table.Count(), 1);
  EXPECT_FALSE(table.HasValue(57, 26));
  EXPECT_NEAR(table.LookupAZ(3, 1), 14.9498, 1e-4);  // preset hydrogen
  EXPECT_EQ(table.CutAtLine(), 3);
  EXPECT_EQ(user.Messages().size(), 1u);
  // A table of no mass model (half-lives, branching ratios) holds only its file's cells.
  s_me_table halfLives(nullptr, 0, false);
  ASSERT_TRUE(halfLives.Read(folder_.Write("b.ztime", "26030 1.5e+02\n")));
  for (int A = 1; A <= 7; ++A) EXPECT_FALSE(halfLives.HasValue(A, 1)) << A;
  EXPECT_EQ(halfLives.Count(), 1);
  EXPECT_FALSE(table.Read(folder_ / "missing.zme"));
  EXPECT_NEAR(table.LookupAZ(56, 26), -60.6, 1e-5);  // unchanged
}

TEST_F(MassModel, ExtrapolatedCellsAreWrittenOnlyByWriteAll) {
  s_me_table& table = model_->Table(s_mass::kDatabaseTable);
  const double shift = 0.75;  // the table lies a constant amount above the formula
  // A constant offset over 21 isotopes lets the expected extrapolation be written down: the
  // formula value at A = 125 plus the same 0.75.
  for (int A = 100; A <= 120; ++A) table.LoadCell(A, 50, MassExcess(A, 50, nullptr, 10002) + shift, 0.01);
  double error = 0;
  EXPECT_NEAR(table.LookupAZ(125, 50, &error), MassExcess(125, 50, nullptr, 10002) + shift, 1e-3);
  // Tag 0 marks an extrapolated cell, tag 1 a loaded one.
  EXPECT_EQ(table.GetTagAZ(125, 50), 0);
  EXPECT_EQ(table.GetTagAZ(120, 50), 1);
  ASSERT_EQ(table.Write(folder_ / "given.zme"), 1);
  ASSERT_TRUE(table.WriteAll(folder_ / "all.zme"));
  // 50075 is Z = 50, N = 75, the extrapolated A = 125; the trailing blank stops the search from
  // matching a longer number.
  EXPECT_EQ(folder_.Read("given.zme").find("50075 "), std::string::npos);
  EXPECT_NE(folder_.Read("all.zme").find("50075 "), std::string::npos);
}

TEST_F(MassModel, MissingUserFileIsWrittenFromTheDatabase) {
  std::filesystem::create_directory(folder_ / "bin");
  model_->LoadDatabaseMasses();
  EXPECT_TRUE(model_->Created());
  EXPECT_EQ(model_->Path(), folder_.Path() + "/bin/AME2016.zme");
  model_->SetUserEntry(56, 26, -60.6, 0.003, 1, false);
  EXPECT_EQ(model_->SaveUserTable(), 1);
  // A second model finds the file through the same global work folder and file name. Created()
  // being false shows that it read the file instead of writing a new one.
  s_mass reread(0, 1, 2);
  reread.LoadDatabaseMasses();
  EXPECT_FALSE(reread.Created());
  EXPECT_NEAR(reread.LookupAZ(56, 26, nullptr, s_mass::kUserTable), -60.6, 1e-5);
}

TEST_F(MassModel, CodeSwitchRebuildsTheWorkingTable) {
  model_->Table(s_mass::kDatabaseTable).LoadCell(56, 26, -60.6, 0.003);
  // Keeping all three parts changes nothing, so ApplyCode returns false and the cell loaded above
  // needs the explicit Rebuild.
  model_->SetCode(-1, -1, -1);
  EXPECT_FALSE(model_->ApplyCode());
  model_->Rebuild();
  EXPECT_NEAR(model_->GetMassExcess(Celement(26, 30, 26, true)), -60.6, 1e-5);
  model_->SetCode(1, -1, -1);
  // A real change returns true and needs no separate Rebuild: the loaded -60.6 gives way to the
  // formula value.
  EXPECT_TRUE(model_->ApplyCode());
  EXPECT_EQ(model_->GetMassMethod(), 1);
  EXPECT_NEAR(model_->GetMassExcess(Celement(26, 30, 26, true)), MassExcess(56, 26, nullptr, 10002), 1e-4);
}

// The user's file edited on disk as a user edits it (same length, the
// modification time put back): the next follow reads it again, counts the
// change and rebuilds the working table made from it, as a new model reads it.
TEST_F(MassModel, EditedUserFileIsFollowed) {
  std::filesystem::create_directory(folder_ / "bin");
  const std::string path = folder_.Write("bin/AME2016.zme", "26030 -6.06e+01 3.0e-03\n");
  model_->Set(0, 1, 2);
  const Celement iron(26, 30, 26, true);
  ASSERT_NEAR(model_->GetMassExcess(iron), -60.6, 1e-5);
  EXPECT_FALSE(FollowTableFiles());
  const auto time = std::filesystem::last_write_time(path);
  folder_.Write("bin/AME2016.zme", "26030 -6.16e+01 3.0e-03\n");
  // With equal length and the old time restored, neither size nor time reveals the edit, so
  // following has to notice the content itself.
  std::filesystem::last_write_time(path, time);
  const unsigned changes = MassTableChanges();
  EXPECT_TRUE(FollowTableFiles());
  EXPECT_NE(MassTableChanges(), changes);
  // A change is reported once; the second call finds the file as last read.
  EXPECT_FALSE(FollowTableFiles());
  EXPECT_NEAR(model_->GetMassExcess(iron), -61.6, 1e-5);
  s_mass fresh(0, 1, 2);
  fresh.LoadDatabaseMasses();
  fresh.Rebuild();
  EXPECT_EQ(model_->GetMassExcess(iron), fresh.GetMassExcess(iron));
}

}  // namespace
}  // namespace zefa
