// The user cross-section file attached to the document (the entries kept in
// it, not in the document) changed on disk between two commands, as a user
// or another program changes it: every rate the next command leaves
// registered is the one a new program process, opening the saved document
// and so reading the file as it is now, calculates. The area is 42S and its
// neighbours in N of the default experiment, 42S's cross section taken from
// the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/frame.h"
#include "app/tests/file_edits.h"
#include "app/tests/followed_files_fixture.h"
#include "documents/experiment_writer.h"
#include "engine/result_registry.h"
#include "foundation/user_cross_sections.h"
#include "platform/ui/command_ids.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"
#include "testing/unreadable_files.h"

namespace zefa {
namespace {

using testing_support::FollowedFilesTest;
using testing_support::RegisteredResults;
using testing_support::ResultsByEntry;

constexpr const char* kAttachedName = "followed.cs";

struct Change {
  const char* name;
  std::function<void(const std::string& path)> make;
  // The change is named as a file that cannot be read.
  bool named;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class FollowedUserCrossSectionFile : public FollowedFilesTest, public ::testing::WithParamInterface<Change> {
 protected:
  void SetUp() override {
    FollowedFilesTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(gCrossSectionFolder);
    path_ = gCrossSectionFolder + "/" + kAttachedName;
    testing::WriteBytes(path_, "! 42S\n16 26 0.0125 R0\n");
    // The entries kept in the attached file, taken in the rates, as a document that says so reads them.
    gOptions->CrossSectionFitFile = 1;
    CSfile& store = *gUserCrossSections;
    store.storeInExperiment = 0;
    store.Clear();
    store.SetFileName(kAttachedName);
    ASSERT_EQ(store.Read(), 1);
  }

  std::string path_;
};

TEST_P(FollowedUserCrossSectionFile, RatesAfterTheChangeAreThoseOfANewProcess) {
  Command(kCmTransmissionPreviousArea);
  ASSERT_GE(gLastResultIndex, 2);
  const ResultsByEntry before = RegisteredResults();
  const std::string document = (testing::RunFolder() / "attached.zpp").string();
  ASSERT_EQ(WriteExperimentFile(document, false).code, 1);  // the program's own write of the file is no change

  GetParam().make(path_);
  Command(kCmTransmissionPreviousArea);
  EXPECT_EQ(testing::MessagesNaming(Channel(), path_), GetParam().named ? 1 : 0);
  ExpectNewProcessRates(before, true, document);
}

const Change kChanges[] = {
    {"EditedKeepingItsTime",
     [](const std::string& path) { testing_support::EditKeepingTime(path, "0.0125 R0", "0.0625 R0"); }, false},
    {"Deleted", [](const std::string& path) { std::filesystem::remove(path); }, true},
};

std::string ChangeName(const ::testing::TestParamInfo<Change>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Changes, FollowedUserCrossSectionFile, ::testing::ValuesIn(kChanges), ChangeName);

}  // namespace
}  // namespace zefa
