/*
 * Records changed option groups as bits of two separate masks; group 33 shares bit 1 with group 1.
 */
#include "settings/option_groups.h"

namespace zefa {

namespace {
constexpr unsigned Bit(unsigned group) { return 1u << (group % 32); }
}  // namespace

unsigned MarkOptionGroupChanged(unsigned group) {
  gChangedOptionGroups |= Bit(group);
  return Bit(group);
}

void MarkOptionGroupChanged2(unsigned group) { gChangedOptionGroups2 |= Bit(group); }

}  // namespace zefa
