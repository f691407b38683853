// The child of NewProcessAfter: a program process that starts on the parent's
// document, options, program settings and tables (copies of the parent's
// program and home folders) and runs the parent's commands from an empty
// registry, as a user's new process would; it writes the registry's entries
// and the line's fields. Skipped unless a parent started it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/tests/fresh_results.h"
#include "app/tests/program_fixture.h"
#include "editors/fission/range_dialogs.h"
#include "engine/result_registry_keep.h"
#include "platform/ui/command_ids.h"

namespace zefa {
namespace {

std::string Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

void CopyInto(const std::string& from, const std::string& to) {
  std::filesystem::copy(from, to,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

class NewProcess : public testing::ProgramTest {
 protected:
  void SetUp() override {
    if (Variable("ZEFA_NEW_PROCESS_RESULTS").empty()) GTEST_SKIP() << "started by NewProcessAfter only";
    ProgramTest::SetUp();
    ui::gRangeAnswerDelayMs = 1;  // the range dialogs answer as they would, at once
    CopyInto(Variable("ZEFA_NEW_PROCESS_PROGRAM"), ProgramDir());
    CopyInto(Variable("ZEFA_NEW_PROCESS_HOME"), Home().Path());
  }
};

TEST_F(NewProcess, CommandsOnTheDocument) {
  StartWith(Variable("ZEFA_NEW_PROCESS_DOCUMENT"));
  testing_support::QueueAreaRangeAnswers(Channel());
  const RegistryKeep documentResults;
  std::istringstream commands(Variable("ZEFA_NEW_PROCESS_COMMANDS"));
  for (std::string id; std::getline(commands, id, ',');) ASSERT_TRUE(Window().Command(std::stoi(id))) << id;
  const std::string results = Variable("ZEFA_NEW_PROCESS_RESULTS");
  testing_support::WriteResults(testing_support::TunedFields(), testing_support::FieldsPath(results));
  testing_support::WriteResults(testing_support::RegisteredResults(), results);
}

}  // namespace
}  // namespace zefa
