/*
 * The switch starts off in each thread; threads share the point count.
 */
#include "settings/secondary_reaction_switch.h"

namespace zefa {

thread_local constinit int gUseSecondaryReactions = 0;
int gSecondaryReactionPoints = 16;

}  // namespace zefa
