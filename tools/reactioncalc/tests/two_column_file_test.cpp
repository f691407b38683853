// Z-N list files: accepted and skipped lines, separators, long lines, the
// caller's capacity and the failures.

#include "tools/reactioncalc/two_column_file.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/system/user_channel.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// Replaces the user channel before each test, so that message boxes are recorded and can be
// checked. The cast in Recorder relies on SetUp having installed exactly this type.
class TwoColumnFileTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallUserChannel(std::make_unique<RecordingUserChannel>()); }
  static RecordingUserChannel& Recorder() { return static_cast<RecordingUserChannel&>(User()); }
  // The code and value of a file holding the one line; code -777 when skipped.
  std::pair<int, double> ReadOne(const std::string& line) {
    const std::string path = folder_.Write("one.ZN", line + "\n");
    // The reader fills a slot only if it holds -777, so this value both offers the slot and shows
    // afterwards that the line was skipped. The value then keeps its -1.
    int code = -777;
    double value = -1;
    const int count = ReadTwoColumnFile(path, &code, &value, 1);
    EXPECT_EQ(count, code == -777 ? 0 : 1) << line;
    return {code, value};
  }
  testing::TempFolder folder_;
};

TEST_F(TwoColumnFileTest, LinesAsCodesAndValues) {
  struct Case {
    const char* line;
    int code;
    double value;
  };
  // A trailing space matters: "26 30" gives the value 0, but "26 30 " gives -777 because a third
  // item was looked for and not found. " !x 26 30" is no comment, as its first character is a
  // space; it drops out when its items are parsed.
  const Case cases[] = {
      {"26 30", 26030, 0},          {"26 30 1.5e-3 word", 26030, 0.0015}, {"26 30 ", 26030, -777},
      {"26\t30\t7", 26030, 7},      {"26,30,2", 26030, 2},                {"26|30|2", 26030, 2},
      {"(26)(30)2", 26030, 2},      {"{26 30} 2", 26030, 2},              {"[26,30] 2", 26030, 2},
      {"1 0", 1000, 0},             {"200 200", 200200, 0},               {"0 30", -777, -1},
      {"201 30", -777, -1},         {"26 -1", -777, -1},                  {"26 201", -777, -1},
      {"!26 30", -777, -1},         {";26 30", -777, -1},                 {" !x 26 30", -777, -1},
      {"26", -777, -1},             {"", -777, -1},
  };
  for (const Case& c : cases) {
    const auto [code, value] = ReadOne(c.line);
    EXPECT_EQ(code, c.code) << c.line;
    EXPECT_DOUBLE_EQ(value, c.value) << c.line;
  }
}

TEST_F(TwoColumnFileTest, ALongLineIsReadAsPiecesOf99Characters) {
  std::string first = "26 30";
  // Padding to 99 characters makes the second pair start exactly at the next piece. The remaining
  // 51 characters and the line feed form that piece, so one line yields two nuclei.
  first.resize(99, ' ');
  std::string second = "27 31 5";
  second.resize(51, ' ');
  const std::string path = folder_.Write("long.ZN", first + second + "\n");
  std::array<int, 2> codes{-777, -777};
  std::array<double, 2> values{};
  ASSERT_EQ(ReadTwoColumnFile(path, codes.data(), values.data(), 2), 2);
  EXPECT_EQ(codes[0], 26030);
  EXPECT_EQ(values[0], -777);  // only separators follow in the first piece
  EXPECT_EQ(codes[1], 27031);
  EXPECT_EQ(values[1], 5);
}

TEST_F(TwoColumnFileTest, KeepsWithinTheCapacityAndLeavesTakenEntries) {
  const std::string path = folder_.Write("five.ZN", "1 1 1\n2 2 2\n! c\n3 3 3\n4 4 4\n5 5 5\n");
  EXPECT_EQ(ReadTwoColumnFile(path), 5);
  // Slot 1 is taken, so the second line is counted but not stored, and the third still goes to
  // slot 2. Lines keep their own index and do not move up into free slots.
  std::array<int, 4> codes{-777, 99, -777, 12345};  // entry 3 lies beyond the capacity
  std::array<double, 4> values{0, 42, 0, 0};
  EXPECT_EQ(ReadTwoColumnFile(path, codes.data(), values.data(), 3), 5);
  EXPECT_EQ(codes, (std::array<int, 4>{1001, 99, 3003, 12345}));
  EXPECT_EQ(values, (std::array<double, 4>{1, 42, 3, 0}));
  std::array<int, 3> only{-777, -777, -777};
  // Codes can be read without values.
  EXPECT_EQ(ReadTwoColumnFile(path, only.data(), nullptr, 3), 5);
  EXPECT_EQ(only, (std::array<int, 3>{1001, 2002, 3003}));
}

TEST_F(TwoColumnFileTest, NoPathAndAMissingFile) {
  // An empty path is answered silently, while a file that cannot be read also shows a message.
  EXPECT_EQ(ReadTwoColumnFile(""), -2);
  EXPECT_TRUE(Recorder().Messages().empty());
  const std::string missing = folder_.Path() + "/missing.ZN";
  EXPECT_EQ(ReadTwoColumnFile(missing), -1);
  ASSERT_EQ(Recorder().Messages().size(), 1u);
  EXPECT_EQ(Recorder().Messages()[0].text, missing);
  EXPECT_EQ(Recorder().Messages()[0].caption, "File open error!");
  EXPECT_EQ(Recorder().Messages()[0].style, mb::kOk | mb::kIconError);
}

}  // namespace
}  // namespace zefa
