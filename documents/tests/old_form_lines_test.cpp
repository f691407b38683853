// Lines in forms earlier versions wrote, which the earlier reader opened with
// a clear meaning: the document opens, takes what that reader took and says so.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "documents/experiment_reader.h"
#include "documents/tests/document_fixture.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DocumentTest;

// A thickness line of an earlier version's file short of its trailing numbers
// keeps the layer's own values for them (a new document's target, a new
// block's layer); the current version's writer writes all six.
TEST_F(DocumentTest, AThicknessLineShortOfNumbersOpensWithTheLayersOwnAndSaysSo) {
  BuildEveryKindLine();
  const std::string written = FormatExperimentText("experiment.zpp", false);
  std::vector<std::string> lines = testing::SplitLines(written);
  lines[0] = "Version 11.2.100";
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    int numbers;
  };
  const Case cases[] = {
      {"target", "Target thickness", "2,250,1.848,0,0", 5},
      {"target", "Target thickness", "2,250,1.848", 3},
      {"target", "Target thickness", "2,250", 2},
      {"M1_Compound", "thickness", "2,250,1.848,0,0", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    std::string text;
    std::size_t at = std::string::npos;
    std::string section;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].starts_with('[')) section = lines[i];
      std::string line = lines[i];
      const std::size_t equal = line.find('=');
      if (at == std::string::npos && section == "[" + std::string(c.section) + "]" && equal != std::string::npos &&
          line.substr(0, equal).find(c.key) != std::string::npos && line.substr(0, equal).ends_with(std::string(c.key) + " ")) {
        at = i;
        line = line.substr(0, equal + 2) + c.value;
      }
      text += line + "\n";
    }
    ASSERT_NE(at, std::string::npos);
    auto channel = std::make_unique<RecordingUserChannel>();
    RecordingUserChannel* messages = channel.get();
    std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
    const DocumentReadResult result = ReadExperimentText(text, false);
    std::string told;
    for (const RecordingUserChannel::Message& message : messages->Messages()) told += message.text;
    InstallUserChannel(std::move(previous));
    ASSERT_EQ(result.code, 1) << result.error;
    EXPECT_NE(told.find(Format("line %zu: the value of \"%s\" in [%s] holds %d of its 6 numbers", at + 1, c.key,
                               c.section, c.numbers)),
              std::string::npos)
        << told;
    BLOCK_Compound* layer = std::string(c.section) == "target"
                                      ? static_cast<BLOCK_Compound*>(gTargetBlock)
                                      : static_cast<BLOCK_Compound*>(FindBlockOfKind(kMaterialBlock, 1));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Material().GetUnit(), 2);
    EXPECT_EQ(layer->Material().GetThicknessInCurrentUnit(), 250);
    EXPECT_FALSE(layer->Material().IsGasMixture());
  }
}

}  // namespace
}  // namespace zefa
