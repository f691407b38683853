/*
 * Runs a caller-supplied computation over a list of nuclei, collects an efficiency for each and
 * turns the results into a text table and chart cells. ReadFragmentBatch fills three parallel
 * vectors that share one index. RunFragmentBatch walks them in order, and each row takes its
 * remaining figures from gFragmentPlotResults straight after the run, before another fragment can
 * overwrite them. Entries equal to kAbsentValue are passed over in both the run and the chart.
 */
#include "tools/calculators/fragment_batch.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "deexcitation/evaporation_run.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "tools/calculators/fragment_plot_texts.h"
#include "tools/reactioncalc/two_column_file.h"

namespace zefa {

namespace {

constexpr double kFragmentBatchMinEvents = 10;
constexpr double kFragmentBatchMaxEvents = 1e8;
constexpr double kBatchCellHalfWidth = 0.5;
constexpr double kBatchAxisMargin = 0.1;

}  // namespace

// A NaN fails the comparison and is refused as well.
bool FragmentBatchEventsAcceptable(double events) {
  return events >= kFragmentBatchMinEvents && events <= kFragmentBatchMaxEvents;
}

std::string FragmentBatchListPath() {
  const std::filesystem::path path(gFragmentBatchListFile);
  // An empty name comes back empty rather than as the folder's own path.
  if (path.empty() || path.is_absolute()) return gFragmentBatchListFile;
  return (std::filesystem::path(gCrossSectionFolder) / path).string();
}

std::string FragmentBatchOutputPath(const std::string& inputPath) {
  std::filesystem::path path(inputPath);
  const std::string name = path.filename().string();
  // Only the file name is searched, so a dot in a folder name does not count: "list.v2.txt"
  // becomes "list.v2_out.txt".
  const std::size_t dot = name.rfind('.');
  const std::string out = dot == std::string::npos ? name + "_out" : name.substr(0, dot) + "_out" + name.substr(dot);
  return path.replace_filename(out).string();
}

FragmentBatch ReadFragmentBatch(const std::string& listPath, int count) {
  FragmentBatch batch;
  const std::size_t size = static_cast<std::size_t>(std::max(count, 0));
  // Marked absent before reading, so an entry the reader does not fill is skipped later. A
  // negative count gives an empty batch.
  batch.codes.assign(size, static_cast<int>(kAbsentValue));
  batch.yields.assign(size, 0.0);
  batch.efficiencies.assign(size, 0.0);
  if (size > 0) ReadTwoColumnFile(listPath, batch.codes.data(), batch.yields.data(), count);
  return batch;
}

std::array<std::string, 3> FragmentBatchNotes(const FragmentBatchSetup& setup,
                                              const FissionKinematicsMCSettings& settings) {
  std::array<std::string, 3> notes;
  notes[0] = Format("Input ZN batch file: %s", setup.listPath.c_str());
  if (!setup.targetText.empty()) notes[0] += Format(";  Target: %s", setup.targetText.c_str());
  notes[1] = Format("Projectile %s (E=%.2f MeV/u; E*=%.2f); kinematics of %s fragment(s)%s", setup.beamText.c_str(),
                    setup.beamEnergy, setup.beamExcitation, settings.samplePartner ? "two" : "one",
                    setup.finalChosen ? "(final)" : "(excited)");
  if (settings.samplePartner && settings.bothMustPass) notes[1] += " $BOTH fragments should pass$";
  notes[2] = setup.finalChosen ? FragmentPlotAcceptanceNote(settings) : " ";
  return notes;
}

std::string FragmentBatchHeader(const std::array<std::string, 3>& notes) {
  return notes[0] + "\n" + notes[1] + "\n" + notes[2] + "\n" + "!-----------------------------------------\n" +
         "!Z\tN\tYieldAfterTarget\tEff,%\tFinalYield\tNevap3\tNevap4\tEx3\tEx4\tIndex3*\tIndex4*\tTKE\n";
}

// Code 50082 splits into Z = 50 and N = 82. The efficiency is in percent, hence the 0.01: a yield
// of 200 at 5 % leaves 10.
std::string FragmentBatchRow(int code, double yield, double efficiency, const FragmentPlotResults& r) {
  return Format("%d\t%d\t%.2e\t%.2e\t%.2e\t%.1f\t%.1f\t%.1f\t%.1f\t%d\t%d\t%.1f\n", code / 1000, code % 1000, yield,
                efficiency, yield * efficiency * 0.01, r.evaporatedC, r.evaporatedD, r.excitationC, r.excitationD,
                r.codeC, r.codeD, r.tke);
}

int RunFragmentBatch(FragmentBatch& batch, const std::array<std::string, 3>& notes, const std::string& outputPath,
                     const FragmentRunner& run) {
  auto file = std::make_unique<AtomicFileWriter>(outputPath);
  if (file->Failed()) {
    User().MessageBox(outputPath, "File open error!", mb::kOk | mb::kIconError);
    // Without a file the loop still runs and fills the efficiencies; only the writing is skipped.
    file.reset();
  }
  // An abort left set from earlier would end the batch after its first fragment.
  gAbortCalculation = 0;
  gUnattendedRun = 1;
  batch.computed = 0;
  for (std::size_t i = 0; i < batch.codes.size(); ++i) {
    const int code = batch.codes[i];
    if (code == static_cast<int>(kAbsentValue)) continue;
    Celement fragment;
    fragment.SetFromZNCode(code);
    // The runner gets the position in the list, with absent entries counted, not the number of
    // fragments computed so far.
    const FragmentRunOutcome outcome = run(static_cast<int>(i), fragment);
    batch.efficiencies[i] = outcome.efficiency;
    ++batch.computed;
    if (file) {
      // The count has already been raised, so 1 marks the first row even when absent entries came
      // before it.
      if (batch.computed == 1) file->Write(FragmentBatchHeader(notes));
      file->Write(FragmentBatchRow(code, batch.yields[i], outcome.efficiency, gFragmentPlotResults));
    }
    // Checked after the row is written, so the fragment that asks to stop keeps its result and is
    // counted.
    if (outcome.stop || gAbortCalculation) break;
  }
  gUnattendedRun = 0;
  gAbortCalculation = 0;
  // Also reached after an early stop, so the rows gathered until then are committed.
  if (file && file->Commit() != FileReplaceResult::kWritten)
    User().MessageBox(outputPath, "File open error!", mb::kOk | mb::kIconError);
  return batch.computed;
}

FragmentBatchChart MakeFragmentBatchChart(const FragmentBatch& batch, bool finalYield) {
  FragmentBatchChart chart;
  // Start values that the first cell replaces. The axis ranges mean something only when the chart
  // has at least one cell.
  double nMin = 1e50, nMax = -1e50, zMin = 1e50, zMax = -1e50;
  for (std::size_t i = 0; i < batch.codes.size(); ++i) {
    const int code = batch.codes[i];
    if (code == static_cast<int>(kAbsentValue)) continue;
    const double n = code % 1000, z = code / 1000;
    chart.n.push_back(n);
    chart.z.push_back(z);
    chart.values.push_back(finalYield ? batch.efficiencies[i] * batch.yields[i] * 0.01 : batch.efficiencies[i]);
    nMin = std::min(nMin, n), nMax = std::max(nMax, n), zMin = std::min(zMin, z), zMax = std::max(zMax, z);
  }
  // Cells for N = 80 to 84 give an axis from 79.4 to 84.6.
  const double margin = kBatchCellHalfWidth + kBatchAxisMargin;
  chart.nLow = nMin - margin, chart.nHigh = nMax + margin, chart.zLow = zMin - margin, chart.zHigh = zMax + margin;
  return chart;
}

}  // namespace zefa
