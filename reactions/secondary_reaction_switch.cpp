/*
 * Defines the switch, which stays off until other code sets it.
 */
#include "reactions/secondary_reaction_switch.h"

namespace zefa {

int gUseSecondaryReactions = 0;

}  // namespace zefa
