/*
 * Keeps the share of a nucleus's first decay in a half-life table and prints the decay branches of
 * one element as a fixed-width text table. BranchingReport walks the neutron numbers, takes the
 * chart state of each nuclide and lets ReportRow turn that state into decay names, shares and a
 * half-life or abundance. Reading and saving go through the same global table, so a saved share
 * shows in the next report.
 */
#include "tools/nucleardata/branching_ratios.h"

#include <algorithm>

#include "foundation/chart_tables.h"
#include "foundation/element_names.h"
#include "foundation/half_lives.h"
#include "foundation/mass_table.h"
#include "foundation/nuclide_database.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "settings/databases.h"
#include "settings/program_paths.h"
#include "tools/nucleardata/radiation_model.h"

namespace zefa {

namespace {

// -777 is exact in float as well as in double, so the equality test still works on a value kept as
// float.
constexpr double kNoBranchValue = -777;

// For a stable nuclide the half-life field of the record is read as its abundance. Both results
// are 11 characters and a bar, which keeps the column aligned.
std::string AbundanceCell(const Celement& nucleus) {
  double abundance = 0;
  if (const std::string record = NuclideRecordText(nucleus);
      !record.empty() && ReadRecordNumber(*gNuclideDatabase, record, kFieldHalfLife, abundance))
    return Format("..%7.3f..|", abundance);
  return "...........|";
}

// The state indexes gDecayPairs, so the caller must pass one from 1 to 18. A negative second decay
// means a single branch of 100 %; otherwise a share of 0.25 prints as 25.00 and 75.00.
std::string ReportRow(int Z, int N, int state) {
  const Celement nucleus(Z, N, Z);
  const auto& [first, second] = gDecayPairs[state];
  std::string row = Format("|%3d | %s |", Z + N, gDecayNames[first]);
  if (second < 0) {
    row += "..100...|..........|........|";
  } else {
    const double share = FirstBranchShare(nucleus);
    row += Format(" %6.2f |", 100 * share) + Format(" %s | %6.2f |", gDecayNames[second], 100 * (1 - share));
  }
  if (state == kStateStable) return row + "...........|" + AbundanceCell(nucleus);
  // The call gets a copy, so the state of the row cannot change through it.
  int decayState = state;
  const double halfLife = gRadiationHalfLife(Z, N, decayState);
  return row + (halfLife > 1e-20 ? Format(" %7.3e |", halfLife) : std::string("..<.1e-20..|")) + "...........|";
}

}  // namespace

double FirstBranchShare(const Celement& nucleus) {
  const double share = HalfLifeTableValue(kBranchingRatioTable, nucleus);
  // The marker is tested before the clamp, which would otherwise turn -777 into a share of 0.
  return share == kNoBranchValue ? 0.5 : std::clamp(share, 0.0, 1.0);
}

bool SaveFirstBranch(const Celement& nucleus, double percent) {
  s_me_table* table = gHalfLifeTables[kBranchingRatioTable].get();
  if (table == nullptr) return false;
  // 35 percent is stored as 0.35. The entry changes in memory before the file is written, so it
  // stays changed even when the write fails.
  table->SetEntry(nucleus.GetA(), nucleus.GetZ(), static_cast<float>(percent * 0.01), kNoBranchValue);
  return table->WriteAll(gHalfLifeTableFiles[kBranchingRatioTable]);
}

std::vector<std::string> BranchingReport(int Z) {
  const std::string rule(70, '-');
  const std::string name = Z >= 0 && Z < static_cast<int>(gElementNames.size()) ? std::string(gElementNames[Z]) : "";
  std::vector<std::string> lines = {" ", Format("  Z=%d  (%s)", Z, name.c_str()), " ", rule,
                                    "| A  |  decay1  |branch,%|  decay2  |branch,%|  T 1/2, s |Abundance,%|",
                                    "|----|----------|--------|----------|--------|-----------|-----------|"};
  for (int N = 0; N <= kChartMaxN; ++N) {
    const int state = NuclideStateAt(Z, N);
    // This range keeps the state a valid index for ReportRow and leaves unbound nuclides out of
    // the table.
    if (state >= 1 && state <= 18 && state != kStateUnbound) lines.push_back(ReportRow(Z, N, state));
  }
  lines.insert(lines.end(), {rule, " ", " ", "T 1/2 : compilation of experimental and calculated values.",
                             "See the AME dialog for details"});
  return lines;
}

}  // namespace zefa
