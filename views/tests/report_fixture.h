#pragma once
// What the report tests share: a line of target and stripper with its result
// columns, two charge-state stages, the chart tables, and registry entries
// made to order (the registry is emptied afterwards).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "beamline/tests/line_fixture.h"
#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"

namespace zefa::testing {

class ReportTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    saved_ = *gOptions;
    gOptions->ChargeStateElectrons = {0, 0};
    gCalcBlock->Rebuild();
    AllocateChartTables();
  }
  void TearDown() override {
    ClearResults();
    *gOptions = saved_;
    gActiveMechanisms = 0;
    LineTest::TearDown();
  }
  // A registry entry of the nucleus with charge states q1, q2 and a mechanism.
  static Ccalc& AddEntry(int Z, int N, int q1, int q2, int mechanism) {
    auto entry = std::make_unique<Ccalc>(Z, N);
    entry->ResizeResults();
    entry->ResizeChargeStates();
    entry->SetChargeState(0, q1);
    entry->SetChargeState(1, q2);
    entry->SetMechanism(mechanism);
    gResults[++gLastResultIndex] = std::move(entry);
    return *gResults[gLastResultIndex];
  }
  // The line starting with the text (after its prefix when asked).
  static std::string LineOf(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
      if (line.compare(0, start.size(), start) == 0) return line;
    return "<none: " + start + ">";
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

 private:
  ProgramOptions saved_;
};

}  // namespace zefa::testing
