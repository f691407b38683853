/*
 * Tests a store of cross sections per nucleus and mechanism (CSfile) and the table of a
 * differential cross section (DifCcross). Many tests write a small file into a temporary folder,
 * read it, and compare entries, return codes and files written again. The fixture points
 * gCrossSectionFolder and gOptions at its own members, so relative names are looked up there and
 * lines without a mechanism get mechanism 3. Reading gives -1 without a usable name and -2 for a
 * missing file. A differential is integrated over the sphere, and its total becomes the entry's
 * cross section.
 */
#include "foundation/user_cross_sections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"
#include "foundation/mechanisms.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "testing/mutated_inputs.h"

namespace zefa {
namespace {

Celement Nucleus(int Z, int N) { return Celement(Z, N, Z, true); }

// A store over a temporary cross-section folder, main mechanism 3.
class UserCrossSections : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.MainMechanism = 3;
    savedOptions_ = gOptions;
    gOptions = &options_;
    gCrossSectionFolder = folder_.Path();
  }
  void TearDown() override {
    // The globals point to or name members of the fixture, so they must not keep these values
    // after the test.
    gOptions = savedOptions_;
    gCrossSectionFolder.clear();
  }
  ProgramOptions* savedOptions_ = nullptr;
  // Reads a file of the given text into the store.
  int ReadText(const std::string& text, int mode = 1) {
    // The store is not cleared first: entries that are already there stay, and the file's lines
    // can replace them.
    folder_.Write("in.cs", text);
    store_.SetFileName("in.cs");
    return store_.Read(mode);
  }
  ProgramOptions options_;
  testing::TempFolder folder_;
  CSfile store_;
};

TEST_F(UserCrossSections, WritesTheFileFormat) {
  store_.SetCrossSection(Nucleus(6, 6), 12.5, 1.2, 0);
  store_.SetCrossSection(Nucleus(8, 10), 3e-7, kAbsentValue, 11);
  ASSERT_EQ(store_.Write("out.cs", "first\n!second"), 1);
  // Comment lines get a leading ! unless they have one, and an error of kAbsentValue leaves no
  // field before the tag.
  EXPECT_EQ(folder_.Read("out.cs"), "!first\n!second\n6 6     12.5      1.2 R0\n8 10    3e-07 R11\n");
  EXPECT_EQ(store_.GetFileName(), "");  // a name given to Write is not stored
  EXPECT_EQ(store_.Write(), -1);
  EXPECT_EQ(store_.Write("no/such/folder/out.cs"), -2);
}

// Odd mechanisms carry an error of 1.2 and even ones 0, so both line forms go through the file. A
// stored 0 is written without a field and comes back as kAbsentValue, not as 0.
TEST_F(UserCrossSections, EveryMechanismTagReadsBackAsWritten) {
  for (int mechanism = 0; mechanism < kMechanismCount; ++mechanism)
    store_.SetCrossSection(Nucleus(6 + mechanism, 6), 12.5 + mechanism, mechanism % 2 ? 1.2 : 0, mechanism);
  store_.SetFileName("all.cs", "!run 7");
  ASSERT_EQ(store_.Write(), 1);
  CSfile back;
  back.SetFileName("all.cs");
  ASSERT_EQ(back.Read(), 1);
  ASSERT_EQ(back.Count(), kMechanismCount);
  for (int i = 0; i < kMechanismCount; ++i) {
    EXPECT_EQ(back.GetZ(i), 6 + i);
    EXPECT_EQ(back.GetN(i), 6);
    EXPECT_DOUBLE_EQ(back.GetCrossSection(i), 12.5 + i);
    EXPECT_EQ(back.GetMechanism(i), i);
    // Without an error the tag follows the cross section and reads as no value.
    EXPECT_DOUBLE_EQ(back.GetCrossSectionError(i), i % 2 ? 1.2 : kAbsentValue) << i;
  }
  EXPECT_EQ(back.GetComment(), "!run 7  ");
}

TEST_F(UserCrossSections, ReadsDataLinesAndSkipsBadOnes) {
  // Four lines are kept. The others have Z = 0, N = -1, a negative cross section, none at all or a
  // Z that is no number, or are empty; they do not change the result 1.
  ASSERT_EQ(ReadText("! first\n!second\n6 6 12.5\n7 7 3.5 R2\n8 8 1 0.5 r4\n9 9 2 0.1 R12\n"
                     "0 6 1\n6 -1 1\n6 7 -1\n6 8\nx 9 1\n\n"),
            1);
  ASSERT_EQ(store_.Count(), 4);
  // Without a tag, a missing error is 0 and the mechanism is the main one, 3; with a tag, a
  // missing error is kAbsentValue. r4 works like R4, and R12 falls back to 3.
  const struct {
    int Z;
    double error;
    int mechanism;
  } expected[] = {{6, 0, 3}, {7, kAbsentValue, 2}, {8, 0.5, 4}, {9, 0.1, 3}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(store_.GetZ(i), expected[i].Z);
    EXPECT_DOUBLE_EQ(store_.GetCrossSectionError(i), expected[i].error) << i;
    EXPECT_EQ(store_.GetMechanism(i), expected[i].mechanism) << i;
  }
  EXPECT_EQ(store_.GetComment(), "! first\r\n!second  ");
  EXPECT_TRUE(store_.Entry(0)->GetElementMode());
  EXPECT_EQ(store_.Entry(0)->GetQ(), 6);
}

TEST_F(UserCrossSections, HugeAndNonFiniteNumbersAreSkipped) {
  // 2147483648 is one more than a 32-bit int holds, and 1e999 overflows a double. In the last line
  // just the error is infinite, so the entry is kept with kAbsentValue as its error.
  ASSERT_EQ(ReadText("2147483648 6 1\n6 1e300 1\n-1e300 6 1\n6 6 -nan\n6 6 -inf\n6 6 1e999\n6 7 2 +inf\n"), 1);
  ASSERT_EQ(store_.Count(), 1);
  EXPECT_EQ(store_.GetZ(0), 6);
  EXPECT_EQ(store_.GetCrossSectionError(0), kAbsentValue);
}

TEST_F(UserCrossSections, ModeTwoReadsTheExcitationInterval) {
  // Mode 2 takes the two numbers after the tag as an interval with the mean (5 + 10) / 2 = 7.5.
  // Half an interval drops the line (7 7), none keeps it (8 8). Mode 1 ignores them.
  const std::string text = "6 6 1 0.1 R1 5 10\n7 7 1 R1 5\n8 8 2\n";
  ASSERT_EQ(ReadText(text, 2), 1);
  ASSERT_EQ(store_.Count(), 2);
  EXPECT_DOUBLE_EQ(store_.GetExcitationMean(0), 7.5);
  EXPECT_EQ(store_.GetZ(1), 8);
  store_.Clear();
  ASSERT_EQ(ReadText(text, 1), 1);
  ASSERT_EQ(store_.Count(), 3);
  EXPECT_EQ(store_.GetExcitationMean(0), 0);
}

TEST_F(UserCrossSections, ReadEntriesReplaceOrUpdateStoredOnes) {
  store_.SetCrossSection(Nucleus(6, 6), 1, 0, 0);
  store_.SetCrossSection(Nucleus(7, 7), 2, 0, 0);
  ASSERT_EQ(ReadText("6 6 5 R0\n"), 1);
  // The read entry replaced the old one and went to the end, so 7 7 moved up to index 0.
  EXPECT_EQ(store_.GetZ(1), 6);
  EXPECT_EQ(store_.GetCrossSection(1), 5);
  // With 0 an entry is updated where it stands: 7 7 keeps index 0.
  store_.replaceExisting = 0;
  ASSERT_EQ(ReadText("7 7 9 R0\n"), 1);
  EXPECT_EQ(store_.GetZ(0), 7);
  EXPECT_EQ(store_.GetCrossSection(0), 9);
  EXPECT_EQ(store_.Count(), 2);
}

TEST_F(UserCrossSections, AFullStoreRefusesNewEntriesAndSaysSo) {
  // Adding an entry returns the new count, updating one returns its index, hence the 5 below for Z
  // = 1, N = 5. Splitting i by 400 keeps the nuclei distinct.
  for (int i = 0; i < CSfile::kMaxEntries; ++i)
    ASSERT_EQ(store_.SetCrossSection(Nucleus(1 + i / 400, i % 400), 1, 0, 0), i + 1);
  EXPECT_EQ(store_.SetCrossSection(Nucleus(99, 0), 1, 0, 0), -2);
  EXPECT_EQ(store_.SetCrossSection(Nucleus(1, 5), 7, 0, 0), 5);  // an existing entry is still updated
  EXPECT_EQ(store_.Count(), CSfile::kMaxEntries);
  DifCcross differential;
  EXPECT_EQ(store_.SetDifferential(Nucleus(99, 0), 0, &differential), -2);
  // The refused 99 1 does not end the reading: 1 7 on the line after it still gets its new value.
  EXPECT_EQ(ReadText("1 6 4 R0\n99 1 1 R0\n1 7 4 R0\n"), CSfile::kStoreFull);
  EXPECT_EQ(store_.FindCrossSection(Nucleus(1, 6), 0), 4);
  EXPECT_EQ(store_.FindCrossSection(Nucleus(1, 7), 0), 4);
  EXPECT_EQ(store_.Find(Nucleus(99, 1), 0), kAbsent);
}

TEST_F(UserCrossSections, LookUpsAndRemoval) {
  store_.SetCrossSection(Nucleus(6, 6), 1, 0.1, 0);
  store_.SetCrossSection(Nucleus(6, 6), 2, 0.2, 1);
  store_.SetCrossSection(Nucleus(7, 7), 3, 0.3, 1);
  // Mechanism -1 matches any mechanism, so the first entry of the nucleus is found; Remove below
  // takes out both entries of 6 6 this way.
  EXPECT_EQ(store_.Find(Nucleus(6, 6), -1), 0);
  EXPECT_EQ(store_.Find(Nucleus(6, 6), 1), 1);
  EXPECT_EQ(store_.FindOtherMechanism(Nucleus(6, 6), 0), 1);
  EXPECT_EQ(store_.FindError(Nucleus(7, 7), 1), 0.3);
  EXPECT_EQ(store_.FindMechanism(Nucleus(7, 7), -1), 1);
  EXPECT_EQ(store_.FindCrossSection(Nucleus(7, 7), 0), kAbsentValue);
  EXPECT_EQ(store_.Count(1), 2);
  // The store has three entries, so index 3 is one past the last.
  EXPECT_EQ(store_.GetCrossSectionAt(3), kAbsentValue);
  EXPECT_EQ(store_.GetMechanism(3), -1);
  EXPECT_EQ(store_.GetEntryType(0), 1);
  EXPECT_EQ(store_.GetItemText(3), "null");
  EXPECT_EQ(store_.GetItemText(0), Nucleus(6, 6).GetText(0, true));
  EXPECT_TRUE(store_.Remove(Nucleus(6, 6), -1));
  EXPECT_EQ(store_.Count(), 1);
  EXPECT_EQ(store_.GetZ(0), 7);
  EXPECT_FALSE(store_.Remove(Nucleus(6, 6), 0));
}

// A relative name a document holds stays in the folder; a path from '/' (a file
// the user chose elsewhere, which the document keeps so) is read where it stands.
TEST_F(UserCrossSections, DocumentFileNamesStayInTheFolder) {
  const testing::TempFolder outside;
  outside.Write("x.cs", "6 6 1 R0\n");
  folder_.Write("x.cs", "7 7 1 R0\n");
  store_.SetFileName("../" + std::filesystem::path(outside.Path()).filename().string() + "/x.cs");
  ASSERT_EQ(store_.Read(), 1);
  EXPECT_EQ(store_.Count(), 1);
  EXPECT_EQ(store_.GetZ(0), 7);
  for (const FileNameSource source : {FileNameSource::kDocument, FileNameSource::kUser}) {
    store_.Clear();
    store_.SetFileName(outside / "x.cs", {}, source);
    ASSERT_EQ(store_.Read(), 1);
    EXPECT_EQ(store_.Find(Nucleus(6, 6), 0), 0);
  }
  // ".." leaves no file name, which gives the same code as no name at all.
  store_.SetFileName("..");
  EXPECT_EQ(store_.Read(), -1);
  store_.SetFileName("missing.cs");
  EXPECT_EQ(store_.Read(), -2);
  store_.FreeNames();
  EXPECT_EQ(store_.Read(), -1);
  store_.SetFileName("sub/a.cs\nrest");
  EXPECT_EQ(store_.GetFilePath(true), folder_ / "sub/a.cs");
  EXPECT_EQ(store_.GetFilePath(false), "sub/a.cs");
  store_.SetFileName("../../a.cs");
  EXPECT_EQ(store_.GetFilePath(true), folder_ / "a.cs");
}

TEST_F(UserCrossSections, DifferentialFilesIntegrateOverTheSphere) {
  folder_.Write("iso.dcs", "; isotropic\n! second\n0 1\n90 1\n180 1\n");
  DifCcross isotropic;
  int comments = 0, points = 0, lines = 0;
  // The result counts the points, 3; lines counts the comments too, 2 + 3 = 5.
  ASSERT_EQ(isotropic.ReadFile(folder_ / "iso.dcs", &comments, &points, &lines), 3);
  EXPECT_EQ(comments, 2);
  EXPECT_EQ(lines, 5);
  EXPECT_EQ(isotropic.GetComment(), " isotropic");
  EXPECT_EQ(isotropic.GetFileName(), "iso.dcs");
  // A constant 1 per steradian integrates to the 4 pi of the whole sphere.
  EXPECT_NEAR(isotropic.GetTotal(), 4 * kPi, 1e-3);
  ASSERT_NE(isotropic.GetThetaDistribution(), nullptr);
  EXPECT_EQ(isotropic.GetThetaDistribution()->GetN(), 1800);

  // Points at 10..170 degrees gain the end values at 0 and 180; bad points are dropped.
  folder_.Write("part.dcs", "170 2\n10 4\n90\n200 1\n50 x\n");
  DifCcross partial;
  ASSERT_EQ(partial.ReadFile(folder_ / "part.dcs"), 3);
  const distribution2& omega = *partial.GetOmegaDistribution();
  ASSERT_EQ(omega.GetN(), 4);
  // The points come out sorted. 90 without a value counts as 0, while 200 is out of range and x is
  // no number. With the two added ends there are five points, so the last index is 4.
  const double expected[][2] = {{0, 4}, {10, 4}, {90, 0}, {170, 2}, {180, 2}};
  for (int i = 0; i <= 4; ++i) {
    EXPECT_EQ(omega.GetXAt(i), expected[i][0]);
    EXPECT_EQ(omega.GetValue(i), expected[i][1]);
  }

  folder_.Write("empty.dcs", "! nothing\n");
  EXPECT_EQ(partial.ReadFile(folder_ / "empty.dcs"), 0);
  // A file without points leaves the name of the last table in place.
  EXPECT_EQ(partial.GetFileName(), "part.dcs");
  EXPECT_EQ(partial.ReadFile(""), -1);
  EXPECT_EQ(partial.ReadFile(folder_ / "missing.dcs"), -2);
}

// dCS/dTheta follows the general interpolation of the points, also for an
// uneven table given out of order that starts and ends inside 0..180 degrees.
TEST(DifferentialTable, ThetaDistributionFollowsThePoints) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 300; ++i) {
    // The squared sine runs over 0..1, so the angles lie in 5..175 degrees, in no order.
    const double angle = 5 + 170.0 * std::pow(std::sin(0.7 * i), 2);
    points.emplace_back(angle, 1 + std::cos(0.013 * i * i));
  }
  points.emplace_back(points[17].first, 3);  // a repeated angle
  points.emplace_back(45, 2);
  points.emplace_back(45.1, 0);
  DifCcross table;
  table.SetAngularTable(points);
  distribution2 omega = *table.GetOmegaDistribution();
  ASSERT_EQ(omega.Direction(), 1);
  const distribution& theta = *table.GetThetaDistribution();
  for (int i = 0; i <= theta.GetN(); ++i) {
    const double angle = theta.GetX(i);
    // 2 pi sin(theta) is the full turn in phi, which turns a value per steradian into one per unit
    // of theta.
    const double expected = kTwoPi * std::sin(angle * kDegToRad) * omega.Interpolate(angle, 2, false);
    ASSERT_NEAR(theta.GetValue(i), expected, 1e-9 * (1 + std::fabs(expected))) << angle;
  }
  EXPECT_GT(table.GetTotal(), 0);
}

TEST_F(UserCrossSections, EntriesCarryCopiesOfDifferentials) {
  folder_.Write("iso.dcs", "0 1\n180 1\n");
  DifCcross isotropic;
  ASSERT_EQ(isotropic.ReadFile(folder_ / "iso.dcs"), 2);
  EXPECT_EQ(store_.SetDifferential(Nucleus(6, 6), 7, nullptr), -1);
  EXPECT_EQ(store_.SetDifferential(Nucleus(6, 6), 7, &isotropic), 1);
  EXPECT_NEAR(store_.GetCrossSection(0), 4 * kPi, 1e-3);
  EXPECT_EQ(store_.GetEntryType(0), 2);
  EXPECT_EQ(store_.Count(-1, 2), 1);
  EXPECT_EQ(store_.Count(-1, 1), 0);
  ASSERT_NE(store_.GetDifferential(0), nullptr);
  EXPECT_NE(store_.GetDifferential(0), &isotropic);
  EXPECT_NE(store_.GetDifferential(0)->GetThetaDistribution(), nullptr);  // computed again for the copy
  // A plain cross section for the same nucleus and mechanism turns the entry back to type 1; the
  // result 0 is its index.
  EXPECT_EQ(store_.SetCrossSection(Nucleus(6, 6), 3, 0, 7), 0);
  EXPECT_EQ(store_.GetEntryType(0), 1);
  // -1 stands for an index without an entry, -2 for a null differential.
  EXPECT_EQ(store_.SetDifferentialAt(1, &isotropic), -1);
  EXPECT_EQ(store_.SetDifferentialAt(0, nullptr), -2);
  EXPECT_EQ(store_.SetDifferentialAt(0, &isotropic), 1);
  EXPECT_NEAR(store_.GetCrossSection(0), 4 * kPi, 1e-3);
  isotropic.SetFileName("a.dcs\nmore");
  EXPECT_EQ(isotropic.GetFilePath(true), folder_ / "a.dcs");
  isotropic.SetFileName("../../a.dcs");
  EXPECT_EQ(isotropic.GetFilePath(true), folder_ / "a.dcs");
}

TEST_F(UserCrossSections, MutatedFilesStoreOnlyFiniteValuesAndRewriteStably) {
  const std::string sound = "! comment\n6 6 12.5\n7 7 3.5 0.2 R2\n8 8 1 0.5 r4\n92 146 1e-3 2e-4 R1\n";
  const std::vector<std::string> variants = testing::MutatedInputs(sound, 1000);
  for (std::size_t v = 0; v < variants.size(); ++v) {
    const std::string& text = variants[v];
    store_.Clear();
    ReadText(text);
    for (int i = 0; i < store_.Count(); ++i) {
      ASSERT_TRUE(std::isfinite(store_.GetCrossSection(i))) << text;
      ASSERT_TRUE(std::isfinite(store_.GetCrossSectionError(i))) << text;
    }
    if (v % 10 != 0) continue;  // a write syncs the disk: every tenth variant is written
    ASSERT_EQ(store_.Write(folder_.Path() + "/first.cs"), 1);
    // The first write brings the variant into the store's own form; from then on reading and
    // writing must give the same bytes.
    const std::string first = testing::ReadBytes(folder_.Path() + "/first.cs");
    // Otherwise the old entries would still be there, and the second file would say little about
    // the read.
    store_.Clear();
    folder_.Write("in.cs", first);
    store_.SetFileName("in.cs");
    store_.Read(1);
    ASSERT_EQ(store_.Write(folder_.Path() + "/second.cs"), 1);
    ASSERT_EQ(testing::ReadBytes(folder_.Path() + "/second.cs"), first) << text;
  }
}

// A mutated differential file either holds no point (the table read before
// stays) or gives a table of rising angles over 0..180 degrees with finite
// values and a finite total.
TEST_F(UserCrossSections, MutatedDifferentialFilesGiveSoundTables) {
  const std::string sound = "; measured\n0 12.5\n30 8\n60 4.5\n90 2\n120 1.25\n150 0.5\n180 0.25\n";
  folder_.Write("sound.dcs", sound);
  DifCcross table;
  ASSERT_EQ(table.ReadFile(folder_ / "sound.dcs"), 7);
  for (const std::string& text : testing::MutatedInputs(sound, 1000)) {
    folder_.Write("in.dcs", text);
    // Taken before the read, since a variant without points must leave both unchanged.
    const double total = table.GetTotal();
    const int before = table.GetOmegaDistribution()->GetN();
    const int points = table.ReadFile(folder_ / "in.dcs");
    ASSERT_GE(points, 0) << text;
    const distribution2& omega = *table.GetOmegaDistribution();
    if (points == 0) {
      ASSERT_EQ(table.GetTotal(), total) << text;
      ASSERT_EQ(omega.GetN(), before) << text;
      continue;
    }
    ASSERT_TRUE(std::isfinite(table.GetTotal()) && table.GetTotal() >= 0) << text;
    ASSERT_EQ(omega.GetXAt(0), 0) << text;
    ASSERT_EQ(omega.GetXAt(omega.GetN()), 180) << text;
    for (int i = 0; i <= omega.GetN(); ++i) {
      ASSERT_TRUE(std::isfinite(omega.GetValue(i)) && omega.GetValue(i) >= 0) << text;
      // Equal neighbours are allowed, as a variant may repeat an angle.
      ASSERT_GE(omega.GetXAt(i), i > 0 ? omega.GetXAt(i - 1) : 0.0) << text;
    }
  }
}

}  // namespace
}  // namespace zefa
