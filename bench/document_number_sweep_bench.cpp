// The sweep of a document's numbers: every number of every numeric key of the
// default document and of one with every block kind set in turn to 1e200 and
// -1e200 (refused whole when outside the key's range) and to +-1e20 (the end
// of the bound of the numbers no field bounds), each opened and followed by
// the setting fragment's rate, in a child process of its own; a document that
// opens is saved by the program and reopened, and must read back equal.
// The data sections (calculations, a differential cross section, a curved
// wedge profile kept inside) get the same numbers and a hexadecimal one in
// each of their lines' first numbers; the block structure each kind letter,
// an unknown one, a letter more and a letter less in each place; the sections
// each moved to the end, and all in reverse order.
// Counters: the cases, the refused and opened ones, the opened ones whose save
// did not reopen equal, those that ended with a signal and those that ran
// over 10 s (killed); each such case is named on the error stream.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/calc_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/degrader_profile.h"
#include "beamline/wedge_block.h"
#include "documents/document_model.h"
#include "documents/document_results.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/differential_cross_section.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "bench/sweep_case.h"
#include "settings/global_objects.h"

namespace {

using namespace zefa;
using zefa::bench::SweepCounts;
using zefa::testing::DefaultExperiment;

void RebuildSweepStages() {
  gCalcBlock->Rebuild();
  RecalculateOptics();
}

// Opens the text and calculates the setting fragment's rate in a child; counts how it ended.
void RunCase(const std::string& text, const std::string& name, SweepCounts& counts) {
  bench::RunSweepCase(
      [&text] {
        if (ReadExperimentText(text, false).code != 1) return bench::kCaseRefused;
        return bench::SaveReopenAndCalculate();
      },
      name, counts);
}

void SweepDocument(const std::string& document, const char* name, SweepCounts& counts) {
  const testing::NumberLineText text(document);
  for (const testing::NumberLine& line : testing::NumberLines(text.Lines()))
    for (const testing::NumberPlace& number : testing::NumbersOf(text.Lines()[line.index], line.valueStart))
      for (const char* value : {"1e200", "-1e200", "1e20", "-1e20"})
        RunCase(text.WithNumber(line, number, value),
                std::string(name) + " [" + line.section + "] " + line.key + " number " +
                    std::to_string(number.place + 1) + " = " + value,
                counts);
}

// The lines of the data sections and their first numbers (three at most a line).
void SweepDataSections(const std::string& document, const char* name, SweepCounts& counts) {
  const testing::NumberLineText text(document);
  const std::vector<std::string>& lines = text.Lines();
  std::string section;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with('[')) {
      section = lines[i].substr(1, lines[i].find(']') - 1);
      continue;
    }
    if (!(section == "Calculations" || section.starts_with("DiffCS") || section.ends_with("CurvedProfile")) ||
        lines[i].starts_with(';'))
      continue;
    const std::size_t equal = lines[i].find('=');
    const std::size_t start = equal == std::string::npos ? 0 : lines[i].find_first_not_of(' ', equal + 1);
    if (start == std::string::npos) continue;
    const testing::NumberLine line{i, section, lines[i].substr(0, std::min<std::size_t>(equal, 20)), start};
    std::vector<testing::NumberPlace> numbers = testing::NumbersOf(lines[i], start);
    if (numbers.empty() && equal == std::string::npos) numbers.push_back({0, lines[i].find_first_of(" \t"), 0});
    numbers.resize(std::min<std::size_t>(numbers.size(), 3));
    for (const testing::NumberPlace& number : numbers)
      for (const char* value : {"1e200", "-1e200", "1e20", "-1e20", "0x1p3"})
        RunCase(text.WithNumber(line, number, value),
                std::string(name) + " [" + section + "] line " + std::to_string(i + 1) + " number " +
                    std::to_string(number.place + 1) + " = " + value,
                counts);
  }
}

// The block structure with each letter replaced, doubled or dropped, and an unknown letter.
void SweepStructure(const std::string& document, const char* name, SweepCounts& counts) {
  const std::size_t key = document.find(" BlockStructure = ");
  if (key == std::string::npos) return;
  const std::size_t start = key + std::string(" BlockStructure = ").size();
  const std::size_t end = document.find_first_of(" \n", start);
  const std::string structure = document.substr(start, end - start);
  const auto with = [&](const std::string& other) { return document.substr(0, start) + other + document.substr(end); };
  for (std::size_t i = 0; i < structure.size(); ++i) {
    for (const char letter : std::string(gBlockKindLetters) + "X") {
      std::string changed = structure;
      changed[i] = letter;
      RunCase(with(changed), std::string(name) + " structure " + changed, counts);
    }
    RunCase(with(structure.substr(0, i) + structure[i] + structure.substr(i)), std::string(name) + " structure letter doubled", counts);
    RunCase(with(structure.substr(0, i) + structure.substr(i + 1)), std::string(name) + " structure letter dropped", counts);
  }
}

// The sections each moved to the end of the text, and all in reverse order.
void SweepSectionOrder(const std::string& document, const char* name, SweepCounts& counts) {
  std::vector<std::string> sections{{}};
  for (const std::string& line : testing::SplitLines(document)) {
    if (line.starts_with('[')) sections.emplace_back();
    sections.back() += line + "\n";
  }
  std::string reversed = sections[0];
  for (std::size_t i = sections.size() - 1; i >= 1; --i) reversed += sections[i];
  RunCase(reversed, std::string(name) + " sections reversed", counts);
  for (std::size_t moved = 1; moved < sections.size(); ++moved) {
    std::string text;
    for (std::size_t i = 0; i < sections.size(); ++i)
      if (i != moved) text += sections[i];
    RunCase(text + sections[moved], std::string(name) + " section moved to the end: " + sections[moved].substr(0, 30), counts);
  }
}

// A curved profile of 16 steps kept inside the document in the first wedge,
// a differential cross section and the setting fragment's calculated rate.
void AddDataSections() {
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) {
    auto* wedge = dynamic_cast<BLOCK_Wedge*>(b);
    if (!wedge) continue;
    std::string profile = "; Version 1.0\n;\n; b\n; c\n; N  left  width  Hmax  thick\n; 16 5 10 0 100\n; \n";
    for (int i = 0; i <= 16; ++i) profile += Format("%d\t%.4f\t1\t%.4f\t%.5g\n", i, -5 + 10.0 * i / 16, 0.1 * i, 0.02 * i);
    std::FILE* stream = fmemopen(profile.data(), profile.size(), "r");
    auto curved = std::make_unique<CurvedProfile>();
    if (stream && curved->Load(" = internal = ", stream) == 1) {
      wedge->SetShape(kCurvedShape);
      wedge->SetProfileInternal(1);
      wedge->SetCurvedProfile(std::move(curved));
    }
    if (stream) std::fclose(stream);
    break;
  }
  gUserCrossSections->storeInExperiment = 1;
  DifCcross differential;
  differential.SetExcitationInterval(10, 20);
  differential.SetAngularTable({{0, 4}, {90, 2}, {180, 1}});
  gUserCrossSections->SetDifferential(Celement(18, 22, 18), 0, &differential);
  gSelectedNucleus->SetZNQ(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ);
  CalculateNucleusRate(1);
}

void BM_DocumentNumberSweep(benchmark::State& state) {
  DefaultExperiment experiment(0);
  gDocumentModel.resetAndRefreshAll = RebuildSweepStages;
  RebuildSweepStages();
  TuneDipolesForSettingNucleus();
  const std::string standard = FormatExperimentText("experiment.zpp", false);
  for (int kind = kWedgeBlock; kind < kBlockKindCount; ++kind) CreateBlock(kind, nullptr, nullptr);
  RebuildSweepStages();
  ReadExperimentText(FormatExperimentText("experiment.zpp", false), false);
  const std::string everyKind = FormatExperimentText("experiment.zpp", false);
  RegistryDocumentResults results;
  gDocumentModel.results = &results;
  AddDataSections();
  const std::string withData = FormatExperimentText("experiment.zpp", false);
  ClearResults();
  gUserCrossSections->Clear();
  ReadExperimentText(standard, false);
  SweepCounts counts;
  for (auto _ : state) {
    counts = SweepCounts();
    SweepDocument(standard, "default", counts);
    SweepDocument(everyKind, "every block kind", counts);
    SweepDataSections(withData, "data sections", counts);
    SweepStructure(withData, "every block kind", counts);
    SweepSectionOrder(withData, "every block kind", counts);
  }
  bench::ReportSweepCounts(state, counts);
  gDocumentModel = DocumentModel();
}
BENCHMARK(BM_DocumentNumberSweep)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
