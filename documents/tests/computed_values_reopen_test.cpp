// What the program computes from inputs at the ends of their ranges and keeps
// in a document (rates, tuned fields and matrices) reopens: the document saved
// after the calculation opens and is the same document.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/optics_recalculation.h"
#include "documents/document_model.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "documents/keys_entering_rates.h"
#include "documents/tests/document_fixture.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/document_range.h"
#include "foundation/model_ranges.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "matter/charge_state_settings.h"
#include "matter/straggling_rate.h"
#include "platform/system/command_messages.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::NumberLine;
using testing::NumberLineText;
using testing::NumberPlace;

// The setting fragment's rate calculated with the beam's intensity at the top of its range in
// each unit and a user cross section at the top of its range: far above the document's bound.
TEST(ComputedValuesReopen, RatesFromInputsAtTheTopOfTheirRanges) {
  DefaultExperiment experiment(0);
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  const Celement fragment(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN);
  gOptions->CrossSectionFitFile = 1;
  gUserCrossSections->SetCrossSection(fragment, DocumentRange(kUserCrossSectionRange).hi, 0, gOptions->MainMechanism);
  for (const int unit : {kPnA, kKilowatt}) {
    SCOPED_TRACE(unit);
    gProjectile->SetIntensity(DocumentRange(kNonNegativeRange).hi, unit);
    ClearResults();
    gSelectedNucleus->SetZNQ(fragment.GetZ(), fragment.GetN(), fragment.GetZ());
    CalculateNucleusRate(1);
    const int index = FindResult(Creglage(fragment.GetZ(), fragment.GetN(), fragment.GetZ()), kMatchNucleus, 0);
    ASSERT_GE(index, 0);
    EXPECT_GT(gResults[index]->GetResult(kSlotIonProductionRate), kDocumentNumberRange.hi);
    const std::string saved = FormatExperimentText("experiment.zpp", false);
    const DocumentReadResult read = ReadExperimentText(saved, false);
    ASSERT_EQ(read.code, 1) << read.error;
    EXPECT_EQ(testing::LinesButStamp(FormatExperimentText("experiment.zpp", false)), testing::LinesButStamp(saved));
  }
}

// The call, with the user's messages recorded inside one command: its result and the messages.
template <typename Call>
std::pair<int, std::vector<RecordingUserChannel::Message>> Telling(const Call& call) {
  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel* messages = channel.get();
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  int result = 0;
  {
    const CommandMessages command;
    result = call();
  }
  std::vector<RecordingUserChannel::Message> told = messages->Messages();
  InstallUserChannel(std::move(previous));
  return {result, told};
}

// The line tuned for the setting fragment, what the user was told joined.
std::pair<int, std::string> TuneTelling() {
  const auto [result, messages] = Telling(TuneDipolesForSettingNucleus);
  std::string told;
  for (const RecordingUserChannel::Message& message : messages) told += message.text;
  return {result, told};
}

// A tuning function as a command calls it (a scan three times, its points alike), and whether
// it tunes Dipole 1 from the target, whose straggling the coefficients make steep.
struct TuningCall {
  const char* name;
  std::function<void()> call;
  bool fromTheTarget;
};

BLOCK* FieldElement(int which) { return which == 1 ? FirstFieldElement(true) : SecondFieldElement(true); }

const std::vector<TuningCall>& TuningCalls() {
  static const std::vector<TuningCall> calls = {
      {"the whole line", [] { TuneDipolesForSettingNucleus(); }, true},
      {"all after the target", [] { TuneAllFromUpstream(gTargetBlock); }, true},
      {"Dipole 1 from upstream", [] { TuneBlockFromUpstream(FieldElement(1)); }, true},
      {"Dipole 2 from upstream", [] { TuneBlockFromUpstream(FieldElement(2)); }, false},
      {"Dipole 1 from downstream", [] { TuneBlockFromDownstream(FieldElement(1)); }, false},
      {"a scan over the elements",
       [] {
         for (int point = 0; point < 3; ++point)
           for (const int which : {1, 2}) TuneBlockFromUpstream(FieldElement(which));
       },
       true},
  };
  return calls;
}

// The default experiment with the empirical energy straggling and its coefficients at ends of
// their ranges, so steep that the setting fragment's rigidity leaves the dipoles' range: every
// tuning function either keeps a line a document holds, or leaves the line as it was and says
// so once, naming the block as the screen does, the value in its units and the range.
TEST(ComputedValuesReopen, EveryTuningKeepsTheLineADocumentHolds) {
  DefaultExperiment experiment(0);
  const double k1 = gStragglingCoefficientK1;
  const double k2 = gStragglingCoefficientK2;
  gOptions->EnergyStraggling = kStragglingEmpirical;
  const double coefficients[][2] = {{k1, k2}, {1e9, k2}, {1e20, k2}, {-1e20, k2}, {k1, -1e20}};
  for (const TuningCall& tuning : TuningCalls()) {
    int refused = 0;
    for (const auto& [slope, second] : coefficients) {
      SCOPED_TRACE(Format("%s, coefficients %g %g", tuning.name, slope, second));
      gStragglingCoefficientK1 = slope;
      gStragglingCoefficientK2 = second;
      const std::string before = FormatExperimentText("experiment.zpp", false);
      const auto [result, told] = Telling([&] {
        tuning.call();
        return 0;
      });
      const std::string after = FormatExperimentText("experiment.zpp", false);
      ASSERT_EQ(ReadExperimentText(after, false).code, 1);
      if (told.empty()) continue;
      ++refused;
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(testing::LinesButStamp(after), testing::LinesButStamp(before));
      const std::string setting = gSettingNucleus->GetText(1);
      EXPECT_EQ(told[0].text.find("The tuning for " + setting + " is refused: Dipole "), 0u) << told[0].text;
      EXPECT_NE(told[0].text.find(" would get \"Brho\" "), std::string::npos) << told[0].text;
      EXPECT_NE(told[0].text.find(" Tm (from -1e+06 to 1e+06 Tm).\nThe line is left as it was."), std::string::npos)
          << told[0].text;
    }
    if (tuning.fromTheTarget) {
      EXPECT_GT(refused, 0) << tuning.name;
    }
  }
  gStragglingCoefficientK1 = k1;
  gStragglingCoefficientK2 = k2;
}

void RebuildStagesForRangeEnds() {
  gCalcBlock->Rebuild();
  RecalculateOptics();
}

// One number of a key line at an end of its range.
struct NumberAtRangeEnd {
  NumberLine line;
  NumberPlace number;
  std::string value;
  bool entersRates;

  std::string Name() const {
    return Format("[%s] %s number %zu = %s", line.section.c_str(), line.key.c_str(), number.place + 1, value.c_str());
  }
};

// The shortest text that reads back as the number.
std::string ShortestExactText(double value, bool whole) {
  if (whole) return Format("%.0f", value);
  std::string text;
  for (int digits = 1; digits <= 17; ++digits) {
    text = Format("%.*g", digits, value);
    if (std::strtod(text.c_str(), nullptr) == value) break;
  }
  return text;
}

// The ends of the range a number may take: an included end, or the nearest number inside an excluded one.
std::vector<double> RangeEndValues(const QuantityRange& range) {
  std::vector<double> ends;
  if (std::isfinite(range.lo))
    ends.push_back(range.loIncluded ? range.lo : range.whole ? range.lo + 1 : std::nextafter(range.lo, kInfinite));
  if (std::isfinite(range.hi))
    ends.push_back(range.hiIncluded ? range.hi : range.whole ? range.hi - 1 : std::nextafter(range.hi, -kInfinite));
  return ends;
}

// The ends of the numbers the keys of the text bound by their ranges, but those of sections in `skip`.
std::vector<NumberAtRangeEnd> NumbersAtRangeEnds(const NumberLineText& text, const std::set<std::string>& skip) {
  const testing::KeyIndex keys;
  std::vector<NumberAtRangeEnd> ends;
  for (const NumberLine& line : testing::NumberLines(text.Lines())) {
    if (skip.contains(line.section)) continue;
    const ConfigKey* key = keys.Find(line.section, line.key);
    if (!key) continue;
    const std::vector<NumberPlace> numbers = testing::NumbersOf(text.Lines()[line.index], line.valueStart);
    for (std::size_t place = 0; place < std::min(numbers.size(), key->ranges.size()); ++place) {
      const QuantityRange range = PlaceRange(key->ranges, place);
      for (const double end : RangeEndValues(range))
        ends.push_back({line, numbers[place], ShortestExactText(end, range.whole),
                        DocumentKeyEntersRates(line.section, line.key)});
    }
  }
  return ends;
}

// Batches of at most `size` ends, no two of one key line, those that enter no rate apart: the
// sections taken in turn, so that a batch holds the numbers of many sections.
std::vector<std::vector<NumberAtRangeEnd>> RangeEndBatches(const std::vector<NumberAtRangeEnd>& ends, std::size_t size) {
  std::vector<std::vector<NumberAtRangeEnd>> batches;
  for (const bool rates : {true, false}) {
    std::map<std::string, std::deque<NumberAtRangeEnd>> sections;
    for (const NumberAtRangeEnd& end : ends)
      if (end.entersRates == rates) sections[end.line.section].push_back(end);
    std::deque<NumberAtRangeEnd> order;
    while (!sections.empty())
      for (auto section = sections.begin(); section != sections.end();) {
        order.push_back(section->second.front());
        section->second.pop_front();
        section = section->second.empty() ? sections.erase(section) : std::next(section);
      }
    while (!order.empty()) {
      std::vector<NumberAtRangeEnd> batch;
      std::set<std::size_t> lines;
      for (auto end = order.begin(); end != order.end() && batch.size() < size;) {
        if (!lines.insert(end->line.index).second) {
          ++end;
          continue;
        }
        batch.push_back(*end);
        end = order.erase(end);
      }
      batches.push_back(std::move(batch));
    }
  }
  return batches;
}

// The base text with the batch's numbers set.
std::string TextWithRangeEnds(const NumberLineText& base, const std::vector<NumberAtRangeEnd>& batch) {
  std::vector<std::string> lines = base.Lines();
  for (const NumberAtRangeEnd& end : batch)
    lines[end.line.index].replace(end.number.start, end.number.length, end.value);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void CalculateSettingFragment(bool rates) {
  ClearResults();
  if (!rates) return;
  gSelectedNucleus->SetZNQ(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ);
  CalculateNucleusRate(1);
}

// What became of a batch: refused as set (the error), its tuning refused (what the user was
// told), or the fault of its save after the calculation.
struct RangeEndRun {
  std::optional<std::string> refused;
  std::optional<std::string> fault;
  std::optional<std::string> tuningRefused;
};

RangeEndRun RunRangeEndBatch(const NumberLineText& base, const std::vector<NumberAtRangeEnd>& batch) {
  const DocumentReadResult set = ReadExperimentText(TextWithRangeEnds(base, batch), false);
  if (set.code != 1) return {set.error, {}, {}};
  bool rates = false;
  for (const NumberAtRangeEnd& end : batch) rates = rates || end.entersRates;
  const std::string untuned = FormatExperimentText("experiment.zpp", false);
  if (const auto [result, told] = TuneTelling(); result == kTuningOutOfRange) {
    if (testing::LinesButStamp(FormatExperimentText("experiment.zpp", false)) != testing::LinesButStamp(untuned))
      return {{}, "the refused tuning changed the document", {}};
    return {{}, {}, told};
  }
  CalculateSettingFragment(rates);
  const std::string saved = FormatExperimentText("experiment.zpp", false);
  const DocumentReadResult reopened = ReadExperimentText(saved, false);
  if (reopened.code != 1) return {{}, "the save does not reopen: " + reopened.error, {}};
  if (testing::LinesButStamp(FormatExperimentText("experiment.zpp", false)) != testing::LinesButStamp(saved))
    return {{}, "the reopened document differs from the save", {}};
  return {};
}

// The member of the batch a refusal names: the one of its line, or, for a value a block derives
// from several keys ("the values of "E_F" and "Radius" in [E1_ElectricDipoleSettings] give ..."),
// the one of those keys; none when no one member is.
std::optional<std::size_t> RefusedRangeEnd(const std::vector<NumberAtRangeEnd>& batch, const std::string& error) {
  const std::size_t give = error.find(" give ");
  const std::string sources = error.substr(0, give);
  const std::size_t open = sources.rfind('[');
  const std::string section = open == std::string::npos ? "" : sources.substr(open + 1, sources.rfind(']') - open - 1);
  std::size_t line = 0;
  const bool numbered = std::sscanf(error.c_str(), "line %zu:", &line) == 1;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const NumberLine& at = batch[i].line;
    const bool named = give == std::string::npos
                           ? numbered && at.index + 1 == line
                           : at.section == section && sources.find("\"" + at.key + "\"") != std::string::npos;
    if (!named) continue;
    if (found) return std::nullopt;
    found = i;
  }
  return found;
}

struct RangeEndCounts {
  int reopened = 0;
  int refused = 0;
  std::string tuningRefused;  // the numbers, each followed by "; "
};

// Runs the batch: a member the refusal of the batch as set names runs alone and the others run
// again; a batch refused for a member it does not name, or whose save fails, runs again in
// halves, so that a failure names its number; so does a batch whose tuning is refused, down to
// the numbers that make it refuse.
void RunRangeEnds(const NumberLineText& base, std::vector<NumberAtRangeEnd> batch, RangeEndCounts& counts) {
  while (!batch.empty()) {
    const RangeEndRun run = RunRangeEndBatch(base, batch);
    if (!run.refused && !run.fault && !run.tuningRefused) {
      counts.reopened += static_cast<int>(batch.size());
      return;
    }
    if (run.tuningRefused && batch.size() == 1) {
      // The tuning left the line as it was and named the value and its range.
      EXPECT_NE(run.tuningRefused->find(" is refused: "), std::string::npos)
          << batch.front().Name() << ": " << *run.tuningRefused;
      counts.tuningRefused += batch.front().Name() + "; ";
      return;
    }
    if (run.refused) {
      if (batch.size() == 1) {
        // Inside its key's range, a number is refused only for what its block derives from it.
        EXPECT_NE(run.refused->find(" give "), std::string::npos) << batch.front().Name() << ": " << *run.refused;
        ++counts.refused;
        return;
      }
      if (const std::optional<std::size_t> member = RefusedRangeEnd(batch, *run.refused)) {
        RunRangeEnds(base, {batch[*member]}, counts);
        batch.erase(batch.begin() + static_cast<std::ptrdiff_t>(*member));
        continue;
      }
    }
    if (batch.size() == 1) {
      ADD_FAILURE() << batch.front().Name() << ": " << *run.fault;
      return;
    }
    const auto half = batch.begin() + static_cast<std::ptrdiff_t>(batch.size() / 2);
    RunRangeEnds(base, {batch.begin(), half}, counts);
    RunRangeEnds(base, {half, batch.end()}, counts);
    return;
  }
}

// Every number of every key the document reader bounds by a range, at each end of that range
// (just inside an excluded end), in the default experiment and, for the sections it adds, in one
// with a block of every kind behind the default line. The numbers are set through the document in
// batches of numbers of different key lines, the sections taken in turn; the line is tuned and the
// setting fragment's rate calculated (unless no number of the batch enters the rates); the saved
// document must open and equal the save, or the tuning be refused, naming the value, with the line
// left as it was. The documents take the empirical energy straggling, so that its coefficients
// enter the tuning. A number the reader refuses as set must be refused for a
// value its block derives from it with others (the block's dialog refuses it at OK too); a batch
// that fails otherwise runs again in halves down to the number that fails.
class RangeEndsReopen : public ::testing::TestWithParam<bool> {};

TEST_P(RangeEndsReopen, SavedAfterTheCalculationTheDocumentOpensEqual) {
  DefaultExperiment experiment(0);
  gDocumentModel.resetAndRefreshAll = RebuildStagesForRangeEnds;
  gOptions->EnergyStraggling = kStragglingEmpirical;
  RebuildStagesForRangeEnds();
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  std::set<std::string> defaultSections;
  if (GetParam()) {
    const NumberLineText plain(FormatExperimentText("experiment.zpp", false));
    for (const NumberLine& line : testing::NumberLines(plain.Lines())) defaultSections.insert(line.section);
    for (int kind = kWedgeBlock; kind < kBlockKindCount; ++kind) {
      BLOCK* block = CreateBlock(kind, nullptr, nullptr);
      if (kind == kDipoleBlock) static_cast<BLOCK_D*>(block)->SetAngle(0);
    }
    RebuildStagesForRangeEnds();
  }
  const NumberLineText base(FormatExperimentText("experiment.zpp", false));
  ASSERT_EQ(ReadExperimentText(base.Text(), false).code, 1);
  const std::vector<NumberAtRangeEnd> ends = NumbersAtRangeEnds(base, defaultSections);
  RangeEndCounts counts;
  for (const std::vector<NumberAtRangeEnd>& batch : RangeEndBatches(ends, 32)) RunRangeEnds(base, batch, counts);
  EXPECT_GT(counts.reopened, 1500);
  RecordProperty("numbers", static_cast<int>(ends.size()));
  RecordProperty("refused as set", counts.refused);
  RecordProperty("tuning refused", counts.tuningRefused);
  if (!GetParam()) {
    EXPECT_NE(counts.tuningRefused, "");  // the straggling slope at an end of its range
  }
  gDocumentModel = DocumentModel();
}

INSTANTIATE_TEST_SUITE_P(BothDocuments, RangeEndsReopen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "EveryKind" : "Default"; });

}  // namespace
}  // namespace zefa
