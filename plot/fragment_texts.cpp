/*
 * Works out the mark that tells a plot text which mechanism made a fragment, and builds the spot
 * label with it.
 */
#include "plot/fragment_texts.h"

#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Mechanisms above this one are the secondary targets'.
constexpr int kLastPrimaryMechanism = 8;

}  // namespace

int FragmentMechanismMark(const Ccalc& fragment, bool always100) {
  const int reaction = gOptions->PlotReaction;
  const int mechanism = fragment.GetMechanism();
  const bool secondary = mechanism > kLastPrimaryMechanism;
  // The order of these tests matters, as each later one overrides the earlier. With PlotReaction
  // 1, a fragment of mechanism 9 gets 2, which is positive and so becomes 109, even if -1 was set
  // before.
  int mark = CountActiveMechanisms();
  if (mark == 1 && !IsFissionFamilyActive()) mark = -1;
  if (reaction == 0 || reaction == 2) mark = -2;
  if (reaction == 1 && secondary) mark = 2;
  if (mark > 0) mark = mechanism + (always100 || secondary ? 100 : 0);
  if (fragment.IsSetting()) mark = 777;
  return mark;
}

std::string FragmentSpotLabel(const Ccalc& fragment) {
  return fragment.GetText(gOptions->ChargeStateMode * 2 + 10, false, FragmentMechanismMark(fragment, true));
}

}  // namespace zefa
