#include "engine/transport_state.h"

#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"

namespace zefa {

bool IsKinematicFragment(const Ccalc& nucleus) {
  const int mechanism = gOptions->MainMechanism;
  return mechanism >= kFusionFission && mechanism <= kTwoBodyReaction && !nucleus.IsSetting();
}

}  // namespace zefa
