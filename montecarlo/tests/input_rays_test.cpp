/*
 * Checks the reader of input rays files, where a line gives a nucleus, its charge state,
 * positions, angles, energy and optional times. The tests write text to one scratch file and pass
 * it to ReadNextInputRay, which fills a record ray by ray from an open file, and to
 * CountInputRays, which goes through a path by itself. Both must agree on which lines are rays.
 * Counts and the text of the first fault are left in the global gInputRayCounters, so a test sets
 * or reads them right around its own calls.
 */
#include "montecarlo/input_rays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/constants.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Every Write replaces the same file. File closes its handle at the end of the scope, so none is
// open when the next Write comes.
class InputRaysTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& contents) { return folder_.Write("rays.inray", contents); }
  // Binary mode hands the carriage return of a CRLF line to the reader on every platform.
  File Open(const std::string& path) { return File(std::fopen(path.c_str(), "rb"), &std::fclose); }
  // The ray of a one-line file read into a fresh record; nullopt when it is no ray.
  std::optional<MC_InputRay> ReadOne(const std::string& line) {
    const File file = Open(Write(line));
    // A new record for each line: a column the reader leaves alone keeps its initial value, as
    // sigma t does when it is missing.
    MC_InputRay ray;
    if (ReadNextInputRay(file.get(), ray, false) != kInputRayRead) return std::nullopt;
    return ray;
  }
  testing::TempFolder folder_;
};

// Twelve columns up to the energy of 100, without the thirteenth, sigma E. Ended right here the
// line is no ray, but one space more makes it a ray whose sigma E is kAbsentValue.
constexpr const char* kTwelve = "20 20 20 0 0 0 0 0 0 0 0 100";

TEST_F(InputRaysTest, WhichLinesAreRays) {
  struct Case { std::string line; bool ray; double sigmaE; int Z; };
  // Z, N and q are rounded, not cut: 20.9999999999 gives Z 21. Z of 0 or 201, N of 501 and q of 0
  // lie just outside the ranges taken.
  const Case cases[] = {
      {std::string(kTwelve) + "\n", false, 0, 0},
      {std::string(kTwelve), false, 0, 0},
      {std::string(kTwelve) + " 0\n", true, 0, 20},
      {std::string(kTwelve) + " \n", true, kAbsentValue, 20},
      {std::string(kTwelve) + " 0\r\n", true, 0, 20},
      {std::string(kTwelve) + "\r\n", false, 0, 0},
      {"20.9999999999 20 20 0 0 0 0 0 0 0 0 100 0\n", true, 0, 21},
      {"0 20 20 0 0 0 0 0 0 0 0 100 0\n", false, 0, 0},
      {"201 20 20 0 0 0 0 0 0 0 0 100 0\n", false, 0, 0},
      {"20 501 20 0 0 0 0 0 0 0 0 100 0\n", false, 0, 0},
      {"20 20 0 0 0 0 0 0 0 0 0 100 0\n", false, 0, 0},
      {"1e300 20 20 0 0 0 0 0 0 0 0 100 0\n", false, 0, 0},
      // Energies not above 0, widths below 0, positions not numbers.
      {"20 20 20 0 0 0 0 0 0 0 0 0 0\n", false, 0, 0},
      {"20 20 20 0 0 0 0 0 0 0 0 -5 0\n", false, 0, 0},
      {"20 20 20 0 0 0 0 0 0 0 0 nan 0\n", false, 0, 0},
      {"20 20 20 0 -2 0 0 0 0 0 0 100 0\n", false, 0, 0},
      {"20 20 20 0 0 0 -1 0 0 0 0 100 0\n", false, 0, 0},
      {"20 20 20 0 0 0 0 0 0 0 -1e-3 100 0\n", false, 0, 0},
      {"20 20 20 inf 0 0 0 0 0 0 0 100 0\n", false, 0, 0},
      {"20 20 20 0 0 0 0 0 0 0 0 100 -0.5\n", false, 0, 0},
      {"20 20 20 0 0 0 0 0 0 0 0 100 0 0 -3\n", false, 0, 0},
      {"\n", false, 0, 0},
      {"; 20 20 20 0 0 0 0 0 0 0 0 100 0\n", false, 0, 0},
  };
  for (const Case& c : cases) {
    // ReadOne has to go first, because it writes the file that CountInputRays then reads by its
    // path.
    const std::optional<MC_InputRay> ray = ReadOne(c.line);
    EXPECT_EQ(CountInputRays(folder_ / "rays.inray"), c.ray ? 1 : 0) << c.line;
    ASSERT_EQ(ray.has_value(), c.ray) << c.line;
    if (!ray) continue;
    EXPECT_EQ(ray->Z, c.Z) << c.line;
    EXPECT_EQ(ray->sigmaEnergy, c.sigmaE) << c.line;
    EXPECT_EQ(ray->energy, 100) << c.line;
  }
}

TEST_F(InputRaysTest, TheFirstLineThatIsNoRayIsNamedWithItsColumn) {
  const std::string ray = std::string(kTwelve) + " 0\n";
  const struct {
    const char* line;
    const char* column;
  } cases[] = {
      {"20 20 20 0 0 0 0 0 0 0 0 -5 0", "E"},      {"20 20 20 0 -0.5 0 0 0 0 0 0 100 0", "sigma x"},
      {"20 20 20 0 0 0 0 0 0 0 -1 100 0", "sigma y'"}, {"20 20 20 0 0 0 0 0 0 0 0 100 -1", "sigma E"},
      {"20 20 20 0 0 0 0 0 0 0 0 100 0 5 -2", "sigma t"}, {"20 0 0 0 0 0 0 0 0 0 0 100 0", "q"},
      {"title of the rays", "Z"},
  };
  for (const auto& c : cases) {
    // The comment, the blank line and a sound ray come first, so the bad line is the fourth.
    // Counting goes on past it to the ray after it, which makes 2.
    const std::string path = Write("; rays\n\n" + ray + c.line + "\n" + ray);
    EXPECT_EQ(CountInputRays(path), 2) << c.line;
    EXPECT_EQ(gInputRayCounters.fault, path + ", line 4: the " + c.column + " is missing or out of range.") << c.line;
  }
  // Comments and blank lines are no fault, and a new count clears the text left by the last case.
  EXPECT_EQ(CountInputRays(Write("; rays\n\n" + ray)), 1);
  EXPECT_EQ(gInputRayCounters.fault, "");
}

TEST_F(InputRaysTest, MutatedFilesGiveOnlyRaysInRange) {
  const std::string sound = "! Z N q x sx a sa y sy b sb E sE t st\n20 20 20 0.5 1 -2 3 0 0.1 4 5 100 0.2 30 1\n"
                            "92 146 80 0 0 0 0 0 0 0 0 500.5 0\n; end\n";
  for (const std::string& text : testing::MutatedInputs(sound, 400)) {
    const File file = Open(Write(text));
    MC_InputRay ray;
    // The record is checked after each read, since the next read fills the same one. Four reads
    // are enough for the two rays of the sound text.
    for (int read = 0; read < 4 && ReadNextInputRay(file.get(), ray, false) == kInputRayRead; ++read) {
      EXPECT_TRUE(ray.Z >= 1 && ray.Z <= 200 && ray.N >= 0 && ray.N <= 500 && ray.q >= 1) << text;
      EXPECT_TRUE(ray.energy > 0 && std::isfinite(ray.energy)) << text;
      for (double width : {ray.sigmaX, ray.sigmaXAngle, ray.sigmaY, ray.sigmaYAngle, ray.sigmaEnergy, ray.sigmaTime})
        EXPECT_TRUE((width >= 0 && std::isfinite(width)) || width == kAbsentValue) << text;  // -777: no spread
      // One sum covers five values: a NaN or an infinity in any term leaves the sum not finite.
      EXPECT_TRUE(std::isfinite(ray.x + ray.xAngle + ray.y + ray.yAngle + ray.time)) << text;
    }
  }
}

TEST_F(InputRaysTest, ColumnsInOrderWithTheOptionalTimes) {
  // Commas, parentheses and brackets separate columns as spaces do, and several in a row, such as
  // the comma and parenthesis before 49, leave no empty column between them.
  const std::optional<MC_InputRay> ray = ReadOne("50,82,(49) 1.5 0.1 -2 0.2 3 0.3 -4 0.4 [120] 1.2 30 0.5 ; note\n");
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->Z, 50);
  EXPECT_EQ(ray->N, 82);
  EXPECT_EQ(ray->q, 49);
  const double values[] = {ray->x, ray->sigmaX, ray->xAngle, ray->sigmaXAngle, ray->y, ray->sigmaY,
                           ray->yAngle, ray->sigmaYAngle, ray->energy, ray->sigmaEnergy, ray->time, ray->sigmaTime};
  const double expected[] = {1.5, 0.1, -2, 0.2, 3, 0.3, -4, 0.4, 120, 1.2, 30, 0.5};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(values[i], expected[i]) << i;

  // A time column not followed by a separator ends the line: sigma t keeps its value.
  const std::optional<MC_InputRay> timeOnly = ReadOne(std::string(kTwelve) + " 0 30");
  ASSERT_TRUE(timeOnly);
  EXPECT_EQ(timeOnly->time, 30);
  EXPECT_EQ(timeOnly->sigmaTime, 0);
}

TEST_F(InputRaysTest, CountsCommentsRaysAndLines) {
  const std::string ray = std::string(kTwelve) + " 0\n";
  // Seven lines: three rays, two comments (either mark opens one), a blank line and the garbage.
  // The last two add to the lines but to neither of the other counts.
  Write("! rays\n" + ray + "\n" + ray + "; end\r\n" + "garbage\n" + ray);
  EXPECT_EQ(CountInputRays(folder_ / "rays.inray"), 3);
  EXPECT_EQ(gInputRayCounters.rays, 3);
  EXPECT_EQ(gInputRayCounters.comments, 2);
  EXPECT_EQ(gInputRayCounters.lines, 7);

  Write("! one\n; two\n");
  // A file without rays gives 0 and a missing one -1, so a caller can tell them apart.
  EXPECT_EQ(CountInputRays(folder_ / "rays.inray"), 0);
  EXPECT_EQ(CountInputRays(folder_ / "missing.inray"), -1);
  MC_InputRay record;
  EXPECT_EQ(ReadNextInputRay(nullptr, record, true), kInputRaysNoFile);
}

TEST_F(InputRaysTest, RecyclingStartsAgainAtTheFirstRay) {
  const std::string path = Write("; three rays\n20 20 20 0 0 0 0 0 0 0 0 100 0\n\n21 20 20 0 0 0 0 0 0 0 0 100 0\n"
                                 "22 20 20 0 0 0 0 0 0 0 0 100 0 \n");
  for (bool recycle : {true, false}) {
    const File file = Open(path);
    MC_InputRay ray;
    // ReadNextInputRay adds to this counter without resetting it. From 0, the first pass over the
    // comment makes 1 and the pass after the rewind makes 2.
    gInputRayCounters.comments = 0;
    for (int Z : {20, 21, 22}) {
      ASSERT_EQ(ReadNextInputRay(file.get(), ray, recycle), kInputRayRead);
      EXPECT_EQ(ray.Z, Z);
    }
    if (recycle) {
      EXPECT_EQ(ReadNextInputRay(file.get(), ray, recycle), kInputRayRead);
      EXPECT_EQ(ray.Z, 20);
      EXPECT_EQ(gInputRayCounters.comments, 2);
    } else {
      EXPECT_EQ(ReadNextInputRay(file.get(), ray, recycle), kInputRaysEnd);
    }
  }
}

TEST_F(InputRaysTest, AFileWithoutRaysEndsEvenWhenRecycling) {
  for (const char* contents : {"", "; only a comment\n", "no ray here\n1 2 3\n"}) {
    const File file = Open(Write(contents));
    MC_InputRay ray;
    // A whole pass without a ray has to end the read even with recycling on, or it would go back
    // to the start forever.
    EXPECT_EQ(ReadNextInputRay(file.get(), ray, true), kInputRaysEnd) << contents;
  }
}

TEST_F(InputRaysTest, LongAndBinaryLinesAreSkippedSafely) {
  std::string contents(20000, '7');
  contents += "\n";
  // The length of 14 keeps the zero byte and what follows it; without it the string would stop
  // after nine characters.
  contents += std::string("20 20 20 \0 0 0", 14) + "\n";
  // The 256 values include the newline, so they fall into two lines, neither of which is a ray.
  for (int c = 0; c < 256; ++c) contents += static_cast<char>(c);
  contents += "\n20 20 20 0 0 0 0 0 0 0 0 100 0\n";
  const File file = Open(Write(contents));
  MC_InputRay ray;
  EXPECT_EQ(ReadNextInputRay(file.get(), ray, false), kInputRayRead);
  EXPECT_EQ(ray.Z, 20);
  EXPECT_EQ(CountInputRays(folder_ / "rays.inray"), 1);
}

}  // namespace
}  // namespace zefa
