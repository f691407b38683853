/*
 * Feeds the statistics report from a plot window and its record set. McRecordRun holds references
 * and copies nothing, so both objects must outlive it.
 */
#include "views/mc_record_run.h"

#include "montecarlo/monte_carlo_gate.h"
#include "plot/mc_records.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_commands.h"
#include "views/monte_carlo_statistics_window.h"

namespace zefa {

McRecordRun::McRecordRun(const McRecordSet& records, const TGraph& window) : records_(records), window_(window) {}

BLOCK* McRecordRun::LastBlock() const { return records_.LastBlock(); }

std::string McRecordRun::Title() const { return window_.Title(); }

std::string McRecordRun::Note(int i) const {
  const char* note = window_.GetNote(i);
  return note != nullptr ? note : "";
}

bool McRecordRun::GateActive(int gate) const {
  // The range is tested before the array is indexed, and a null slot counts as inactive.
  return gate >= 0 && gate < kMonteCarloGateCount && gMCGates[gate] != nullptr && gMCGates[gate]->IsActive();
}

int McRecordRun::IsotopeCount() const { return records_.GetMCRecordCount(); }

const Ccalc& McRecordRun::Isotope(int j) const { return records_.GetMCRecord(j)->Fragment(); }

int McRecordRun::PassedRays(int j) const { return records_.Passed(j); }

int McRecordRun::GeneratedRays(int j) const { return records_.Tried(j); }

void BindMonteCarloStatistics(TGraph& window, const McRecordSet& records) {
  // The handler keeps both references, so the records must live as long as the window can receive
  // this command.
  window.OnCommand(kCmMcStatistics, [&window, &records] {
    // A local run is enough because the new window reads it in its constructor; that window
    // deletes itself when closed.
    const McRecordRun run(records, window);
    (new TShowMCtrans(&window, run))->show();
  });
}

}  // namespace zefa
