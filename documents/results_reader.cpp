/*
 * Replaces the registry's results with the calculations of a document. ReadCalculations takes the
 * stamp first, then hands the section to ParseSections, which calls back into ReadDataValues and
 * ReadCalculationLine for the result lines; these work on gDocumentModel and gCalcBlock. The
 * column count has to be brought up to date before the lines are parsed, because each line is
 * measured against it.
 */
#include "documents/results_reader.h"

#include <algorithm>
#include <memory>

#include "beamline/calc_block.h"
#include "documents/document_model.h"
#include "documents/document_results.h"
#include "documents/result_stamp_text.h"
#include "documents/section_parser.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

// Whether the text's calculations hold a result line.
bool HoldsResultLines(const DocumentText& text) {
  const std::optional<SectionLinesSpan> span = text.Find("Calculations");
  for (std::size_t i = span ? span->begin : 0; span && i < span->end; ++i) {
    const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
    if (parts && !IsBannerLine(text.Line(i)) && StartsWithCount(parts->key)) return true;
  }
  return false;
}

}  // namespace

// Stops at the first fault with the outcome of the failed read already appended, so the values
// count only once the caller has found no fault in the reader. A reader already at its end gives
// an empty list.
std::vector<double> ReadDataValues(ValueReader& in) {
  std::vector<double> values;
  while (!in.Fault() && !in.AtEnd()) values.push_back(in.Number(','));
  return values;
}

std::optional<std::string> ReadCalculationLine(const KeyLineParts& parts, const std::vector<double>& values) {
  DocumentResults* results = gDocumentModel.results;
  // Without a registry, or once it holds kMaxResults, the line is passed over with no message.
  if (!results || results->Count() >= kMaxResults) return std::nullopt;
  auto result = std::make_unique<Ccalc>();
  std::string setting(parts.key);
  result->Parse(setting);
  result->ResizeResults();
  // As many as the writer writes: one for each calculation column the result has.
  const int count = std::min(result->GetResultCount(), gCalcBlock ? gCalcBlock->Count() : 0);
  // With a result of 5 values and 3 columns count is 3, so a line of 2 numbers is told as holding
  // 2 where 3 are taken, and the new result is freed instead of added.
  if (values.size() != static_cast<std::size_t>(count))
    return Format("holds %zu numbers where the result of the line takes %d: the line was not read.", values.size(),
                  count);
  for (int i = 0; i < count; ++i) result->SetResult(i, values[i]);
  results->Add(std::move(result));
  return std::nullopt;
}

KeyTable CalculationsTable() {
  return {ConfigSection{"Calculations", kExperimentSection, SectionLines::kCalculations, {}, nullptr}};
}

std::string CalculationsStamp(const DocumentText& text) {
  const std::optional<SectionLinesSpan> span = text.Find("Calculations");
  if (!span) return {};
  for (std::size_t i = span->begin; i < span->end; ++i) {
    const std::optional<KeyLineParts> parts = SplitKeyLine(text.Line(i));
    if (!parts) continue;
    std::string_view key = TrimRight(parts->key);
    key.remove_prefix(std::min(key.find_first_not_of(' '), key.size()));
    if (key != kResultsStampKey) continue;
    std::string_view value = TrimRight(parts->value);
    value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
    return std::string(value);
  }
  return {};
}

void ReadCalculations(const DocumentText& text, ReadingNotes& notes) {
  if (gDocumentModel.results) gDocumentModel.results->Clear();
  gDocumentModel.resultsStamp = CalculationsStamp(text);
  // Both conditions are needed: a document with neither a stamp nor result lines has nothing to
  // judge and is not marked.
  gDocumentModel.unjudgedResults = !IsResultsStampOfAJudgedForm(gDocumentModel.resultsStamp) && HoldsResultLines(text);
  // The columns of the line read, whose count each result line holds.
  if (gCalcBlock) gCalcBlock->CheckLine();
  // The returned fault is not looked at: lines are applied as they are read, so those before a
  // refused line stay in the registry.
  ParseSections(CalculationsTable(), text, false, true, {}, &notes);
  const DocumentResults* results = gDocumentModel.results;
  int hidden = 0;
  for (int i = 0; results && i < results->Count(); ++i)
    if (ChartSwitchesHide(results->At(i))) ++hidden;
  if (hidden > 0)
    notes.lines.push_back(Format("%d entries of the results are of nuclei the chart does not show (\"ShowUnbound\" or "
                                 "\"ShowUnknown\" is off): they are kept and counted in the sums.",
                                 hidden));
}

}  // namespace zefa
