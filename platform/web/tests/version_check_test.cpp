// The version server's stand-in and the reader of its answers.

#include <gtest/gtest.h>

#include "platform/web/unavailable_tools.h"
#include "platform/web/version_reply.h"
#include "platform/web/version_service.h"
#include "platform/system/user_channel.h"

namespace zefa::web {
namespace {

// A null version marks a reply that must be refused. Those rows include a bare line feed, a
// missing date, a two-part version, a part of six digits and a line break inside the date.
TEST(VersionReply, TakesOnlyVersionLineEndAndDate) {
  const struct {
    const char* reply;
    const char* version;  // null: refused
    const char* date;
  } cases[] = {
      {"11.2.122\r\n21-OCT-2019", "11.2.122", "21-OCT-2019"},
      {"11.2.123\r\n21-OCT-2019\r\n", "11.2.123", "21-OCT-2019"},
      {"0.0.1\r\nx", "0.0.1", "x"},
      {"11.2.122\n21-OCT-2019", nullptr, nullptr},
      {"11.2.122 21-OCT-2019", nullptr, nullptr},
      {"11.2.122\r\n", nullptr, nullptr},
      {"11.2\r\n21-OCT-2019", nullptr, nullptr},
      {"11.2.x\r\n21-OCT-2019", nullptr, nullptr},
      {" 11.2.122\r\n21-OCT-2019", nullptr, nullptr},
      {"11..122\r\n21-OCT-2019", nullptr, nullptr},
      {"123456.2.122\r\n21-OCT-2019", nullptr, nullptr},
      {"11.2.122\r\n21-OCT\r\n2019", nullptr, nullptr},
      {"11.2.122\r\n<a href=\"x\">this date is far too long to be a date</a>", nullptr, nullptr},
      {"<html>11.2.122</html>", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseVersionReply(c.reply);
    if (c.version == nullptr) {
      EXPECT_FALSE(parsed) << c.reply;
      // A refused reply has no fields to compare.
      continue;
    }
    // Stops the test here, as the lines below dereference the result.
    ASSERT_TRUE(parsed) << c.reply;
    EXPECT_EQ(parsed->version, c.version);
    EXPECT_EQ(parsed->date, c.date);
  }
}

// Relies on the default service being installed, so a test that swaps the service has to put the
// earlier one back.
TEST(VersionService, TheProgramsServiceNeverReachesAServer) {
  const VersionReply reply = CurrentVersionService().Request("https://example.org/version");
  EXPECT_EQ(reply.status, VersionReply::Status::kUnreachable);
}

TEST(VersionService, ScriptedServiceAnswersInOrderAndRecordsAddresses) {
  auto scripted = std::make_unique<ScriptedVersionService>();
  // Taken before the move: ownership passes on, but the object stays where it is, so the reference
  // still reaches it once installed.
  ScriptedVersionService& service = *scripted;
  auto previous = InstallVersionService(std::move(scripted));
  service.QueueAnswer("11.2.123\r\n21-OCT-2019");
  EXPECT_EQ(CurrentVersionService().Request("a").text, "11.2.123\r\n21-OCT-2019");
  // The single queued answer is used up by now, so the empty queue answers.
  EXPECT_EQ(CurrentVersionService().Request("b").status, VersionReply::Status::kNoAnswer);
  EXPECT_EQ(service.Addresses(), (std::vector<std::string>{"a", "b"}));
  // The scripted service is returned here and destroyed at once, so its reference must not be used
  // below.
  InstallVersionService(std::move(previous));
  EXPECT_EQ(CurrentVersionService().Request("c").status, VersionReply::Status::kUnreachable);
}

TEST(UnavailableTools, NameTheToolPlainly) {
  auto previous = InstallUserChannel(std::make_unique<RecordingUserChannel>());
  // The cast holds only because the recording channel was installed just before.
  auto& channel = static_cast<RecordingUserChannel&>(User());
  CallConverter();
  ConverterFortranC();
  ReportUnavailable("The program \"pace4\"");
  // Checked first, since the lines below index the messages.
  ASSERT_EQ(channel.Messages().size(), 3u);
  EXPECT_NE(channel.Messages()[0].text.find("units converter"), std::string::npos);
  EXPECT_NE(channel.Messages()[1].text.find("FORTRAN"), std::string::npos);
  EXPECT_EQ(channel.Messages()[2].text, "The program \"pace4\"\nis not available: it is not part of this program.");
  InstallUserChannel(std::move(previous));
}

}  // namespace
}  // namespace zefa::web
