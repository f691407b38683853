#pragma once
// The debug log "distrib.txt" of the distributions, in the work directory of
// the path table.

#include <cstdio>

namespace zefa {

// The open log while gDebugOutput is on (opened with mode "wt+" at first use;
// null when it cannot be opened). Once the switch is off it closes the log
// and answers null.
std::FILE* DistributionDebugLog();

}  // namespace zefa
