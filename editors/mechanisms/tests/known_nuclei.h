#pragma once
// A chart in which every nucleus is a known beta emitter, for dialogs that
// check their nucleus; the tables are put back afterwards.

#include <algorithm>
#include <array>

#include "foundation/chart_tables.h"

namespace zefa::testing {

class KnownNuclei {
 public:
  KnownNuclei() : saved_{gNuclideStateTable, gDiscoveryTable, gRateStateTable} {
    AllocateChartTables();
    std::fill(gNuclideStateTable.begin(), gNuclideStateTable.end(), '0' + kStateBetaMinus);
  }
  ~KnownNuclei() {
    gNuclideStateTable = saved_[0];
    gDiscoveryTable = saved_[1];
    gRateStateTable = saved_[2];
  }
  KnownNuclei(const KnownNuclei&) = delete;
  KnownNuclei& operator=(const KnownNuclei&) = delete;

 private:
  std::array<ChartTable, 3> saved_;
};

}  // namespace zefa::testing
