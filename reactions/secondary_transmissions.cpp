/*
 * Replaces the ten transmission curves together, so that they share one interval count; earlier
 * contents are lost.
 */
#include "reactions/secondary_transmissions.h"

namespace zefa {

void CreateSecondaryTransmissions(int intervals) {
  for (SecondaryTransmissionSet& set : gSecondaryTransmissions)
    for (std::unique_ptr<distribution>& d : set) d = std::make_unique<distribution>(0, 1, intervals, "trans", "***");
}

}  // namespace zefa
