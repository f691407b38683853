#pragma once
// The switch of secondary reactions in the target (options-file key
// "SecondaryReactions" of section "SecReactions", default 0).

namespace zefa {

extern int gUseSecondaryReactions;

}  // namespace zefa
