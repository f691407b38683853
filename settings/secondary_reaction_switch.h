#pragma once
// The switch of secondary reactions in the target (options-file key
// "SecondaryReactions" of section "SecReactions", default 0) and the number of
// points of their calculation ("NPsecondary_reactions", default 16).

namespace zefa {

// Per thread: the rate driver switches it off for a while.
extern thread_local constinit int gUseSecondaryReactions;
extern int gSecondaryReactionPoints;

}  // namespace zefa
