#include "settings/secondary_reaction_switch.h"

namespace zefa {

int gUseSecondaryReactions = 0;
int gSecondaryReactionPoints = 16;

}  // namespace zefa
