// The options file read against the ranges of the document keys that hold
// the same settings (switches and the mass model's parts too): a value outside
// (or a word) gives the default and a "Reading the file" warning naming line
// and key, and the document saved afterwards reopens with what was taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "documents/experiment_reader.h"
#include "documents/options_file.h"
#include "documents/tests/document_fixture.h"
#include "platform/system/user_channel.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// Works on the program's global options, so each test is bracketed: SetUp writes the options in
// force to a file in the fixture's own folder, and TearDown reads that file back. In between, a
// recording user channel stands in for the installed one, so that a test can inspect the warnings
// a read raises.
class OptionsDocumentRangesTest : public testing::DocumentTest {
 protected:
  // The base fixture goes first. The options are written out before a test can change them, as
  // that copy is what TearDown restores from.
  void SetUp() override {
    DocumentTest::SetUp();
    ASSERT_TRUE(WriteOptionsFile(Path("before.zopt"), true));
    auto channel = std::make_unique<RecordingUserChannel>();
    // The plain pointer has to be taken before the move, which leaves `channel` null. Ownership
    // goes with the move, so messages_ is only a view of the installed channel.
    messages_ = channel.get();
    previous_ = InstallUserChannel(std::move(channel));
  }
  // Reverses SetUp: the former channel returns first, so anything the restoring read reports goes
  // there and not to the recorder. messages_ must not be used after that first line. folder_ is a
  // member and outlives this call, so the saved file is still there to read.
  void TearDown() override {
    InstallUserChannel(std::move(previous_));
    ReadOptionsFile(Path("before.zopt"));
    DocumentTest::TearDown();
  }
  std::string Path(const std::string& name) const { return folder_ / name; }

  testing::TempFolder folder_;
  RecordingUserChannel* messages_ = nullptr;

 private:
  // Holds the replaced channel for the length of the test, to be handed back in TearDown.
  std::unique_ptr<UserChannel> previous_;
};

TEST_F(OptionsDocumentRangesTest, AValueOutsideTheDocumentRangeIsTheDefaultNamedInAWarning) {
  const struct {
    const char* section;
    const char* key;
    const char* value;
    // Called only after the file is read, so it fetches the global's value at that moment.
    // Whole-number options are widened to double so that one table can hold both sorts.
    std::function<double()> read;
    // The default where the value is refused, the written value where it is taken: RelErr at 0.1,
    // the upper end of its range, stays 0.1, while 1e300 falls back to 0.001.
    double expected;
    const char* note;  // empty when the value is taken
  } cases[] = {
      {"Momentum", "Sigma0", "1e200", [] { return gFragmentationSettings.goldhaberSigma0; }, 90,
       "line 2: \"1e200\" is no value of \"Sigma0\" in [Momentum] (from 0 to 10000): 90.000 was taken."},
      {"Momentum", "Sigma0", "120.5", [] { return gFragmentationSettings.goldhaberSigma0; }, 120.5, ""},
      {"Momentum", "Sigma0", "", [] { return gFragmentationSettings.goldhaberSigma0; }, 90,
       "line 2: \"Sigma0\" in [Momentum] has no value: 90.000 was taken."},
      {"Mechanism", "ChargeState", "-1", [] { return double(gOptions->ChargeStateMethod); }, 0,
       "line 2: \"-1\" is no value of \"ChargeState\" in [Mechanism] (a whole number from 0 to 5): 0 was taken."},
      {"Convolution", "Coef0", "abc", [] { return gOptions->ConvolutionCoef[0]; }, 3.344,
       "line 2: \"abc\" is no value of \"Coef0\" in [Convolution] (from 0.001 to 100): 3.344 was taken."},
      {"Fission", "N0", "0", [] { return double(gOptions->FissionShells[0].N); }, 83,
       "line 2: \"0\" is no value of \"N0\" in [Fission] (a whole number from 1 to 500): 83 was taken."},
      {"Distribution", "NPcharge_states", "16384", [] { return double(gChargeStatePointCount); }, 32,
       "line 2: \"16384\" is no value of \"NPcharge_states\" in [Distribution] (a whole number from 2 to 1024): 32 "
       "was taken."},
      // Switches, which the document holds as one of two labels.
      {"Display", "ChargeState", "5", [] { return double(gOptions->ChargeStateMode); }, 0,
       "line 2: \"5\" is no value of \"ChargeState\" in [Display] (a whole number from 0 to 1): 0 was taken."},
      {"Display", "ChargeState", "1", [] { return double(gOptions->ChargeStateMode); }, 1, ""},
      {"Display", "CrossSection_FitFile", "-1", [] { return double(gOptions->CrossSectionFitFile); }, 1,
       "line 2: \"-1\" is no value of \"CrossSection_FitFile\" in [Display] (a whole number from 0 to 1): 1 was "
       "taken."},
      {"Plots", "Acquisition start", "2", [] { return double(gPlotOptions->acquisitionStart); }, 0,
       "line 2: \"2\" is no value of \"Acquisition start\" in [Plots] (a whole number from 0 to 1): 0 was taken."},
      // The mass model's parts, which the document sets through the model.
      {"Mechanism", "MassFormula", "5", [] { return double(gMassModel->GetMassFormula()); }, 1,
       "line 2: \"5\" is no value of \"MassFormula\" in [Mechanism] (a whole number from 0 to 2): 1 was taken."},
      {"Mechanism", "MassMethod", "-1", [] { return double(gMassModel->GetMassMethod()); }, 0,
       "line 2: \"-1\" is no value of \"MassMethod\" in [Mechanism] (a whole number from 0 to 1): 0 was taken."},
      {"Mechanism", "MassDataBase", "3", [] { return double(gMassModel->GetMassDatabase()); }, 0,
       "line 2: \"3\" is no value of \"MassDataBase\" in [Mechanism] (a whole number from 0 to 2): 0 was taken."},
      {"Mechanism", "MassMethod", "1", [] { return double(gMassModel->GetMassMethod()); }, 1, ""},
      // The radiation run's grids (their sum sizes its curves), within the range of the dialog's fields.
      {"RadiationRes", "Nfinal", "100001", [] { return double(gOptions->RadiationNfinal); }, 100,
       "line 2: \"100001\" is no value of \"Nfinal\" in [RadiationRes] (a whole number from 0 to 100000): 100 "
       "was taken."},
      {"RadiationRes", "Nimplant", "2147483647", [] { return double(gOptions->RadiationNimplant); }, 100,
       "line 2: \"2147483647\" is no value of \"Nimplant\" in [RadiationRes] (a whole number from 0 to 100000): "
       "100 was taken."},
      {"RadiationRes", "Nfinal", "1", [] { return double(gOptions->RadiationNfinal); }, 1, ""},
      {"RadiationRes", "Nimplant", "1.5", [] { return double(gOptions->RadiationNimplant); }, 100,
       "line 2: \"1.5\" is no value of \"Nimplant\" in [RadiationRes] (a whole number from 0 to 100000): 100 "
       "was taken."},
      {"RadiationRes", "Nimplant", "0x10", [] { return double(gOptions->RadiationNimplant); }, 100,
       "line 2: \"0x10\" is no value of \"Nimplant\" in [RadiationRes] (a whole number from 0 to 100000): 100 "
       "was taken."},
      // The run's tolerances, threshold and method as the settings dialog's OK stores them.
      {"RadiationRes", "AbsErr", "1e-20", [] { return gOptions->RadiationAbsErr; }, 1e-20, ""},
      {"RadiationRes", "AbsErr", "1000", [] { return gOptions->RadiationAbsErr; }, 1000, ""},
      {"RadiationRes", "AbsErr", "0", [] { return gOptions->RadiationAbsErr; }, 1e-11,
       "line 2: \"0\" is no value of \"AbsErr\" in [RadiationRes] (from 1e-20 to 1000): 1.000e-11 was taken."},
      {"RadiationRes", "RelErr", "0.1", [] { return gOptions->RadiationRelErr; }, 0.1, ""},
      {"RadiationRes", "RelErr", "1e300", [] { return gOptions->RadiationRelErr; }, 0.001,
       "line 2: \"1e300\" is no value of \"RelErr\" in [RadiationRes] (from 1e-10 to 0.1): 1.000e-03 was taken."},
      {"RadiationRes", "RelErr", "-1", [] { return gOptions->RadiationRelErr; }, 0.001,
       "line 2: \"-1\" is no value of \"RelErr\" in [RadiationRes] (from 1e-10 to 0.1): 1.000e-03 was taken."},
      {"RadiationRes", "Y_threshold", "1e-50", [] { return gOptions->RadiationYThreshold; }, 1e-50, ""},
      {"RadiationRes", "Y_threshold", "2147483647", [] { return gOptions->RadiationYThreshold; }, 1e-10,
       "line 2: \"2147483647\" is no value of \"Y_threshold\" in [RadiationRes] (from 1e-50 to 1000): 1.000e-10 "
       "was taken."},
      {"RadiationRes", "model", "4", [] { return double(gOptions->RadiationModel); }, 4, ""},
      {"RadiationRes", "model", "5", [] { return double(gOptions->RadiationModel); }, 3,
       "line 2: \"5\" is no value of \"model\" in [RadiationRes] (a whole number from 0 to 4): 3 was taken."},
      {"RadiationRes", "model", "nan", [] { return double(gOptions->RadiationModel); }, 3,
       "line 2: \"nan\" is no value of \"model\" in [RadiationRes] (a whole number from 0 to 4): 3 was taken."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    folder_.Write("one.zopt", "[" + std::string(c.section) + "]\n" + c.key + "=" + c.value + "\n");
    // The channel keeps what earlier cases recorded; without this the count of one below would
    // fail from the second refused value on.
    messages_->Clear();
    ASSERT_TRUE(ReadOptionsFile(Path("one.zopt")));
    // Compared exactly, since a fixed tolerance would let a tiny value such as 1e-50 pass for 0.
    EXPECT_EQ(c.read(), c.expected);
    if (*c.note == '\0') {
      EXPECT_TRUE(messages_->Messages().empty());
      continue;
    }
    // Exactly one warning also means that the keys absent from the file raise none. The check is
    // fatal because the lines after it index the first message.
    ASSERT_EQ(messages_->Messages().size(), 1u);
    EXPECT_EQ(messages_->Messages()[0].caption, "Reading the file");
    EXPECT_EQ(messages_->Messages()[0].text, Path("one.zopt") + "\n" + c.note + "\n");
  }
}

// Every number key of the file at once at a value no document holds (a word
// gives every default): the document saved next reopens with every option as
// it was read. (A save that cannot write the user cross-section file keeps them
// inside the document instead.)
TEST_F(OptionsDocumentRangesTest, WithEveryKeyOutOfRangeTheDocumentSavedNextReopens) {
  // 1e200 and -1e200 lie far beyond either end of a range, and "abc" is no number at all. -1 is a
  // well-formed whole number, so it is the range that has to turn it down, as for ChargeState with
  // its 0 to 5.
  for (const char* value : {"1e200", "-1e200", "-1", "abc"}) {
    SCOPED_TRACE(value);
    std::vector<std::pair<std::string, std::string>> sections;  // each section once, as the file reader needs
    for (const OptionKey& row : OptionKeys()) {
      const IniKind kind = row.key.kind;
      // Keys of other kinds are left out of the file.
      if (kind != IniKind::kInt && kind != IniKind::kNumber && kind != IniKind::kDouble) continue;
      // Looks through all sections gathered so far, so keys of one section need not be neighbours
      // in the table to end up under one header.
      auto section = std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == row.key.section; });
      // The iterator is taken anew from insert, because growing the vector may invalidate earlier
      // ones.
      if (section == sections.end()) section = sections.insert(sections.end(), {row.key.section, ""});
      section->second += row.key.key + "=" + value + "\n";
    }
    std::string text;
    for (const auto& [name, lines] : sections) text += "[" + name + "]\n" + lines;
    folder_.Write("all.zopt", text);
    ASSERT_TRUE(ReadOptionsFile(Path("all.zopt")));
    // Gives the options as they stand at each call, so the same function serves before the save
    // and after the reopening. AttachedInside is left out because the save itself may change it.
    const auto options = [] { return OptionsText([](const IniKey& key) { return key.key != "AttachedInside"; }); };
    // Taken before the save, so an option altered by saving would show up as a difference too.
    const std::string read = options();
    const std::string saved = FormatExperimentText("experiment.zpp", false);
    const DocumentReadResult reopened = ReadExperimentText(saved, false);
    // Needed besides the comparison below: the globals already hold these options, so a read that
    // changed nothing would also leave the two texts equal. Not being fatal, it lets the remaining
    // values be tried.
    EXPECT_EQ(reopened.code, 1) << reopened.error;
    EXPECT_EQ(options(), read);
  }
}

}  // namespace
}  // namespace zefa
