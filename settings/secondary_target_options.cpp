#include "settings/secondary_target_options.h"

namespace zefa {

NucleusRange::NucleusRange(int firstZ, int firstN, int lastZ, int lastN)
    : firstZ(firstZ < 1 ? 1 : firstZ),
      lastZ(lastZ < 2 ? 1 : lastZ),
      firstN(firstN < 1 ? 0 : firstN),
      lastN(lastN < 1 ? 0 : lastN) {}

}  // namespace zefa
