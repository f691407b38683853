/*
 * Checks curved degrader profiles, stored as text files of tangents and thicknesses, and the wedge
 * block that uses them. The profile tests generate a file, load it, and verify the return code and
 * that a refused file leaves the earlier profile in place; what was accepted must survive saving
 * and loading again. The wedge tests then follow the thickness of a block through its shapes, its
 * scaling and its mirroring. The last group derives tangents and heights from a thickness table,
 * where tangents depend on the ratio to the thinnest point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "beamline/degrader_profile.h"
#include "beamline/tests/block_kind_fixture.h"
#include "beamline/wedge_block.h"
#include "platform/system/user_channel.h"
#include "testing/temp_folder.h"
#include "testing/mutated_inputs.h"

namespace zefa {
namespace {

using testing::BlockKindTest;

// A profile file with n intervals over [-5, 5] mm and every tangent `tangent`.
std::string ProfileText(int n, double tangent = 0, int lastIndex = -1) {
  // The header comes first, each line starting with a semicolon; a file without it is refused with
  // -2. The sixth line carries the interval count and the left extent that the loader relies on.
  std::string text = "; Version 1.0\n; a\n; b\n; c\n; N  left  width  Hmax  thick\n";
  text += "; " + std::to_string(n) + " 5 10 0 100\n; note\n";
  text += ";========================== curved degrader ===============================\n";
  text += "; N\tX(mm)\tThick(um)\tH(mm)\tTan(reduced)\n";
  char line[100];
  // There are n + 1 points for n intervals. A lastIndex of 0 or more stops the data early while
  // the header still promises n, which makes a truncated file.
  for (int i = 0; i <= (lastIndex < 0 ? n : lastIndex); ++i) {
    // Each file with more than three points holds this line, so every successful load also shows
    // that comments between data lines are skipped.
    if (i == 3) text += "; a comment between data lines\n";
    // Positions run evenly from -5 to 5; with 16 intervals point 4 lies at -5 + 40 / 16 = -2.5.
    std::snprintf(line, sizeof line, "%d\t%.4f\t%.4f\t%.4f\t%.5g\n", i, -5 + 10.0 * i / n, 1.0, 0.5, tangent);
    text += line;
  }
  return text;
}

class ProfileTest : public ::testing::Test {
 protected:
  // The text Save writes, through an open file (no disk sync).
  static std::string SavedText(const CurvedProfileBase& profile) {
    std::FILE* file = std::tmpfile();
    EXPECT_EQ(profile.Save("", file), 1);
    // Save leaves the given file open and positioned behind its text, so the position is the
    // length. It must be read before the rewind.
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
    return text;
  }
  int Load(CurvedProfileBase& profile, const std::string& text) {
    const std::string path = folder_.Path() + "/profile.txt";
    zefa::testing::WriteBytes(path, text);
    return profile.Load(path);
  }
  zefa::testing::TempFolder folder_;
};

TEST_F(ProfileTest, PointCountLimits) {
  CurvedProfile profile;
  // Fifteen intervals are one too few and give -8, while 16 load in the other tests.
  EXPECT_EQ(Load(profile, ProfileText(15)), -8);
  EXPECT_FALSE(profile.HasTables());
  EXPECT_EQ(Load(profile, ProfileText(1024)), 1);
  EXPECT_EQ(profile.Tangents()->GetN(), 1024);
  EXPECT_DOUBLE_EQ(profile.LeftExtent(), 5);
  // The leading semicolon and blank are not part of the stored header text.
  EXPECT_EQ(*profile.HeaderLine(0), "Version 1.0");
}

TEST_F(ProfileTest, BadFilesGiveTheirCodesAndKeepTheProfile) {
  CurvedProfile profile;
  // The tangent 0.5 serves as a marker: the texts below have tangent 0 or no data, so a profile
  // overwritten by a failed load would show at once.
  ASSERT_EQ(Load(profile, ProfileText(16, 0.5)), 1);
  struct Case {
    std::string text;
    int code;
  };
  // A file can fail by being empty, by lacking a header or part of it, by ending early, or by a
  // bad data line: an index beyond the count (-100), a line with too few fields (-305) or a
  // repeated index (-515). The last two codes end in the index of the line concerned, 5 and 15. A
  // surplus line after a complete table does no harm.
  const Case cases[] = {{"", -3},
                        {"no header\n", -2},
                        {"; Version 1\n; a\n; b\n", -4},
                        {ProfileText(16, 0, 5), -15},
                        {ProfileText(16) + "17\t0\t1\t1\t0\n", 1},
                        {[] {
                           std::string t = ProfileText(20, 0, 4);
                           return t + "21\t0\t1\t1\t0\n";
                         }(),
                         -100},
                        {[] {
                           std::string t = ProfileText(20, 0, 4);
                           return t + "5\t0.1\n";
                         }(),
                         -305},
                        {[] {
                           std::string t = ProfileText(16, 0, 15);
                           return t + "15\t5\t1\t1\t0\n";
                         }(),
                         -515}};
  auto channel = std::make_unique<RecordingUserChannel>();
  // The bare pointer is taken before ownership moves to the installed channel. It stays usable
  // until the previous channel is put back at the end of the test.
  RecordingUserChannel* messages = channel.get();
  auto previous = InstallUserChannel(std::move(channel));
  for (const Case& c : cases) {
    EXPECT_EQ(Load(profile, c.text), c.code) << c.text.substr(0, 20);
    if (c.code != 1) {
      EXPECT_DOUBLE_EQ(profile.Tangents()->GetValue(0), 0.5);  // kept as it was
    } else {
      // The accepted text replaced the table with tangent 0, so the marker is loaded again for the
      // cases that follow.
      ASSERT_EQ(Load(profile, ProfileText(16, 0.5)), 1);
    }
  }
  EXPECT_EQ(profile.Load(folder_.Path() + "/missing.txt"), -1);
  ASSERT_FALSE(messages->Messages().empty());
  EXPECT_EQ(messages->Messages().back().text, "Can't open\nCURVED DEGRADER\nfile for \"wedge\" block!");
  EXPECT_EQ(profile.Save(folder_.Path() + "/no/such/folder/p.txt"), -1);
  EXPECT_EQ(messages->Messages().back().text, "SAVE FILE: Can't open \nCURVED DEGRADER\nfile for \"wedge\" block!");
  InstallUserChannel(std::move(previous));
}

TEST_F(ProfileTest, WhatLoadsIsSavedReadable) {
  std::string text = ProfileText(16, 0.25);
  // One header line becomes a bare semicolon and the note a semicolon with a blank, two forms of
  // an empty comment that saving must write so that loading accepts them.
  text.replace(text.find("; a\n"), 4, ";\n");
  text.replace(text.find("; note\n"), 7, "; \n");
  CurvedProfile profile;
  ASSERT_EQ(Load(profile, text), 1);
  const std::string path = folder_.Path() + "/saved.txt";
  ASSERT_EQ(profile.Save(path), 1);
  CurvedProfile copy;
  ASSERT_EQ(copy.Load(path), 1);
  ASSERT_EQ(copy.Save(path + "2"), 1);
  // The two saved files are compared with each other and not with the input, whose number
  // formatting may differ. Equal bytes mean that saving has reached a stable form.
  EXPECT_EQ(zefa::testing::ReadBytes(path + "2"), zefa::testing::ReadBytes(path));
}

TEST_F(ProfileTest, MutatedFilesAreRefusedWholeOrSavedReadable) {
  auto channel = std::make_unique<RecordingUserChannel>();
  // Refused inputs may report to the user, so a recording channel takes the messages during the
  // loop.
  auto previous = InstallUserChannel(std::move(channel));
  const std::string sound = ProfileText(16, 0.25);
  for (const std::string& text : zefa::testing::MutatedInputs(sound, 1000)) {
    CurvedProfile profile;
    ASSERT_EQ(Load(profile, ProfileText(16, 0.5)), 1);
    // Two outcomes are allowed for an altered file: a refusal that leaves the marker 0.5
    // untouched, or an acceptance whose saved text loads again and saves to the same text. A
    // half-loaded profile fails one of the two.
    if (Load(profile, text) != 1) {
      ASSERT_DOUBLE_EQ(profile.Tangents()->GetValue(0), 0.5) << text;  // kept as it was
      continue;
    }
    const std::string first = SavedText(profile);
    CurvedProfile copy;
    ASSERT_EQ(Load(copy, first), 1) << text;
    ASSERT_EQ(SavedText(copy), first) << text;
  }
  InstallUserChannel(std::move(previous));
}

// Thicknesses in micron, positions in mm, slope in mrad.
// A profile read from its file reads it again when it changed on disk (its size and
// modification time kept: the status tells the rewrite), scaled to the thickness given;
// through a file that gives no profile (none, as for a reader that finds it so) and its
// mending; not where its name leads elsewhere now, nor once the profile was edited.
TEST_F(ProfileTest, ItsOwnFileIsFollowedUntilTheProfileIsEdited) {
  const std::string path = folder_.Path() + "/profile.txt";
  const auto itsFile = [&path] { return path; };
  // Putting the old modification time back hides the rewrite from a check of that time alone, and
  // 0.7 in place of 0.5 leaves the size equal too.
  const auto rewrite = [&path](const std::string& text) {
    const auto time = std::filesystem::last_write_time(path);
    zefa::testing::WriteBytes(path, text);
    std::filesystem::last_write_time(path, time);
  };
  CurvedProfile profile;
  ASSERT_EQ(Load(profile, ProfileText(16, 0.5)), 1);
  EXPECT_FALSE(profile.FollowFile(itsFile, 100));
  rewrite(ProfileText(16, 0.7));
  // A refusal because of the name does not use up the change: the next call, with the right name,
  // still finds the new content.
  EXPECT_FALSE(profile.FollowFile([] { return std::string("elsewhere.degra"); }, 100));
  EXPECT_TRUE(profile.FollowFile(itsFile, 100));
  EXPECT_DOUBLE_EQ(profile.Tangents()->GetValue(3), 0.7);
  EXPECT_DOUBLE_EQ(profile.Thickness(), 100);
  rewrite("");
  // True here means that the profile changed, not that a file was read: the empty file takes the
  // tables away. The file is still followed, so the mended content is picked up below.
  EXPECT_TRUE(profile.FollowFile(itsFile, 100));
  EXPECT_FALSE(profile.HasTables());
  rewrite(ProfileText(16, 0.9));
  EXPECT_TRUE(profile.FollowFile(itsFile, 100));
  ASSERT_TRUE(profile.HasTables());
  EXPECT_DOUBLE_EQ(profile.Tangents()->GetValue(3), 0.9);
  // Setting a header line counts as an edit. From then on the file is no longer followed, since
  // reading it again would discard the edit.
  profile.SetHeaderLine(6, "edited");
  rewrite(ProfileText(16, 0.5));
  EXPECT_FALSE(profile.FollowFile(itsFile, 100));
  EXPECT_DOUBLE_EQ(profile.Tangents()->GetValue(3), 0.9);
  EXPECT_EQ(*profile.HeaderLine(6), "edited");
}

TEST_F(ProfileTest, ScalingToAThickness) {
  CurvedProfile profile;
  ASSERT_EQ(Load(profile, ProfileText(16, 0)), 1);
  profile.ScaleToThickness(100);
  for (int i = 0; i <= 16; ++i) EXPECT_NEAR(profile.Thicknesses()->GetValue(i), 100, 1e-9);
  EXPECT_DOUBLE_EQ(profile.Thickness(), 100);
  EXPECT_DOUBLE_EQ(profile.SlopeAngle(), 0);
  // Tangent 1 means a tilt of 45 degrees, so the raw thickness is 1 / cos = sqrt(2) at each point
  // and scaling makes it uniform. The sign of the requested thickness is dropped, so -40 gives 40.
  ASSERT_EQ(Load(profile, ProfileText(16, 1)), 1);  // raw sqrt 2 everywhere, then t
  profile.ScaleToThickness(-40);
  EXPECT_NEAR(profile.Thicknesses()->GetValue(7), 40, 1e-9);
}

TEST_F(ProfileTest, SaveAndLoadRoundTrip) {
  CurvedProfile profile;
  ASSERT_EQ(Load(profile, ProfileText(32, 0.25)), 1);
  profile.ScaleToThickness(80);
  const std::string path = folder_.Path() + "/saved.txt";
  ASSERT_EQ(profile.Save(path), 1);
  CustomShape copy;
  ASSERT_EQ(copy.Load(path), 1);
  // The tolerance allows for the rounding of the numbers in the text file.
  for (int i = 0; i <= 32; ++i) EXPECT_NEAR(copy.Thicknesses()->GetValue(i), profile.Thicknesses()->GetValue(i), 1e-4);

  // An open file stays open, positioned after the data lines.
  std::FILE* file = std::fopen(path.c_str(), "a");
  std::fputs("[Next]\n", file);
  std::fclose(file);
  file = std::fopen(path.c_str(), "r");
  // Given an open file, Load reads from its current position, takes just the lines of the profile
  // and leaves the file open. This lets a profile be followed by further sections in the same
  // file.
  ASSERT_EQ(copy.Load(path, file), 1);
  char rest[32] = {};
  ASSERT_NE(std::fgets(rest, sizeof rest, file), nullptr);
  EXPECT_STREQ(rest, "[Next]\n");
  std::fclose(file);
}

using WedgeTest = BlockKindTest;

// Thicknesses in mg/cm2 along the path, positions in mm, slope in mrad.
TEST_F(WedgeTest, ShapesGiveTheirThickness) {
  auto* wedge = static_cast<BLOCK_Wedge*>(Add(kWedgeBlock));
  wedge->SetThickness(100, kMgPerCm2);
  EXPECT_STREQ(wedge->ShapeName(), "Homogeneous");
  EXPECT_DOUBLE_EQ(wedge->ThicknessAt(7), 100);
  wedge->SetShape(kWedgeShape);
  EXPECT_DOUBLE_EQ(wedge->ThicknessAt(5), 100);  // slope 0: uniform
  wedge->SetWedgeAngle(10);
  EXPECT_GT(wedge->ThicknessAt(5), 100);
  EXPECT_LT(wedge->ThicknessAt(-5), 100);
  // One mm of a material of 1 g/cm3 is 0.1 g/cm2, or 100 mg/cm2, which gives the factor 100.
  const double perMm = wedge->GetDensity() * 100;  // mg/cm2 per mm
  // A slope of 10 mrad adds tan(0.01) * 5, about 0.05 mm, at x = 5.
  EXPECT_NEAR(wedge->ThicknessAt(5) - 100, std::tan(0.01) * 5 * perMm, 1e-9);
  wedge->direction = 1;  // a plain wedge is not mirrored
  EXPECT_GT(wedge->ThicknessAt(5), 100);
  wedge->plane = 1;  // y used when given, x otherwise
  // With plane 1 the second coordinate decides when it is given, so (5, -5) is read at -5. With
  // one argument that value is used itself.
  EXPECT_DOUBLE_EQ(wedge->ThicknessAt(5, -5), wedge->ThicknessAt(-5));

  wedge->SetShape(kCurvedShape);  // no profile loaded: as homogeneous
  EXPECT_DOUBLE_EQ(wedge->ThicknessAt(3), 100);
  EXPECT_EQ(wedge->SlopeAngle(), 0);
}

TEST_F(WedgeTest, CurvedProfileFollowsTheThickness) {
  auto* wedge = static_cast<BLOCK_Wedge*>(Add(kWedgeBlock));
  auto profile = std::make_unique<CurvedProfile>();
  // Twenty intervals, 10 to the left of zero and 20 wide, so x runs from -10 to 10.
  profile->CreateTables(20, 10, 20);
  // The tangents have to be filled before the scaling, which computes the thickness from them.
  // Tangents proportional to x give a plate that is thinnest at the centre and equally thick at 8
  // and -8.
  for (int i = 0; i <= 20; ++i) profile->Tangents()->PutValue(i, 0.05 * profile->Tangents()->GetX(i));
  profile->ScaleToThickness(100);
  wedge->SetCurvedProfile(std::move(profile));
  wedge->SetShape(kCurvedShape);
  wedge->SetThickness(250, kMicronEffective);
  // Setting the block's thickness rescales the profile it owns from 100 to 250 micron at x = 0.
  EXPECT_NEAR(wedge->GetCurvedProfile()->ThicknessAt(0), 250, 1e-9);  // micron at x = 0
  EXPECT_NEAR(wedge->ThicknessAt(0), wedge->MaterialThickness(), 1e-9);
  EXPECT_GT(wedge->ThicknessAt(8), wedge->ThicknessAt(0));
  wedge->direction = 1;  // mirrored
  EXPECT_NEAR(wedge->ThicknessAt(8), wedge->ThicknessAt(-8) , 1e-9);
}

TEST_F(WedgeTest, SlopeLimitsFromTheSlits) {
  auto* wedge = static_cast<BLOCK_Wedge*>(Add(kWedgeBlock));
  wedge->SetThickness(1000, kMicronEffective);
  BLOCK_Wedge_Dlg dialog(wedge);
  dialog.ComputeSlitLimits();
  EXPECT_DOUBLE_EQ(dialog.slitLower, -1000);
  // The steepest slope takes away nine tenths of the thickness at the slit edge: 0.9 * 1 mm over
  // 1000 mm is 0.9 mrad, so a tenth of the material remains there.
  EXPECT_NEAR(dialog.slopeUpper, std::atan(0.9 * 1000 * 0.001 / 1000) * 1000, 1e-12);
  EXPECT_NEAR(dialog.slopeLower, -dialog.slopeUpper, 1e-12);
  // The name is kept only up to the line break.
  wedge->SetProfileFileName("a.prof\nrest");
  EXPECT_EQ(wedge->GetProfileFileName(), "a.prof");
}

TEST_F(WedgeTest, CurvedProfileBendsAPlateOfTheThinnerEnd) {
  Add(kDipoleBlock);
  auto* wedge = static_cast<BLOCK_Wedge*>(Add(kWedgeBlock));
  wedge->SetThickness(1000, kMicronEffective);
  BLOCK_Wedge_Dlg record(wedge);
  CurvedProfile profile;

  // The arguments describe 32 intervals from -150 to 150, so index 16 is x = 0. Angle 0 asks for a
  // uniform plate, which needs no bending: tangents and height are 0.
  const std::optional<BentPlate> flat = record.CalculateCurvedProfile(0, 150, 300, 32, profile);
  ASSERT_TRUE(flat.has_value());
  EXPECT_NEAR(flat->e0, 1000, 1e-6);
  EXPECT_DOUBLE_EQ(flat->height, 0);
  for (int i = 0; i <= 32; ++i) EXPECT_DOUBLE_EQ(profile.Tangents()->GetValue(i), 0);

  for (double angle : {2.0, -2.0}) {
    const std::optional<BentPlate> bent = record.CalculateCurvedProfile(angle, 150, 300, 32, profile);
    ASSERT_TRUE(bent.has_value()) << angle;
    const distribution& e = *profile.Thicknesses();
    const distribution& h = *profile.Heights();
    // A positive angle makes the plate thicker towards larger x, so its thin end is index 0; a
    // negative one puts it at index 32. The thin end lies flat and gives the plate thickness e0.
    const int thin = angle > 0 ? 0 : 32;
    EXPECT_DOUBLE_EQ(bent->e0, e.GetValue(thin));
    EXPECT_NEAR(e.GetValue(16), 1000, 1e-6);  // x = 0 keeps the wedge's thickness
    // Along the beam the bent plate is e0 / cos(tilt) thick at every point.
    for (int i = 0; i <= 32; ++i)
      EXPECT_NEAR(bent->e0 / std::cos(std::atan(profile.Tangents()->GetValue(i))), e.GetValue(i), 1e-6);
    EXPECT_EQ(h.GetValue(thin), 0);
    EXPECT_EQ(bent->height, h.GetValue(32 - thin));
    // The height rises by the mean tangent of each step.
    const double step = h.GetValue(thin == 0 ? 1 : 31) - h.GetValue(thin);
    // At the thin end the tangent is 0, so the mean over the first step is half the neighbour's
    // tangent. The height grows away from that end for both signs of the angle.
    EXPECT_NEAR(step, e.GetStep() * profile.Tangents()->GetValue(thin == 0 ? 1 : 31) / 2, 1e-9);
    EXPECT_GT(bent->height, 0);
  }
}

TEST(CurvedProfileBend, APointThinnerThanTheEndsOrNoThicknessIsRefused) {
  CurvedProfile profile;
  profile.CreateTables(16, 8, 16);
  // The ends are 108 and the centre 100. A plate of thickness 108 cannot be tilted to appear 100
  // thick, because e0 / cos(tilt) is never below e0, so no bend exists.
  for (int i = 0; i <= 16; ++i) profile.Thicknesses()->PutValue(i, 100 + std::abs(i - 8));  // thinnest inside
  profile.Tangents()->PutValue(3, 0.25);
  EXPECT_FALSE(profile.BendPlate().has_value());
  EXPECT_EQ(profile.Tangents()->GetValue(3), 0.25);  // left as it was
  // With no thickness at all there is no plate to tilt, and the result is empty as well.
  for (int i = 0; i <= 16; ++i) profile.Thicknesses()->PutValue(i, 0);
  EXPECT_FALSE(profile.BendPlate().has_value());
}

TEST(CustomShapeProfile, ANegativePolynomialIsCutAndTheThinnestPointLiesFlat) {
  CustomShape shape;
  shape.CreateTables(20, 10, 20);  // x = -10 .. 10 mm
  const double line[] = {0.5, 0.1};  // t = 0.5 + 0.1 x mm: negative below x = -5
  // True reports that negative values were cut to 0. The coefficients are in mm and the table in
  // micron, so 0.5 at x = 0 is stored as 500.
  EXPECT_TRUE(shape.SetPolynomialProfile(1, line));
  const distribution& e = *shape.Thicknesses();
  EXPECT_EQ(e.GetValue(0), 0);
  EXPECT_NEAR(e.GetValue(10), 500, 1e-9);
  EXPECT_EQ(shape.Tangents()->GetValue(0), 0);
  // The thinnest point is 0 here, so 0.001 micron takes its place in the ratio. At x = 10 the
  // thickness is 1500 and the tangent about 1.5e6, hence a tolerance scaled to that size.
  EXPECT_NEAR(shape.Tangents()->GetValue(20), std::tan(std::acos(0.001 / 1500)), 1e-6 * 1500 / 0.001);
  EXPECT_EQ(shape.Heights()->GetValue(0), 0);

  const double positive[] = {1.0, 0.0, 0.001};  // 1 mm + x^2 / 1000, thinnest at the centre
  EXPECT_FALSE(shape.SetPolynomialProfile(2, positive));
  EXPECT_EQ(shape.Tangents()->GetValue(10), 0);
  // The tilt follows from cos = thinnest / thickness: at x = 10 the thickness is 1.1 mm, so cos =
  // 1000 / 1100.
  EXPECT_NEAR(1000 / std::cos(std::atan(shape.Tangents()->GetValue(20))), e.GetValue(20), 1e-6);
}

TEST(CustomShapeProfile, ProbeSlitAndSlopes) {
  struct Case {
    int intervals;
    double width;
  };
  // The pairs sit on both sides of each change: the width doubles from 0.125 to 0.25 at 32
  // intervals and to 0.5 at 64.
  for (const Case c : {Case{16, 0.125}, Case{31, 0.125}, Case{32, 0.25}, Case{63, 0.25}, Case{64, 0.5}, Case{1024, 0.5}})
    EXPECT_DOUBLE_EQ(ProbeSlitWidth(c.intervals, 1.0), c.width) << c.intervals;

  distribution t(0, 4, 4);  // t = x^2 / 100 mm at x = 0 .. 4
  for (int i = 0; i <= 4; ++i) t.PutValue(i, i * i / 100.0);
  // Both results start with a single interval and take over the four intervals of the thickness
  // table.
  distribution difference(0, 1, 1), slope(0, 1, 1);
  ThicknessSlopes(t, difference, slope);
  // Inner points use the central difference, (0.04 - 0) / 2 = 0.02 at x = 1. The two ends have one
  // neighbour and use the plain step: 0.01 at the left and 0.16 - 0.09 = 0.07 at the right.
  const double expected[] = {0.01, 0.02, 0.04, 0.06, 0.07};
  for (int i = 0; i <= 4; ++i) {
    EXPECT_NEAR(difference.GetValue(i), expected[i], 1e-12) << i;
    EXPECT_NEAR(slope.GetValue(i), std::atan(expected[i]) * 1000, 1e-9) << i;
  }
  EXPECT_EQ(slope.GetN(), 4);
}

}  // namespace
}  // namespace zefa
