/*
 * Joins the switches into one text of digits, where any nonzero switch counts as on.
 */
#include "settings/channel_flags.h"

namespace zefa {

std::string ChannelFlagsText(const ChannelSwitches& switches) {
  std::string text;
  for (size_t i = 0; i < switches.size(); ++i) {
    if (i == 4 || i == 8) text += ' ';
    text += switches[i] != 0 ? '1' : '0';
  }
  return text;
}

}  // namespace zefa
